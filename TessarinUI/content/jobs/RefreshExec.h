#pragma once

// Work objects that read the data categories of a device on worker threads
// (run through DO_EXEC), so that windows stay live while the device library
// blocks:
//  - CRefreshExec (re)loads categories of one device. Notes and contacts
//    report whether iCloud keeps them (sigiCloudSwitchOn), messages and
//    voice mails whether their backup is encrypted (sigPasswordProtected);
//    then every category is listed by a CRefreshThread of its own, all at
//    once on the task pool (parts of the run, startPoolPart), and each list
//    is announced on the GUI thread as its part ends (sigInitFinished), one
//    category at a time.
//  - CRefreshThread loads and lists one category; pictures come newest first,
//    each with the day it was taken (read with the times they are sorted by).
//  - CGetDetailExec lists the children of one id without loading anything;
//    CGetDetailResult keeps its answer for the caller.
//
// cancel() cancels (gateway::cancel) the object's operation id, then sets
// the flag that the run and its parts look at between device calls. A
// run returns only when its parts have ended; they are freed with it.

#include "core/tasks/BaseExec.h"
#include "core/tasks/RunningWork.h"

#include <QVector>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class CThreadOwerObj;

class CRefreshThread
{
public:
    // noGroup: contacts without their letter headings; stopper: the work
    // object whose cancellation ends the listing early.
    CRefreshThread(const CKvID& categoryId, bool noGroup, const CBaseExecClass* stopper);

    // Loads the category from the device before listing it.
    void setReload(bool reload) { m_reload = reload; }
    CKvID id() const { return m_categoryId; }
    // Valid once run() has returned.
    QVector<CKvID> items() const { return m_items; }
    // Pictures: the dateKey of each item, in the order of items(); else empty.
    QVector<int> days() const { return m_days; }
    // Whether the device was gone when the category was to be loaded.
    bool deviceLeft() const { return m_deviceLeft; }

    // On a worker.
    void run();

private:
    const CKvID m_categoryId;
    const bool m_noGroup;
    const CBaseExecClass* m_stopper;
    bool m_reload = false;
    bool m_deviceLeft = false;
    QVector<CKvID> m_items;
    QVector<int> m_days;
};

class CRefreshExec : public CDeviceBaseExec
{
    Q_OBJECT

public:
    // noGroup: contacts come without their letter headings.
    explicit CRefreshExec(bool noGroup);
    ~CRefreshExec() override;

    // ids: categories of one device (the first one names it). Waits until
    // the device opens, then loads and lists every category. 0 when done,
    // StatusDeviceGone when the device left while waited for or while its
    // categories were read, StatusRefreshCancelled.
    quint64 run(QVector<CKvID> ids, bool reload);
    void cancel() override;
    CKvID operationId() const { return m_operationId; }

signals:
    // Emitted on the GUI thread; items are full ids, days as
    // CRefreshThread::days() (empty but for pictures).
    void sigInitFinished(CKvID category, QVector<CKvID> items, QVector<int> days);
    // Emitted on the worker thread (receivers get it queued).
    void sigiCloudSwitchOn(CKvID category, bool on);
    void sigPasswordProtected(bool encrypted);

private:
    // On the GUI thread, while the part waits.
    void onThreadFinished(CRefreshThread& thread);
    quint64 waitForDevice(int device);
    void startThread(const CKvID& category, bool reload);
    // False when a part found the device gone.
    bool waitForThreads();

    const CKvID m_operationId;
    const bool m_noGroup;
    // The wait for the device, ended early by cancel().
    std::mutex m_waitMutex;
    std::condition_variable m_wake;
    // Touched by the run only; empty again when it returns.
    std::vector<std::unique_ptr<CRefreshThread>> m_threads;
    const std::shared_ptr<CRunningWork> m_runningThreads = std::make_shared<CRunningWork>();
};

class CGetDetailExec : public QObject, public CBaseExecClass
{
    Q_OBJECT

public:
    CGetDetailExec();

    // Opens the device, lists the children of id and announces them
    // (sigEmitResult) unless cancelled meanwhile. 1 when there are
    // children, 0 when none, ExecNoResult (-11) when cancelled.
    quint64 run(CKvID id, bool noGroup);
    void cancel() override;
    CKvID operationId() const { return m_operationId; }

signals:
    void sigEmitResult(QVector<CKvID> items, int count);

private:
    const CKvID m_operationId;
};

// A caller's stack receiver of sigEmitResult; filled before DO_EXEC returns.
class CGetDetailResult : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    QVector<CKvID> items() const { return m_items; }
    int count() const { return m_count; }

public slots:
    void onReceiveResult(QVector<CKvID> items, int count);

private:
    QVector<CKvID> m_items;
    int m_count = 0;
};

// Runs exec->run(ids, reload) as a task of owner without a busy animation;
// ExecNoResult without an owner or exec.
quint64 runRefreshExec(CThreadOwerObj* owner, std::unique_ptr<CRefreshExec> exec, const QVector<CKvID>& ids,
                       bool reload);
