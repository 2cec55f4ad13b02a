/*
 * Shows a playlist list beside a stack of song pages and makes a song page when its playlist is
 * first chosen. A choice in the list reaches onSwitchPlaylist(), which finds the page in m_pages
 * or builds and fills it, raises it and emits sigResetStatus so that the music page reports on
 * what is now shown. clear() drops the pages but first stores their chosen sort orders in
 * m_chosenSorts, from which the next page for the same playlist is sorted.
 */
#include "content/pages/PlaylistRightPage.h"

#include "content/models/ItemModel.h"
#include "content/models/PlaylistModel.h"
#include "content/pages/SongDetailPage.h"
#include "content/views/ItemToolBar.h"
#include "content/views/PlaylistView.h"
#include "content/views/ToolBarOp.h"
#include "core/controller/UIController.h"
#include "core/settings/ResourceFiles.h"
#include "core/tasks/SignalCenter.h"
#include "widgets/Box.h"
#include "widgets/SyncButton.h"
#include "widgets/Tab.h"

PlaylistRightPage::PlaylistRightPage(const CKvID& id, QWidget* parent) : CDrawLineWidget(parent), CUIObject(id)
{
    auto* row = new CHBox;
    row->setContentsMargins(0, 0, 1, 0);
    setLayout(row);

    auto* playlistColumn = new CDrawLineWidget;
    playlistColumn->setBorderLines(CDrawLineWidget::LineRight);
    playlistColumn->setFixedWidth(PlaylistColumnWidth);
    auto* column = new CVBox;
    column->setContentsMargins(0, 0, 1, 0);
    playlistColumn->setLayout(column);
    m_view = new PlaylistView(id, nullptr);
    column->addWidget(m_view, 1);
    auto* buttonRow = new CHBox;
    buttonRow->setContentsMargins(0, 10, 0, 12);
    m_addButton = new CSyncButton(QObject::tr("Add Playlist"), nullptr);
    m_addButton->setObjectName(QStringLiteral("AddPlaylistButton"));
    m_addButton->setIcon(QIcon(resPath(QStringLiteral("../res/tableList/add.png"))));
    m_addButton->setFixedHeight(26);
    m_addButton->setMinimumWidth(210);
    buttonRow->addWidget(m_addButton, 0, Qt::AlignHCenter);
    column->addLayout(buttonRow);
    row->addWidget(playlistColumn);

    m_songPages = new CTab;
    m_songPages->setMinimumWidth(500);
    row->addWidget(m_songPages, 1);

    connect(m_addButton, &QPushButton::clicked, this, &PlaylistRightPage::onAddPlaylist);
    connect(m_view, &PlaylistView::sigSwitchPlaylist, this, &PlaylistRightPage::onSwitchPlaylist);
    connect(m_view, &PlaylistView::sigShowMusic, this, &PlaylistRightPage::onShowMusics);
    connect(m_view, &PlaylistView::sigResetStatus, this, &PlaylistRightPage::onTransferResetStatus);
}

void PlaylistRightPage::loadPlaylists(const QVector<CKvID>& ids)
{
    m_view->loadPlaylists(ids);
}

void PlaylistRightPage::clear()
{
    if (PlaylistModel* playlists = m_view->playlistModel())
        playlists->clear();
    // The song lists read again keep the order their user chose.
    for (const auto& [playlist, page] : m_pages) {
        // A negative column means that no order was chosen, and then an entry stored by an earlier
        // clear() stays as it is. This has to run before the pages go, since the order is read
        // from their models.
        if (CItemModel* songs = page ? page->model() : nullptr; songs && songs->chosenSortColumn() >= 0)
            m_chosenSorts[playlist] = {songs->chosenSortColumn(), songs->isChosenSortDescending()};
    }
    m_songPages->removeAllTabs();
    m_pages.clear();
}

SongDetailPage* PlaylistRightPage::currentSongPage() const
{
    return qobject_cast<SongDetailPage*>(m_songPages->currentWidget());
}

SongDetailPage* PlaylistRightPage::songPageOf(const CKvID& playlist) const
{
    const auto found = m_pages.find(playlist);
    // Null also comes back when the page was deleted elsewhere, because the map holds QPointers;
    // onSwitchPlaylist() then makes a new one under the same key.
    return found == m_pages.end() ? nullptr : found->second.data();
}

void PlaylistRightPage::switchViewMode(bool iconMode)
{
    if (SongDetailPage* page = currentSongPage())
        page->switchViewMode(iconMode);
}

bool PlaylistRightPage::checkedItems(std::list<CKvID>& out, qint64& totalSize)
{
    SongDetailPage* page = currentSongPage();
    return page && page->checkedItems(out, totalSize);
}

CItemModel* PlaylistRightPage::model()
{
    SongDetailPage* page = currentSongPage();
    return page ? page->model() : nullptr;
}

void PlaylistRightPage::retranslate()
{
    m_addButton->setText(QObject::tr("Add Playlist"));
}

void PlaylistRightPage::onShowMusics()
{
    onSwitchPlaylist(m_view->currentRow());
}

void PlaylistRightPage::onAddPlaylist()
{
    // Goes out through the list view's own signal, so adding takes the same path as the view's
    // other operations; -1 stands for no playlist.
    emit m_view->sigOperateItem(TBO_ADD, -1);
}

void PlaylistRightPage::onSwitchPlaylist(int row)
{
    PlaylistModel* playlists = m_view->playlistModel();
    // A row outside the list, such as -1, leaves the page shown and the status as they are.
    if (!playlists || row < 0 || row >= playlists->rowCount())
        return;
    const CKvID id = playlists->playlistId(row);
    playlists->setCurrentRow(row);
    m_view->viewport()->update();

    SongDetailPage* page = songPageOf(id);
    if (!page) {
        QVector<CKvID> songs;
        if (CUIController* controller = CUIController::instance())
            controller->getChildren(id, &songs, false, true);
        // The parent chain from here leads to the music page, whose status bar
        // SongDetailPage::statusBar() looks for on its way up.
        page = new SongDetailPage(id, this);
        m_pages[id] = page;
        // buildPages() makes the model, so setItems() comes after it, and the stored sort comes
        // last because it needs rows to put in order.
        page->buildPages();
        connect(page, &CDetailPage::sigDetailOperate, this, &PlaylistRightPage::onDetailOperate);
        CSignalCenter::instance()->addReceiver(page, SIGNAL(checkedNodesChanged(int)), SLOT(onCheckedNodeChanged(int)),
                                               Qt::AutoConnection);
        page->setID(id);
        page->setItems(songs, false);
        if (const auto chosen = m_chosenSorts.find(id); chosen != m_chosenSorts.end() && page->model())
            page->model()->sortAsChosen(chosen->second.first, chosen->second.second);
        m_songPages->addTab(page);
    }
    m_songPages->setCurrentIndex(m_songPages->indexOf(page), true);
    if (page->toolBar())
        page->toolBar()->setLoading(false);
    // Sent after the new page has become current, because the music page answers for whichever
    // song page is current.
    emit sigResetStatus();
}

void PlaylistRightPage::onDetailOperate(int op, CKvID id)
{
    emit sigMusicImport(op, id);
}

void PlaylistRightPage::onTransferResetStatus()
{
    emit sigResetStatus();
}
