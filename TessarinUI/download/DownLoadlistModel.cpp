/*
 * Keeps the download rows behind one mutex and runs their downloads on a private thread pool.
 * startDownload queues a DownLoadTask; on a pool thread the task claims its row with beginRun,
 * blocks in the gateway and reports through endRun. The ticket from beginRun ties that report to
 * its run, so a row that was reset or claimed again meanwhile ignores it. Calls into the gateway
 * are made with the mutex released.
 */
#include "download/DownLoadlistModel.h"

#include "core/controller/ContentChanges.h"

#include "LogClient.h"
#include "core/device/DeviceGateway.h"

#include <list>

namespace {

// The folder the device library's record of the task names; empty when there is none.
QString recordedFolder(int taskId)
{
    std::list<DownloadRecord> records;
    // A failed read gives the same empty string as an unlisted task; endRun then keeps the folder
    // the row already has.
    if (gateway::downloadHistory(&records) == 0)
        for (const DownloadRecord& record : records)
            if (record.taskId == taskId)
                return QString::fromStdWString(record.folder);
    return {};
}

} // namespace

CDownLoadlistModel::CDownLoadlistModel(QObject* parent) : QAbstractListModel(parent)
{
    registerDownloadMetaTypes();
    m_pool.setMaxThreadCount(MaxRunningDownloads);
}

CDownLoadlistModel::~CDownLoadlistModel()
{
    // The rows must be failed before the wait: tasks still queued then get ticket 0 from beginRun
    // and return at once, instead of each running its download first. The wait has no time limit
    // because the tasks hold a plain pointer to this model.
    stopDownloads(false, -1);
    m_pool.waitForDone(-1);
}

int CDownLoadlistModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    std::lock_guard lock(m_mutex);
    return m_rows.size();
}

QVariant CDownLoadlistModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || index.parent().isValid())
        return QVariant();
    std::lock_guard lock(m_mutex);
    if (index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    return QVariant::fromValue(m_rows.at(index.row()));
}

// The caller holds m_mutex. It is not recursive, so locking it again here would deadlock.
int CDownLoadlistModel::rowOf(int taskId) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).taskId == taskId)
            return i;
    }
    return -1;
}

void CDownLoadlistModel::addDownload(const CDownLoadData& data)
{
    // The reset signals are sent outside the lock: a connected view may call rowCount or data from
    // them on this same thread, and both take the mutex.
    beginResetModel();
    {
        std::lock_guard lock(m_mutex);
        m_rows.prepend(data);
    }
    endResetModel();
}

void CDownLoadlistModel::appendDownloads(const QList<CDownLoadData>& list)
{
    beginResetModel();
    {
        std::lock_guard lock(m_mutex);
        for (const CDownLoadData& data : list) {
            // rowOf also sees the rows this loop has just added, so of two records with one task
            // id in the list the first is kept.
            if (rowOf(data.taskId) < 0)
                m_rows.append(data);
        }
    }
    endResetModel();
}

void CDownLoadlistModel::removeDownload(int taskId)
{
    bool removed = false;
    beginResetModel();
    {
        std::lock_guard lock(m_mutex);
        const int row = rowOf(taskId);
        if (row >= 0) {
            m_rows.removeAt(row);
            m_runTickets.remove(taskId);
            removed = true;
        }
    }
    endResetModel();
    // Called after the lock is released, and skipped for a task that had no row.
    if (removed)
        gateway::removeDownload(taskId);
}

CDownLoadData CDownLoadlistModel::getDownload(int taskId) const
{
    std::lock_guard lock(m_mutex);
    const int row = rowOf(taskId);
    return row >= 0 ? m_rows.at(row) : CDownLoadData();
}

bool CDownLoadlistModel::hasDownload(int taskId) const
{
    std::lock_guard lock(m_mutex);
    return rowOf(taskId) >= 0;
}

