#pragma once

// Moving a finished file into a folder shaped by others without replacing
// anything there: the file takes its wanted name, or the first free one of
// "stem (1).ext", "stem (2).ext" ... Names are taken by the kernel, never
// looked at first, so another process taking a name meanwhile is no race.

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace kvplatform {

// wanted with the number n before its extension: "Name (n).ext" ("Name"
// for n 0); a leading dot is no extension.
inline std::string numberedName(const std::string& wanted, int n)
{
    if (n == 0)
        return wanted;
    const std::size_t dot = wanted.rfind('.');
    const bool extension = dot != std::string::npos && dot > 0;
    const std::string stem = extension ? wanted.substr(0, dot) : wanted;
    return stem + " (" + std::to_string(n) + ")" + (extension ? wanted.substr(dot) : std::string());
}

// Moves the file named from in the folder fromDir into the folder toDir
// (both on one file system) under the first free name of wanted and its
// numbered forms; placed receives it. The move is renameat2 with
// RENAME_NOREPLACE, or where the file system lacks that, a hard link and
// the unlink of the old name. False (errno set) when it failed for another
// reason than a taken name, or when maxNumber names were taken.
inline bool moveToFreeName(int fromDir, const std::string& from, int toDir, const std::string& wanted,
                           std::string& placed, int maxNumber = 9999)
{
    bool linkInstead = false;
    for (int n = 0; n <= maxNumber; ++n) {
        const std::string name = numberedName(wanted, n);
        if (!linkInstead) {
            if (::renameat2(fromDir, from.c_str(), toDir, name.c_str(), RENAME_NOREPLACE) == 0) {
                placed = name;
                return true;
            }
            if (errno == EINVAL || errno == ENOSYS) {
                linkInstead = true;
                --n; // the same name once more
                continue;
            }
        } else if (::linkat(fromDir, from.c_str(), toDir, name.c_str(), 0) == 0) {
            ::unlinkat(fromDir, from.c_str(), 0);
            placed = name;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    errno = EEXIST;
    return false;
}

} // namespace kvplatform
