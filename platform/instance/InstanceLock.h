#pragma once

// The counterpart of a named mutex owned for the life of the process: an
// exclusive flock() on "<runtime folder>/<name>.lock". The kernel drops the
// lock when the holder exits or crashes, so a stale lock never blocks a start.

#include <string>

namespace kvplatform {

// $XDG_RUNTIME_DIR when set, else the temporary folder; no trailing slash.
std::string runtimeFolder();

class InstanceLock
{
public:
    explicit InstanceLock(const std::string& name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process now holds the lock; false when another process
    // holds it or the lock file cannot be opened.
    bool acquire();
    // Gives the lock up (closes the file); nothing when not held.
    void release();
    bool isHeld() const { return m_fd >= 0; }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    int m_fd = -1;
};

} // namespace kvplatform
