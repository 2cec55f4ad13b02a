#pragma once

// PlaylistModel: the playlists of a device's music page, one row each,
// "All songs" first when the device lists it. A load builds the rows from
// the device in batches of at most 1000 per 80 ms tick, with events handled
// between the ticks, and swaps them in with one model reset at its end;
// meanwhile the list is empty. The model also remembers the row whose songs
// the page shows and where each row's delete icon was last painted.
// GUI thread only.

#include "content/models/Playlists.h"
#include "core/tasks/IDObj.h"

#include <QAbstractListModel>
#include <QMap>
#include <QRect>
#include <QTimer>
#include <QVector>

class PlaylistModel : public QAbstractListModel, public CIDObj
{
    Q_OBJECT

public:
    static constexpr int BatchSize = 1000;
    static constexpr int TickMs = 80;

    // id: the music category (device, 3).
    PlaylistModel(const CKvID& id, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Display and tool tip: the shown name; DeleteRectRole: where the row's
    // delete icon was painted (empty when it was not); PlaylistSongCountRole.
    QVariant data(const QModelIndex& index, int role) const override;
    // Stores DeleteRectRole only, quietly (the delegate sets it while it
    // paints); other roles are accepted and dropped.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Starts loading the rows of ids (a load under way is dropped).
    void setPlaylists(const QVector<CKvID>& ids);
    // Empties the list and stops a load; the current row stays.
    void clear();
    bool isLoading() const { return m_timer.isActive(); }

    // The row's playlist id; empty out of range.
    CKvID playlistId(int row) const;
    // The shown name of a row: "All songs" for the device's whole music.
    QString displayName(int row) const;
    // Kept only for an existing row.
    void setCurrentRow(int row);
    // The row whose songs are shown; 0 before any was chosen.
    int currentRow() const { return m_currentRow < 0 ? 0 : m_currentRow; }
    // Takes one row out of the list (not off the device).
    virtual bool removePlaylist(int row, const QModelIndex& parent);

signals:
    void sigLoadPlaylistFinished();

private slots:
    void onAddTimeout();

private:
    QVector<PlaylistInfo> m_playlists;
    // Rows of the load under way, shown once complete.
    QVector<PlaylistInfo> m_loaded;
    QVector<CKvID> m_pendingIds;
    QMap<int, QRect> m_deleteRects;
    int m_currentRow = -1;
    QTimer m_timer;
};
