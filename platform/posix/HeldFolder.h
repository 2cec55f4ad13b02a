#pragma once

// Folders a program makes for its own work inside folders of others, named
// by a prefix and six random letters and digits. Each is locked (flock)
// while its maker holds it, so that what a maker killed part-way left is
// told from the folders of makers still at work, in this process or in
// another one: only folders nobody holds are leftovers.

#include "UniqueFd.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kvplatform {

class HeldFolder
{
public:
    HeldFolder() = default;
    HeldFolder(HeldFolder&&) noexcept = default;
    HeldFolder& operator=(HeldFolder&&) noexcept = default;

    // Makes a new folder "<prefix>XXXXXX" (0700) in the open folder parent
    // and holds it; false (errno set) when none could be made.
    bool create(int parent, std::string_view prefix);

    bool held() const { return m_folder.valid(); }
    // The open folder, -1 when none is held.
    int descriptor() const { return m_folder.get(); }
    // Its name in the parent folder.
    const std::string& name() const { return m_name; }

    // Lets go of the folder; it stays where it is.
    void release();

private:
    UniqueFd m_folder; // holds the lock
    std::string m_name;
};

// Whether name is "<prefix>" and six letters or digits, the form of a HeldFolder's name.
bool isHeldFolderName(std::string_view name, std::string_view prefix);

// Removes from the open folder parent, with everything in them, the folders
// of HeldFolder's names of prefix that no one holds, unless keep (given
// the open folder) says to leave one; links and other files of such names
// stay. Returns the names removed.
std::vector<std::string> removeLeftoverFolders(int parent, std::string_view prefix,
                                               const std::function<bool(int folder)>& keep = {});

} // namespace kvplatform
