/*
 * Answers questions about a data category from its row in the kvcore table and passes folder names
 * and extensions on to the kvcore lookups. Rows are read through facts(), which falls back to a
 * neutral row, so its callers need no test for null. contentExtension() settles the extension of a
 * stored file from its name or else from its first bytes, and mediaFileName() builds on that
 * answer. No state is kept between calls.
 */
#include "DataTypes.h"

#include "FileContent.h"
#include "Text.h"

#include <cerrno>
#include <unistd.h>

namespace devbridge {

namespace {

const kvcore::DataTypeFacts& facts(int type)
{
    // The row of a type the table lacks: media, but neither picture nor video, not shown and not
    // from a backup. Since it says Media, itemKind() alone does not prove a type valid.
    static constexpr kvcore::DataTypeFacts none{DT_None, {}, {}, ItemKind::Media, kvcore::MediaClass::Other, false,
                                                false,   {}, 0,  DT_None};
    const kvcore::DataTypeFacts* row = kvcore::dataTypeFacts(type);
    return row ? *row : none;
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
    return facts(type).kind;
}

bool isVideoType(int type)
{
    return facts(type).media == kvcore::MediaClass::Video;
}

bool isPictureType(int type)
{
    return facts(type).media == kvcore::MediaClass::Picture;
}

bool isShownType(int type)
{
    return facts(type).shown;
}

bool isBackupType(int type)
{
    return facts(type).backupBased;
}

std::string iCloudSwitch(int type)
{
    return std::string(facts(type).iCloud);
}

int memberType(int type)
{
    // An unknown type comes back unchanged; the fallback row would turn it into DT_None.
    return isValidType(type) ? facts(type).member : type;
}

bool holdsMembersOf(int container, int member)
{
    if (itemKind(container) != ItemKind::Containers || !isValidType(member) || itemKind(member) != ItemKind::Media)
        return false;
    const bool visual = isPictureType(member) || isVideoType(member);
    // A video fits both kinds of container: an album takes pictures and videos, a playlist any
    // media but pictures.
    return isPictureType(container) ? visual : !isPictureType(member);
}

int typeForExtension(std::string_view e, bool soundAlone)
{
    return kvcore::typeOfExtension(e, soundAlone);
}

int typeForImport(std::string_view folder, std::string_view e, bool soundAlone)
{
    const int type = kvcore::typeOfFolderName(folder);
    // Tested before the extension, or a sound file from a backup folder would be filed by its
    // extension.
    if (type != DT_None && isBackupType(type))
        return -1;
    if (type != DT_None && isShownType(type) && typeAcceptsExtension(type, e, soundAlone))
        return type;
    return typeForExtension(e, soundAlone);
}

int backupTypeOfFolder(std::string_view folder)
{
    const int type = kvcore::typeOfFolderName(folder);
    return type != DT_None && isBackupType(type) ? type : -1;
}

bool typeAcceptsExtension(int type, std::string_view e, bool soundAlone)
{
    return kvcore::typeTakesExtension(type, e, soundAlone);
}

bool needsTranscoding(std::string_view e)
{
    return kvcore::convertedBeforeImport(e);
}

std::string extensionOf(std::string_view fileName)
{
    const std::size_t slash = fileName.rfind('/');
    const std::size_t dot = fileName.rfind('.');
    // A dot inside a folder name starts no extension ("a.b/track" gives ""), nor does one at the
    // very end.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash) || dot + 1 == fileName.size())
        return {};
    std::string ext(fileName.substr(dot + 1));
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

bool isKnownExtension(std::string_view e)
{
    return kvcore::fileExtension(e) != nullptr;
}

std::string contentExtension(const std::string& storedFile, int type, int fd)
{
    const std::string own = extensionOf(storedFile.substr(storedFile.rfind('/') + 1));
    if (typeAcceptsExtension(type, own))
        return own;
    char head[kvcore::ContentHeadBytes];
    ssize_t got = 0;
    // pread leaves the file position alone, so the caller can still read fd from where it stood.
    // An empty file or a read error gives "".
    do
        got = ::pread(fd, head, sizeof head, 0);
    while (got < 0 && errno == EINTR);
    const unsigned takes = facts(memberType(type)).accepts;
    return got > 0
               ? std::string(kvcore::extensionOfContent(std::string_view(head, static_cast<std::size_t>(got)), takes))
               : std::string();
}

std::string mediaFileName(const std::wstring& name, const std::string& storedFile, int type, int fd)
{
    const std::string title = toUtf8(name);
    const std::string told = contentExtension(storedFile, type, fd);
    const std::string titleExt = extensionOf(title);
    // The title's ending is the extension (in its own case) where it is the
    // one told, or where nothing is told and the category takes it. An
    // ending of another category's files goes, so that nothing files the
    // item there.
    const bool kept = !titleExt.empty() && (titleExt == told || (told.empty() && typeAcceptsExtension(type, titleExt)));
    const bool dropped = !kept && told.empty() && isKnownExtension(titleExt);
    // "Song.MP3" with "mp3" told is kept: 8 - 3 - 1 leaves the stem "Song", and "MP3" is then cut
    // from the title in its own case. "Clip.jpg" with "mp3" told is neither kept nor dropped, so
    // its whole title is the stem.
    const std::size_t stemSize = kept || dropped ? title.size() - titleExt.size() - 1 : title.size();
    const std::string_view stem = std::string_view(title).substr(0, stemSize);
    return widetext::safeFileName(stem, kept ? std::string_view(title).substr(stemSize + 1) : std::string_view(told),
                                  MaxFileNameBytes);
}

} // namespace devbridge
