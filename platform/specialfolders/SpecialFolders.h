#pragma once

// The folders that stand in for the Windows special folders, by CSIDL number.
// Per-user folders follow the XDG base and user directories of the current
// environment; machine-wide ones are fixed Linux locations. A number without
// a counterpart here has no folder, as an unknown CSIDL has none on Windows.
// Nothing is created.

#include <filesystem>
#include <optional>

namespace specialfolders {

std::optional<std::filesystem::path> folderForCsidl(int csidl);

} // namespace specialfolders
