#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kvplatform {

// Starts a program that lives on by itself: nobody waits for it, no handle
// of it is kept and it never becomes a zombie of the caller (it is started
// by a short-lived intermediate process). Arguments go as a list, never
// through a shell. 0 when the program was executed, else an errno value.
int launchDetached(const std::filesystem::path& program, const std::vector<std::string>& args);

} // namespace kvplatform
