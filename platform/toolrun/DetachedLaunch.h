#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kvplatform {

// Starts a program that lives on by itself while the caller runs: nobody
// waits for it, no handle of it is kept and it never becomes a zombie of the
// caller (it is started by a short-lived intermediate process). It outlives
// the thread that started it, but not the caller's process: it runs under
// the guard (ToolGuard.h), which ends it and everything it started when the
// caller ends, killed or not. Arguments go as a list, never through a
// shell. 0 when the program was executed, GuardMissing (ToolGuard.h) when
// the guard is not beside the library, else an errno value.
int launchDetached(const std::filesystem::path& program, const std::vector<std::string>& args);

} // namespace kvplatform
