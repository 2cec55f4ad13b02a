#pragma once

// The facts of every data type in one table, one row per EDataType, shared by
// the device library, the record code and the program: the folder named after
// the type, the names the records store, what its items are, where it is
// shown, where its data comes from (a device backup, iCloud), which files it
// takes and which of those are converted before they are imported, and the
// container and member types (albums hold photos, playlists songs).
// A type without its row does not build.

#include "DataType.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kvcore {

enum class ItemKind
{
    Media, // each item is a file with tags
    Containers, // items hold references to media items (playlists, albums)
    Records, // items are records without files (contacts, notes, ...)
};

// The kind of media a type holds; also the group the records store ("Audio",
// "Video", "Picture", "Other").
enum class MediaClass
{
    Audio,
    Video,
    Picture,
    Other
};

// Files by extension (lower case, without the dot), as masks of FileKind.
enum FileKind : unsigned
{
    FK_Audio = 1u << 0, // songs, tones, memos
    FK_Video = 1u << 1,
    FK_Picture = 1u << 2,
    FK_Book = 1u << 3,
    FK_App = 1u << 4,
    FK_VCard = 1u << 5,
    FK_Text = 1u << 6,
    FK_Page = 1u << 7, // the program's own HTML pages of records
    FK_Calendar = 1u << 8,
};

// What an import does with a file of an extension.
enum class Import
{
    AsIs, // the device plays it as it is
    Converted, // the device cannot play it: converted before it is imported
    Unconvertible, // the device cannot play it and nothing here reads it: refused
};

struct FileExtension
{
    std::string_view ext;
    FileKind kind;
    Import import;
};

// MIDI files are offered by the song dialogs, but FFmpeg has no reader for
// them: no type takes them, and a refusal says they cannot be converted.
using I = Import;
// clang-format off
inline constexpr FileExtension kFileExtensions[] = {
    {"mp3", FK_Audio, I::AsIs},     {"m4a", FK_Audio, I::AsIs},      {"m4b", FK_Audio, I::AsIs},
    {"m4p", FK_Audio, I::AsIs},     {"m4r", FK_Audio, I::AsIs},      {"aac", FK_Audio, I::AsIs},
    {"wav", FK_Audio, I::AsIs},     {"aif", FK_Audio, I::AsIs},      {"aiff", FK_Audio, I::AsIs},
    {"flac", FK_Audio, I::AsIs},    {"ogg", FK_Audio, I::AsIs},      {"oga", FK_Audio, I::AsIs},
    {"opus", FK_Audio, I::AsIs},
    {"wma", FK_Audio, I::Converted}, {"ape", FK_Audio, I::Converted}, {"mid", FK_Audio, I::Unconvertible},
    {"mp4", FK_Video, I::AsIs},     {"m4v", FK_Video, I::AsIs},      {"mov", FK_Video, I::AsIs},
    {"avi", FK_Video, I::Converted}, {"mkv", FK_Video, I::Converted}, {"wmv", FK_Video, I::Converted},
    {"flv", FK_Video, I::Converted}, {"webm", FK_Video, I::Converted}, {"mpg", FK_Video, I::Converted},
    {"mpeg", FK_Video, I::Converted}, {"3gp", FK_Video, I::Converted}, {"rm", FK_Video, I::Converted},
    {"rmvb", FK_Video, I::Converted},
    {"jpg", FK_Picture, I::AsIs},   {"jpeg", FK_Picture, I::AsIs},   {"png", FK_Picture, I::AsIs},
    {"gif", FK_Picture, I::AsIs},   {"bmp", FK_Picture, I::AsIs},    {"heic", FK_Picture, I::AsIs},
    {"tif", FK_Picture, I::AsIs},   {"tiff", FK_Picture, I::AsIs},   {"webp", FK_Picture, I::AsIs},
    {"epub", FK_Book, I::AsIs},     {"pdf", FK_Book, I::AsIs},       {"ibooks", FK_Book, I::AsIs},
    {"ipa", FK_App, I::AsIs},
    {"vcf", FK_VCard, I::AsIs},
    {"txt", FK_Text, I::AsIs},
    {"html", FK_Page, I::AsIs},     {"htm", FK_Page, I::AsIs},
    {"ics", FK_Calendar, I::AsIs},
};
// clang-format on

