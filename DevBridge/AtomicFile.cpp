/*
 * Makes folders, replaces files whole, moves files to a free name, and reads regular files up to a
 * size limit. Both public renames run through one loop that picks the names and takes the actual
 * rename call as a parameter, so they differ only in how they address the folder. Nothing here
 * keeps state between calls.
 */
#include "AtomicFile.h"

#include "ContainedFiles.h"
#include "FileStem.h"
#include "Text.h"
#include "UniqueFd.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace devbridge {

using kvplatform::UniqueFd;

bool makeFolders(const std::string& path)
{
    // For "/a/b" this tries "/a", then "/a/b"; starting the search past the first character keeps
    // the leading slash from yielding an empty name.
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        const std::string partial = path.substr(0, pos);
        if (!partial.empty() && ::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    // A plain file of that name also answers EEXIST, so only this check tells whether a folder is
    // there.
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

// Tries wantedName, then "stem (2).ext", "stem (3).ext" ... until rename
// answers anything but EEXIST.
template <typename Rename>
bool renameToUniqueName(const std::string& wantedName, std::string& finalName, Rename&& rename)
{
    const std::string base = safeFileName(wantedName);
    const std::string stem(widetext::withoutExtension(base));
    // Needs the stem to be a prefix of base: "clip" out of "clip.mp4" leaves ".mp4", and the
    // second try is "clip (2).mp4".
    const std::string extension = base.substr(stem.size()); // with its dot, as written
    for (int n = 1; n < 100000; ++n) {
        const std::string name = n == 1 ? base : stem + " (" + std::to_string(n) + ")" + extension;
        if (rename(name) == 0) {
            finalName = name;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

} // namespace

bool renameUnique(const std::string& temp, const std::string& folder, const std::string& wantedName,
                  std::string& finalName)
{
    // RENAME_NOREPLACE tests for the name and takes it in one step, so a file another process
    // creates in between is not overwritten.
    return renameToUniqueName(wantedName, finalName, [&](const std::string& name) {
        return ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, (folder + "/" + name).c_str(), RENAME_NOREPLACE);
    });
}

bool renameUniqueIn(int dir, const std::string& temp, const std::string& wantedName, std::string& finalName,
                    const std::function<void(const std::string&)>& beforeEach)
{
    return renameToUniqueName(wantedName, finalName, [&](const std::string& name) {
        if (beforeEach)
            beforeEach(name);
        return ::renameat2(dir, temp.c_str(), dir, name.c_str(), RENAME_NOREPLACE);
    });
}

bool writeFileAtomically(const std::string& path, const std::string& bytes)
{
    // The temporary shares the target's folder because rename cannot cross file systems. For "/x"
    // dir is empty and the temporary becomes "/.tmp-XXXXXX".
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
    std::string temp = dir + "/.tmp-XXXXXX";
    UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd.valid())
        return false;
    if (!writeAll(fd.get(), bytes)) {
        ::unlink(temp.c_str());
        return false;
    }
    ::fchmod(fd.get(), 0644);
    // The flush comes first, so that after a crash the name does not stand for data that never
    // reached the disk. This rename does replace an existing file.
    if (::fdatasync(fd.get()) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool readWholeFile(const std::string& path, std::string& bytes, std::size_t limit)
{
    UniqueFd fd = openRegular(path);
    return fd.valid() && readOpenFile(fd.get(), bytes, limit);
}

bool readOpenFile(int fd, std::string& bytes, std::size_t limit)
{
    struct stat st = {};
    if (::fstat(fd, &st) != 0)
        return false;
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    if (static_cast<std::size_t>(st.st_size) > limit) {
        errno = EFBIG;
        return false;
    }
    bytes.clear();
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // The file shrank after fstat: what was read is kept and counts as success.
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return true;
}

} // namespace devbridge
