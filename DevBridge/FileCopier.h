#pragma once

// Copies one open file to another in large steps (copy_file_range, falling
// back to read/write), asking after each step whether to go on.

#include "FileStamp.h"

#include <cstdint>
#include <functional>

namespace devbridge {

// SourceChanged: the source held other bytes than its stamp promised when
// the copy ended (it grew, shrank or was written meanwhile).
enum class CopyOutcome
{
    Done,
    Stopped,
    ReadFailed,
    WriteFailed,
    NoSpace,
    SourceChanged
};

// Copies the source as it was when it was stamped (from stampOfOpen): never
// more than its size, Done only when exactly that was copied and the source
// is still as stamped (stillAsStamped, the bytes copied read back from `to`
// against the source's). step is called with the bytes of each finished
// step; returning false stops the copy.
CopyOutcome copyFile(int from, int to, const FileStamp& source, const std::function<bool(int64_t)>& step);

// Whether the open file fd still holds what was read of it since it was
// stamped `before`: its stamp unchanged, or only its change time moved and
// sameBytes answers that it holds the bytes read, while its stamp stays put.
bool stillAsStamped(int fd, const FileStamp& before, const std::function<bool()>& sameBytes);

// Whether the first `size` bytes of two open files are the same.
bool sameBytes(int a, int b, int64_t size);

} // namespace devbridge