struct DataTypeFacts
{
    int type; // EDataType
    std::string_view folder; // a folder device's folder of the type; an export's folder of its files
    std::wstring_view record; // the type's name as the records store it
    ItemKind kind;
    MediaClass media;
    bool shown; // listed by the device's own apps; filed items go only to these
    bool backupBased; // read from a device backup
    std::string_view iCloud; // the device's iCloud switch of the type; "" when iCloud never keeps it
    unsigned accepts; // FileKind mask of the files the type takes (containers: their members')
    int member; // a container's member type; the type itself for the others
};

using DataTypeRows = std::array<DataTypeFacts, DT_Last - DT_First + 1>;

// The iCloud switches follow the program: only notes and contacts can be kept
// in iCloud instead of on the device.
using K = ItemKind;
using C = MediaClass;
// clang-format off
inline constexpr DataTypeRows kDataTypes{{
//   type               folder              record               kind           media       shown  backup iCloud       accepts                       member
    {DT_MusicAllSong,   "Music",            L"Music/All Song",   K::Media,      C::Audio,   true,  false, "",          FK_Audio,                     DT_MusicAllSong},
    {DT_Ringtone,       "Ringtones",        L"Ringtone",         K::Media,      C::Audio,   true,  false, "",          FK_Audio,                     DT_Ringtone},
    {DT_AudioBook,      "Audiobooks",       L"AudioBook",        K::Media,      C::Audio,   true,  false, "",          FK_Audio,                     DT_AudioBook},
    {DT_Music,          "Playlists",        L"Music",            K::Containers, C::Audio,   false, false, "",          FK_Audio,                     DT_MusicAllSong},
    {DT_VoiceMemo,      "Voice Memos",      L"VoiceMemo",        K::Media,      C::Audio,   true,  false, "",          FK_Audio,                     DT_VoiceMemo},
    {DT_Movies,         "Movies",           L"Movies",           K::Media,      C::Video,   true,  false, "",          FK_Video,                     DT_Movies},
    {DT_HomeVideo,      "Home Videos",      L"HomeVideo",        K::Media,      C::Video,   false, false, "",          FK_Video,                     DT_HomeVideo},
    {DT_TVShows,        "TV Shows",         L"TVShows",          K::Media,      C::Video,   true,  false, "",          FK_Video,                     DT_TVShows},
    {DT_MusicVideo,     "Music Videos",     L"MusicVideo",       K::Media,      C::Video,   true,  false, "",          FK_Video,                     DT_MusicVideo},
    {DT_Timelapse,      "Time-lapse",       L"Timelapse",        K::Media,      C::Video,   false, false, "",          FK_Video,                     DT_Timelapse},
    {DT_Slomo,          "Slo-mo",           L"Slomo",            K::Media,      C::Video,   false, false, "",          FK_Video,                     DT_Slomo},
    {DT_Album,          "Albums",           L"Album",            K::Containers, C::Picture, false, false, "",          FK_Picture | FK_Video,        DT_Photo},
    {DT_PhotoLibrary,   "Photo Library",    L"PhotoLibrary",     K::Media,      C::Picture, false, false, "",          FK_Picture,                   DT_PhotoLibrary},
    {DT_Cameraroll,     "Camera Roll",      L"Cameraroll",       K::Media,      C::Picture, false, false, "",          FK_Picture | FK_Video,        DT_Cameraroll},
    {DT_PhotoVideo,     "Photo Videos",     L"PhotoVideo",       K::Media,      C::Video,   false, false, "",          FK_Video,                     DT_PhotoVideo},
    {DT_PhotoStream,    "Photo Stream",     L"PhotoStream",      K::Media,      C::Picture, false, false, "",          FK_Picture | FK_Video,        DT_PhotoStream},
    {DT_PhotoShare,     "Shared Photos",    L"PhotoShare",       K::Media,      C::Picture, false, false, "",          FK_Picture | FK_Video,        DT_PhotoShare},
    {DT_Photo,          "Photos",           L"Photo",            K::Media,      C::Picture, true,  false, "",          FK_Picture | FK_Video,        DT_Photo},
    {DT_Bursts,         "Bursts",           L"Bursts",           K::Media,      C::Picture, false, false, "",          FK_Picture | FK_Video,        DT_Bursts},
    {DT_Panoramas,      "Panoramas",        L"Panoramas",        K::Media,      C::Picture, false, false, "",          FK_Picture | FK_Video,        DT_Panoramas},
    {DT_SafariBookmark, "Safari Bookmarks", L"Safari Bookmark",  K::Records,    C::Other,   true,  false, "",          FK_Page,                      DT_SafariBookmark},
    {DT_SafariHistory,  "Safari History",   L"Safari History",   K::Records,    C::Other,   true,  false, "",          0,                            DT_SafariHistory},
    {DT_Book,           "Books",            L"Book",             K::Media,      C::Other,   true,  false, "",          FK_Book,                      DT_Book},
    {DT_App,            "Apps",             L"App",              K::Media,      C::Other,   true,  false, "",          FK_App,                       DT_App},
    {DT_PodCast,        "Podcasts",         L"PodCast",          K::Media,      C::Other,   true,  false, "",          FK_Audio | FK_Video,          DT_PodCast},
    {DT_ItunesU,        "iTunes U",         L"ItunesU",          K::Media,      C::Other,   false, false, "",          FK_Audio | FK_Video,          DT_ItunesU},
    {DT_Note,           "Notes",            L"Note",             K::Records,    C::Other,   true,  false, "Notes",     FK_Text | FK_Page,            DT_Note},
    {DT_VoiceMail,      "Voicemail",        L"VoiceMail",        K::Media,      C::Other,   false, true,  "",          FK_Audio,                     DT_VoiceMail},
    {DT_Message,        "Messages",         L"Message",          K::Records,    C::Other,   true,  true,  "",          0,                            DT_Message},
    {DT_Contact,        "Contacts",         L"Contact",          K::Records,    C::Other,   true,  false, "Contacts",  FK_VCard | FK_Page,           DT_Contact},
    {DT_Calendar,       "Calendars",        L"Calendar",         K::Records,    C::Other,   true,  false, "",          FK_Calendar,                  DT_Calendar},
}};
// clang-format on

