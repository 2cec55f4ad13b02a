/*
 * Fills a flat list of playlists from ids without holding up the event loop. setPlaylists queues
 * the ids and starts the timer; onAddTimeout turns them into records in m_loaded, and the tick
 * that finds the queue empty swaps these into m_playlists. The read methods use m_playlists alone,
 * so a half-finished load is not visible through them. Delete rectangles are keyed by row number,
 * not by playlist, which is why replacing or removing rows touches them too.
 */
#include "content/models/PlaylistModel.h"

#include "content/models/ItemRoles.h"
#include "core/controller/DataCategory.h"

#include <algorithm>

PlaylistModel::PlaylistModel(const CKvID& id, QObject* parent) : QAbstractListModel(parent), CIDObj(id), m_timer(this)
{
    m_timer.setInterval(TickMs);
    connect(&m_timer, &QTimer::timeout, this, &PlaylistModel::onAddTimeout);
}

int PlaylistModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_playlists.size();
}

QVariant PlaylistModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    const bool listed = index.isValid() && row < m_playlists.size();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return listed ? displayName(row) : QVariant();
    case DeleteRectRole:
        return m_deleteRects.value(row);
    case PlaylistSongCountRole:
        return listed ? m_playlists.at(row).songCount : 0;
    default:
        return QVariant();
    }
}

bool PlaylistModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    // No dataChanged: the delegate stores the rectangle while painting.
    if (role == DeleteRectRole)
        m_deleteRects.insert(index.row(), value.toRect());
    return true;
}

void PlaylistModel::setPlaylists(const QVector<CKvID>& ids)
{
    beginResetModel();
    m_playlists.clear();
    m_deleteRects.clear();
    endResetModel();
    // Rows already built by a load under way are dropped here; start() on a running timer restarts
    // its interval.
    m_loaded.clear();
    m_loaded.reserve(ids.size());
    m_pendingIds = ids;
    m_timer.start();
}

void PlaylistModel::onAddTimeout()
{
    // The load ends one tick after the last batch: 2500 ids take ticks of 1000, 1000 and 500, and
    // the fourth tick shows the rows. An empty id list also gets here, on its first tick, and
    // still sends the signal.
    if (m_pendingIds.isEmpty()) {
        m_timer.stop();
        beginResetModel();
        m_playlists.swap(m_loaded);
        m_loaded.clear();
        endResetModel();
        emit sigLoadPlaylistFinished();
        return;
    }
    const int batch = std::min(BatchSize, m_pendingIds.size());
    for (int i = 0; i < batch; ++i)
        m_loaded.append(makePlaylistInfo(m_pendingIds.at(i)));
    m_pendingIds.remove(0, batch);
}

void PlaylistModel::clear()
{
    // A load stopped here does not send sigLoadPlaylistFinished.
    m_timer.stop();
    beginResetModel();
    m_playlists.clear();
    m_loaded.clear();
    m_pendingIds.clear();
    m_deleteRects.clear();
    endResetModel();
}

CKvID PlaylistModel::playlistId(int row) const
{
    return row >= 0 && row < m_playlists.size() ? m_playlists.at(row).id : CKvID();
}

QString PlaylistModel::displayName(int row) const
{
    if (row < 0 || row >= m_playlists.size())
        return QString();
    const PlaylistInfo& info = m_playlists.at(row);
    // The id decides, not the stored name, which makePlaylistInfo sets to the shorter "All" for
    // this row.
    return typeOfId(info.id) == DT_MusicAllSong ? QObject::tr("All songs") : QString::fromStdWString(info.name);
}

void PlaylistModel::setCurrentRow(int row)
{
    if (row >= 0 && row < m_playlists.size())
        m_currentRow = row;
}

bool PlaylistModel::removePlaylist(int row, const QModelIndex& parent)
{
    if (row < 0 || row >= m_playlists.size())
        return false;
    beginRemoveRows(parent, row, row);
    m_playlists.remove(row);
    endRemoveRows();
    // Rectangles belong to row places; the place after the last row is gone.
    m_deleteRects.remove(m_playlists.size());
    return true;
}
