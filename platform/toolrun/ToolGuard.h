#pragma once

// The guard program, tessarin-toolguard (ToolGuardMain.cpp), that stands
// between the caller and every outside program it runs, so that nothing the
// program starts outlives the caller or the run. It is a program of its own,
// exec'ed, because a forked copy of a multi-threaded caller may only make
// async-signal-safe calls.

#include <filesystem>
#include <string>
#include <vector>

namespace kvplatform {

// The guard's file name.
constexpr const char* ToolGuardName = "tessarin-toolguard";

// What a start (ToolProcess::start, launchDetached) answers, instead of an
// errno value, when the guard is not where it belongs.
constexpr int GuardMissing = -1;

// Where the guard belongs: beside the library (or program) that runs the
// tools. It is looked for nowhere else, so that no program of that name
// elsewhere (on PATH, say) stands in for it.
std::filesystem::path guardPath();

// guardPath() when an executable file is there, else empty.
std::filesystem::path findGuard();

// The descriptor numbers under which the guard gets its pipes and pidfd; -1: none.
struct GuardDescriptors
{
    int report = -1; // gets the errno of a failed start
    int status = -1; // gets the program's wait status; closes once the run has ended
    int watch = -1; // a pidfd whose process's end ends the run
};

// The guard's command line, argv[0] first, that runs program with args.
std::vector<std::string> guardedCommand(const std::filesystem::path& guard, const std::filesystem::path& program,
                                        const std::vector<std::string>& args, const GuardDescriptors& fds);

} // namespace kvplatform