// Whether rows hold one named row per data type from DT_First to DT_Last, in EDataType order.
constexpr bool oneRowPerDataType(const DataTypeRows& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].type != DT_First + static_cast<int>(i) || rows[i].folder.empty() || rows[i].record.empty())
            return false;
    return true;
}
static_assert(oneRowPerDataType(kDataTypes), "one row per data type, in EDataType order, all named");

// Null outside DT_First..DT_Last.
constexpr const DataTypeFacts* dataTypeFacts(int type)
{
    return type >= DT_First && type <= DT_Last ? &kDataTypes[static_cast<std::size_t>(type - DT_First)] : nullptr;
}

// Reads the member rows by index, not through dataTypeFacts(): GCC's
// undefined-behaviour checks make a null test of a pointer non-constant.
constexpr bool membersAreMediaOfTheirContainers()
{
    for (const DataTypeFacts& row : kDataTypes) {
        if (row.member < DT_First || row.member > DT_Last)
            return false;
        const DataTypeFacts& member = kDataTypes[static_cast<std::size_t>(row.member - DT_First)];
        const bool container = row.kind == ItemKind::Containers;
        if (container == (row.member == row.type))
            return false;
        if (container && (member.kind != ItemKind::Media || (member.accepts & ~row.accepts) != 0))
            return false;
    }
    return true;
}
static_assert(membersAreMediaOfTheirContainers(),
              "a container's members are media it takes; other types are their own");

