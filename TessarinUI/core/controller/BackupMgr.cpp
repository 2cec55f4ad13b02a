#include "core/controller/BackupMgr.h"

#include "core/device/DeviceGateway.h"
#include "core/controller/LoadedCategories.h"
#include "LogClient.h"

#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

constexpr int PollMs = 80;

struct ManagerSlot
{
    QPointer<CBackupMgr> manager;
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

void CBackupMgr::shutdown()
{
    ManagerSlot& slot = managerSlot();
    slot.retired = true;
    if (slot.manager) {
        slot.manager->endThreads();
        slot.manager->deleteLater();
    }
}

void CBackupMgr::endThreads()
{
    m_timer.stop();
    for (CBackupExec* exec : findChildren<CBackupExec*>(QString(), Qt::FindDirectChildrenOnly)) {
        exec->cancel();
        exec->wait();
    }
}

CBackupMgr::CBackupMgr()
{
    connect(&m_timer, &QTimer::timeout, this, &CBackupMgr::onTimeout);
}

void CBackupMgr::addBackup(int devID, int type)
{
    // A second job of one device would lose the first one's number: refused.
    if (isStarted(devID) || hasJob(devID) || m_threads.contains(devID))
        return;
    const int job = ++m_lastJob;
    m_jobs[devID] = job;
    m_threads[devID] = job;
    CKvID target(devID);
    target.append(CKvID(type));
    m_timer.start(PollMs);
    auto* exec = new CBackupExec(target, job, this); // deletes itself when finished
    connect(exec, &CBackupExec::sigBackupEnd, this, &CBackupMgr::onBackupFinished);
    connect(exec, &QThread::finished, exec, &QObject::deleteLater);
    exec->start(QThread::InheritPriority);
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
    m_threads.remove(devID);
    stopBackup(devID);
    if (result != 0)
        writeLog(L"CBackupMgr: backup of device %d ended with 0x%x", devID, result);
    emit backupFinished(devID, result == 0);
}

CBackupExec::CBackupExec(const CKvID& target, int jobNumber, QObject* parent)
    : QThread(parent), m_jobId(jobNumber), m_target(target)
{
}

CBackupExec::~CBackupExec()
{
    gateway::cancel(m_jobId);
    wait();
}

void CBackupExec::cancel()
{
    gateway::cancel(m_jobId);
}

void CBackupExec::run()
{
    const DevBridgeStatus result = gateway::loadCategory(m_target, m_jobId);
    setCategoryLoaded(m_target, true);
    emit sigBackupEnd(m_target.toInt(), static_cast<int>(result));
}
