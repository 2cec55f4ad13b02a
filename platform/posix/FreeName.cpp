#include "FreeName.h"

#include "FdIo.h"
#include "FileStem.h"
#include "UniqueFd.h"
#include "VisibleText.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvplatform {

namespace {

// A file system that answers these lacks the way asked for; another way may work.
bool unsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == EPERM || error == EOPNOTSUPP || error == ENOTSUP;
}

// Every byte of in after out's current end; copy_file_range where the file
// system has it, else reads and writes.
bool copyAll(int in, int out)
{
    bool plain = false;
    char buffer[1 << 16];
    for (;;) {
        ssize_t n;
        if (!plain) {
            n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
            if (n < 0 && (errno == EXDEV || unsupported(errno))) {
                plain = true;
                continue;
            }
        } else {
            n = ::read(in, buffer, sizeof buffer);
            if (n > 0 && !writeAll(out, buffer, static_cast<std::size_t>(n)))
                return false;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
    }
}

// Copies from into the new file name of toDir, made here with O_EXCL so
// that no file of anyone else is ever written. EEXIST when name is taken;
// a failed copy removes what it made.
bool copyToNewFile(int fromDir, const std::string& from, int toDir, const std::string& name)
{
    const UniqueFd in(::openat(fromDir, from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat source = {};
    if (!in.valid() || ::fstat(in.get(), &source) != 0)
        return false;
    if (!S_ISREG(source.st_mode)) {
        errno = EINVAL;
        return false;
    }
    const UniqueFd out(
        ::openat(toDir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, source.st_mode & 0777));
    if (!out.valid())
        return false;
    if (copyAll(in.get(), out.get()) && ::fsync(out.get()) == 0)
        return true;
    const int error = errno;
    // Ours only while it is still the file made above.
    struct stat made = {};
    struct stat named = {};
    if (::fstat(out.get(), &made) == 0 && ::fstatat(toDir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0
        && made.st_dev == named.st_dev && made.st_ino == named.st_ino)
        ::unlinkat(toDir, name.c_str(), 0);
    errno = error;
    return false;
}

} // namespace

std::size_t longestNameIn(int folder)
{
    const long max = ::fpathconf(folder, _PC_NAME_MAX);
    return max > 0 && static_cast<std::size_t>(max) < NameMaxBytes ? static_cast<std::size_t>(max) : NameMaxBytes;
}

std::string numberedName(const std::string& wanted, int n, std::size_t maxBytes)
{
    const std::string number = n == 0 ? std::string() : " (" + std::to_string(n) + ")";
    std::string extension = wanted.substr(widetext::withoutExtension(wanted).size());
    if (number.size() + extension.size() >= maxBytes)
        extension.clear(); // no room for a stem: the extension is cut as stem
    const std::string stem = wanted.substr(0, wanted.size() - extension.size());
    return std::string(widetext::cutAtVisibleCharacter(stem, maxBytes - number.size() - extension.size())) + number
           + extension;
}

bool moveToFreeName(int fromDir, const std::string& from, int toDir, const std::string& wanted, std::string& placed,
                    std::size_t spareBytes, int maxNumber)
{
    enum class Way
    {
        NoReplaceRename,
        Link,
        Copy
    } way = Way::NoReplaceRename;
    const std::size_t longest = longestNameIn(toDir);
    const std::size_t maxBytes = spareBytes < longest ? longest - spareBytes : 1;
    for (int n = 0; n <= maxNumber; ++n) {
        const std::string name = numberedName(wanted, n, maxBytes);
        bool moved = false;
        switch (way) {
        case Way::NoReplaceRename:
            moved = ::renameat2(fromDir, from.c_str(), toDir, name.c_str(), RENAME_NOREPLACE) == 0;
            break;
        case Way::Link:
            moved = ::linkat(fromDir, from.c_str(), toDir, name.c_str(), 0) == 0;
            break;
        case Way::Copy:
            moved = copyToNewFile(fromDir, from, toDir, name);
            break;
        }
        if (moved) {
            if (way != Way::NoReplaceRename)
                ::unlinkat(fromDir, from.c_str(), 0);
            placed = name;
            return true;
        }
        if (way != Way::Copy && unsupported(errno)) {
            way = way == Way::NoReplaceRename ? Way::Link : Way::Copy;
            --n; // the same name once more
            continue;
        }
        if (errno != EEXIST)
            return false;
    }
    errno = EEXIST;
    return false;
}

} // namespace kvplatform
