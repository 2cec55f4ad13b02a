/*
 * Hashes an open file in pieces of up to 1 MiB, reading by offset so the descriptor's own position
 * never moves.
 */
#include "FileDigest.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cerrno>
#include <unistd.h>
#include <vector>

namespace devbridge {

std::string digestOf(int fd, int64_t size)
{
    constexpr std::size_t kChunk = std::size_t(1) << 20;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::vector<char> buffer(kChunk);
    for (off_t offset = 0; offset < size;) {
        const auto wanted = static_cast<std::size_t>(std::min<int64_t>(kChunk, size - offset));
        const ssize_t n = ::pread(fd, buffer.data(), wanted, offset);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the file ended before size: no digest, rather than one of fewer bytes.
        if (n <= 0)
            return {};
        hash.addData(buffer.data(), static_cast<int>(n));
        offset += n;
    }
    // The raw 32 bytes, not hex, so zero bytes may occur.
    return hash.result().toStdString();
}

} // namespace devbridge
