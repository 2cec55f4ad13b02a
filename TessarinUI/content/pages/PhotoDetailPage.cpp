/*
 * Fits the media page to photos, albums and podcasts by replacing its page builders. Opening an
 * album empties the grid and asks for a refresh under the album's id; adding one appends a
 * placeholder tile and starts editing its name, and nothing is created on the device here.
 */
#include "content/pages/PhotoDetailPage.h"

#include "content/pages/DetailPageBars.h"

#include "DataType.h"
#include "content/models/CellValues.h"
#include "content/models/ItemModel.h"
#include "content/views/IconView.h"
#include "content/views/PodCastItemListView.h"
#include "content/views/ToolBarOp.h"

CPhotoDetailPage::CPhotoDetailPage(const CKvID& id, QWidget* parent) : CMediaDetailPage(id, parent)
{
}

QWidget* CPhotoDetailPage::createListPage()
{
    return nullptr;
}

CAlbumDetailPage::CAlbumDetailPage(const CKvID& id, QWidget* parent) : CPhotoDetailPage(id, parent)
{
}

QWidget* CAlbumDetailPage::createIconPage()
{
    // Comes first, because the base call creates the grid that iconView() returns.
    QWidget* page = CPhotoDetailPage::createIconPage();
    if (iconView())
        connect(iconView(), &CIconView::sigViewAlubms, this, &CAlbumDetailPage::onViewAlubms);
    return page;
}

void CAlbumDetailPage::onViewAlubms(CKvID album)
{
    if (!iconView())
        return;
    iconView()->clearView();
    // The result of the last transfer belongs to the album list.
    if (tipBar())
        tipBar()->dismiss();
    emit sigDetailOperate(TBO_REFRESH, album);
}

bool CAlbumDetailPage::addNewItem()
{
    CItemModel* items = model();
    if (!iconView() || !items)
        return false;
    const CKvID placeholder = CKvID(getID().toInt()) + CKvID(DT_Album) + CKvID(AlbumNewPlaceholder);
    // The count before the append is the new tile's row: with 5 albums it is row 5.
    const int row = items->rowCount();
    items->addItems({placeholder}, false);
    iconView()->edit(items->index(row, 0));
    return false;
}

CPodCastDetailPage::CPodCastDetailPage(const CKvID& id, QWidget* parent) : CMediaDetailPage(id, parent)
{
}

QWidget* CPodCastDetailPage::createListPage()
{
    auto* table = new CPodCastItemListView;
    // Registered as well as returned, so that the page knows its table and not just the widget to
    // show.
    setListView(table);
    return table;
}
