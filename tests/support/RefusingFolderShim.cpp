// An LD_PRELOAD shim that makes folders behave like those of FUSE, network
// and virtual-machine shared file systems: beneath the folder named by
// KV_TEST_REFUSING_FOLDER, renameat2 with RENAME_NOREPLACE answers EINVAL
// and link/linkat answer EPERM. With KV_TEST_REFUSING_NEW_FILES set as
// well, a new file made there with O_EXCL answers ENOSPC, as on a full disk;
// with KV_TEST_REFUSING_LOCKS set, flock of a file or folder there answers
// ENOLCK, as on a file system without locks. Beneath the folder named by
// KV_TEST_REFUSING_FLUSHES, fsync and fdatasync of a file answer EIO, as on
// a disk whose writes fail. Everything else goes to the C library.

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio> // RENAME_NOREPLACE
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder an entry (dir, name) lies in, as a path; empty when unknown.
std::string folderOf(int dir, const char* name)
{
    std::string path;
    if (name[0] == '/') {
        path = name;
    } else {
        char buffer[PATH_MAX];
        ssize_t size = -1;
        if (dir == AT_FDCWD) {
            if (::getcwd(buffer, sizeof buffer))
                size = static_cast<ssize_t>(std::strlen(buffer));
        } else {
            size = ::readlink(("/proc/self/fd/" + std::to_string(dir)).c_str(), buffer, sizeof buffer);
        }
        if (size <= 0 || static_cast<std::size_t>(size) >= sizeof buffer)
            return {};
        path.assign(buffer, static_cast<std::size_t>(size));
        path += "/";
        path += name;
    }
    return path.substr(0, path.rfind('/'));
}

// The folder the variable names, resolved; empty when none.
std::string chosenFolder(const char* variable)
{
    const char* chosen = std::getenv(variable);
    char real[PATH_MAX];
    if (!chosen || !*chosen || !::realpath(chosen, real))
        return {};
    return real;
}

// Whether path is the folder the variable names or lies beneath it.
bool beneath(const std::string& path, const char* variable)
{
    const std::string folder = chosenFolder(variable);
    return !folder.empty() && path.compare(0, folder.size(), folder) == 0
           && (path.size() == folder.size() || path[folder.size()] == '/');
}

constexpr const char* RefusingFolder = "KV_TEST_REFUSING_FOLDER";
constexpr const char* RefusingFlushes = "KV_TEST_REFUSING_FLUSHES";

// Whether the entry (dir, name) lies beneath the refusing folder.
bool refused(int dir, const char* name)
{
    return name && beneath(folderOf(dir, name), RefusingFolder);
}

// The path of the open file or folder fd; empty when it has none.
std::string pathOf(int fd)
{
    char path[PATH_MAX];
    const ssize_t size = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    if (size <= 0 || static_cast<std::size_t>(size) >= sizeof path || path[0] != '/')
        return {};
    return std::string(path, static_cast<std::size_t>(size));
}

// Whether the open file or folder fd lies beneath the refusing folder.
bool refusedOpen(int fd)
{
    const std::string entry = pathOf(fd);
    return !entry.empty() && beneath(entry.substr(0, entry.rfind('/')), RefusingFolder);
}

// Whether a flush of fd (fsync, fdatasync) is refused: a file beneath the
// folder of failing flushes.
bool refusedFlush(int fd)
{
    struct stat st = {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && beneath(pathOf(fd), RefusingFlushes);
}

// A flush of fd by the C library's flush, or EIO when refused.
int flushUnlessRefused(int fd, int (*flush)(int))
{
    if (refusedFlush(fd)) {
        errno = EIO;
        return -1;
    }
    return flush(fd);
}

template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// openat with a mode argument when flags ask for one; a new
// file of the refusing folder made with O_EXCL fails with ENOSPC while new
// files are refused.
int openIn(int dir, const char* name, int flags, va_list args)
{
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0;
    const char* full = std::getenv("KV_TEST_REFUSING_NEW_FILES");
    if (full && *full && (flags & O_CREAT) && (flags & O_EXCL) && refused(dir, name)) {
        errno = ENOSPC;
        return -1;
    }
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat");
    return real(dir, name, flags, mode);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int renameat2(int fromDir, const char* from, int toDir, const char* to,
                                                     unsigned int flags) noexcept
{
    if ((flags & RENAME_NOREPLACE) && refused(toDir, to)) {
        errno = EINVAL;
        return -1;
    }
    static const auto real = next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return real(fromDir, from, toDir, to, flags);
}

__attribute__((visibility("default"))) int linkat(int fromDir, const char* from, int toDir, const char* to,
                                                  int flags) noexcept
{
    if (refused(toDir, to)) {
        errno = EPERM;
        return -1;
    }
    static const auto real = next<int (*)(int, const char*, int, const char*, int)>("linkat");
    return real(fromDir, from, toDir, to, flags);
}

__attribute__((visibility("default"))) int link(const char* from, const char* to) noexcept
{
    if (refused(AT_FDCWD, to)) {
        errno = EPERM;
        return -1;
    }
    static const auto real = next<int (*)(const char*, const char*)>("link");
    return real(from, to);
}

__attribute__((visibility("default"))) int flock(int fd, int operation) noexcept
{
    const char* noLocks = std::getenv("KV_TEST_REFUSING_LOCKS");
    if (noLocks && *noLocks && refusedOpen(fd)) {
        errno = ENOLCK;
        return -1;
    }
    static const auto real = next<int (*)(int, int)>("flock");
    return real(fd, operation);
}

__attribute__((visibility("default"))) int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    return flushUnlessRefused(fd, real);
}

__attribute__((visibility("default"))) int fdatasync(int fd)
{
    static const auto real = next<int (*)(int)>("fdatasync");
    return flushUnlessRefused(fd, real);
}

__attribute__((visibility("default"))) int openat(int dir, const char* name, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = openIn(dir, name, flags, args);
    va_end(args);
    return fd;
}

// The same call under its large-file name.
__attribute__((visibility("default"), alias("openat"))) int openat64(int dir, const char* name, int flags, ...);
}
