#pragma once

// A folder with little room, as a nearly full temporary folder of the PC
// has: a tmpfs of a given size mounted on it in a mount namespace of the
// process's own, so that no other process sees it and it goes with the
// process. Root may make such a namespace; other users where the system
// lets them make a user namespace.

#include <cstdint>
#include <filesystem>

namespace testsupport {

// Whether mountSmallFolder works here (tried in a child process).
bool smallFoldersAvailable();

// Mounts a tmpfs of that many bytes, mode 0700, on folder (made when
// missing) in a new mount namespace of this process.
// Call it while the process runs one thread: the programs it starts later
// see the mount, the processes that run already do not. False when it
// cannot.
bool mountSmallFolder(const std::filesystem::path& folder, int64_t bytes);

} // namespace testsupport
