#pragma once

// Files below one folder (a device folder, a category folder): a relative
// path is resolved only below its base. Links are followed while they stay
// inside the base; a link or ".." that would leave it fails with EXDEV (where
// the kernel cannot tell, every link below the base fails with ELOOP). No
// call blocks on a FIFO or a device node: only regular files are read.

#include "UniqueFd.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace devbridge {

using kvplatform::UniqueFd;

// A folder to resolve paths below (O_PATH); its own path may be a link.
UniqueFd openFolder(const std::string& path);
// rel below base with open(2) flags; mode for O_CREAT.
UniqueFd openBelow(int base, std::string_view rel, int flags, mode_t mode = 0);
// An existing folder below base, usable as the base of *at calls.
UniqueFd openFolderBelow(int base, std::string_view rel);
// rel below base and every folder on the way, made when missing.
UniqueFd makeFoldersBelow(int base, std::string_view rel);
// An existing regular file below base, open for reading (errno EISDIR for a
// folder, EINVAL for anything else that is no regular file); st, when
// given, receives its fstat.
UniqueFd openRegularBelow(int base, std::string_view rel, struct stat* st = nullptr);
// The same for a path of the PC.
UniqueFd openRegular(const std::string& path, struct stat* st = nullptr);

// A new file in folder dir named prefix + random letters (never an existing
// name or a link); name receives the name.
UniqueFd createUniqueIn(int dir, std::string_view prefix, std::string& name);
// Replaces name in dir with bytes in one step: a new file beside it, flushed,
// then renamed over it. A link of that name is replaced, never followed.
bool replaceFileIn(int dir, const std::string& name, const std::string& bytes);

} // namespace devbridge
