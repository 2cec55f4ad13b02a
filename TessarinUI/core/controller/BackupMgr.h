#pragma once

// CBackupMgr: backups of devices (the load of a data category that needs the
// device backup), at most one job per device, each a CBackupExec work object
// on the task pool (DO_EXEC_ASYNC). An 80 ms timer on the GUI thread announces
// each job's start, then its progress, until the job's completion reports the
// end. Job numbers start at 566 and are never reused; a job's operation id is
// its one-segment number. GUI thread, except CBackupExec::run.

#include "core/tasks/BaseExec.h"
#include "core/tasks/RunningWork.h"
#include "core/tasks/SyncTaskMgr.h"

#include "KvID.h"

#include <QMap>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <utility>

class CBackupMgr : public QObject, public CThreadOwerObj
{
    Q_OBJECT

public:
    // Created on first use; null once shutdown() has retired it, until
    // reopen().
    static CBackupMgr* instance();
    // Lets instance() make a manager again: a controller started anew.
    static void reopen();
    // Cancels the running backups and waits until their work has ended, then
    // schedules the manager's deletion (at the end of the program, while the
    // device library still runs).
    static void shutdown();

    // Starts a backup of [devID][type] unless a job of the device is
    // registered or its work still runs.
    void addBackup(int devID, int type);
    bool hasJob(int devID) const { return m_jobs.contains(devID); }
    // startBackup has gone out for the device's current job.
    bool isStarted(int devID) const { return m_started.contains(devID); }
    // Forgets the device's job and cancels it without waiting; stops the
    // timer when no job is left.
    void stopBackup(int devID);

    // Progress amounts as (done, total) that fit in 31 bits, ratio kept.
    static std::pair<int, int> progressPair(int64_t done, int64_t total);

signals:
    void startBackup(int devID);
    void backupProgress(int devID, int done, int total);
    void backupFinished(int devID, bool success);

private slots:
    void onTimeout();
    void onBackupFinished(int devID, int result);

private:
    CBackupMgr();
    void endJobs();

    QTimer m_timer;
    int m_lastJob = 565;
    QMap<int, int> m_jobs; // device -> job number, while registered
    QMap<int, bool> m_started; // devices whose start went out
    QMap<int, int> m_running; // device -> job number, while its work runs
    // Backup work that has not ended yet; shutdown waits for it.
    const std::shared_ptr<CRunningWork> m_runningWork;
};

// One backup job: loads the category (which makes the backup) on a worker,
// marks it loaded whatever the outcome and returns the library's status.
// Counted as running (ticket) until run() has ended.
class CBackupExec : public CBaseExecClass
{
public:
    CBackupExec(const CKvID& target, int jobNumber, CRunningWork::Ticket ticket);

    quint64 run();
    // Cancels the job in the device library first.
    void cancel() override;

private:
    const CKvID m_jobId;
    const CKvID m_target;
    CRunningWork::Ticket m_ticket;
};
