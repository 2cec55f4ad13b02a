/*
 * Opens the editors for notes and Safari bookmarks, choosing between a create and a detail dialog
 * by the create flag.
 */
#include "content/pages/RecordDetailPages.h"

#include "content/models/SafariListModel.h"
#include "core/controller/TreeNode.h"
#include "editors/Editors.h"

CNoteDetailPage::CNoteDetailPage(const CKvID& id, QWidget* parent) : CiCloudSwitchDetailPage(id, parent)
{
}

QWidget* CNoteDetailPage::createItemEditor(const CKvID& item, bool create)
{
    if (create)
        return new NoteCreateDialog(item, this);
    return new NoteDetailDialog(item, this);
}

CBookMarkDetailPage::CBookMarkDetailPage(const CKvID& id, QWidget* parent) : CiCloudSwitchDetailPage(id, parent)
{
}

QWidget* CBookMarkDetailPage::createItemEditor(const CKvID& item, bool create)
{
    const CKvID target = item.isItem() ? item : currentItemId();
    auto* bookmarks = qobject_cast<CSafariListModel*>(model());
    // Creating needs the bookmark model as well, but not a node: a target missing from the tree
    // stops editing alone.
    if (!bookmarks)
        return nullptr;
    if (create)
        return new BookmarkCreateDialog(target, this);
    const CTreeNode* node = bookmarks->nodeOfId(target);
    if (!node)
        return nullptr;
    // The first argument is 0 for a folder and 1 for a bookmark.
    return new BookmarkDetailDialog(node->isContainer() ? 0 : 1, target, this);
}
