/*
 * Runs the editor of a given row in a fixed order: the earlier editor is removed, the row's id is
 * read, the new editor is built and run, and a result of 1 becomes a refresh request for that
 * item.
 */
#include "content/pages/ListDetailPage.h"

#include "content/models/ItemModel.h"
#include "content/models/ItemRoles.h"
#include "content/views/ItemListView.h"
#include "content/views/ToolBarOp.h"
#include "widgets/FakeDlg.h"

CListDetailPage::CListDetailPage(const CKvID& id, QWidget* parent) : CDetailPage(id, parent)
{
}

CViewDetailPage::CViewDetailPage(const CKvID& id, QWidget* parent) : CListDetailPage(id, parent)
{
}

bool CViewDetailPage::canViewItem(const QModelIndex&)
{
    return true;
}

// saved is written once an editor has run; the early returns leave the caller's value alone.
void CViewDetailPage::onViewItem(const QModelIndex& index, bool, bool& saved)
{
    if (!canViewItem(index) || !operatorWidget())
        return;
    // The editor shown so far is cancelled and leaves the panel.
    emit sigRemoveOperater();
    CItemModel* items = model();
    if (!items)
        return;
    const CKvID item = items->data(index, ItemIdRole).value<CKvID>();
    QWidget* editor = createItemEditor(item, false);
    if (!editor)
        return;
    // Connected before runEditor() starts to wait, so that opening another row can cancel this
    // editor meanwhile.
    if (auto* dialog = qobject_cast<CFakeDlg*>(editor); dialog && listView())
        connect(listView(), &CItemListView::sigAboutToViewItem, dialog, &CFakeDlg::cancel);
    saved = runEditor(editor) == 1;
    if (saved)
        emit sigDetailOperate(TBO_REFRESH, item);
}
