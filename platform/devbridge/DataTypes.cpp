/*
 * Maps category numbers to folders, item kinds and accepted files, and file extensions to a
 * category. Extensions are compared exactly, in lower case and without the dot, which is the form
 * extensionOf returns, so a file name goes through it first. Container categories are judged by
 * the category of their members.
 */
#include "DataTypes.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace devbridge {

namespace {

// The position is the type number: "Music" is 0, "Albums" 11 and "Calendars" 30. Moving an entry
// changes the folder of a type and breaks the numeric ranges used below.
constexpr std::array<const char*, 31> kFolders = {
    "Music",        "Ringtones",     "Audiobooks",       "Playlists",   "Voice Memos",   "Movies",
    "Home Videos",  "TV Shows",      "Music Videos",     "Time-lapse",  "Slo-mo",        "Albums",
    "Photo Library", "Camera Roll",  "Photo Videos",     "Photo Stream", "Shared Photos", "Photos",
    "Bursts",       "Panoramas",     "Safari Bookmarks", "Safari History", "Books",       "Apps",
    "Podcasts",     "iTunes U",      "Notes",            "Voicemail",   "Messages",      "Contacts",
    "Calendars",
};

bool oneOf(std::string_view ext, std::initializer_list<std::string_view> list)
{
    return std::find(list.begin(), list.end(), ext) != list.end();
}

bool isAudioExt(std::string_view e) { return oneOf(e, {"mp3", "m4a", "aac", "wav", "aif", "aiff", "flac", "ogg"}); }
bool isVideoExt(std::string_view e)
{
    return oneOf(e, {"mp4", "m4v", "mov", "avi", "mkv", "wmv", "flv", "webm", "mpg", "mpeg", "3gp", "rm", "rmvb"});
}
bool isPictureExt(std::string_view e)
{
    return oneOf(e, {"jpg", "jpeg", "png", "gif", "bmp", "heic", "tif", "tiff", "webp"});
}

} // namespace

bool isValidType(int type)
{
    return type >= kFirstType && type <= kLastType;
}

// An invalid type gives an empty string. The check must come first, since the array's index
// operator does no range check.
std::string typeFolder(int type)
{
    return isValidType(type) ? kFolders[static_cast<std::size_t>(type)] : std::string();
}

ItemKind itemKind(int type)
{
    switch (type) {
    case TypePlaylists:
    case TypeAlbums:
        return ItemKind::Containers;
    case TypeBookmarks:
    case TypeHistory:
    case TypeNotes:
    case TypeMessages:
    case TypeContacts:
    case TypeCalendars:
        return ItemKind::Records;
    // Every number not listed above lands here, even an invalid one, so this result does not show
    // that the type is valid.
    default:
        return ItemKind::Media;
    }
}

bool isVideoType(int type)
{
    // By position in kFolders these are "Movies" to "Slo-mo" (5 to 10) and "Photo Videos" (14),
    // which lies among the picture types.
    return (type >= 5 && type <= 10) || type == 14;
}

bool isPictureType(int type)
{
    return type == 11 || type == 12 || type == 13 || (type >= 15 && type <= 19);
}

bool isBackupType(int type)
{
    return type == TypeVoicemail || type == TypeMessages;
}

std::string iCloudSwitch(int type)
{
    if (type == TypeNotes)
        return "Notes";
    if (type == TypeContacts)
        return "Contacts";
    if (type == TypeBookmarks)
        return "Safari";
    if (type == TypeCalendars)
        return "Calendars";
    return {};
}

// A playlist holds songs and an album holds photo library pictures; any other type is its own
// member type.
int memberType(int type)
{
    if (type == TypePlaylists)
        return TypeSongs;
    if (type == TypeAlbums)
        return TypePhotoLibrary;
    return type;
}

// Picks one default category, though several may accept the file: "mp3" gives TypeSongs, while
// podcasts take it too. The result is -1 when nothing matches, as for "html", which notes and
// bookmarks do accept.
int typeForExtension(std::string_view e)
{
    if (e == "m4r")
        return TypeRingtones;
    if (e == "m4b")
        return TypeAudiobooks;
    if (isAudioExt(e))
        return TypeSongs;
    if (isVideoExt(e))
        return TypeHomeVideos;
    if (isPictureExt(e))
        return TypePhotoLibrary;
    if (oneOf(e, {"epub", "pdf", "ibooks"}))
        return TypeBooks;
    if (oneOf(e, {"ipa"}))
        return TypeApps;
    if (oneOf(e, {"vcf"}))
        return TypeContacts;
    if (oneOf(e, {"txt"}))
        return TypeNotes;
    if (oneOf(e, {"ics"}))
        return TypeCalendars;
    return -1;
}

bool typeAcceptsExtension(int type, std::string_view e)
{
    switch (memberType(type)) {
    case TypeSongs:
    case TypeVoiceMemos:
    case TypeVoicemail:
        return isAudioExt(e);
    case TypeRingtones:
        return e == "m4r" || isAudioExt(e);
    case TypeAudiobooks:
        return e == "m4b" || isAudioExt(e);
    case TypePodcasts:
    // 25 is "iTunes U" in kFolders.
    case 25:
        return isAudioExt(e) || isVideoExt(e);
    case TypeBooks:
        return oneOf(e, {"epub", "pdf", "ibooks"});
    case TypeApps:
        return e == "ipa";
    case TypeContacts:
        return e == "vcf";
    case TypeNotes:
        return e == "txt" || e == "html" || e == "htm";
    case TypeBookmarks:
        return e == "html" || e == "htm";
    case TypeCalendars:
        return e == "ics";
    default:
        break;
    }
    const int t = memberType(type);
    if (isVideoType(t))
        return isVideoExt(e);
    // Picture types such as "Camera Roll" also take videos, but the photo library does not. Albums
    // follow the library, because memberType has already turned them into it.
    if (isPictureType(t))
        return isPictureExt(e) || (t != TypePhotoLibrary && isVideoExt(e));
    return false;
}

// True only for known video extensions outside the three listed: "mkv" gives true, "mov" and "mp3"
// give false.
bool needsTranscoding(std::string_view e)
{
    return isVideoExt(e) && !oneOf(e, {"mp4", "m4v", "mov"});
}

std::string extensionOf(std::string_view fileName)
{
    const std::size_t slash = fileName.rfind('/');
    const std::size_t dot = fileName.rfind('.');
    // A dot before the last slash belongs to a folder, so "a.b/c" has no extension, and neither
    // has "name.". "x/Song.MP3" gives "mp3".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash) || dot + 1 == fileName.size())
        return {};
    std::string ext(fileName.substr(dot + 1));
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

} // namespace devbridge
