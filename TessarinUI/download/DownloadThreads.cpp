/*
 * Two work objects run off the page: one turns the device library's stored records into rows and
 * emits them in a single list, the other has the controller read one device's facts again.
 */
#include "download/DownloadThreads.h"

#include "core/controller/UIController.h"

#include "core/device/DeviceGateway.h"

#include <list>

quint64 GetHistoryRecordTask::run()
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
        row.failure = QString::fromStdWString(record.failure);
        row.failureAsked = true;
        row.taskId = record.taskId;
        row.deviceId = record.deviceId;
        // The library lists the oldest first; the page shows the newest on top.
        rows.prepend(row);
    }
    // Emitted even when no record was read, so the receiver gets an empty list rather than no
    // signal.
    emit getHistoryRecord(rows);
    return 0;
}

RefreshDeviceInfo::RefreshDeviceInfo(int device) : m_device(device)
{
}

quint64 RefreshDeviceInfo::run()
{
    CUIController* controller = CUIController::instance();
    if (!controller)
        return 1;
    DevInfo facts;
    // The facts returned are dropped; the call is made for the controller's fresh read.
    controller->devInfo(m_device, &facts, true);
    return 0;
}
