#pragma once

// The environment a benchmark runs the program's code in: the private
// folder tree of a test process (HOME, TMPDIR, the XDG folders and the
// program's data folder point into it) without what only tests ask for:
// the device library keeps no log of its calls, as in the program a person
// runs. Programs the benchmark starts inherit it.

#include "support/TestEnv.h"

#include <cstdlib>

namespace benchenv {

class ProgramEnv : public testsupport::TestEnv
{
public:
    ProgramEnv() { unsetenv("TESSARIN_DEVBRIDGE_CALL_LOG"); }
};

} // namespace benchenv
