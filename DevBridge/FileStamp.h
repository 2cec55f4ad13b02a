#pragma once

// Which version of a file was seen: tables read again when another process
// wrote them, and copies, conversions and exports that find their source
// changed while they read it.

#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>

namespace devbridge {

// Identity, size and modification time change with every write, unless a
// program puts the modification time back after a write of the same size
// (utime, `rsync -t --inplace`, tag editors that keep the file time). The
// change time follows every write and every such setting of times, and no
// program can set it back; but it also moves when the file gains, loses or
// changes a name (a rename, a move into another folder, a hard link), when
// its access time is put back (backup tools) and when its owner,
// permissions or extended attributes change. So a change time that moved
// alone says only that the file may have been written: its bytes tell.
struct FileStamp
{
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = -1; // -1: no such file
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;

    bool operator==(const FileStamp& other) const
    {
        return device == other.device && inode == other.inode && size == other.size && modifiedNs == other.modifiedNs
               && changedNs == other.changedNs;
    }
};

enum class StampChange
{
    None,
    ChangeTimeOnly, // written or not: only the bytes tell
    Written, // another file, size or modification time
};

inline StampChange changeSince(const FileStamp& before, const FileStamp& now)
{
    if (before.device != now.device || before.inode != now.inode || before.size != now.size
        || before.modifiedNs != now.modifiedNs)
        return StampChange::Written;
    return before.changedNs == now.changedNs ? StampChange::None : StampChange::ChangeTimeOnly;
}

inline FileStamp stampOf(const struct stat& st)
{
    constexpr int64_t NsPerSecond = 1000000000;
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<int64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * NsPerSecond + st.st_mtim.tv_nsec,
            static_cast<int64_t>(st.st_ctim.tv_sec) * NsPerSecond + st.st_ctim.tv_nsec};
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
