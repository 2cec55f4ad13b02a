#pragma once

// File helpers of the library. Whole-file writes that readers never see half
// done: the bytes go to a temporary file beside the target, are flushed, and
// replace it by rename.

#include <functional>
#include <string>

namespace devbridge {

// Makes the folder and its parents; true when it exists afterwards.
bool makeFolders(const std::string& path);
// Writes all bytes; false with errno set on failure.
bool writeAll(int fd, const std::string& bytes);
// Renames temp into folder as wantedName, or "stem (n).ext" when that name is
// taken; never replaces a file. finalName receives the name used.
bool renameUnique(const std::string& temp, const std::string& folder, const std::string& wantedName,
                  std::string& finalName);
// The same for a file temp of the folder dir (names without slashes);
// beforeEach sees every name before it is tried.
bool renameUniqueIn(int dir, const std::string& temp, const std::string& wantedName, std::string& finalName,
                    const std::function<void(const std::string&)>& beforeEach = {});

bool writeFileAtomically(const std::string& path, const std::string& bytes);
// Reads a whole regular file of at most limit bytes; false (errno set) when
// it cannot be opened or read, is no regular file (EISDIR, EINVAL) or is
// larger (EFBIG). Never blocks on a FIFO.
bool readWholeFile(const std::string& path, std::string& bytes, std::size_t limit = std::size_t(1) << 30);
bool readOpenFile(int fd, std::string& bytes, std::size_t limit);

} // namespace devbridge