// Empty for a value that is no data type.
constexpr std::string_view typeFolderName(int type)
{
    const DataTypeFacts* row = dataTypeFacts(type);
    return row ? row->folder : std::string_view();
}

// DT_None for a name that is no type's folder (the comparison is exact).
constexpr int typeOfFolderName(std::string_view name)
{
    for (const DataTypeFacts& row : kDataTypes)
        if (row.folder == name)
            return row.type;
    return DT_None;
}

// The container type of a member type (photos: albums; songs: playlists);
// DT_None for a type no container holds.
constexpr int containerTypeOf(int member)
{
    for (const DataTypeFacts& row : kDataTypes)
        if (row.kind == ItemKind::Containers && row.member == member)
            return row.type;
    return DT_None;
}

// The row of a lower-case extension without the dot; null for one no type takes.
constexpr const FileExtension* fileExtension(std::string_view ext)
{
    for (const FileExtension& row : kFileExtensions)
        if (row.ext == ext)
            return &row;
    return nullptr;
}

// The kind of a file of the row: a file of a video container that holds
// sound alone (soundAlone: as its reader found it) is a song, whatever the
// container; else the row's. A file whose content could not be read is of
// its row's kind.
constexpr FileKind fileKindOf(const FileExtension& row, bool soundAlone)
{
    return row.kind == FK_Video && soundAlone ? FK_Audio : row.kind;
}

// The type a file of the extension becomes where nothing else tells (no
// folder names a type that takes it): ringtones (m4r) and audiobooks (m4b)
// as their names say, otherwise the first type of its kind (fileKindOf; a
// video container of sound alone is a song). DT_None for an extension of no
// row.
constexpr int typeOfExtension(std::string_view ext, bool soundAlone = false)
{
    if (ext == "m4r")
        return DT_Ringtone;
    if (ext == "m4b")
        return DT_AudioBook;
    struct KindType
    {
        FileKind kind;
        int type;
    };
    constexpr KindType kTypeOfKind[] = {
        {FK_Audio, DT_MusicAllSong}, {FK_Video, DT_Movies},      {FK_Picture, DT_Photo},
        {FK_Book, DT_Book},          {FK_App, DT_App},           {FK_VCard, DT_Contact},
        {FK_Text, DT_Note},          {FK_Calendar, DT_Calendar},
    };
    const FileExtension* file = fileExtension(ext);
    for (const KindType& row : kTypeOfKind)
        if (file && fileKindOf(*file, soundAlone) == row.kind)
            return row.type;
    return DT_None;
}

// Whether a type takes files of the extension (a container: its members'
// files), of the kind fileKindOf gives; never those that cannot be converted.
constexpr bool typeTakesExtension(int type, std::string_view ext, bool soundAlone = false)
{
    const DataTypeFacts* row = dataTypeFacts(type);
    const FileExtension* file = fileExtension(ext);
    return row && file && file->import != Import::Unconvertible
           && (dataTypeFacts(row->member)->accepts & fileKindOf(*file, soundAlone)) != 0;
}

// Whether only a file's content tells its kind: a file of a video container
// that holds sound alone is a song (fileKindOf).
constexpr bool kindToldByStreams(std::string_view ext)
{
    const FileExtension* file = fileExtension(ext);
    return file && file->kind == FK_Video;
}

// Files of these extensions are converted before they are imported: videos to
// MP4, songs (video containers of sound alone among them) to MP3. A file of
// sound alone in a container the device plays (mp4, m4v, mov) is stored as it
// is, among the songs.
constexpr bool convertedBeforeImport(std::string_view ext)
{
    const FileExtension* file = fileExtension(ext);
    return file && file->import == Import::Converted;
}

// Files of these extensions would need a conversion that nothing here can make.
constexpr bool cannotBeConverted(std::string_view ext)
{
    const FileExtension* file = fileExtension(ext);
    return file && file->import == Import::Unconvertible;
}

} // namespace kvcore
