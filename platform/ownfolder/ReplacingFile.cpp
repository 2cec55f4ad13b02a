/*
 * Writes a file under a random temporary name and renames it into place after its data is synced.
 * The constructor creates the temporary file, write() and copyFrom() append to it, and commit()
 * finishes it. Names are resolved through folderFd, which is borrowed, so the caller must keep it
 * open until this object is gone.
 */
#include "ReplacingFile.h"

#include "FdIo.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kvplatform {

namespace {

std::string randomSuffix()
{
    std::uint64_t value = 0;
    // The fallback need not be unpredictable to keep names apart: O_EXCL refuses a taken one and
    // the constructor draws again.
    if (::getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value))
        value ^= static_cast<std::uint64_t>(::getpid()) << 32 ^ static_cast<std::uint64_t>(::time(nullptr));
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

} // namespace

ReplacingFile::ReplacingFile(int folderFd, fs::path folderPath, std::string name, mode_t mode)
    : m_folderFd(folderFd), m_folderPath(std::move(folderPath)), m_name(std::move(name))
{
    // Hidden, and recognisable as unfinished.
    const std::string stem = (m_name.empty() || m_name.front() != '.' ? "." : "") + m_name + ".";
    // Only a taken name leads to another try. For "a.txt" the names tried are ".a.txt.", 16 hex
    // digits and ".partial".
    for (int attempt = 0; attempt < 100 && !m_file; ++attempt) {
        m_temporaryName = stem + randomSuffix() + ".partial";
        m_file.reset(
            ::openat(m_folderFd, m_temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!m_file && errno != EEXIST)
            fail("cannot create a file in", errno);
    }
    if (!m_file)
        fail("cannot create a file in", EEXIST);
    // The mode asked for, whatever the umask.
    if (::fchmod(m_file.get(), mode) != 0)
        fail("cannot set the mode of a file in", errno);
}

ReplacingFile::~ReplacingFile()
{
    if (!m_committed && !m_temporaryName.empty() && m_file)
        ::unlinkat(m_folderFd, m_temporaryName.c_str(), 0);
}

void ReplacingFile::fail(const std::string& what, int error) const
{
    throw fs::filesystem_error(what, m_folderPath / m_name, std::error_code(error, std::generic_category()));
}

void ReplacingFile::write(std::string_view bytes)
{
    // writeAll() also gives up when write() returns 0, which sets no errno; EIO is then reported
    // instead of a stale value.
    errno = EIO;
    if (!writeAll(m_file.get(), bytes.data(), bytes.size()))
        fail("cannot write", errno);
}

void ReplacingFile::copyFrom(int sourceFd)
{
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(sourceFd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail("cannot read the source of", errno);
        if (n == 0)
            return;
        write(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
}

void ReplacingFile::commit()
{
    // Must precede the rename, or a crash could leave the final name on a file whose data never
    // reached the disk.
    if (::fsync(m_file.get()) != 0)
        fail("cannot write", errno);
    // Both names are in one folder, so the rename is atomic and readers find the old file or the
    // new one. If it fails, m_committed stays false and the destructor removes the temporary file.
    if (::renameat(m_folderFd, m_temporaryName.c_str(), m_folderFd, m_name.c_str()) != 0)
        fail("cannot put in place", errno);
    m_committed = true;
}

UniqueFd openFolder(const fs::path& folder)
{
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd)
        throw fs::filesystem_error("cannot open the folder", folder, std::error_code(errno, std::generic_category()));
    return fd;
}

} // namespace kvplatform
