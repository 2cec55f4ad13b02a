#pragma once

// CBackupMgr: backups of devices (the load of a data category that needs the
// device backup), at most one job per device, each on its own CBackupExec
// thread. An 80 ms timer on the GUI thread announces each job's start, then
// its progress, until the thread reports the end. Job numbers start at 566
// and are never reused; a job's operation id is its one-segment number.
// GUI thread, except CBackupExec::run.

#include "core/tasks/SyncTaskMgr.h"

#include "KvID.h"

#include <QMap>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <cstdint>
#include <utility>

class CBackupMgr : public QObject, public CThreadOwerObj
{
    Q_OBJECT

public:
    // Created on first use; null once shutdown() has retired it.
    static CBackupMgr* instance();
    // Cancels and joins the running backup threads, then schedules the
    // manager's deletion (at the end of the program, while the device
    // library still runs).
    static void shutdown();

    // Starts a backup of [devID][type] unless a job of the device is
    // registered or its thread still runs.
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
    void endThreads();

    QTimer m_timer;
    int m_lastJob = 565;
    QMap<int, int> m_jobs;     // device -> job number, while registered
    QMap<int, bool> m_started; // devices whose start went out
    QMap<int, int> m_threads;  // device -> job number, while its thread runs
};

// One backup job: loads the category (which makes the backup) on its own
// thread, marks it loaded whatever the outcome and reports the status.
class CBackupExec : public QThread
{
    Q_OBJECT

public:
    CBackupExec(const CKvID& target, int jobNumber, QObject* parent);
    // Cancels the job in the device library first.
    ~CBackupExec() override;

signals:
    void sigBackupEnd(int devID, int result);

public slots:
    void cancel();

protected:
    void run() override;

private:
    const CKvID m_jobId;
    const CKvID m_target;
};
