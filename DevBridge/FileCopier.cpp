#include "FileCopier.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace devbridge {

namespace {
constexpr std::size_t kStep = std::size_t(4) << 20;

CopyOutcome writeFailure()
{
    return errno == ENOSPC || errno == EDQUOT ? CopyOutcome::NoSpace : CopyOutcome::WriteFailed;
}
} // namespace

CopyOutcome copyFile(int from, int to, const FileStamp& source, const std::function<bool(int64_t)>& step)
{
    if (source.size < 0)
        return CopyOutcome::ReadFailed;
    bool kernelCopy = true;
    off_t offset = 0;
    std::vector<char> buffer;
    while (true) {
        // What a file that grows meanwhile holds beyond its size is never copied.
        const std::size_t wanted = static_cast<std::size_t>(std::min<int64_t>(kStep, source.size - offset));
        // A rewrite through a shared mapping of the step's pages is told as a change.
        if (wanted > 0)
            writeBackBeforeReading(from, offset, static_cast<int64_t>(wanted));
        ssize_t n = -1;
        if (wanted == 0) {
            n = 0;
        } else if (kernelCopy) {
            n = ::copy_file_range(from, nullptr, to, nullptr, wanted, 0);
            if (n < 0
                && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF)) {
                kernelCopy = false;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return errno == EIO ? CopyOutcome::ReadFailed : writeFailure();
        } else {
            buffer.resize(kStep);
            n = ::read(from, buffer.data(), wanted);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return CopyOutcome::ReadFailed;
            std::size_t written = 0;
            while (written < static_cast<std::size_t>(n)) {
                const ssize_t w = ::write(to, buffer.data() + written, static_cast<std::size_t>(n) - written);
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0)
                    return writeFailure();
                written += static_cast<std::size_t>(w);
            }
        }
        if (n == 0)
            return offset == source.size && stillAsStamped(from, source, [&] { return sameBytes(from, to, offset); })
                       ? CopyOutcome::Done
                       : CopyOutcome::SourceChanged;
        // Starts writing the step to the disk without waiting for it, so that
        // the flush before the next table finds little left to write and the
        // progress counted here stays close to what reached the disk. Not a
        // flush; a target that cannot (a pipe) is simply not asked.
        ::sync_file_range(to, offset, n, SYNC_FILE_RANGE_WRITE);
        offset += n;
        if (!step(n))
            return CopyOutcome::Stopped;
    }
}

bool stillAsStamped(int fd, const FileStamp& before, const std::function<bool()>& sameBytes)
{
    switch (changeSince(before, stampOfOpen(fd))) {
    case StampChange::None:
        return true;
    case StampChange::Written:
        return false;
    case StampChange::ChangeTimeOnly:
        break;
    }
    // A rename, a link or times put back, or a rewrite whose time was put
    // back: the bytes tell, as long as nothing writes while they are read.
    writeBackBeforeReading(fd, 0, 0);
    const FileStamp asked = stampOfOpen(fd);
    return changeSince(before, asked) != StampChange::Written && sameBytes() && stampOfOpen(fd) == asked;
}

bool sameBytes(int a, int b, int64_t size)
{
    constexpr std::size_t kChunk = std::size_t(1) << 20;
    std::vector<char> left(kChunk);
    std::vector<char> right(kChunk);
    for (off_t offset = 0; offset < size;) {
        const auto wanted = static_cast<std::size_t>(std::min<int64_t>(kChunk, size - offset));
        const ssize_t n = ::pread(a, left.data(), wanted, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || ::pread(b, right.data(), static_cast<std::size_t>(n), offset) != n
            || std::memcmp(left.data(), right.data(), static_cast<std::size_t>(n)) != 0)
            return false;
        offset += n;
    }
    return true;
}

} // namespace devbridge
