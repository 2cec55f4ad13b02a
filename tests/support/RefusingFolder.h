#pragma once

// Folders that refuse no-replace renames and hard links, as those of FUSE
// (exFAT, NTFS), network and virtual-machine shared file systems do, and on
// request new files or locks; folders whose flushes fail. Test
// programs made with tessarin_add_test(... PRELOAD_REFUSING_FOLDER) run
// with the shim (RefusingFolderShim.cpp) preloaded; this object chooses
// the folder while it lives, for this process and the programs it starts.

#include <filesystem>

namespace testsupport {

class RefusingFolder
{
public:
    explicit RefusingFolder(const std::filesystem::path& folder);
    ~RefusingFolder();
    RefusingFolder(const RefusingFolder&) = delete;
    RefusingFolder& operator=(const RefusingFolder&) = delete;

    // From now on, a new file made there with O_EXCL answers ENOSPC, as
    // on a full disk where the download itself is written already.
    void refuseNewFiles();
    // From now on, flock of a file or folder there answers ENOLCK, as on a
    // file system without locks.
    void refuseLocks();

    // Whether the folder now answers a no-replace rename with EINVAL and a
    // link with EPERM (false when the shim is not loaded).
    bool inEffect() const;

private:
    std::filesystem::path m_folder;
};

// While it lives, fsync and fdatasync of the files beneath the folder answer
// EIO, as on a disk whose writes fail; flushes of folders and of other files
// go on.
class RefusingFlushes
{
public:
    explicit RefusingFlushes(const std::filesystem::path& folder);
    ~RefusingFlushes();
    RefusingFlushes(const RefusingFlushes&) = delete;
    RefusingFlushes& operator=(const RefusingFlushes&) = delete;

    // Whether a flush of a file beneath the folder now fails (false when the shim is not loaded).
    bool inEffect() const;

private:
    std::filesystem::path m_folder;
};

} // namespace testsupport
