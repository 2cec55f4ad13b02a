#pragma once

#include <mutex>
#include <string>

namespace kvplatform {

// The temporary folder: TMPDIR when set, else /tmp; no trailing slash.
std::string tempFolder();

// A lock shared by every thread of every process that uses the same name:
// the counterpart of a Windows named mutex. Threads of one process meet on a
// mutex, processes on flock() of "<temp>/<name>.lock". The kernel drops the
// file lock when a holder dies, so a killed holder never blocks the others.
class NamedLock
{
public:
    explicit NamedLock(const std::string& name);
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    // False when the lock file could not be opened; lock() then serialises
    // only the threads of this process.
    bool isShared() const { return m_fd >= 0; }
    const std::string& path() const { return m_path; }

    void lock();
    void unlock();
    // Takes the lock only when no thread or process holds it.
    bool try_lock();

private:
    std::mutex m_mutex;
    std::string m_path;
    int m_fd = -1;
};

} // namespace kvplatform
