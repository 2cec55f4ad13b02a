/*
 * Moves bytes between memory and a POSIX descriptor, or hands the same requests to an attached
 * stream. An object counts as open while m_fd or m_stream is set, and a second open or attach is
 * refused until close() has cleared both. The typed reads and the two zlib helpers are built on
 * read, write, seek and tell, so they inherit the retry and short-transfer handling there.
 * m_position counts transferred bytes; in descriptor mode tell() refreshes it from the kernel.
 */
#include "core/files/WinFile.h"

#include "WideText.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

constexpr uint32_t kChunk = 1024 * 1024;
constexpr unsigned char kZlibFirstByte = 0x78;

std::string narrowPath(const wchar_t* path)
{
    return widetext::toUtf8(path);
}

} // namespace

CWinFile::~CWinFile()
{
    close();
}

bool CWinFile::attachStream(std::unique_ptr<CWinFileStream> stream)
{
    if (!stream || isOpen())
        return false;
    m_stream = std::move(stream);
    m_position = 0;
    return true;
}

// Clearing both members makes the object reusable for another open or attach. On an object that is
// already closed it just resets the fields, so the destructor can call it unconditionally.
void CWinFile::close()
{
    if (m_stream) {
        m_stream->close();
        m_stream.reset();
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_position = 0;
}

bool CWinFile::open(const wchar_t* path, int flags)
{
    if (!path || isOpen())
        return false;
    // O_CLOEXEC keeps the descriptor from being inherited by programs started with exec. The mode
    // 0666 matters when O_CREAT creates a file, and the umask narrows it. A failed open leaves
    // m_fd at -1, so the object still counts as closed.
    m_fd = ::open(narrowPath(path).c_str(), flags | O_CLOEXEC, 0666);
    m_position = 0;
    return m_fd >= 0;
}

bool CWinFile::openRead(const wchar_t* path)
{
    return open(path, O_RDONLY);
}

bool CWinFile::openReadWrite(const wchar_t* path, bool)
{
    // Files are always shared on this system.
    return open(path, O_RDWR);
}

bool CWinFile::create(const wchar_t* path, bool temporary)
{
    if (!path || isOpen())
        return false;
    // Unlinking first creates a new file instead of emptying the old one, so a process that has
    // the old file open keeps its content. For a temporary file O_EXCL makes the open fail if the
    // name is taken again in between, and the second unlink drops the name while the descriptor
    // keeps the data alive.
    const std::string name = narrowPath(path);
    ::unlink(name.c_str());
    if (!open(path, O_RDWR | O_CREAT | O_TRUNC | (temporary ? O_EXCL : 0)))
        return false;
    if (temporary)
        ::unlink(name.c_str());
    return true;
}

bool CWinFile::seek(int64_t offset, Origin origin)
{
    if (m_stream) {
        // The cast relies on both Origin enums listing Begin, Current and End in the same order;
        // change them together.
        m_stream->seek(static_cast<int32_t>(offset), static_cast<CWinFileStream::Origin>(origin));
        return true;
    }
    if (!isOpen())
        return false;
    const int whence = origin == Begin ? SEEK_SET : origin == Current ? SEEK_CUR : SEEK_END;
    const off_t moved = ::lseek(m_fd, offset, whence);
    if (moved < 0)
        return false;
    m_position = moved;
    return true;
}

bool CWinFile::skip(uint32_t distance)
{
    // lseek accepts a position beyond the end of the file, so true does not mean that there are
    // bytes to read there.
    return !m_stream && seek(distance, Current);
}

int64_t CWinFile::tell()
{
    if (m_stream)
        return 0;
    if (isOpen()) {
        // If the kernel cannot tell the offset, as for a pipe, the last counted position is
        // returned.
        const off_t here = ::lseek(m_fd, 0, SEEK_CUR);
        if (here >= 0)
            m_position = here;
    }
    return m_position;
}

int CWinFile::size() const
{
    if (m_stream)
        return m_stream->size();
    struct stat info = {};
    if (!isOpen() || ::fstat(m_fd, &info) != 0)
        return 0;
    // A file of 3 GiB comes back as -1073741824; readDeflated casts it back to uint32_t and gets
    // 3221225472 again.
    return static_cast<int>(static_cast<uint32_t>(info.st_size));
}

uint32_t CWinFile::read(void* buffer, uint32_t count)
{
    if (!buffer || count == 0 || !isOpen())
        return 0;
    if (m_stream) {
        // The clamp keeps the result and m_position within the request even if a stream reports
        // more than it was asked for.
        const uint32_t got = std::min(m_stream->read(buffer, count), count);
        m_position += got;
        return got;
    }
    auto* bytes = static_cast<char*>(buffer);
    uint32_t done = 0;
    // One read may deliver less than requested, so the loop goes on until count is reached, the
    // file ends or an error occurs. Asking for 10 bytes when 4 are left gives 4, then 0, and
    // returns 4.
    while (done < count) {
        const ssize_t got = ::read(m_fd, bytes + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<uint32_t>(got);
    }
    m_position += done;
    return done;
}

bool CWinFile::readExact(void* buffer, uint32_t count)
{
    // A zero count gives true, even on a closed file, because read returns 0 for it. After a short
    // read the position has already moved past the bytes that were delivered.
    return read(buffer, count) == count;
}

uint8_t CWinFile::readByte()
{
    uint8_t value = 0;
    // A stored 0 and a failed read look the same to the caller; use readExact where the difference
    // matters.
    return readExact(&value, sizeof value) ? value : 0;
}

int16_t CWinFile::readInt16()
{
    int16_t value = 0;
    return readExact(&value, sizeof value) ? value : 0;
}

int32_t CWinFile::readInt32()
{
    int32_t value = 0;
    return readExact(&value, sizeof value) ? value : 0;
}

// In descriptor mode a failed write may have stored part of the data, and m_position then includes
// that part. A zero count on an open descriptor succeeds without a system call.
bool CWinFile::write(const void* buffer, uint32_t count)
{
    if (!isOpen() || (!buffer && count > 0))
        return false;
    if (m_stream) {
        if (m_stream->write(buffer, count) != 0)
            return false;
        m_position += count;
        return true;
    }
    const auto* bytes = static_cast<const char*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        const ssize_t put = ::write(m_fd, bytes + done, count - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            break;
        done += static_cast<uint32_t>(put);
    }
    m_position += done;
    return done == count;
}

bool CWinFile::writeInt32(int32_t value)
{
    return write(&value, sizeof value);
}

bool CWinFile::truncate()
{
    if (m_fd < 0)
        return false;
    // The cut is made at the kernel's offset, and not at all if the flush before it fails.
    const int64_t here = tell();
    return ::fsync(m_fd) == 0 && ::ftruncate(m_fd, here) == 0;
}

bool CWinFile::writeInflated(const void* data, uint32_t count)
{
    if (!isOpen() || !data || count == 0)
        return false;
    const int64_t start = tell();
    const auto output = std::make_unique<unsigned char[]>(kChunk);
    // Zeroed allocator fields make zlib use its default allocation functions. inflateInit needs
    // them, next_in and avail_in set beforehand.
    z_stream stream{};
    stream.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    stream.avail_in = count;
    if (inflateInit(&stream) != Z_OK)
        return false;

    bool ended = false;
    bool writeFailed = false;
    uint64_t written = 0;
    // The whole input is handed over at once, so each round just empties the output buffer: 2.5
    // MiB of content is written as 1, 1 and 0.5 MiB. Output is written before the status is looked
    // at, because the last bytes can arrive together with Z_STREAM_END. When input runs out early,
    // inflate stops returning Z_OK and the loop ends.
    while (!ended && !writeFailed) {
        stream.next_out = output.get();
        stream.avail_out = kChunk;
        const int status = inflate(&stream, Z_NO_FLUSH);
        const uint32_t produced = kChunk - stream.avail_out;
        if (produced > 0 && !write(output.get(), produced))
            writeFailed = true;
        written += produced;
        if (status == Z_STREAM_END)
            ended = true;
        else if (status != Z_OK)
            break; // corrupt or truncated: the stream did not end
    }
    // inflateEnd stands first in the condition so that it runs, and frees zlib's state, whatever
    // the flags say.
    const bool endedCleanly = inflateEnd(&stream) == Z_OK && ended && !writeFailed;
    bool success = endedCleanly;
    // Data that does begin with 0x78 is taken for a damaged zlib stream: the call fails and the
    // part already inflated stays written.
    if (!ended && !writeFailed && static_cast<const unsigned char*>(data)[0] != kZlibFirstByte) {
        // Not compressed after all: the data replaces whatever the attempt wrote.
        if (written == 0) {
            success = write(data, count);
        } else if (!m_stream) {
            // The data is written over the attempt, and a longer attempt loses its tail. With
            // start 100, 300 bytes attempted and 50 bytes of data, attemptEnd is 400 and the file
            // is cut at 150.
            const int64_t attemptEnd = tell();
            success = seekTo(start) && write(data, count);
            if (success && attemptEnd > tell())
                success = ::ftruncate(m_fd, tell()) == 0;
        } // a stream cannot take back what the attempt wrote
    }
    flushToDisk();
    return success;
}

void CWinFile::flushToDisk()
{
    if (m_fd >= 0)
        ::fsync(m_fd);
}

bool CWinFile::readDeflated(void* out, uint32_t* length)
{
    if (!isOpen() || !out || !length)
        return false;
    const auto fileSize = static_cast<uint32_t>(size());
    if (!seekTo(0))
        return false;
    const auto input = std::make_unique<unsigned char[]>(kChunk);
    z_stream stream{};
    if (deflateInit(&stream, 1) != Z_OK)
        return false;
    stream.next_out = static_cast<Bytef*>(out);
    // *length is the capacity here and is overwritten on success alone, so after a failure it
    // still holds the caller's value.
    stream.avail_out = *length;

    bool ok = true;
    uint32_t consumed = 0;
    while (ok && consumed < fileSize) {
        const uint32_t chunk = std::min(kChunk, fileSize - consumed);
        // A file that became shorter since size() was taken ends in a short read and fails the
        // call.
        if (!readExact(input.get(), chunk)) {
            ok = false;
            break;
        }
        consumed += chunk;
        stream.next_in = input.get();
        stream.avail_in = chunk;
        // The whole chunk must fit into what is left of the output.
        while (ok && stream.avail_in > 0) {
            if (stream.avail_out == 0 || deflate(&stream, Z_NO_FLUSH) != Z_OK)
                ok = false;
        }
    }
    // Z_OK from Z_FINISH means that output is still pending, so the call is repeated until
    // Z_STREAM_END. An empty file skips the loop above and still yields a complete zlib stream.
    while (ok) {
        const int status = deflate(&stream, Z_FINISH);
        if (status == Z_STREAM_END)
            break;
        // Without room to finish, the output is incomplete.
        if (status != Z_OK || stream.avail_out == 0)
            ok = false;
    }
    if (ok)
        *length = static_cast<uint32_t>(stream.total_out);
    deflateEnd(&stream);
    return ok;
}
