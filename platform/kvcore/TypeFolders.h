#pragma once

// The folder named after each data type: where a folder device keeps the
// type's items and where an export puts the type's files. The program types a
// PC file by the export folder it lies in with the same table.

#include "DataType.h"

#include <array>
#include <string_view>

namespace kvcore {

inline constexpr std::array<std::string_view, DT_Last - DT_First + 1> kTypeFolders = {
    "Music",        "Ringtones",     "Audiobooks",       "Playlists",      "Voice Memos",   "Movies",
    "Home Videos",  "TV Shows",      "Music Videos",     "Time-lapse",     "Slo-mo",        "Albums",
    "Photo Library", "Camera Roll",  "Photo Videos",     "Photo Stream",   "Shared Photos", "Photos",
    "Bursts",       "Panoramas",     "Safari Bookmarks", "Safari History", "Books",         "Apps",
    "Podcasts",     "iTunes U",      "Notes",            "Voicemail",      "Messages",      "Contacts",
    "Calendars",
};

// Empty for a value that is no data type.
constexpr std::string_view typeFolderName(int type)
{
    return type >= DT_First && type <= DT_Last ? kTypeFolders[static_cast<std::size_t>(type - DT_First)]
                                               : std::string_view();
}

// DT_None for a name that is no type's folder (the comparison is exact).
constexpr int typeOfFolderName(std::string_view name)
{
    for (std::size_t i = 0; i < kTypeFolders.size(); ++i)
        if (kTypeFolders[i] == name)
            return DT_First + static_cast<int>(i);
    return DT_None;
}

} // namespace kvcore
