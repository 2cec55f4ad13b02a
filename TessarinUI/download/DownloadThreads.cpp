#include "download/DownloadThreads.h"

#include "core/controller/UIController.h"

#include "core/device/DeviceGateway.h"

#include <list>

void GetHistoryRecordTask::run()
{
    std::list<DownloadRecord> records;
    gateway::downloadHistory(&records);
    QList<CDownLoadData> rows;
    for (const DownloadRecord& record : records) {
        CDownLoadData row;
        row.folder = QString::fromStdWString(record.folder);
        row.fileName = QString::fromStdWString(record.fileName);
        row.thumbnailPath = QString::fromStdWString(record.thumbnailPath);
        row.url = QString::fromStdWString(record.url);
        row.size = record.fileSize;
        row.state = record.state == DS_Finished ? DS_Finished : DS_Failed;
        row.taskId = record.taskId;
        row.deviceId = record.deviceId;
        rows << row;
    }
    emit getHistoryRecord(rows);
}

RefreshDeviceInfo::RefreshDeviceInfo(int device, QObject* parent) : QThread(parent), m_device(device)
{
}

void RefreshDeviceInfo::run()
{
    if (CUIController* controller = CUIController::instance()) {
        DevInfo facts;
        controller->devInfo(m_device, &facts, true);
    }
}
