#pragma once

// The download page's own threads.
//  GetHistoryRecordTask: reads the stored downloads from the device library
//  and hands them over as rows (finished, or failed when unfinished).
//  RefreshDeviceInfo: reads a device's facts again once a download has
//  reached it, so that its free space is current.

#include "download/DownLoadData.h"

#include <QThread>

class GetHistoryRecordTask : public QThread
{
    Q_OBJECT

public:
    using QThread::QThread;

signals:
    void getHistoryRecord(QList<CDownLoadData> listData);

protected:
    void run() override;
};

class RefreshDeviceInfo : public QThread
{
    Q_OBJECT

public:
    RefreshDeviceInfo(int device, QObject* parent);

protected:
    void run() override;

private:
    const int m_device;
};
