#pragma once

// CRefreshExec: loads data categories of one device. run() waits until the
// device opens, loads the notes and contacts categories, then lists every
// category on a thread of its own and announces each list as its thread
// ends (sigInitFinished, queued to the receivers' threads).

#include "core/tasks/BaseExec.h"

#include <memory>

class CThreadOwerObj;

#include <QVector>

class CRefreshExec : public CDeviceBaseExec
{
    Q_OBJECT

public:
    static constexpr quint64 DeviceGone = 0xE1F0001;
    static constexpr quint64 Cancelled = 0xE5A0001;

    explicit CRefreshExec(bool flag);
    quint64 run(QVector<CKvID> categories, bool reload);
    // Cancels the library operation, then marks the object cancelled.
    void cancel() override;

signals:
    void sigInitFinished(CKvID category, QVector<CKvID> items);

private:
    bool waitForDevice(int device);

    CKvID m_op;
};

// Runs exec->run(ids, reload) as a task of owner without a busy animation;
// ExecNoResult without an owner or exec.
quint64 runRefreshExec(CThreadOwerObj* owner, std::unique_ptr<CRefreshExec> exec, const QVector<CKvID>& ids,
                       bool reload);
