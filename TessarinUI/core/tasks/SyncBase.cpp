#include "core/tasks/SyncBase.h"

#include "core/tasks/SyncTaskMgr.h"
#include "core/tasks/SyncUI.h"
#include "ThreadHandOver.h"

#include <QThreadPool>

#include <limits>

CSyncBase::CSyncBase(CSyncUI* busy, CThreadOwerObj* owner)
    : m_worker(new WorkerThread(this, &CSyncBase::workProc)), m_owner(owner)
{
    connect(m_worker, &WorkerThread::resultReady, this, &CSyncBase::onWorkEnd);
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
    m_worker->start();
    m_loop.setState(CEvtLoop::Running);
    m_loop.exec();
    m_waiting = false;
    // A nested wait can outlast the worker; then the task goes here.
    if (m_workerDone)
        delete this;
    return ExecNoResult;
}

void CSyncBase::stop()
{
    m_loop.quit();
    cancelExec();
    emit sigStopSyncUI();
}

quint64 CSyncBase::workProc(CSyncBase* task)
{
    return task->invoke();
}

void CSyncBase::onWorkEnd(qulonglong result)
{
    takeOver(this);
    emit sigRlt(result);
    stop();
    deleteExec();
}

void CSyncBase::workerFinished()
{
    m_workerDone = true;
    if (!m_waiting)
        delete this;
}

std::atomic<int> WorkerThread::s_live{0};

namespace {

class TaskPool : public QThreadPool
{
public:
    TaskPool() { setMaxThreadCount(std::numeric_limits<int>::max()); }
};

QThreadPool& taskPool()
{
    static TaskPool pool;
    return pool;
}

} // namespace

WorkerThread::WorkerThread(CSyncBase* task, Work work) : m_task(task), m_work(work)
{
    setAutoDelete(false);
    ++s_live;
    connect(this, &WorkerThread::finished, this, &WorkerThread::onFinished);
}

void WorkerThread::start()
{
    handOver(this);
    taskPool().start(this);
}

int WorkerThread::liveCount()
{
    return s_live.load();
}

void WorkerThread::run()
{
    takeOver(this);
    const quint64 result = m_work(m_task);
    handOver(m_task);
    emit resultReady(result);
    handOver(this);
    emit finished();
}

void WorkerThread::onFinished()
{
    takeOver(this);
    deleteLater();
    CSyncBase* task = m_task;
    m_task = nullptr;
    task->workerFinished();
    --s_live;
}
