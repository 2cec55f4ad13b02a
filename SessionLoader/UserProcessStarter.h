#pragma once

#include "ProcessStarter.h"

// Starts a program in a new process session as another user: supplementary
// groups, group and user are switched, checked, and only then is the
// program executed. Failures in the new process, up to the program's own
// start, come back to the caller.
class UserProcessStarter : public ProcessStarter
{
public:
    bool runsAsRoot() const override;
    StartResult start(const StartRequest& request) override;
};
