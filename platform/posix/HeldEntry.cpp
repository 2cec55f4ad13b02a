#include "HeldEntry.h"

#include "FolderAt.h"
#include "FolderNames.h"
#include "FreeName.h"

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

// The one name maker: "<prefix>XXXXXX" or "<prefix>XXXXXX-<tail>".
std::string heldName(const HeldNameForm& form, std::string_view tail)
{
    std::string name = std::string(form.prefix) + randomLetters();
    if (form.tailed)
        name += "-" + std::string(tail);
    return name;
}

// The tail as it fits the names of the folder parent.
std::string fittingTail(int parent, const HeldNameForm& form, std::string_view tail)
{
    if (!form.tailed)
        return {};
    const std::size_t mark = form.prefix.size() + RandomLetters + 1;
    const std::size_t room = longestNameIn(parent) > mark + 1 ? longestNameIn(parent) - mark : 1;
    return numberedName(std::string(tail), 0, room);
}

// Whether name in the open folder parent is the entry open as entry.
bool namesEntry(int parent, const std::string& name, int entry)
{
    struct stat named = {};
    struct stat open = {};
    return ::fstatat(parent, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(entry, &open) == 0
           && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// The entry name of parent, opened without following a link, when it is of the kind.
UniqueFd openEntry(int parent, const std::string& name, HeldNameForm::Kind kind)
{
    const int flags = kind == HeldNameForm::Kind::Folder ? O_RDONLY | O_DIRECTORY : O_RDONLY;
    UniqueFd entry(::openat(parent, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st = {};
    if (kind == HeldNameForm::Kind::File && (!entry.valid() || ::fstat(entry.get(), &st) != 0 || !S_ISREG(st.st_mode)))
        entry.reset();
    return entry;
}

// Makes the entry name of the kind exclusively; its descriptor, invalid
// (errno set) when it could not be made.
UniqueFd makeEntry(int parent, const std::string& name, HeldNameForm::Kind kind)
{
    if (kind == HeldNameForm::Kind::File)
        return UniqueFd(::openat(parent, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (::mkdirat(parent, name.c_str(), 0700) != 0)
        return UniqueFd();
    UniqueFd folder = openEntry(parent, name, kind);
    if (!folder.valid()) {
        const int error = errno;
        ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
        errno = error;
    }
    return folder;
}

} // namespace

bool HeldNameForm::matches(std::string_view name) const
{
    const std::size_t letters = prefix.size() + RandomLetters;
    const bool sized = tailed ? name.size() > letters + 1 && name[letters] == '-' : name.size() == letters;
    return sized && name.substr(0, prefix.size()) == prefix
           && std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()),
                          name.begin() + static_cast<std::ptrdiff_t>(letters),
                          [](char c) { return NameLetters.find(c) != std::string_view::npos; });
}

bool HeldEntry::create(int parent, const HeldNameForm& form, std::string_view tail)
{
    release();
    const std::string fitting = fittingTail(parent, form, tail);
    for (int i = 0; i < NameTries; ++i) {
        const std::string name = heldName(form, fitting);
        UniqueFd entry = makeEntry(parent, name, form.kind);
        if (!entry.valid()) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        // A sweep of another maker may have taken the new entry for a
        // leftover before it was locked: then the sweep removes it, or has
        // removed it, and another name is tried. Where the file system
        // refuses locks, no sweep removes anything and the entry is held
        // without a lock.
        const bool locked = ::flock(entry.get(), LOCK_EX | LOCK_NB) == 0;
        if ((!locked && errno == EWOULDBLOCK) || !namesEntry(parent, name, entry.get()))
            continue;
        m_entry = std::move(entry);
        m_name = name;
        m_locked = locked;
        return true;
    }
    errno = EEXIST;
    return false;
}

void HeldEntry::release()
{
    m_entry.reset();
    m_name.clear();
    m_locked = false;
}

std::vector<std::string> removeLeftovers(int parent, const HeldNameForm& form,
                                         const std::function<bool(int entry)>& keep)
{
    std::vector<std::string> removed;
    for (const std::string& name : namesIn(parent)) {
        if (!form.matches(name))
            continue;
        // Locked while it is looked at and removed, so that no maker takes it meanwhile.
        const UniqueFd entry = openEntry(parent, name, form.kind);
        if (!entry.valid() || ::flock(entry.get(), LOCK_EX | LOCK_NB) != 0 || !namesEntry(parent, name, entry.get())
            || (keep && keep(entry.get())))
            continue;
        if (removeTreeAt(parent, name))
            removed.push_back(name);
    }
    return removed;
}

} // namespace kvplatform
