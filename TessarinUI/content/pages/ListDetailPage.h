#pragma once

// The table-only detail pages:
//  - CListDetailPage: books and apps; the base gives it a table and no
//    thumbnail grid.
//  - CViewDetailPage: the base of the pages whose rows open an item editor
//    (notes, contacts, bookmarks, messages). Opening a row makes the editor
//    that fits the item, slides it into the operation panel and waits until
//    it closes; a saved editor asks the category page for a refresh.
//    Opening another row cancels the editor shown before.
// GUI thread only.

#include "content/pages/DetailPage.h"

class CListDetailPage : public CDetailPage
{
    Q_OBJECT

public:
    CListDetailPage(const CKvID& id, QWidget* parent);
};

class CViewDetailPage : public CListDetailPage
{
    Q_OBJECT

public:
    CViewDetailPage(const CKvID& id, QWidget* parent);

    // Whether the row opens an editor; every row here.
    virtual bool canViewItem(const QModelIndex& index);
    // The editor of item (a CFakeDlg the caller owns), or with create the
    // editor of a new item under it; null when the item opens none.
    virtual QWidget* createItemEditor(const CKvID& item, bool create) = 0;

public slots:
    // Opens the row's editor and waits until it closes; saved tells whether
    // it saved.
    void onViewItem(const QModelIndex& index, bool fromKeyboard, bool& saved) override;
};
