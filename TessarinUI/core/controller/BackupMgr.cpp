/*
 * Runs device backups as pool tasks and turns their state into signals. addBackup() registers a
 * job and starts the timer, onTimeout() announces it and then polls its progress, and
 * onBackupFinished() clears the entries and reports the result. m_jobs holds what is registered
 * and m_running what still works, so a stopped backup blocks a new one for its device until its
 * completion arrives. shutdown() cancels, waits for the work to end and then schedules the
 * deletion.
 */
#include "core/controller/BackupMgr.h"

#include "DataType.h"
#include "LogClient.h"
#include "core/controller/LoadedCategories.h"
#include "core/device/DeviceGateway.h"
#include "core/tasks/AsyncExec.h"

#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

constexpr int PollMs = 80;

struct ManagerSlot
{
    QPointer<CBackupMgr> manager;
    // Set by shutdown() so that a late instance() call does not make a new manager; reopen()
    // clears it.
    bool retired = false;
};

ManagerSlot& managerSlot()
{
    static ManagerSlot slot;
    return slot;
}

} // namespace

CBackupMgr* CBackupMgr::instance()
{
    ManagerSlot& slot = managerSlot();
    if (!slot.manager && !slot.retired)
        slot.manager = new CBackupMgr; // deleted by shutdown()
    return slot.manager;
}

void CBackupMgr::reopen()
{
    managerSlot().retired = false;
}

void CBackupMgr::shutdown()
{
    ManagerSlot& slot = managerSlot();
    slot.retired = true;
    if (slot.manager) {
        slot.manager->endJobs();
        slot.manager->deleteLater();
    }
}

void CBackupMgr::endJobs()
{
    m_timer.stop();
    // Cancels every job; their completions are dropped.
    stopTasks();
    // Blocks until each worker has given up its ticket, so the manager is not scheduled for
    // deletion while a backup still runs.
    m_runningWork->waitUntilNone();
}

CBackupMgr::CBackupMgr() : m_runningWork(std::make_shared<CRunningWork>())
{
    connect(&m_timer, &QTimer::timeout, this, &CBackupMgr::onTimeout);
}

void CBackupMgr::addBackup(int devID, int type)
{
    // A second job of one device would lose the first one's number: refused.
    if (isStarted(devID) || hasJob(devID) || m_running.contains(devID))
        return;
    const int job = ++m_lastJob;
    m_jobs[devID] = job;
    m_running[devID] = job;
    CKvID target(devID);
    target.append(CKvID(type));
    m_timer.start(PollMs);
    DO_EXEC_ASYNC(this, std::make_unique<CBackupExec>(target, job, m_runningWork->ticket()), &CBackupExec::run,
                  [this, devID](quint64 result) { onBackupFinished(devID, static_cast<int>(result)); });
}

void CBackupMgr::stopBackup(int devID)
{
    const auto it = m_jobs.find(devID);
    if (it != m_jobs.end()) {
        const int job = it.value();
        m_jobs.erase(it);
        gateway::cancel(CKvID(job));
    }
    if (m_jobs.isEmpty())
        m_timer.stop();
}

std::pair<int, int> CBackupMgr::progressPair(int64_t done, int64_t total)
{
    done = std::max<int64_t>(done, 0);
    total = std::max<int64_t>(total, 0);
    // Halving both keeps the ratio: 3,000,000,000 of 6,000,000,000 takes two rounds and gives
    // 750,000,000 of 1,500,000,000.
    while (total > INT32_MAX || done > INT32_MAX) {
        done >>= 1;
        total >>= 1;
    }
    return {static_cast<int>(done), static_cast<int>(total)};
}

void CBackupMgr::onTimeout()
{
    // Receivers may stop jobs while the signals go out: walk a copy.
    const QMap<int, int> jobs = m_jobs;
    for (auto it = jobs.cbegin(); it != jobs.cend(); ++it) {
        const int device = it.key();
        if (!m_jobs.contains(device))
            continue;
        // The first tick of a job sends just startBackup; progress follows from the next tick on.
        if (!m_started.contains(device)) {
            m_started[device] = true;
            emit startBackup(device);
            continue;
        }
        TaskProgressRecord record;
        record.reset();
        gateway::progress(CKvID(it.value()), &record);
        if (record.finished == 0) {
            const auto [done, total] = progressPair(record.done, record.total);
            emit backupProgress(device, done, total);
        }
    }
}

void CBackupMgr::onBackupFinished(int devID, int result)
{
    m_jobs.remove(devID);
    m_started.remove(devID);
    m_running.remove(devID);
    // The job is already out of m_jobs, so this cancels nothing and merely stops the timer when no
    // other job is left.
    stopBackup(devID);
    if (result != 0)
        writeLog(L"CBackupMgr: backup of device %d ended with 0x%x", devID, result);
    emit backupFinished(devID, result == 0);
}

CBackupExec::CBackupExec(const CKvID& target, int jobNumber, CRunningWork::Ticket ticket)
    : m_jobId(jobNumber), m_target(target), m_ticket(std::move(ticket))
{
}

void CBackupExec::cancel()
{
    gateway::cancel(m_jobId);
    CBaseExecClass::cancel();
}

quint64 CBackupExec::run()
{
    const DevBridgeStatus result = gateway::loadCategory(m_target, m_jobId);
    setCategoryLoaded(m_target, true);
    // The one backup lists the messages and the voice mail alike.
    if (result == 0) {
        for (int type : {DT_Message, DT_VoiceMail})
            setCategoryLoaded(CKvID(m_target.toInt()) + CKvID(type), true);
    }
    // Comes after the loaded marks, because a waiting shutdown() may go on as soon as the last
    // ticket ends.
    m_ticket.end();
    return result;
}
