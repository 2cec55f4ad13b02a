#pragma once

#include "ApiNameScanner.h"

#include <cstdint>
#include <vector>

// Writes the old name's length of the new name's field at offset in fd: the
// new name followed by zeros. Throws std::system_error.
void replaceAtOffset(int fd, std::uint64_t offset, const ApiRename& rename);

// Replaces every hit, in order. When a write fails, the old names already
// replaced are written back and std::runtime_error is thrown; its text tells
// whether the file is as it was. Every hit was found in the unchanged file,
// so its old name is exactly the bytes it covered, overlaps included.
void replaceAll(int fd, const std::vector<ApiHit>& hits);
