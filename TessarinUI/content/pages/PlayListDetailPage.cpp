/*
 * Builds the music page of a device by putting a PlaylistRightPage over a status bar and passing
 * on to it the questions about view mode, checks and model. Calls go down through m_rightPage,
 * while playlist and song operations come back up as signals and leave as sigDetailOperate or
 * through onDetailOperate(). createViewsPage() makes both members, so buildPages() has to run
 * first; until then the forwarding methods do nothing or answer false or null.
 */
#include "content/pages/PlayListDetailPage.h"

#include "content/pages/DetailPageBars.h"
#include "content/pages/PlaylistRightPage.h"
#include "content/views/PlaylistView.h"
#include "content/views/ToolBarOp.h"
#include "core/controller/DataCategory.h"
#include "core/settings/ViewMode.h"
#include "widgets/Box.h"
#include "widgets/IDTab.h"

CPlayListDetailPage::CPlayListDetailPage(const CKvID& id, QWidget* parent) : CMediaDetailPage(id, parent)
{
}

QWidget* CPlayListDetailPage::createViewsPage()
{
    auto* page = new CDrawLineWidget;
    auto* column = new CVBox;
    page->setLayout(column);
    m_rightPage = new PlaylistRightPage(getID(), nullptr);
    column->addWidget(m_rightPage, 1);
    m_statusBar = new CStatusBar;
    column->addWidget(m_statusBar, 0, Qt::AlignBottom);
    connect(m_rightPage->playlistView(), &PlaylistView::sigOperateItem, this, &CPlayListDetailPage::onPlaylistOp);
    connect(m_rightPage, &PlaylistRightPage::sigResetStatus, this, &CPlayListDetailPage::onResetStatus);
    connect(m_rightPage, &PlaylistRightPage::sigMusicImport, this, &CDetailPage::onDetailOperate);
    return page;
}

void CPlayListDetailPage::buildPages()
{
    // setItems() and reset() pick a tab by its index, so the order of these calls matters.
    pageTab()->addTab(createViewsPage());
    pageTab()->addTab(createNoItemPage());
}

void CPlayListDetailPage::setItems(QVector<CKvID> ids, bool)
{
    if (m_rightPage)
        m_rightPage->loadPlaylists(ids);
    pageTab()->setCurrentIndex(ViewsPage, true);
}

void CPlayListDetailPage::reset()
{
    pageTab()->setCurrentIndex(BlankPage, true);
    setShowEmptyNotice(false);
    if (m_rightPage)
        m_rightPage->clear();
}

void CPlayListDetailPage::switchViewMode(bool iconMode)
{
    if (m_rightPage)
        m_rightPage->switchViewMode(iconMode);
}

void CPlayListDetailPage::showIconView(bool icon)
{
    switchViewMode(icon);
}

bool CPlayListDetailPage::checkedItems(std::list<CKvID>& out, qint64& totalSize)
{
    return m_rightPage && m_rightPage->checkedItems(out, totalSize);
}

CItemModel* CPlayListDetailPage::model()
{
    return m_rightPage ? m_rightPage->model() : nullptr;
}

bool CPlayListDetailPage::hasItems()
{
    return true;
}

CStatusBar* CPlayListDetailPage::statusBar()
{
    return m_statusBar;
}

CKvID CPlayListDetailPage::currentPlaylistId() const
{
    // Without a playlist (an empty list) transfers go to the category.
    const CKvID playlist = m_rightPage ? m_rightPage->playlistView()->currentPlaylistId() : CKvID();
    return playlist.isNull() ? getID() : playlist;
}

void CPlayListDetailPage::onPlaylistOp(int op, int playlistIndex)
{
    // Playlist key 7 on device 2 gives the id (2, DT_Music, 7). The Add button of
    // PlaylistRightPage arrives here too, with -1 in place of a key.
    emit sigDetailOperate(op, CKvID(getID().toInt()) + CKvID(DT_Music) + CKvID(playlistIndex));
}

void CPlayListDetailPage::onResetStatus()
{
    updateStatusBar(-1, -1);
    // Repeats the stored view mode as an operation, since the song page now shown may have been
    // made after the mode was last changed.
    emit sigDetailOperate(viewModeOf(DT_Music) ? TBO_VIEW_LIST : TBO_VIEW_ICON, getID());
}
