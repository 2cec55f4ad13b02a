#pragma once

// Stand-ins for the content pages still to come; each carries only the
// calls the views make of it.
//  - transferTitleText, transferFailTipText: the result line of a transfer
//    and its failure tip, as the transfer result page words them; the tip
//    bar of the detail pages shows them.

#include <QString>

// "Transfer Completed!" or "Transfer Cancelled!" in bold.
QString transferTitleText(bool cancelled);
// "Some files fail to transfer." with the links "Detail" and "Solution".
QString transferFailTipText();

// Item editors: stand-ins for the detail and create dialogs of one
// bookmark, contact or note and the view of one message, built as the
// detail pages build the real ones. Each is an in-window dialog (CFakeDlg)
// that names the category and the item and offers Close (exec() returns 0).

#include "widgets/FakeDlg.h"

class QLabel;
class QPushButton;

class CPlaceholderEditor : public CFakeDlg
{
    Q_OBJECT

public:
    // item: the record, or with create the parent of the record to make.
    CPlaceholderEditor(const CKvID& item, bool create, QWidget* page);
    void retranslate() override;

private:
    QLabel* m_title;
    QPushButton* m_close;
};

class BookmarkDetailDialog : public CPlaceholderEditor
{
    Q_OBJECT

public:
    // kind: 1 bookmark (name and URL), 0 folder (name only).
    BookmarkDetailDialog(int kind, const CKvID& item, QWidget* page);
    int kind() const { return m_kind; }

private:
    int m_kind;
};

class BookmarkCreateDialog : public CPlaceholderEditor
{
    Q_OBJECT

public:
    BookmarkCreateDialog(const CKvID& parent, QWidget* page);
};

class ContactDetailDialog : public CPlaceholderEditor
{
    Q_OBJECT

public:
    ContactDetailDialog(const CKvID& contact, QWidget* page);
};

class ContactCreateDialog : public CPlaceholderEditor
{
    Q_OBJECT

public:
    ContactCreateDialog(const CKvID& parent, QWidget* page);
};

class MessageDetailDialog : public CPlaceholderEditor
{
    Q_OBJECT

public:
    MessageDetailDialog(const CKvID& conversation, QWidget* page);
};

class NoteDetailDialog : public CPlaceholderEditor
{
    Q_OBJECT

public:
    NoteDetailDialog(const CKvID& note, QWidget* page);
};

class NoteCreateDialog : public CPlaceholderEditor
{
    Q_OBJECT

public:
    NoteCreateDialog(const CKvID& parent, QWidget* page);
};
