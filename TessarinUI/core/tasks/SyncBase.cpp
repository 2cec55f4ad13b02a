#include "core/tasks/SyncBase.h"

#include "ThreadHandOver.h"
#include "core/tasks/RunningWork.h"
#include "core/tasks/SyncTaskMgr.h"
#include "core/tasks/SyncUI.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cstdint>
#include <limits>

CSyncBase::CSyncBase(CSyncUI* busy, CThreadOwerObj* owner)
    : m_worker(std::make_unique<WorkerThread>(this, &CSyncBase::workProc)), m_owner(owner)
{
    if (busy) {
        connect(this, &CSyncBase::sigStartSyncUI, busy, &CSyncUI::start);
        connect(this, &CSyncBase::sigStopSyncUI, busy, &CSyncUI::stop);
    }
    CSyncTaskMgr::instance()->addTask(owner, this);
}

CSyncBase::~CSyncBase()
{
    CSyncTaskMgr::instance()->removeTask(m_owner, this);
}

quint64 CSyncBase::run()
{
    emit sigStartSyncUI();
    m_waiting = true;
    WorkerThread::start(std::move(m_worker));
    m_loop.setState(CEvtLoop::Running);
    m_loop.exec();
    m_waiting = false;
    // A nested wait can outlast the worker; then the task goes here.
    if (m_workerDone)
        delete this;
    return ExecNoResult;
}

void CSyncBase::start()
{
    WorkerThread::start(std::move(m_worker));
}

void CSyncBase::stop()
{
    m_stopped = true;
    m_loop.quit();
    cancelExec();
    emit sigStopSyncUI();
}

quint64 CSyncBase::workProc(CSyncBase* task)
{
    return task->invoke();
}

void CSyncBase::workDone(quint64 result)
{
    takeOver(this);
    --WorkerThread::s_live;
    emit sigRlt(result);
    if (!m_stopped)
        complete(result);
    stop();
    deleteExec();
    m_workerDone = true;
    if (!m_waiting)
        delete this; // Qt allows a receiver to go during its own queued call
}

std::atomic<int> WorkerThread::s_live{0};

namespace {

// How long the end of the application waits for work still running.
constexpr int ShutdownWaitMs = 30000;

void endWork();

class TaskPool : public QThreadPool
{
public:
    TaskPool()
    {
        setMaxThreadCount(std::numeric_limits<int>::max());
        // Work started without waiting may still run when the application
        // object goes; it must end before the libraries it uses unload.
        qAddPostRoutine(endWork);
    }
};

QThreadPool& taskPool()
{
    static TaskPool pool;
    return pool;
}

void endWork()
{
    CSyncTaskMgr::instance()->stopAllTasks();
    taskPool().waitForDone(ShutdownWaitMs);
}

// One part of a work object's run; its ticket ends once the part has returned.
class PoolPart : public QRunnable
{
public:
    PoolPart(CRunningWork::Ticket ticket, std::function<void()> part)
        : m_ticket(std::move(ticket)), m_part(std::move(part))
    {
    }

    void run() override
    {
        takeOver(this);
        m_part();
        m_part = nullptr; // what it holds goes before the run that waits for it goes on
        m_ticket.end();
    }

private:
    CRunningWork::Ticket m_ticket;
    std::function<void()> m_part;
};

} // namespace

void startPoolPart(CRunningWork& group, std::function<void()> part)
{
    auto* pooled = new PoolPart(group.ticket(), std::move(part)); // the pool deletes it after run()
    handOver(pooled);
    taskPool().start(pooled);
}

void runInParts(int count, int grain, const std::function<void(int begin, int end)>& part)
{
    const int parts = std::clamp(count / std::max(grain, 1), 1, std::max(QThread::idealThreadCount(), 1));
    const auto group = std::make_shared<CRunningWork>();
    for (int i = 1; i < parts; ++i) {
        const int begin = static_cast<int>(static_cast<int64_t>(count) * i / parts);
        const int end = static_cast<int>(static_cast<int64_t>(count) * (i + 1) / parts);
        startPoolPart(*group, [&part, begin, end] { part(begin, end); });
    }
    part(0, static_cast<int>(static_cast<int64_t>(count) / parts));
    group->waitUntilNone();
}

WorkerThread::WorkerThread(CSyncBase* task, Work work) : m_task(task), m_work(work)
{
}

void WorkerThread::start(std::unique_ptr<WorkerThread> worker)
{
    ++s_live;
    handOver(worker.get());
    taskPool().start(worker.release());
}

int WorkerThread::liveCount()
{
    return s_live.load();
}

void WorkerThread::run()
{
    takeOver(this);
    CSyncBase* task = m_task;
    const quint64 result = m_work(task);
    handOver(task);
    QMetaObject::invokeMethod(
        task, [task, result] { task->workDone(result); }, Qt::QueuedConnection);
}
