/*
 * Gives the process a size-limited tmpfs by first moving it into its own mount namespace. That
 * move lasts for the rest of the process, so the availability check tries the whole sequence in a
 * forked child.
 */
#include "support/SmallFolder.h"

#include "support/ForkedChild.h"

#include <fstream>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testsupport {

namespace {

// This process's own mount namespace, whose mounts reach no other.
bool enterOwnMountNamespace()
{
    if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return false;
    } else {
        // Read before unshare: in the new user namespace the ids show as the overflow ids until
        // the maps are written.
        const uid_t user = ::geteuid();
        const gid_t group = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        // The same user and group inside, so that the files keep their owner.
        std::ofstream("/proc/self/setgroups") << "deny";
        // The kernel accepts an unprivileged gid_map only after setgroups is denied, so that write
        // comes first.
        std::ofstream("/proc/self/uid_map") << user << " " << user << " 1";
        std::ofstream("/proc/self/gid_map") << group << " " << group << " 1";
    }
    // Without this, mounts could propagate back to the namespace this one was copied from.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

} // namespace

bool smallFoldersAvailable()
{
    const fs::path probe = fs::temp_directory_path() / ("small-folder-probe-" + std::to_string(::getpid()));
    ForkedChild child([&probe] { return mountSmallFolder(probe, 1 << 20) ? 0 : 1; });
    const bool mounted = child.wait(std::chrono::seconds(30)) == 0;
    std::error_code ignored;
    // The tmpfs was mounted in the child's namespace only, so here the folder is an empty one and
    // can be removed.
    fs::remove(probe, ignored);
    return mounted;
}

bool mountSmallFolder(const fs::path& folder, int64_t bytes)
{
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !enterOwnMountNamespace())
        return false;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    return ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

} // namespace testsupport
