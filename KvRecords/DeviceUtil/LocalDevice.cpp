/*
 * Answers the device calls with Linux system calls on UTF-8 paths. Lookups and listings meet in
 * describe, which fills the record from statx. A search handle is the folder stream itself and an
 * item handle is the file descriptor, so a search runs from FindFirstItem through FindNextItem to
 * FindCloseItem on the handle alone. The device object keeps nothing of its own between these
 * calls.
 */
#include "DeviceUtil/LocalDevice.h"

#include "LogClient.h"
#include "UniqueFd.h"
#include "WideText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

std::string nativePath(const std::wstring& path)
{
    return widetext::toUtf8(std::wstring_view(path.c_str()));
}

DIR* searchOf(KvHandle handle)
{
    return reinterpret_cast<DIR*>(static_cast<intptr_t>(handle));
}

int fdOf(KvHandle handle)
{
    // A number outside the descriptor range becomes -1, which the system calls refuse with EBADF,
    // instead of being narrowed into some other open descriptor.
    return isValidHandle(handle) && handle > 0 && handle <= INT32_MAX ? static_cast<int>(handle) : -1;
}

bool isDotEntry(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

bool hasWildcards(std::string_view name)
{
    return name.find_first_of("*?") != std::string_view::npos;
}

// Fills info for name, relative to the folder dirFd. A link is described by
// what it points to and flagged; a dangling link as a file of its own.
bool describe(int dirFd, const char* name, std::string_view shownName, KvFileInfo& info)
{
    constexpr unsigned mask = STATX_BASIC_STATS | STATX_BTIME;
    struct statx own = {};
    // The link itself is read first, since following it at once would hide that it is one. info is
    // written only after this call succeeds, so a failed lookup leaves the caller's record as it
    // was.
    if (::statx(dirFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, mask, &own) != 0)
        return false;
    struct statx target = own;
    const bool link = S_ISLNK(own.stx_mode);
    if (link && ::statx(dirFd, name, AT_NO_AUTOMOUNT, mask, &target) != 0)
        target = own;

    info.clear();
    widetext::copyToField(info.name, widetext::toU16(widetext::fromUtf8(shownName)));
    const bool folder = S_ISDIR(target.stx_mode);
    info.kind = folder ? KvFileInfo::Folder : KvFileInfo::File;
    info.size = folder ? 0 : target.stx_size;
    // Not every file system records a birth time; the returned mask tells, and the last write time
    // stands in.
    const statx_timestamp& born = (target.stx_mask & STATX_BTIME) ? target.stx_btime : target.stx_mtime;
    info.creationTime = fileTimeToTime({born.tv_sec, born.tv_nsec});
    info.lastWriteTime = fileTimeToTime({target.stx_mtime.tv_sec, target.stx_mtime.tv_nsec});
    info.flags = link ? KvFileInfo::SymbolicLink : 0;
    return true;
}

// The next entry of a search other than "." and "..", skipping entries that
// vanished after the folder was read.
bool nextEntry(DIR* dir, KvFileInfo& info)
{
    while (dirent* entry = ::readdir(dir)) {
        if (!isDotEntry(entry->d_name) && describe(::dirfd(dir), entry->d_name, entry->d_name, info))
            return true;
    }
    return false;
}

std::pair<std::string, std::string> splitLast(const std::string& path)
{
    // "/a/b" gives "/a" and "b", "/x" gives "/" and "x", "x" gives "." and "x", and "/" gives "/"
    // and an empty name.
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

} // namespace

KvHandle CKvLocalDevice::FindFirstItem(const std::wstring& path, KvFileInfo& info)
{
    const std::wstring trimmed = trimTrailingSlash(path);
    // The result can go unused when the caller passes a cleared info, as forEachItem does: a
    // missing path then keeps kind 0, which is Folder, and opendir fails below. In the same way
    // "/" gets through, although its trimmed form is empty and cannot be described.
    GetItemInfo(trimmed, info);
    if (info.kind != KvFileInfo::Folder)
        return 0;
    DIR* dir = ::opendir(nativePath(trimmed.empty() ? path : trimmed).c_str());
    if (!dir)
        return 0;
    if (!nextEntry(dir, info)) {
        ::closedir(dir);
        // A result of 0 gives the caller nothing to close, so the stream is closed here. info
        // still describes the folder, because nextEntry writes it only for an entry it returns.
        return 0;
    }
    return static_cast<KvHandle>(reinterpret_cast<intptr_t>(dir));
}

bool CKvLocalDevice::FindNextItem(KvHandle search, KvFileInfo& info)
{
    return isValidHandle(search) && nextEntry(searchOf(search), info);
}

void CKvLocalDevice::FindCloseItem(KvHandle search)
{
    if (isValidHandle(search))
        ::closedir(searchOf(search));
}

bool CKvLocalDevice::GetItemInfo(const std::wstring& path, KvFileInfo& info)
{
    const std::string native = nativePath(path);
    if (native.empty())
        return false;
    const auto [folder, name] = splitLast(native);
    if (!hasWildcards(name))
        return describe(AT_FDCWD, native.c_str(), name.empty() ? native : name, info);

    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    bool found = false;
    while (dirent* entry = ::readdir(dir)) {
        if (!isDotEntry(entry->d_name) && ::fnmatch(name.c_str(), entry->d_name, 0) == 0
            && describe(::dirfd(dir), entry->d_name, entry->d_name, info)) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

bool CKvLocalDevice::IsItemExist(const std::wstring& path)
{
    KvFileInfo info{};
    return GetItemInfo(path, info);
}

KvHandle CKvLocalDevice::OpenItem(const std::wstring& path, int mode)
{
    const int flags = mode == OpenForRead ? O_RDONLY : O_RDWR | O_CREAT | O_TRUNC;
    kvplatform::UniqueFd fd(::open(nativePath(path).c_str(), flags | O_CLOEXEC, 0644));
    struct stat st = {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0)
        return -1;
    // Linux lets a folder be opened for reading, so it has to be refused here.
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return -1;
    }
    // F_DUPFD with a minimum of 1 gives the lowest free descriptor above 0, which isValidHandle
    // accepts.
    if (fd.get() == 0) // 0 means "no item"
        fd = kvplatform::UniqueFd(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 1));
    return fd.valid() ? fd.release() : -1;
}

bool CKvLocalDevice::ReadItem(KvHandle item, void* buffer, uint32_t bytes, uint32_t& done)
{
    done = 0;
    ssize_t n;
    // A signal can interrupt the read before a byte has moved; it is then repeated. When bytes is
    // not 0, true with done at 0 means the end of the file.
    do
        n = ::read(fdOf(item), buffer, bytes);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return false;
    done = static_cast<uint32_t>(n);
    return true;
}

bool CKvLocalDevice::WriteItem(KvHandle item, const void* buffer, uint32_t bytes, uint32_t& done)
{
    done = 0;
    const auto* data = static_cast<const char*>(buffer);
    // One write may take fewer bytes than asked, so the loop goes on from done. After an error
    // done still tells how much had been written.
    while (done < bytes) {
        const ssize_t n = ::write(fdOf(item), data + done, bytes - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<uint32_t>(n);
    }
    return true;
}

int64_t CKvLocalDevice::SeekItem(KvHandle item, int64_t offset)
{
    const off_t position = ::lseek(fdOf(item), offset, SEEK_SET);
    return position < 0 ? 0 : position;
}

bool CKvLocalDevice::CloseItem(KvHandle item)
{
    const int fd = fdOf(item);
    return fd >= 0 && ::close(fd) == 0;
}

bool CKvLocalDevice::MakeDir(const std::wstring& path)
{
    return ::mkdir(nativePath(path).c_str(), 0755) == 0;
}

bool CKvLocalDevice::RemoveDir(const std::wstring& path)
{
    return ::rmdir(nativePath(path).c_str()) == 0;
}

bool CKvLocalDevice::DeleteItem(const std::wstring& path)
{
    // unlink removes a link itself, not what it points to, and refuses a real folder; deleteTree
    // relies on this for links.
    return ::unlink(nativePath(path).c_str()) == 0;
}

uint64_t CKvLocalDevice::GetFreeSpace(const std::wstring& folder)
{
    if (folder.empty())
        return 0;
    struct statvfs st = {};
    const bool ok = ::statvfs(nativePath(folder).c_str(), &st) == 0;
    // A failed call makes the unit 0 and with it each figure below. Otherwise, 262144 free units
    // of 4096 bytes return 1073741824 bytes and are logged as 1024, since the log takes whole MiB.
    const uint64_t unit = ok ? st.f_frsize : 0;
    const uint64_t free = unit * st.f_bfree;
    constexpr uint64_t MiB = 1024 * 1024;
    writeDetailLog(
        L"GetFreeSpace Para: %ls, bResult = %d, FreeBytesToCaller = %llu, TotalBytes = %llu, FreeBytes = %llu",
        folder.c_str(), ok ? 1 : 0, static_cast<unsigned long long>(unit * st.f_bavail / MiB),
        static_cast<unsigned long long>(unit * st.f_blocks / MiB), static_cast<unsigned long long>(free / MiB));
    return free;
}

bool CKvLocalDevice::RenameItem(const std::wstring& from, const std::wstring& to)
{
    const std::string source = nativePath(from);
    const std::string target = nativePath(to);
    if (source.empty() || target.empty())
        return false;
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // These two errors can mean that the call or its flag is unsupported; any other, such as
    // EEXIST, is final.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without RENAME_NOREPLACE: look first.
    struct stat st = {};
    // lstat also finds a dangling link, which rename would replace.
    if (::lstat(target.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(source.c_str(), target.c_str()) == 0;
}
