/*
 * Writes a file under a temporary name and renames it onto the target once its bytes are on disk.
 * Constructor, write() and commit() run in that order, and the destructor removes whatever was not
 * committed.
 */
#include "PartialFile.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace kvdownload {

PartialFile::PartialFile(const std::filesystem::path& target) : m_target(target)
{
    std::string name = target.string() + ".part-XXXXXX";
    // mkstemp overwrites the X's in place, so it needs a writable, zero-terminated copy.
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    m_fd.reset(::mkstemp(buffer.data()));
    if (m_fd.valid()) {
        m_temporary = buffer.data();
        ::fchmod(m_fd.get(), 0644); // mkstemp's 0600 would hide the download from others
    }
}

PartialFile::~PartialFile()
{
    if (!m_committed && !m_temporary.empty()) {
        m_fd.reset();
        std::error_code ec;
        std::filesystem::remove(m_temporary, ec);
    }
}

bool PartialFile::write(const char* data, std::size_t size)
{
    while (size > 0 && m_fd.valid()) {
        ssize_t written = ::write(m_fd.get(), data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return m_fd.valid();
}

bool PartialFile::commit()
{
    // The sync comes before the rename, so that the target name never stands for data not yet
    // written out.
    if (!m_fd.valid() || ::fsync(m_fd.get()) != 0 || ::close(m_fd.release()) != 0)
        return false;
    std::error_code ec;
    std::filesystem::rename(m_temporary, m_target, ec);
    m_committed = !ec;
    return m_committed;
}

} // namespace kvdownload
