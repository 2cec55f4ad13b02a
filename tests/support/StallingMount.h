#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct fuse;

namespace testsupport {

// A FUSE file system that mirrors a folder, read only, and whose reads of
// file contents can be made to stall as those of a network share whose
// server went away do: they block in the kernel until released or until the
// mount goes. Served by threads of this process; mounting needs /dev/fuse
// and root, and a build without ThreadSanitizer (else mounted() is false
// and error() says why: tests skip).
// Nothing is cached by the kernel: every read of a file's bytes reaches it.
class StallingMount
{
public:
    // Mounts the mirror of folder at mountPoint (made when missing).
    StallingMount(const std::filesystem::path& folder, const std::filesystem::path& mountPoint);
    // Releases the stalled reads, then unmounts (lazily, so that nothing the
    // test left open keeps the mount) and waits for the serving threads.
    ~StallingMount();
    StallingMount(const StallingMount&) = delete;
    StallingMount& operator=(const StallingMount&) = delete;

    bool mounted() const { return m_mounted; }
    const std::string& error() const { return m_error; }
    const std::filesystem::path& path() const { return m_mountPoint; }

    // From now on reads of file contents stall (true) or answer (false;
    // those stalled answer too).
    void stallReads(bool stall);
    // How many reads stall now.
    int stalledReads() const;

private:
    struct Operations;

    // Blocks while reads stall; false once the mount goes.
    bool waitWhileStalled();

    std::filesystem::path m_folder;
    std::filesystem::path m_mountPoint;
    fuse* m_fuse = nullptr;
    bool m_mounted = false;
    std::string m_error;
    std::thread m_loop;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_stall = false;
    bool m_ending = false;
    int m_stalled = 0;
};

} // namespace testsupport
