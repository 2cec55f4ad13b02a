#pragma once

// Copies one open file to another in large steps (copy_file_range, falling
// back to read/write), asking after each step whether to go on.

#include <cstdint>
#include <functional>

namespace devbridge {

enum class CopyOutcome { Done, Stopped, ReadFailed, WriteFailed, NoSpace };

// step is called with the bytes of each finished step; returning false stops the copy.
CopyOutcome copyFile(int from, int to, const std::function<bool(int64_t)>& step);

} // namespace devbridge
