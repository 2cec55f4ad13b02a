#pragma once

#include "SessionSource.h"

#include <string>
#include <sys/types.h>
#include <vector>

// A program to start as a user.
struct StartRequest
{
    UserAccount user;
    std::string program;
    std::vector<std::string> arguments; // after the program's own name
    std::string folder; // working folder
    std::vector<std::string> environment; // the whole environment, "NAME=value"
};

struct StartResult
{
    pid_t pid = -1; // the started program; -1 when it did not start
    std::string error; // why not
};

// Starts programs as other users.
class ProcessStarter
{
public:
    virtual ~ProcessStarter() = default;

    // Only root may start programs as other users.
    virtual bool runsAsRoot() const = 0;

    // Starts the program as request.user and returns without waiting for
    // it. The program never runs as anyone else: when the user cannot be
    // taken on, it is not started.
    virtual StartResult start(const StartRequest& request) = 0;
};
