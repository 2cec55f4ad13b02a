#pragma once

// CDevInfoExec: reads a device's facts afresh (and caches them), run through
// DO_EXEC; CRefreshInfoRlt keeps the record for the caller.

#include "core/controller/DevInfo.h"
#include "core/tasks/BaseExec.h"

#include <QObject>

class CDevInfoExec : public CDeviceBaseExec
{
    Q_OBJECT

public:
    CDevInfoExec();

    // 0 with the facts sent (getRefreshInfo); -1 when the device gave none.
    quint64 run(int device);

signals:
    void getRefreshInfo(DevInfo info);
};

// A caller's stack receiver of getRefreshInfo; filled before DO_EXEC returns.
class CRefreshInfoRlt : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    DevInfo devInfo() const { return m_info; }

public slots:
    void onGetRefreshInfo(DevInfo info);

private:
    DevInfo m_info;
};
