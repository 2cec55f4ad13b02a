#pragma once

// PC files and the data types they can become on a device: the importable
// type of a file name, the file-dialog patterns of every importable type,
// the filtering of chosen files by a type's patterns, and which files an
// import converts first or cannot convert (from the shared type table).
// A file of a video container is a song where its scan read it as sound
// alone (soundAlone, ScannedFile), as the device library's import takes it;
// otherwise it is of its extension's kind.

#include "core/controller/DataCategory.h"

#include <QString>
#include <QStringList>

// The first row of the importable-type table that takes the file's
// extension (the text after its last ".", without regard to case) and
// whose data type can be imported from the PC; the default row (data type
// -1) when none does. A name without a dot is its own extension. A file of
// a video container read as sound alone: the songs' row.
FileTypeInfo fileTypeOfPath(const QString& path, bool soundAlone = false);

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
// Whether the file is a song an import converts first (a file of a video
// container the device does not play, read as sound alone, among them).
bool isSongConvertedOnImport(const QString& path, bool soundAlone = false);
// Whether the file would need a conversion that nothing here can make.
bool unconvertibleOnImport(const QString& path);
