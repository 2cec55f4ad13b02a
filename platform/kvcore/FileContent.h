#pragma once

// What a file holds, told by its first bytes: the extension of the files of
// kFileExtensions (DataTypeTable.h) whose content starts so. For files whose
// name tells nothing: items stored without an extension are exported under
// the extension of their content.

#include "DataTypeTable.h"

#include <cstddef>
#include <string_view>

namespace kvcore {

// The bytes extensionOfContent looks at: the first ones of a file (the whole
// file when it is shorter).
inline constexpr std::size_t ContentHeadBytes = 64;

namespace content {

// Bytes that start a kind of file: first at offset firstAt and, when second
// is given, second at offset secondAt (the form a RIFF or IFF file holds).
struct Signature
{
    std::string_view ext;
    std::string_view first;
    std::size_t firstAt = 0;
    std::string_view second = {};
    std::size_t secondAt = 0;
};

using namespace std::string_view_literals;
// clang-format off
inline constexpr Signature kSignatures[] = {
    {"mp3",  "ID3"},
    {"wav",  "RIFF", 0, "WAVE", 8},
    {"webp", "RIFF", 0, "WEBP", 8},
    {"aiff", "FORM", 0, "AIFF", 8},
    {"aiff", "FORM", 0, "AIFC", 8},
    {"flac", "fLaC"},
    {"ogg",  "OggS"},
    {"jpg",  "\xFF\xD8\xFF"},
    {"png",  "\x89PNG\r\n\x1A\n"},
    {"gif",  "GIF87a"},
    {"gif",  "GIF89a"},
    {"bmp",  "BM", 0, "\0\0\0\0"sv, 6}, // the header's reserved fields are zero
    {"tif",  "II*\0"sv},
    {"tif",  "MM\0*"sv},
    {"pdf",  "%PDF-"},
    {"epub", "PK\x03\x04", 0, "mimetypeapplication/epub+zip", 30}, // its first entry, stored
};

// The major brand of an ISO media file ("ftyp" box first): the files the
// iTunes family, QuickTime and HEIF write. Other brands (isom, mp41, mp42,
// avc1, ...) are MPEG-4 files of any content.
struct Brand
{
    std::string_view brand;
    std::string_view ext;
};
inline constexpr Brand kBrands[] = {
    {"M4A ", "m4a"}, {"M4B ", "m4b"}, {"M4P ", "m4p"}, {"M4V ", "m4v"}, {"M4VH", "m4v"}, {"M4VP", "m4v"},
    {"qt  ", "mov"},
    {"heic", "heic"}, {"heix", "heic"}, {"hevc", "heic"}, {"hevx", "heic"}, {"heim", "heic"}, {"heis", "heic"},
    {"mif1", "heic"}, {"msf1", "heic"},
};
// clang-format on

// A ZIP archive that is no EPUB book: an app package where a type takes them.
inline constexpr std::string_view ZipStart = "PK\x03\x04";

constexpr bool startsAt(std::string_view head, std::size_t at, std::string_view bytes)
{
    return head.size() >= at + bytes.size() && head.substr(at, bytes.size()) == bytes;
}

constexpr bool matches(std::string_view head, const Signature& s)
{
    return startsAt(head, s.firstAt, s.first) && (s.second.empty() || startsAt(head, s.secondAt, s.second));
}

// An MPEG audio frame header: the frame sync, then layer III (MP3) or the
// ADTS form of AAC (layer bits 0).
constexpr std::string_view mpegAudio(std::string_view head)
{
    if (head.size() < 2 || static_cast<unsigned char>(head[0]) != 0xFF)
        return {};
    const auto second = static_cast<unsigned char>(head[1]);
    if ((second & 0xF6) == 0xF0)
        return "aac";
    if ((second & 0xE0) == 0xE0 && (second & 0x06) == 0x02 && (second & 0x18) != 0x08)
        return "mp3";
    return {};
}

constexpr std::string_view isoMedia(std::string_view head, unsigned takes)
{
    if (!startsAt(head, 4, "ftyp") || head.size() < 12)
        return {};
    // Audio alone in an MPEG-4 file of a video's brand (or a generic one):
    // an M4A where the type takes no video.
    const std::string_view video = (takes & FK_Audio) && !(takes & FK_Video) ? "m4a" : "";
    const std::string_view brand = head.substr(8, 4);
    for (const Brand& row : kBrands)
        if (row.brand == brand)
            return (row.ext == "m4v" || row.ext == "mov") && !video.empty() ? video : row.ext;
    return video.empty() ? "mp4" : video;
}

// Whether ext is a row of kFileExtensions. Compares the rows' names, not
// fileExtension()'s answer with null: GCC's undefined-behaviour checks make a
// null test of a pointer non-constant.
constexpr bool inExtensionTable(std::string_view ext)
{
    for (const FileExtension& row : kFileExtensions)
        if (row.ext == ext)
            return true;
    return false;
}

// Whether every extension told is a row of kFileExtensions.
constexpr bool toldExtensionsAreKnown()
{
    for (const Signature& s : kSignatures)
        if (!inExtensionTable(s.ext))
            return false;
    for (const Brand& b : kBrands)
        if (!inExtensionTable(b.ext))
            return false;
    for (std::string_view ext : {"aac", "mp3", "m4a", "mp4", "ipa"})
        if (!inExtensionTable(ext))
            return false;
    return true;
}
static_assert(toldExtensionsAreKnown(), "content is told only as extensions the type table knows");

// The extension of the files that start with head, whatever the type takes.
constexpr std::string_view toldExtension(std::string_view head, unsigned takes)
{
    if (std::string_view iso = isoMedia(head, takes); !iso.empty())
        return iso;
    for (const Signature& s : kSignatures)
        if (matches(head, s))
            return s.ext;
    if (startsAt(head, 0, ZipStart))
        return (takes & FK_App) ? "ipa" : std::string_view();
    return mpegAudio(head);
}

// Whether ext is a row of kFileExtensions of a kind takes includes (rows
// read by name, as in inExtensionTable).
constexpr bool ofKindTaken(std::string_view ext, unsigned takes)
{
    for (const FileExtension& row : kFileExtensions)
        if (row.ext == ext)
            return (row.kind & takes) != 0;
    return false;
}

} // namespace content

// The lower-case extension (without the dot) of the files that start with
// head, of a kind that takes (a FileKind mask: what the item's type takes)
// includes; takes also chooses where the bytes leave a choice (an MPEG-4 file
// of audio alone, a ZIP archive). "" when head starts no file the table
// knows, or one of a kind the type does not take (a picture among songs: its
// extension would file it elsewhere).
constexpr std::string_view extensionOfContent(std::string_view head, unsigned takes)
{
    const std::string_view told = content::toldExtension(head, takes);
    return content::ofKindTaken(told, takes) ? told : std::string_view();
}

} // namespace kvcore
