/*
 * Opens, creates and replaces files relative to a folder descriptor, refusing paths that lead out
 * of that folder. Relative opens go through openBelow(), which checks the text of the path and
 * then uses openat2 or, where that is unavailable, a walk part by part. The helpers for folders
 * and regular files build on it. Failures come back as an invalid descriptor or false, with the
 * reason in errno.
 */
#include "ContainedFiles.h"

#include "AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <random>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace devbridge {

namespace {

int openat2Beneath(int base, const std::string& rel, int flags, mode_t mode)
{
    open_how how{};
    how.flags = static_cast<uint64_t>(flags);
    // openat2 rejects a nonzero mode when nothing is to be created.
    how.mode = (flags & O_CREAT) ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    for (;;) {
        const long fd = ::syscall(SYS_openat2, base, rel.c_str(), &how, sizeof how);
        if (fd < 0 && errno == EINTR)
            continue;
        if (fd < 0 && errno == EAGAIN) // a rename below base raced with the lookup
            continue;
        return static_cast<int>(fd);
    }
}

// For "a/b/c.txt" it opens a, then b inside a, and applies the caller's flags only to c.txt. Each
// step starts from an open descriptor, so renaming a folder already passed cannot redirect the
// walk.
int walkWithoutLinks(int base, std::string_view rel, int flags, mode_t mode)
{
    UniqueFd current;
    int at = base;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = rel.find('/', start);
        const std::string part(
            rel.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (part == "..") {
            errno = EXDEV;
            return -1;
        }
        // A path ending in a slash has an empty last part and opens the folder reached so far.
        if (slash == std::string_view::npos)
            return ::openat(at, part.empty() ? "." : part.c_str(), flags | O_NOFOLLOW, mode);
        if (!part.empty() && part != ".") {
            UniqueFd next(::openat(at, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!next.valid())
                return -1;
            current = std::move(next);
            at = current.get();
        }
        start = slash + 1;
    }
}

// openat2(2) may be missing (old kernels) or refused by a sandbox; the walk
// above then stands in for it and refuses every link.
bool haveOpenat2()
{
    // Tried once per process. Other errors, such as running out of descriptors, do not show that
    // the call is missing.
    static const bool usable = [] {
        const int fd = openat2Beneath(AT_FDCWD, ".", O_PATH | O_CLOEXEC, 0);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        return errno != ENOSYS && errno != EPERM;
    }();
    return usable;
}

// Without O_NONBLOCK, opening a FIFO would wait for a writer before its type could be checked.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Regular files only: opened without blocking, then switched back to
// blocking reads. st receives what fstat told of the file.
UniqueFd keepRegular(UniqueFd fd, struct stat* st)
{
    if (!fd.valid())
        return fd;
    struct stat own = {};
    if (!st)
        st = &own;
    // Checking the open descriptor rather than the path means the file checked is the file read.
    if (::fstat(fd.get(), st) != 0)
        return {};
    if (!S_ISREG(st->st_mode)) {
        errno = S_ISDIR(st->st_mode) ? EISDIR : EINVAL;
        return {};
    }
    // Its status flags are the ones it was opened with: no need to ask them.
    ::fcntl(fd.get(), F_SETFL, kReadFlags & ~O_NONBLOCK);
    return fd;
}
} // namespace

// Links in this path are followed; the limits apply only below the folder it yields.
UniqueFd openFolder(const std::string& path)
{
    return UniqueFd(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

UniqueFd openBelow(int base, std::string_view rel, int flags, mode_t mode)
{
    // A leading slash would look like an empty part to the walk, and a NUL would cut the path
    // short in c_str().
    if (rel.empty() || rel.front() == '/' || rel.find('\0') != std::string_view::npos) {
        errno = EXDEV;
        return {};
    }
    flags |= O_CLOEXEC;
    if (haveOpenat2())
        return UniqueFd(openat2Beneath(base, std::string(rel), flags, mode));
    return UniqueFd(walkWithoutLinks(base, rel, flags, mode));
}

UniqueFd openFolderBelow(int base, std::string_view rel)
{
    return openBelow(base, rel, O_PATH | O_DIRECTORY);
}

// Works through growing prefixes: "a/b/c" makes a, then a/b, then a/b/c. Folders made before a
// failure stay.
UniqueFd makeFoldersBelow(int base, std::string_view rel)
{
    std::size_t end = 0;
    UniqueFd folder;
    while (end != std::string_view::npos) {
        end = rel.find('/', end + 1);
        const std::string_view prefix = rel.substr(0, end);
        const std::size_t slash = prefix.rfind('/');
        const std::string name(slash == std::string_view::npos ? prefix : prefix.substr(slash + 1));
        if (name.empty() || name == "." || name == "..") {
            errno = EXDEV;
            return {};
        }
        // Duplicated because UniqueFd closes what it holds, and base belongs to the caller.
        UniqueFd parent = slash == std::string_view::npos ? UniqueFd(::fcntl(base, F_DUPFD_CLOEXEC, 0))
                                                          : openFolderBelow(base, prefix.substr(0, slash));
        if (!parent.valid())
            return {};
        // An existing name is accepted here; if it is not a folder, the open below fails.
        if (::mkdirat(parent.get(), name.c_str(), 0755) != 0 && errno != EEXIST)
            return {};
        folder = openFolderBelow(base, prefix);
        if (!folder.valid())
            return {};
    }
    return folder;
}

UniqueFd openRegularBelow(int base, std::string_view rel, struct stat* st)
{
    return keepRegular(openBelow(base, rel, kReadFlags), st);
}

UniqueFd openRegular(const std::string& path, struct stat* st)
{
    return keepRegular(UniqueFd(::open(path.c_str(), kReadFlags)), st);
}

UniqueFd createUniqueIn(int dir, std::string_view prefix, std::string& name)
{
    static thread_local std::mt19937_64 random{std::random_device{}()};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate(prefix);
        // The size of letters includes the closing NUL, which must not be drawn.
        for (int i = 0; i < 10; ++i)
            candidate.push_back(letters[random() % (sizeof letters - 1)]);
        // O_EXCL makes a taken name fail, so an existing file is never opened; only that error
        // leads to another try.
        const int fd = ::openat(dir, candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            name = std::move(candidate);
            return UniqueFd(fd);
        }
        if (errno != EEXIST)
            return {};
    }
    errno = EEXIST;
    return {};
}

// The temporary file lies in the same folder, so the rename swaps old for new in one step. Syncing
// first keeps the name from pointing at unwritten data after a crash.
bool replaceFileIn(int dir, const std::string& name, const std::string& bytes)
{
    std::string temp;
    UniqueFd fd = createUniqueIn(dir, ".tmp-", temp);
    if (!fd.valid())
        return false;
    if (!writeAll(fd.get(), bytes) || ::fdatasync(fd.get()) != 0
        || ::renameat(dir, temp.c_str(), dir, name.c_str()) != 0) {
        // unlinkat() may overwrite errno, which the caller needs.
        const int error = errno;
        ::unlinkat(dir, temp.c_str(), 0);
        errno = error;
        return false;
    }
    return true;
}

} // namespace devbridge
