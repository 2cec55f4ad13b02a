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

// The guard's file name; it is looked for as the tools are (findTool).
constexpr const char* ToolGuardName = "tessarin-toolguard";

// The guard's command line, argv[0] first, that runs program with args.
// reportFd: the descriptor number under which the guard gets the pipe for
// a failed start's errno; watchFd: that of a pidfd whose process's end ends
// the run (-1: none).
std::vector<std::string> guardedCommand(const std::filesystem::path& guard, const std::filesystem::path& program,
                                        const std::vector<std::string>& args, int reportFd, int watchFd = -1);

} // namespace kvplatform
