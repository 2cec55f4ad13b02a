#include "DataTypes.h"

#include "TypeFolders.h"
#include "VideoFormats.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace devbridge {

namespace {

bool oneOf(std::string_view ext, std::initializer_list<std::string_view> list)
{
    return std::find(list.begin(), list.end(), ext) != list.end();
}

bool isAudioExt(std::string_view e) { return oneOf(e, {"mp3", "m4a", "aac", "wav", "aif", "aiff", "flac", "ogg"}); }
bool isVideoExt(std::string_view e)
{
    return kvcore::isVideoExtension(e);
}
bool isPictureExt(std::string_view e)
{
    return oneOf(e, {"jpg", "jpeg", "png", "gif", "bmp", "heic", "tif", "tiff", "webp"});
}

} // namespace

bool isValidType(int type)
{
    return type >= DT_First && type <= DT_Last;
}

std::string typeFolder(int type)
{
    return std::string(kvcore::typeFolderName(type));
}

ItemKind itemKind(int type)
{
    switch (type) {
    case DT_Music:
    case DT_Album:
        return ItemKind::Containers;
    case DT_SafariBookmark:
    case DT_SafariHistory:
    case DT_Note:
    case DT_Message:
    case DT_Contact:
    case DT_Calendar:
        return ItemKind::Records;
    default:
        return ItemKind::Media;
    }
}

bool isVideoType(int type)
{
    return (type >= 5 && type <= 10) || type == 14;
}

bool isPictureType(int type)
{
    return type == 11 || type == 12 || type == 13 || (type >= 15 && type <= 19);
}

bool isShownType(int type)
{
    // Records by their categories; media of these categories; Home Videos, the
    // photo library and the other picture and video collections are not listed.
    switch (type) {
    case DT_MusicAllSong: case DT_Ringtone: case DT_AudioBook: case DT_VoiceMemo: case DT_Movies: case DT_TVShows:
    case DT_MusicVideo: case DT_Photo: case DT_Book: case DT_App: case DT_PodCast:
        return true;
    default:
        return itemKind(type) == ItemKind::Records;
    }
}

bool isBackupType(int type)
{
    return type == DT_VoiceMail || type == DT_Message;
}

std::string iCloudSwitch(int type)
{
    if (type == DT_Note)
        return "Notes";
    if (type == DT_Contact)
        return "Contacts";
    if (type == DT_SafariBookmark)
        return "Safari";
    if (type == DT_Calendar)
        return "Calendars";
    return {};
}

int memberType(int type)
{
    if (type == DT_Music)
        return DT_MusicAllSong;
    if (type == DT_Album)
        return DT_Photo;
    return type;
}

bool holdsMembersOf(int container, int member)
{
    if (itemKind(container) != ItemKind::Containers || !isValidType(member) || itemKind(member) != ItemKind::Media)
        return false;
    const bool visual = isPictureType(member) || isVideoType(member);
    return container == DT_Album ? visual : !isPictureType(member);
}

int typeForExtension(std::string_view e)
{
    if (e == "m4r")
        return DT_Ringtone;
    if (e == "m4b")
        return DT_AudioBook;
    if (isAudioExt(e))
        return DT_MusicAllSong;
    if (isVideoExt(e))
        return DT_Movies;
    if (isPictureExt(e))
        return DT_Photo;
    if (oneOf(e, {"epub", "pdf", "ibooks"}))
        return DT_Book;
    if (oneOf(e, {"ipa"}))
        return DT_App;
    if (oneOf(e, {"vcf"}))
        return DT_Contact;
    if (oneOf(e, {"txt"}))
        return DT_Note;
    if (oneOf(e, {"ics"}))
        return DT_Calendar;
    return -1;
}

int typeForImport(std::string_view folder, std::string_view e)
{
    const int type = kvcore::typeOfFolderName(folder);
    if (type != DT_None && isBackupType(type))
        return -1;
    if (type != DT_None && isShownType(type) && typeAcceptsExtension(type, e))
        return type;
    return typeForExtension(e);
}

int backupTypeOfFolder(std::string_view folder)
{
    const int type = kvcore::typeOfFolderName(folder);
    return type != DT_None && isBackupType(type) ? type : -1;
}

bool typeAcceptsExtension(int type, std::string_view e)
{
    switch (memberType(type)) {
    case DT_MusicAllSong:
    case DT_VoiceMemo:
    case DT_VoiceMail:
        return isAudioExt(e);
    case DT_Ringtone:
        return e == "m4r" || isAudioExt(e);
    case DT_AudioBook:
        return e == "m4b" || isAudioExt(e);
    case DT_PodCast:
    case DT_ItunesU:
        return isAudioExt(e) || isVideoExt(e);
    case DT_Book:
        return oneOf(e, {"epub", "pdf", "ibooks"});
    case DT_App:
        return e == "ipa";
    case DT_Contact:
        return e == "vcf" || e == "html" || e == "htm";
    case DT_Note:
        return e == "txt" || e == "html" || e == "htm";
    case DT_SafariBookmark:
        return e == "html" || e == "htm";
    case DT_Calendar:
        return e == "ics";
    default:
        break;
    }
    const int t = memberType(type);
    if (isVideoType(t))
        return isVideoExt(e);
    if (isPictureType(t))
        return isPictureExt(e) || (t != DT_PhotoLibrary && isVideoExt(e));
    return false;
}

bool needsTranscoding(std::string_view e)
{
    return kvcore::needsTranscoding(e);
}

std::string extensionOf(std::string_view fileName)
{
    const std::size_t slash = fileName.rfind('/');
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash) || dot + 1 == fileName.size())
        return {};
    std::string ext(fileName.substr(dot + 1));
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

} // namespace devbridge
