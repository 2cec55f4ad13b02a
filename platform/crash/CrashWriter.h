#pragma once

// The counterpart of an unhandled-exception filter that writes a dump: on a
// fatal signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) one crash report
//   <folder>/YYYY-MM-DD HH-MM-SS-<pid>-<tid>.dmp
// (local time) is written with the signal, its code, the fault address and a
// backtrace, then the signal's default action ends the process. The handler
// uses only async-signal-safe calls and runs on its own stack.

#include <cstdint>
#include <string>

namespace kvplatform {

// Installs the writer for the life of the process (a later call only changes
// the folder). The folder (an absolute path) is created at crash time when
// missing; it must be the user's own, free of links, else "<folder>-<uid>"
// beside it is used (see kvplatform::OwnFolder).
bool installCrashWriter(const std::string& folder);

// The report's file name for a local time, process and thread.
std::string crashReportName(int year, int month, int day, int hour, int minute, int second, long pid, long tid);

} // namespace kvplatform
