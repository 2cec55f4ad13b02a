#pragma once

// PC files and the data types they can become on a device: the importable
// type of a file name, the file-dialog patterns of every importable type,
// the filtering of chosen files by a type's patterns, and which files an
// import converts first or cannot convert (from the shared type table).
// A file of an extension whose files only their streams tell (Matroska:
// kvcore::kindToldByStreams) is a song where the scans read it and found
// sound alone (readKindOfPcFile), as the device library's import takes it;
// one not read, or whose streams could not be read, is of its extension's
// kind.

#include "core/controller/DataCategory.h"

#include <QString>
#include <QStringList>

// The first row of the importable-type table that takes the file's
// extension (the text after its last ".", without regard to case) and
// whose data type can be imported from the PC; the default row (data type
// -1) when none does. A name without a dot is its own extension. A
// Matroska file read as sound alone: the songs' row.
FileTypeInfo fileTypeOfPath(const QString& path);

// Worker only: reads the streams of the PC file when only they tell its
// kind (others are not opened), and keeps what they told for the calls
// here on any thread: at most MaxFilesRead answers, the oldest forgotten
// first. A file whose streams cannot be read is logged with the reason and
// keeps its extension's kind.
void readKindOfPcFile(const QString& path);
// Whether the file was read as sound alone (a Matroska song); any thread.
bool readAsSoundAlone(const QString& path);
// The answers readKindOfPcFile keeps: a scan of this many Matroska files.
constexpr int MaxFilesRead = 4096;

// Whether a pattern list ("*.jpg;*.png") holds the extension, without regard to case.
bool filterHasExtension(const QString& filter, const QString& ext);

// Data types whose items are records read from the program's HTML exports
// or a backup: notes, messages, contacts and calendars. False for -1.
bool isRecordFileType(int dataType);

// Every pattern of the importable types (forImport) or of the types that
// can be copied to another device, each once, sorted, each followed by
// ";"; without the App row when withoutApps.
QString importFilePatterns(bool forImport, bool withoutApps);

// Keeps, in order, the files whose extension is in the patterns of filter,
// without regard to case; true when any is left.
bool filterSupportedFiles(QStringList* files, const QString& filter);

// Whether an import converts the file before the device takes it (songs to
// MP3, videos to MP4), by its extension.
bool convertedOnImport(const QString& path);
// Whether the file is a song an import converts first (a Matroska file
// read as sound alone among them).
bool isSongConvertedOnImport(const QString& path);
// Whether the file would need a conversion that nothing here can make.
bool unconvertibleOnImport(const QString& path);
