/*
 * Decides by extension whether a PC file's streams must be read, reads them if so, and records
 * whether it holds sound alone.
 */
#include "transfer/ScannedFile.h"

#include "core/files/PcFileStreams.h"

#include "DataTypeTable.h"
#include "LogClient.h"
#include "ThreadHandOver.h"

#include <QFileInfo>

ScannedFile scanFile(const QString& path, const std::function<bool()>& stopped)
{
    ScannedFile file{path, false};
    if (!kvcore::kindToldByStreams(QFileInfo(path).suffix().toLower().toStdString()))
        return file;
    const PcFileStreams streams = readPcFileStreams(path, stopped);
    // A read cut short by stopped() says nothing about the file, so it is not logged.
    if (!streams.read && !stopped())
        writeLog(L"the content of %ls cannot be read (%ls); it is taken as its extension says",
                 path.toStdWString().c_str(), streams.failure.toStdWString().c_str());
    file.soundAlone = streams.soundAlone();
    return file;
}

void registerScannedFileMetaTypes()
{
    registerQueuedMetaType<QList<ScannedFile>>("QList<ScannedFile>");
}
