/*
 * Holds an exclusive lock on a per-user file for as long as the descriptor opened by acquire()
 * stays open.
 */
#include "InstanceLock.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kvplatform {

std::string runtimeFolder()
{
    for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset.
        if (value && *value) {
            std::string folder = value;
            // "/run/user/1000//" becomes "/run/user/1000", while a lone "/" is kept.
            while (folder.size() > 1 && folder.back() == '/')
                folder.pop_back();
            return folder;
        }
    }
    return "/tmp";
}

InstanceLock::InstanceLock(const std::string& name)
    : m_path(runtimeFolder() + "/" + name + "-" + std::to_string(::getuid()) + ".lock")
{
}

InstanceLock::~InstanceLock()
{
    release();
}

bool InstanceLock::acquire()
{
    if (m_fd >= 0)
        return true;
    // O_CLOEXEC keeps the descriptor out of programs this process starts; an inherited copy would
    // hold the lock after release().
    const int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void InstanceLock::release()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
}

} // namespace kvplatform
