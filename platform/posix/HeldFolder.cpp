#include "HeldFolder.h"

#include "FolderAt.h"
#include "FolderNames.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>

namespace kvplatform {

namespace {

constexpr std::string_view NameLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t RandomLetters = 6;
// Tries at a free random name before the parent folder counts as full.
constexpr int NameTries = 100;

std::string randomLetters()
{
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, NameLetters.size() - 1);
    std::string letters(RandomLetters, ' ');
    for (char& c : letters)
        c = NameLetters[pick(random)];
    return letters;
}

// Whether name in the open folder parent is the folder open as folder.
bool namesFolder(int parent, const std::string& name, int folder)
{
    struct stat named = {};
    struct stat open = {};
    return ::fstatat(parent, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(folder, &open) == 0
           && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// The folder name of parent, opened without following a link.
UniqueFd openFolder(int parent, const std::string& name)
{
    return UniqueFd(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
}

} // namespace

bool HeldFolder::create(int parent, std::string_view prefix)
{
    release();
    for (int i = 0; i < NameTries; ++i) {
        const std::string name = std::string(prefix) + randomLetters();
        if (::mkdirat(parent, name.c_str(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        UniqueFd folder = openFolder(parent, name);
        if (!folder.valid()) {
            const int error = errno;
            ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
            errno = error;
            return false;
        }
        // A sweep of another maker may have taken the new folder for a
        // leftover before it was locked: then it is gone, and another name
        // is tried. Where the file system has no locks, nobody can sweep.
        const bool locked = ::flock(folder.get(), LOCK_EX | LOCK_NB) == 0;
        if ((!locked && errno == EWOULDBLOCK) || !namesFolder(parent, name, folder.get()))
            continue;
        m_folder = std::move(folder);
        m_name = name;
        return true;
    }
    errno = EEXIST;
    return false;
}

void HeldFolder::release()
{
    m_folder.reset();
    m_name.clear();
}

bool isHeldFolderName(std::string_view name, std::string_view prefix)
{
    return name.size() == prefix.size() + RandomLetters && name.substr(0, prefix.size()) == prefix
           && std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                          [](char c) { return NameLetters.find(c) != std::string_view::npos; });
}

std::vector<std::string> removeLeftoverFolders(int parent, std::string_view prefix,
                                               const std::function<bool(int folder)>& keep)
{
    std::vector<std::string> removed;
    for (const std::string& name : namesIn(parent)) {
        if (!isHeldFolderName(name, prefix))
            continue;
        // Locked while it is looked at and removed, so that no maker takes it meanwhile.
        const UniqueFd folder = openFolder(parent, name);
        if (!folder.valid() || ::flock(folder.get(), LOCK_EX | LOCK_NB) != 0 || !namesFolder(parent, name, folder.get())
            || (keep && keep(folder.get())))
            continue;
        if (removeTreeAt(parent, name))
            removed.push_back(name);
    }
    return removed;
}

} // namespace kvplatform
