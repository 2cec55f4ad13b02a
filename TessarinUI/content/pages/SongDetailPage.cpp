/*
 * Puts a thumbnail grid and a table over one song model and shows either them or the empty notice,
 * depending on the row count. buildPages() must run first, as it makes both views and the model;
 * after that showEvent() and the model's notifyUIRefresh signal both end in reShow().
 */
#include "content/pages/SongDetailPage.h"

#include "content/models/ItemModel.h"
#include "content/pages/PlayListDetailPage.h"
#include "content/views/IconView.h"
#include "content/views/ItemListView.h"
#include "content/views/ItemToolBar.h"
#include "widgets/Box.h"
#include "widgets/IDTab.h"

SongDetailPage::SongDetailPage(const CKvID& playlist, QWidget* parent) : CDetailPage(playlist, parent)
{
}

void SongDetailPage::buildPages()
{
    toolBar()->hide();
    pageTab()->addTab(createViewsPage());
    pageTab()->addTab(createNoItemPage());
    CItemModel* songs = CViewObj::createModel(getID());
    if (!songs)
        return;
    connect(songs, &CItemModel::notifyUIRefresh, this, &SongDetailPage::reShow);
    // The icon view comes last and so ends up as the model's parent, see CIconView::setModel().
    for (CViewObj* view : {static_cast<CViewObj*>(listView()), static_cast<CViewObj*>(iconView())}) {
        if (!view)
            continue;
        view->setModel(songs);
        view->setRootId(getID());
    }
    // Names and artists as wide as on every other list.
    setColumnWidths(songs);
}

QWidget* SongDetailPage::createViewsPage()
{
    auto* page = new CDrawLineWidget;
    auto* column = new CVBox;
    page->setLayout(column);
    auto* views = new CTab;
    column->addWidget(views);
    setViewTab(views);
    auto* grid = new CIconView(this);
    setIconView(grid);
    views->addTab(grid);
    auto* table = new CItemListView(this);
    setListView(table);
    // The music page reports the counts of the playlist shown.
    table->setReportCounts(false);
    connect(table, &CItemListView::sigDetailOperate, this, &CDetailPage::onDetailOperate);
    views->addTab(table);
    return page;
}

QString SongDetailPage::noItemText()
{
    return QObject::tr("No %1 yet.").arg(QObject::tr("Music"));
}

CStatusBar* SongDetailPage::statusBar()
{
    // Searched at each call instead of stored, because the parents can change, for example when
    // the page is put into a tab stack.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* music = qobject_cast<CPlayListDetailPage*>(up))
            return music->statusBar();
    }
    return nullptr;
}

void SongDetailPage::showEvent(QShowEvent*)
{
    reShow();
}

void SongDetailPage::reShow()
{
    CItemModel* songs = model();
    if (songs && pageTab())
        pageTab()->setCurrentIndex(songs->rowCount() == 0 ? NoItemPage : ViewsPage, true);
}
