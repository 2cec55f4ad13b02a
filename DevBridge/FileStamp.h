#pragma once

// Which version of a file was seen: tables read again when another process
// wrote them, and copies that find their source changed while they read it.

#include <cstdint>
#include <sys/stat.h>

namespace devbridge {

// It changes with every write.
struct FileStamp
{
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = -1; // -1: no such file
    int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

inline FileStamp stampOf(const struct stat& st)
{
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<int64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// The version of an open file; size -1 when it cannot be asked.
inline FileStamp stampOfOpen(int fd)
{
    struct stat st = {};
    return ::fstat(fd, &st) == 0 ? stampOf(st) : FileStamp{};
}

} // namespace devbridge
