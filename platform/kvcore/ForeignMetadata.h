#pragma once

// What other systems leave in a folder beside the files people keep there:
// a Mac's file attributes and folder settings, thumbnail caches, trash,
// search indexes and version-control stores. None of it is media, though
// some of it is named like media (._IMG_0001.JPG, .thumbnails/IMG_0001.jpg);
// a scan of a PC folder leaves it out.

#include <string_view>

namespace kvcore {

struct ForeignEntry
{
    std::string_view name;
    bool folder; // a folder of this name, else a file
    bool prefix; // names starting so, else this name alone
};

inline constexpr ForeignEntry ForeignMetadata[] = {
    {"._", false, true}, // AppleDouble: a Mac file's attributes on a volume without them
    {".DS_Store", false, false}, // a Mac folder's view settings
    {".thumbnails", true, false}, // thumbnail caches (freedesktop.org, Android)
    {".Trash-", true, true}, // a user's trash on a removable volume (.Trash-1000)
    {".Trashes", true, false}, // a Mac's trash on a removable volume
    {".Spotlight-V100", true, false}, // a Mac's search index
    {".fseventsd", true, false}, // a Mac's file-change log
    {".git", true, false},
    {".svn", true, false},
    {".hg", true, false},
    {".bzr", true, false},
};

// Whether a folder's entry of this name, a folder or a file, is such metadata.
constexpr bool isForeignMetadata(std::string_view name, bool folder)
{
    for (const ForeignEntry& entry : ForeignMetadata) {
        if (entry.folder == folder
            && (entry.prefix ? name.substr(0, entry.name.size()) == entry.name : name == entry.name))
            return true;
    }
    return false;
}

} // namespace kvcore
