#pragma once

// The task framework: one task (CSyncBase) runs one member function of a
// work object on a worker thread (WorkerThread) while the calling GUI code waits in
// run(), handling events, or returns at once after start(). See SyncExec.h for
// DO_EXEC, which drives the first, and AsyncExec.h for DO_EXEC_ASYNC.
//
// Life of a task, all on the GUI thread but for WorkerThread::run:
//  - created by DO_EXEC and registered under its owner (CSyncTaskMgr);
//  - run() starts the worker and spins until the result arrives (workDone)
//    or the task is stopped (owner closed or destroyed);
//  - workDone passes the result on (sigRlt), stops the task (the work
//    object's cancel() runs on every end) and deletes the work object;
//  - once the result has arrived and run() has returned, the task is
//    deleted.
// A started task (start()) has no wait: it hands its result to complete()
// unless it was stopped first, and is deleted as soon as the result arrives.

#include "core/tasks/EvtLoop.h"

#include <QObject>
#include <QRunnable>

#include <atomic>
#include <memory>

class CSyncUI;
class CThreadOwerObj;
class WorkerThread;

// The result of a task that produced none (stopped, or refused).
constexpr quint64 ExecNoResult = static_cast<quint64>(-11);

class CSyncBase : public QObject
{
    Q_OBJECT

public:
    CSyncBase(CSyncUI* busy, CThreadOwerObj* owner);
    ~CSyncBase() override;

    // Starts the work and spins until it ends or is stopped. The result
    // travels through sigRlt; run() itself returns ExecNoResult.
    quint64 run();
    // Starts the work and returns at once; the task goes when the work ends.
    void start();
    // Ends the wait of run(), asks the work object to cancel, stops the busy animation.
    void stop();

    // The work function of every WorkerThread: the task's invoke().
    static quint64 workProc(CSyncBase* task);

signals:
    void sigRlt(qulonglong result);
    void sigStartSyncUI();
    void sigStopSyncUI();

protected:
    // What each work-object signature fills in (CSyncExecN).
    virtual quint64 invoke() = 0; // on the worker thread
    virtual void cancelExec() = 0;
    virtual void deleteExec() = 0;
    // The result of a task that was not stopped, before its work object goes.
    virtual void complete(quint64 /*result*/) { }

private:
    friend class WorkerThread;
    // The worker's one queued call with the result: the result passes on,
    // the task stops, the work object goes; the task itself goes once run()
    // no longer needs it.
    void workDone(quint64 result);

    CEvtLoop m_loop;
    std::unique_ptr<WorkerThread> m_worker; // until run() hands it to the pool
    CThreadOwerObj* m_owner;
    bool m_waiting = false;
    bool m_workerDone = false;
    bool m_stopped = false;
};

// The worker of one task: runs the task's work on a thread of the task pool
// (a new thread whenever none is idle, so blocked work never holds up other
// tasks; idle threads are reused) with the priority of the GUI thread. The
// result reaches the task on the GUI thread as one queued call, after which
// the worker touches nothing of the task; the pool deletes the worker.
// liveCount() tells how many results have not reached their task yet.
class WorkerThread : public QRunnable
{
public:
    using Work = quint64 (*)(CSyncBase*);
    WorkerThread(CSyncBase* task, Work work);

    // Hands the worker to the pool, which deletes it after run().
    static void start(std::unique_ptr<WorkerThread> worker);
    static int liveCount();

    void run() override;

private:
    friend class CSyncBase;

    CSyncBase* m_task;
    Work m_work;
    static std::atomic<int> s_live;
};

// Keeps the result for the waiting DO_EXEC; ExecNoResult until one arrives.
class CRltReceiver : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    quint64 result() const { return m_result; }

public slots:
    void onReceiveRlt(qulonglong result) { m_result = result; }

private:
    quint64 m_result = ExecNoResult;
};
