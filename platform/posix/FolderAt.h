#pragma once

// Folders reached through an open folder's descriptor, which follows the
// folder when it is renamed or moved.

#include "FolderNames.h"
#include "UniqueFd.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kvplatform {

// The open folder's path as it is now; empty when it was deleted or cannot
// be told.
inline std::string currentPath(int folder)
{
    const std::string link = "/proc/self/fd/" + std::to_string(folder);
    char buffer[PATH_MAX];
    const ssize_t size = ::readlink(link.c_str(), buffer, sizeof buffer);
    if (size <= 0 || static_cast<std::size_t>(size) >= sizeof buffer || buffer[0] != '/')
        return {};
    const std::string path(buffer, static_cast<std::size_t>(size));
    // A deleted folder reads "path (deleted)": the path must lead to the folder itself.
    struct stat open = {};
    struct stat named = {};
    return ::fstat(folder, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev
                   && open.st_ino == named.st_ino
               ? path
               : std::string();
}

// Removes the entry name of the open folder dir with everything beneath it;
// links are removed, never followed. False when something stays.
inline bool removeTreeAt(int dir, const std::string& name)
{
    if (::unlinkat(dir, name.c_str(), 0) == 0)
        return true;
    if (errno != EISDIR && errno != EPERM)
        return errno == ENOENT;
    const UniqueFd folder(::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.valid())
        return false;
    for (const std::string& entry : namesIn(folder.get()))
        removeTreeAt(folder.get(), entry);
    return ::unlinkat(dir, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT;
}

} // namespace kvplatform
