/*
 * Registers running tasks under their owner in one map, and stops them one owner at a time or all
 * together. An owner's destructor, stopTasks() and the manager's stop calls end in stopTaskList(),
 * which calls stop() on the listed tasks and then drops the owner's entry. stopAndWaitAll() adds
 * the wait for worker threads at shut-down.
 */
#include "core/tasks/SyncTaskMgr.h"

#include "core/tasks/SyncBase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QTimer>

#include <algorithm>

CThreadOwerObj::~CThreadOwerObj()
{
    // Expires the LifeGuards before tasks are stopped, so code that runs during a stop already
    // sees the owner as gone.
    m_life.reset();
    CSyncTaskMgr::instance()->stopOwnerTasks(this);
}

void CThreadOwerObj::stopTasks()
{
    CSyncTaskMgr::instance()->stopOwnerTasks(this);
}

void CThreadOwerObj::stopAllTasks()
{
    CSyncTaskMgr::instance()->stopAllTasks();
}

CSyncTaskMgr* CSyncTaskMgr::instance()
{
    static CSyncTaskMgr manager;
    return &manager;
}

void CSyncTaskMgr::addTask(CThreadOwerObj* owner, CSyncBase* task)
{
    m_tasks[owner].append(task);
}

void CSyncTaskMgr::removeTask(CThreadOwerObj* owner, CSyncBase* task)
{
    auto it = m_tasks.find(owner);
    if (it == m_tasks.end())
        return;
    if (task) {
        it->removeOne(task);
        if (!it->isEmpty())
            return;
    }
    m_tasks.erase(it);
}

void CSyncTaskMgr::stopOwnerTasks(CThreadOwerObj* owner)
{
    // value() returns a copy, so the loop's list stays intact if the map changes while tasks stop.
    stopTaskList(owner, m_tasks.value(owner));
}

void CSyncTaskMgr::stopAllTasks()
{
    // Asks the map anew on each pass; the loop ends because stopTaskList() erases the entry it was
    // given.
    while (!m_tasks.isEmpty())
        stopTaskList(m_tasks.firstKey(), m_tasks.first());
}

void CSyncTaskMgr::stopTaskList(CThreadOwerObj* owner, const QVector<CSyncBase*>& tasks)
{
    for (CSyncBase* task : tasks) {
        if (task)
            task->stop();
    }
    removeTask(owner, nullptr);
}

bool CSyncTaskMgr::stopAndWaitAll(int timeoutMs)
{
    stopAllTasks();
    // Each result reaches its task as an event of this thread; the timer's
    // event ends the last sleep at the deadline.
    QDeadlineTimer deadline(timeoutMs);
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(std::max(timeoutMs, 1));
    while (WorkerThread::liveCount() > 0 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // processEvents() does not by itself run deletions that deleteLater() posted at this loop
        // level.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return WorkerThread::liveCount() == 0;
}

CThreadOwerObj* taskOwnerOf(QObject* object)
{
    for (QObject* o = object; o; o = o->parent()) {
        if (auto* owner = dynamic_cast<CThreadOwerObj*>(o))
            return owner;
    }
    return nullptr;
}
