#pragma once

// The download page's work objects, started with DO_EXEC_ASYNC.
//  GetHistoryRecordTask: reads the stored downloads from the device library
//  and hands them over as rows (finished, or failed when unfinished).
//  RefreshDeviceInfo: reads a device's facts again once a download has
//  reached it, so that its free space is current.

#include "core/tasks/BaseExec.h"
#include "download/DownLoadData.h"

#include <QObject>

class GetHistoryRecordTask : public QObject, public CBaseExecClass
{
    Q_OBJECT

public:
    // Emits getHistoryRecord on the worker (receivers get it queued); 0.
    quint64 run();

signals:
    void getHistoryRecord(QList<CDownLoadData> listData);
};

class RefreshDeviceInfo : public CBaseExecClass
{
public:
    explicit RefreshDeviceInfo(int device);

    // 0; 1 without a controller.
    quint64 run();

private:
    const int m_device;
};
