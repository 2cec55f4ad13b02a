#pragma once

// Work objects of the main window: reloading one device's facts, and
// reloading the backup-based categories of a device.

#include "core/tasks/BaseExec.h"
#include "core/controller/DevInfo.h"

#include <QtGlobal>

#include <memory>
#include <mutex>

// Where a facts reload leaves its record; read after the task has ended,
// while a stopped task's worker may still be finishing.
class CDevInfoBox
{
public:
    void set(const DevInfo& info)
    {
        std::lock_guard lock(m_mutex);
        m_info = info;
    }
    DevInfo get() const
    {
        std::lock_guard lock(m_mutex);
        return m_info;
    }

private:
    mutable std::mutex m_mutex;
    DevInfo m_info;
};

class CDevInfoExec : public CDeviceBaseExec
{
    Q_OBJECT

public:
    // The facts land in out, which the caller reads after the task ended.
    explicit CDevInfoExec(std::shared_ptr<CDevInfoBox> out);
    // 0 with the facts left in out; -1 when the device gave none.
    quint64 work(int device);

private:
    std::shared_ptr<CDevInfoBox> m_out;
};

class CRefreshBackupItemsExec : public CDeviceBaseExec
{
    Q_OBJECT

public:
    CRefreshBackupItemsExec();
    quint64 work(int device);
};
