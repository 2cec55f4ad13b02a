/*
 * Takes the mutex before the file lock and gives it back after, because flock() belongs to the
 * open file: two threads sharing m_fd would both be granted it.
 */
#include "NamedLock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kvplatform {

std::string tempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = (tmp && *tmp) ? tmp : "/tmp";
    // A lone "/" stays whole, while "/var/tmp//" becomes "/var/tmp".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

NamedLock::NamedLock(const std::string& name) : m_path(tempFolder() + "/" + name + ".lock")
{
    m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

NamedLock::~NamedLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void NamedLock::lock()
{
    m_mutex.lock();
    if (m_fd >= 0) {
        while (::flock(m_fd, LOCK_EX) < 0 && errno == EINTR) {
        }
    }
}

void NamedLock::unlock()
{
    if (m_fd >= 0)
        ::flock(m_fd, LOCK_UN);
    m_mutex.unlock();
}

bool NamedLock::try_lock()
{
    if (!m_mutex.try_lock())
        return false;
    if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) < 0) {
        // Without this, a file lock held elsewhere would leave the mutex locked for good.
        m_mutex.unlock();
        return false;
    }
    return true;
}

} // namespace kvplatform
