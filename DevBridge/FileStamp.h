#pragma once

// Which version of a file was seen: tables read again when another process
// wrote them, and copies, conversions and exports that find their source
// changed while they read it.

#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>

namespace devbridge {

// It changes with every write. The modification time alone does not: a
// program may put it back after a write of the same size (utime, `rsync -t
// --inplace`, tag editors that keep the file time). The change time follows
// every write and every such setting of times, and no program can set it
// back; it moves too when the file's owner, permissions or extended
// attributes change, which then counts as a change. It moves as well when a
// name of the file is removed or added (a file removed or renamed over
// meanwhile, which is read on as it was opened): while the number of its
// names differs, it is not compared.
struct FileStamp
{
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = -1; // -1: no such file
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
    uint64_t links = 0;

    bool operator==(const FileStamp& other) const
    {
        return device == other.device && inode == other.inode && size == other.size && modifiedNs == other.modifiedNs
               && (changedNs == other.changedNs || links != other.links);
    }
};

inline FileStamp stampOf(const struct stat& st)
{
    constexpr int64_t NsPerSecond = 1000000000;
    return {static_cast<uint64_t>(st.st_dev),
            static_cast<uint64_t>(st.st_ino),
            static_cast<int64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * NsPerSecond + st.st_mtim.tv_nsec,
            static_cast<int64_t>(st.st_ctim.tv_sec) * NsPerSecond + st.st_ctim.tv_nsec,
            static_cast<uint64_t>(st.st_nlink)};
}

// The version of an open file; size -1 when it cannot be asked.
inline FileStamp stampOfOpen(int fd)
{
    struct stat st = {};
    return ::fstat(fd, &st) == 0 ? stampOf(st) : FileStamp{};
}

// Sends the pages of fd's range (bytes 0: to its end) that wait to be
// written back on their way to the disk, without waiting for them, before
// they are read. A program that has the file mapped shared then faults on
// its next write to them, which gives the file new times, so that a rewrite
// in place through the mapping, which keeps the size, changes the stamp
// too. A file system that writes nothing back (tmpfs) never faults so: such
// a rewrite goes unseen there.
inline void writeBackBeforeReading(int fd, int64_t offset, int64_t bytes)
{
    ::sync_file_range(fd, offset, bytes, SYNC_FILE_RANGE_WRITE);
}

} // namespace devbridge
