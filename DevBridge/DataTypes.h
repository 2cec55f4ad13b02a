#pragma once

// How the library stores each data category (EDataType of DataType.h):
// folder name, what its items are, which files it takes. The facts are the
// rows of DataTypeTable.h.

#include "DataTypeTable.h"

#include <string>
#include <string_view>

namespace devbridge {

using kvcore::ItemKind;

bool isValidType(int type);
// Folder of the category inside the device folder, and of exported items.
std::string typeFolder(int type);
ItemKind itemKind(int type);
bool isVideoType(int type);
bool isPictureType(int type);
// Categories the device's own apps (and the program's pages) list; items
// the library files go only to these.
bool isShownType(int type);
// Categories read from the device backup: they must be loaded first.
bool isBackupType(int type);
// The iCloud switch ("A_DATASYNC") of the category, "" when it has none.
std::string iCloudSwitch(int type);

// The category a PC file goes to when it is imported onto a whole device
// (one the program has a page for: pictures to Photos, videos to Movies);
// -1 when the library does not take the file. soundAlone: the file holds
// sound and no video, so that a file of a video container is a song
// (kvcore::fileKindOf), as in the calls below.
int typeForExtension(std::string_view extension, bool soundAlone = false);
// The category of a file imported onto a whole device from folder (the
// name of the folder it lies in): the category an export names its folder
// after when that category takes the extension (a restored export puts each
// item back where it was), else the one of its extension; -1 for a file of
// a backup category's folder (voice mail, messages cannot be put back) or
// one the library does not take.
int typeForImport(std::string_view folder, std::string_view extension, bool soundAlone = false);
// The backup category (voice mail, messages) an export names folder after;
// -1 for any other folder.
int backupTypeOfFolder(std::string_view folder);
// Whether a file of that extension is accepted by the category.
bool typeAcceptsExtension(int type, std::string_view extension, bool soundAlone = false);
// Files the device cannot play are converted on import: videos to MP4,
// songs to MP3.
bool needsTranscoding(std::string_view extension);
// Lower-case extension without the dot; "" when there is none.
std::string extensionOf(std::string_view fileName);
// Whether the library knows files of the extension (lower case, no dot).
bool isKnownExtension(std::string_view extension);
// The extension of what the stored file of an item of type holds, one the
// type takes or none: the file's own where the type takes it, else the one
// the first bytes of the open file fd tell (kvcore::extensionOfContent; files
// stored without one) where the type takes it, else "". An extension of
// another type's files would have an import file the item there.
std::string contentExtension(const std::string& storedFile, int type, int fd);
// The file name a media item of type is written under, on a device or a PC,
// made safe (safeFileName): its name, with the extension of its content
// (contentExtension) when the name does not end in it: "Tone 1" of
// "track1.mp3" is "Tone 1.mp3". Every dot of the name but that of its
// extension stays in the stem (".bashrc" is "bashrc"); an ending of files
// the type does not take goes where no extension is told ("x.jpg" among
// songs of unknown bytes is "x").
std::string mediaFileName(const std::wstring& name, const std::string& storedFile, int type, int fd);

} // namespace devbridge

namespace devbridge {
// Where the members of a container category live (playlists: songs;
// albums: the photos); the type itself for other categories.
int memberType(int type);
// Whether an item of category member may be held by a container of the
// container category: media of its own kinds only (albums: pictures and
// videos; playlists: other media), never a container or a record.
bool holdsMembersOf(int container, int member);
} // namespace devbridge
