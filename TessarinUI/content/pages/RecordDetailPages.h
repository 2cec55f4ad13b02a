#pragma once

// The iCloud-aware pages whose rows open a record editor:
//  - CNoteDetailPage: notes; a row opens the note editor, Add the new-note
//    editor.
//  - CBookMarkDetailPage: Safari bookmarks over the bookmark tree model; a
//    row opens the folder (name only) or bookmark (name and URL) editor.
// GUI thread only.

#include "content/pages/ICloudSwitchPage.h"

class CNoteDetailPage : public CiCloudSwitchDetailPage
{
    Q_OBJECT

public:
    CNoteDetailPage(const CKvID& id, QWidget* parent);

    QWidget* createItemEditor(const CKvID& item, bool create) override;
};

class CBookMarkDetailPage : public CiCloudSwitchDetailPage
{
    Q_OBJECT

public:
    CBookMarkDetailPage(const CKvID& id, QWidget* parent);

    // item without a key of its own stands for the table's current row.
    QWidget* createItemEditor(const CKvID& item, bool create) override;
};
