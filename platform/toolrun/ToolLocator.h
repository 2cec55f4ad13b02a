#pragma once

#include <filesystem>
#include <string>

namespace kvplatform {

// Folder of the shared library (or program) that contains this code.
std::filesystem::path moduleFolder();

// The executable `name` next to the module; empty when there is none.
std::filesystem::path findBesideModule(const std::string& name);

// The executable `name` next to the module first, then in the folders of
// PATH; empty when there is none.
std::filesystem::path findTool(const std::string& name);

} // namespace kvplatform
