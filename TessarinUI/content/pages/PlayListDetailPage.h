#pragma once

// CPlayListDetailPage: the detail page of a device's music: the playlists
// on the left and the songs of the chosen one on the right
// (PlaylistRightPage), over one status bar that every song page reports
// into. It announces playlist operations to the category page as
// sigDetailOperate with the playlist's id (device, 3, key); the view mode,
// checks and model are those of the song page shown. It never shows the
// empty notice: a device without playlists still lists all songs.
// GUI thread only.

#include "content/pages/MediaDetailPage.h"

class PlaylistRightPage;

class CPlayListDetailPage : public CMediaDetailPage
{
    Q_OBJECT

public:
    // id: the music category (device, 3).
    CPlayListDetailPage(const CKvID& id, QWidget* parent);

    void buildPages() override;
    // ids: the playlists the refresh found (all songs first).
    void setItems(QVector<CKvID> ids, bool excluded) override;
    void reset() override;
    void switchViewMode(bool iconMode) override;
    void showIconView(bool icon) override;
    bool checkedItems(std::list<CKvID>& out, qint64& totalSize) override;
    CItemModel* model() override;
    bool hasItems() override;
    CStatusBar* statusBar() override;

    // Where transfers into the music page go: the playlist shown, else the category.
    CKvID currentPlaylistId() const;
    PlaylistRightPage* rightPage() const { return m_rightPage; }

protected:
    QWidget* createViewsPage() override;

private slots:
    // (operation, playlist key) of the playlist list.
    void onPlaylistOp(int op, int playlistIndex);
    void onResetStatus();

private:
    PlaylistRightPage* m_rightPage = nullptr;
    CStatusBar* m_statusBar = nullptr;
};
