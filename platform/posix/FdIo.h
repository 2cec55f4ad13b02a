#pragma once

// Whole reads and writes on a file descriptor, resumed after signals.

#include <cerrno>
#include <cstddef>
#include <string>
#include <unistd.h>

namespace kvplatform {

// Writes every byte; false (errno set) when a write fails.
inline bool writeAll(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Appends what is left to read to bytes; false when a read fails or bytes
// would grow beyond limit.
inline bool readToEnd(int fd, std::string& bytes, std::size_t limit)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (static_cast<std::size_t>(n) > limit - bytes.size())
            return false;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace kvplatform
