#pragma once

// The playlist list of the music page:
//  - PlaylistItemDelegate paints a row: the name, its song count in
//    brackets and, while the pointer is over any row but the first, a
//    delete icon, whose place it stores in the model (DeleteRectRole).
//  - PlaylistView owns its PlaylistModel. A press on a row's delete icon
//    asks, then takes the playlist out of the list and announces its
//    deletion (sigOperateItem with TBO_DELETE and the playlist's key); a
//    press elsewhere on a row that is not the current one announces a
//    switch (sigSwitchPlaylist).
// GUI thread only.

#include "core/tasks/IDObj.h"

#include <QListView>
#include <QPixmap>
#include <QStyledItemDelegate>

class PlaylistModel;

class PlaylistItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int RowHeight = 38;
    static constexpr int ItemWidth = 220;
    // Rows above which the list shows a scroll bar and rows narrow by its width.
    static constexpr int RowsWithoutScrollBar = 11;
    static constexpr int ScrollBarWidth = 15;

    explicit PlaylistItemDelegate(QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // How a row's texts are laid out: the name, elided at the right so that
    // the count keeps its room (up to 80 pixels), and the count after it,
    // elided at the left to what is left.
    struct RowText
    {
        QString name;
        QString count;
        QRect nameRect;
        QRect countRect;
    };
    // textRect: where the texts go; see textRect().
    static RowText layoutRowText(const QFontMetrics& metrics, const QString& name, int songCount,
                                 const QRect& textRect);
    // Where the texts of a row go: the row rectangle, narrowed by the delete
    // icon (width 0 in the first row) and in a crowded list by the scroll bar.
    static QRect textRect(const QRect& rowRect, int iconWidth, bool crowded);

private:
    QPixmap m_deleteIcon;
};

class PlaylistView : public QListView, public CIDObj
{
    Q_OBJECT

public:
    // id: the music category (device, 3).
    PlaylistView(const CKvID& id, QWidget* parent);

    PlaylistModel* playlistModel() const;
    // Disables the list until the playlists of ids have loaded.
    void loadPlaylists(const QVector<CKvID>& ids);
    // The model's current row (0 without model) and its playlist id.
    int currentRow() const;
    CKvID currentPlaylistId() const;
    // Asks, then removes the row's playlist from the list and announces
    // its deletion; true when the user agreed.
    bool deletePlaylistAt(const QModelIndex& index);

signals:
    // (TBO_DELETE, playlist key), or (TBO_ADD, -1) for a new playlist.
    void sigOperateItem(int op, int playlistIndex);
    void sigSwitchPlaylist(int row);
    // No playlist is left to show.
    void sigResetStatus();
    // The playlists have loaded: the current one's songs can be shown.
    void sigShowMusic();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private slots:
    void onLoadPlaylistFinished();
};
