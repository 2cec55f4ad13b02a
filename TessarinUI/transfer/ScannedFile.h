#pragma once

// A PC file a folder scan found, with what the video conversion library's
// reader answered of it, read once by the scan: whether a file of a video
// container holds sound alone (then it is a song, kvcore::fileKindOf). The
// answer goes with the file into the transfer (CPrepareData::soundAlone) and
// on to the device library's import, which does not read the file again for
// it.

#include <QList>
#include <QMetaType>
#include <QString>

#include <functional>

struct ScannedFile
{
    QString path;
    bool soundAlone = false; // false too where the content could not be read
};

Q_DECLARE_METATYPE(ScannedFile)
Q_DECLARE_METATYPE(QList<ScannedFile>)

// Worker only: the file as a scan takes it. The content of a file of a video
// container is read (others are not opened) within the reader's bound or
// until stopped() answers true; a read that fails for another reason than
// stopped() is logged with the reason, and the file keeps its extension's
// kind.
ScannedFile scanFile(const QString& path, const std::function<bool()>& stopped);

// Registers ScannedFile lists for queued signals; idempotent, any thread.
void registerScannedFileMetaTypes();
