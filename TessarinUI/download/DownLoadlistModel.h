#pragma once

// CDownLoadlistModel: the download rows, newest first, and the pool of at
// most five threads that runs them (DownLoadTask), each blocking in the
// device library until its download is done.
//
// The GUI thread adds, removes and repaints rows; pool threads claim a row
// before they run it and report how the run ended. One lock guards the rows.
//
// The pool is the model's own, not the task pool: a download blocks its
// thread in the device library for as long as the file takes, at most five
// run at once and the others wait in order; the task pool has no limit and
// no queue, by design (ARCHITECTURE.md, background work).

#include "download/DownLoadData.h"

#include <QAbstractListModel>
#include <QHash>
#include <QRunnable>
#include <QThreadPool>
#include <mutex>

class CDownLoadlistModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int MaxRunningDownloads = 5;

    explicit CDownLoadlistModel(QObject* parent);
    // Stops every running download and waits until the pool is idle.
    ~CDownLoadlistModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Display role: a copy of the row's record.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void addDownload(const CDownLoadData& data);
    // Appends records after the rows; a task already listed is not added again.
    void appendDownloads(const QList<CDownLoadData>& list);
    // Removes the task's row and forgets the task in the device library.
    void removeDownload(int taskId);
    // A copy of the task's row; a blank record when there is none.
    CDownLoadData getDownload(int taskId) const;
    bool hasDownload(int taskId) const;
    // Writes a polled copy back to its row (matched by task id). A row that
    // reached a final state keeps it; the polling flag and the folder are
    // the pool's.
    void updateRow(const QModelIndex& index, const CDownLoadData& data);
    void setPolling(const CDownLoadData& data, bool on);
    void setState(int taskId, int state);
    // Makes a failed row wait to run again (analysing, not polled); a run of
    // its task that is still ending no longer counts.
    void resetDownload(int taskId);
    // Fails the rows (of one device, or all) that are not final and cancels
    // their tasks; true when one of them was downloading.
    bool stopDownloads(bool byDevice, int deviceId);
    // Queues the row's task on the pool.
    void startDownload(const CDownLoadData& data);

    // For the pool's tasks: claims a row that waits to run (state analysing)
    // and marks it polled; the run's ticket, 0 when the row is gone or no
    // longer waits.
    int beginRun(int taskId);
    // A run that ended with a failure status fails its row, unless the row
    // was reset or removed meanwhile. A finished one takes folderNow, where
    // the device library's record says its video is now (the folder may have
    // been renamed during the download), when it is not empty.
    void endRun(int taskId, int ticket, quint32 status, const QString& folderNow);

    QThreadPool& pool() { return m_pool; }

private:
    int rowOf(int taskId) const; // under m_mutex

    mutable std::mutex m_mutex;
    QList<CDownLoadData> m_rows;
    QHash<int, int> m_runTickets; // task id -> ticket of its current run
    int m_lastTicket = 0;
    QThreadPool m_pool;
};

// One download run on the model's pool.
class DownLoadTask : public QRunnable
{
public:
    DownLoadTask(const CDownLoadData& data, CDownLoadlistModel* model);
    void run() override;

private:
    CDownLoadData m_data;
    CDownLoadlistModel* m_model;
};
