#pragma once

// Entries a program makes for its own work inside folders it shares with
// others (a download's staging folder, a conversion's output file), named
// by a prefix, six random letters and digits and, for some, "-" and a name
// of the maker's choosing. Each is locked (flock) while its maker holds it,
// so that what a maker killed part-way left is told from the entries of
// makers still at work, in this process or in another one: only entries no
// one holds are leftovers, and the sweep removes only those.
// Where the file system refuses locks, an entry is held without one: the
// work goes on as anywhere else, but no sweep can tell a leftover there
// from an entry at work, so the sweep leaves such entries alone.

#include "UniqueFd.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kvplatform {

// The names of one kind of held entry: "<prefix>XXXXXX", or with a tail
// "<prefix>XXXXXX-<tail>", of folders or of regular files. Names are
// matched exactly: a longer or shorter name that merely starts the same
// way is none of them.
struct HeldNameForm
{
    enum class Kind
    {
        Folder,
        File
    };
    Kind kind = Kind::Folder;
    std::string_view prefix;
    bool tailed = false; // names end in "-<tail>"

    bool matches(std::string_view name) const;
};

class HeldEntry
{
public:
    HeldEntry() = default;
    HeldEntry(HeldEntry&&) noexcept = default;
    HeldEntry& operator=(HeldEntry&&) noexcept = default;

    // Makes a new entry of the form in the open folder parent, a folder
    // (0700) or a regular file open for reading and writing (0600), and holds
    // it. A tail too long for the folder's names is shortened at a whole
    // UTF-8 character, its extension kept. False (errno set) when none could
    // be made; nothing made is left behind then.
    bool create(int parent, const HeldNameForm& form, std::string_view tail = {});

    bool held() const { return m_entry.valid(); }
    // The open entry, -1 when none is held.
    int descriptor() const { return m_entry.get(); }
    // Its name in the parent folder.
    const std::string& name() const { return m_name; }
    // Whether it is locked; false where the file system refuses locks.
    bool locked() const { return m_locked; }

    // Lets go of the entry; it stays where it is.
    void release();

private:
    UniqueFd m_entry; // holds the lock
    std::string m_name;
    bool m_locked = false;
};

// Removes from the open folder parent the entries of the form that no one
// holds (a folder with everything in it), unless keep, given the open
// entry, says to leave one. Links, and entries of another kind than the
// form's, stay. Returns the names removed.
std::vector<std::string> removeLeftovers(int parent, const HeldNameForm& form,
                                         const std::function<bool(int entry)>& keep = {});

} // namespace kvplatform
