/*
 * Creates the download folder and registers it with the device library, then reads the history on
 * a worker thread. The records are only counted for the log and then dropped.
 */
#include "core/controller/DownloadStart.h"

#include "DevBridge.h"
#include "LogClient.h"

#include <QDir>
#include <QStandardPaths>

#include <list>

CDownloadStart::CDownloadStart()
{
    const QString folder = downloadDataDir();
    QDir().mkpath(folder);
    DevBridge_SetDownloadDataDir(folder.toStdWString());
    m_historyThread.reset(QThread::create([] {
        std::list<DownloadRecord> records;
        const DevBridgeStatus status = DevBridge_GetDownloadHistory(&records);
        writeLog(L"download history: status %d, %d tasks", static_cast<int>(status), static_cast<int>(records.size()));
    }));
    m_historyThread->start(QThread::InheritPriority);
}

CDownloadStart::~CDownloadStart()
{
    // A QThread must not be destroyed while running. This blocks until the history read returns.
    m_historyThread->wait();
}

QString CDownloadStart::downloadDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/');
}
