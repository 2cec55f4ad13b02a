#pragma once

#include <QString>

namespace testsupport {

// This test program run again as a child process, with one environment
// variable added: tests whose case must run in a process of its own (a
// sanitizer's report read back, say) name the case in the variable and run
// it from a global test environment's SetUp.
struct SelfRun
{
    bool finished = false; // ended within the time given
    int exitCode = -1;
    QString standardError;
};

SelfRun runSelf(const char* variable, const char* value, int timeoutMs = 120000);

} // namespace testsupport