void CDownLoadlistModel::updateRow(const QModelIndex& index, const CDownLoadData& data)
{
    std::lock_guard lock(m_mutex);
    if (index.row() < 0 || index.row() >= m_rows.size())
        return;
    CDownLoadData& row = m_rows[index.row()];
    // Rows can shift after the copy was taken. If task 7 was read at row 0 and a new download is
    // then prepended, row 0 holds another task and the copy is dropped.
    if (row.taskId != data.taskId)
        return;
    CDownLoadData merged = data;
    merged.polling = row.polling;
    merged.folder = row.folder; // the run's, which may have taken it while the copy was polled
    // A copy taken before stopDownloads may still say downloading while the row is already failed.
    // The row's state, progress and maximum win; the other fields still come from the copy.
    if (row.isFinal() && row.state != data.state) {
        merged.state = row.state;
        merged.progress = row.progress;
        merged.maximum = row.maximum;
    }
    row = merged;
}

void CDownLoadlistModel::setPolling(const CDownLoadData& data, bool on)
{
    std::lock_guard lock(m_mutex);
    const int row = rowOf(data.taskId);
    if (row >= 0)
        m_rows[row].polling = on;
}

void CDownLoadlistModel::setState(int taskId, int state)
{
    std::lock_guard lock(m_mutex);
    const int row = rowOf(taskId);
    if (row >= 0)
        m_rows[row].state = state;
}

void CDownLoadlistModel::resetDownload(int taskId)
{
    std::lock_guard lock(m_mutex);
    const int row = rowOf(taskId);
    if (row < 0)
        return;
    m_rows[row].state = DS_Analyzing;
    m_rows[row].polling = false;
    // Without an entry, value() in endRun gives 0, which no run holds because tickets start at 1.
    // A late failure of the old run therefore cannot fail the waiting row.
    m_runTickets.remove(taskId);
}

bool CDownLoadlistModel::stopDownloads(bool byDevice, int deviceId)
{
    QList<int> stopped;
    bool wasDownloading = false;
    {
        std::lock_guard lock(m_mutex);
        for (CDownLoadData& row : m_rows) {
            if (row.isFinal() || (byDevice && row.deviceId != deviceId))
                continue;
            // Must be read before the next line overwrites the state.
            wasDownloading = wasDownloading || row.state == DS_Downloading;
            row.state = DS_Failed;
            stopped << row.taskId;
        }
    }
    // The device library is called without the lock: a pool thread may be
    // waiting for it while the library finishes the task.
    for (int taskId : stopped)
        gateway::cancel(CKvID(taskId));
    return wasDownloading;
}

void CDownLoadlistModel::startDownload(const CDownLoadData& data)
{
    // The row has to be in the model, in state analysing, by the time the task runs, or beginRun
    // refuses it. The pool deletes the task after run().
    m_pool.start(new DownLoadTask(data, this), 0);
}

int CDownLoadlistModel::beginRun(int taskId)
{
    std::lock_guard lock(m_mutex);
    const int row = rowOf(taskId);
    if (row < 0 || m_rows.at(row).state != DS_Analyzing)
        return 0;
    m_rows[row].polling = true;
    const int ticket = ++m_lastTicket;
    m_runTickets.insert(taskId, ticket);
    return ticket;
}

void CDownLoadlistModel::endRun(int taskId, int ticket, quint32 status, const QString& folderNow)
{
    if (status != 0)
        writeLog(L"download task %d ended with 0x%x", taskId, static_cast<unsigned>(status));
    std::lock_guard lock(m_mutex);
    const int row = rowOf(taskId);
    // If the run with ticket 4 was reset and the task claimed again with ticket 5, the late report
    // of 4 stops here and leaves the row to run 5.
    if (row < 0 || m_runTickets.value(taskId) != ticket)
        return;
    if (status != 0)
        m_rows[row].state = DS_Failed;
    else if (!folderNow.isEmpty())
        m_rows[row].folder = folderNow;
}

DownLoadTask::DownLoadTask(const CDownLoadData& data, CDownLoadlistModel* model) : m_data(data), m_model(model)
{
}

void DownLoadTask::run()
{
    // A row deleted or closed while its task waited in the queue never starts.
    const int ticket = m_model ? m_model->beginRun(m_data.taskId) : 0;
    if (ticket == 0)
        return;
    const quint32 status = gateway::runDownload(m_data.taskId);
    // The recorded folder is looked up only for a successful PC download; in other cases endRun
    // gets an empty string.
    const bool toPc = m_data.deviceId <= 0;
    m_model->endRun(m_data.taskId, ticket, status, status == 0 && toPc ? recordedFolder(m_data.taskId) : QString());
    // A download onto a device is listed on its pages.
    CContentChanges::instance().announce(m_data.deviceId);
}
