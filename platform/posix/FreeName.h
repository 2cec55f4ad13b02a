#pragma once

// Moving a finished file into a folder shaped by others without replacing
// anything there: the file takes its wanted name, or the first free one of
// "stem (1).ext", "stem (2).ext" ... Names are taken by the kernel, never
// looked at first, so another process taking a name meanwhile is no race.

#include <cstddef>
#include <string>

namespace kvplatform {

// The longest file name most Linux file systems take, in bytes.
constexpr std::size_t NameMaxBytes = 255;

// The longest name the open folder takes, in bytes (NameMaxBytes at most).
std::size_t longestNameIn(int folder);

// wanted with the number n before its extension: "Name (n).ext" ("Name"
// for n 0); a leading dot is no extension. A name longer than maxBytes
// loses the end of its stem (whole characters as a person reads them), so
// that the number and the extension always fit.
std::string numberedName(const std::string& wanted, int n, std::size_t maxBytes = NameMaxBytes);

// Moves the file named from in the folder fromDir into the folder toDir
// (both on one file system) under the first free name of wanted and its
// numbered forms, shortened to the longest name toDir takes less
// spareBytes (room for a longer name that is to follow it, say "Name.en.vtt"
// after "Name.mp4"); placed receives it. The move is renameat2 with
// RENAME_NOREPLACE; where the file system lacks that, a hard link and the
// unlink of the old name; where it has no links either (FUSE, network and
// shared folders), a copy into a file the move itself created with O_EXCL,
// then the unlink of the old name. A file that is there already is never
// replaced nor written. False (errno set) when it failed for another reason
// than a taken name (a failed copy leaves the old name and removes its new
// file), or when maxNumber names were taken.
bool moveToFreeName(int fromDir, const std::string& from, int toDir, const std::string& wanted, std::string& placed,
                    std::size_t spareBytes = 0, int maxNumber = 9999);

} // namespace kvplatform
