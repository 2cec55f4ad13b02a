#pragma once

// PlaylistRightPage: the body of the music page: the playlist list with the
// "Add Playlist" button on the left, and on the right a stack with one
// SongDetailPage per playlist visited so far. A page keeps the songs it
// was made with until clear(). The view, checks and model questions of the
// music page go to the song page shown. GUI thread only.

#include "core/tasks/UIObject.h"
#include "widgets/DrawLineWidget.h"

#include <QPointer>
#include <QVector>

#include <list>
#include <map>
#include <utility>

class CItemModel;
class CSyncButton;
class CTab;
class PlaylistView;
class SongDetailPage;

class PlaylistRightPage : public CDrawLineWidget, public CUIObject
{
    Q_OBJECT

public:
    static constexpr int PlaylistColumnWidth = 220;

    // id: the music category (device, 3).
    PlaylistRightPage(const CKvID& id, QWidget* parent);

    void loadPlaylists(const QVector<CKvID>& ids);
    // Empties the list and removes every song page.
    void clear();

    // Forwards to the song page shown (nothing, false or null without one).
    void switchViewMode(bool iconMode);
    bool checkedItems(std::list<CKvID>& out, qint64& totalSize);
    CItemModel* model();

    PlaylistView* playlistView() const { return m_view; }
    CSyncButton* addButton() const { return m_addButton; }
    SongDetailPage* currentSongPage() const;
    // The song page made for a playlist; null before its first visit.
    SongDetailPage* songPageOf(const CKvID& playlist) const;

    void retranslate() override;

signals:
    void sigResetStatus();
    // An operation of a song page (an import into the playlist).
    void sigMusicImport(int op, CKvID id);

private slots:
    void onShowMusics();
    void onAddPlaylist();
    void onSwitchPlaylist(int row);
    void onDetailOperate(int op, CKvID id);
    void onTransferResetStatus();

private:
    PlaylistView* m_view;
    CSyncButton* m_addButton;
    CTab* m_songPages;
    std::map<CKvID, QPointer<SongDetailPage>> m_pages;
    // Per playlist, the column and order its song list was sorted by, kept
    // for the pages made again after a clear.
    std::map<CKvID, std::pair<int, bool>> m_chosenSorts;
};
