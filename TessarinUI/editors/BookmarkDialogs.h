#pragma once

// The bookmark editors: BookmarkDetailDialog renames one bookmark or folder
// of a device (and changes a bookmark's URL), BookmarkCreateDialog creates a
// bookmark or folder under a parent. exec() answers 1 when the change was
// saved, else 0.

#include "core/tasks/BaseExec.h"
#include "widgets/FakeDlg.h"

#include <string>

class CLineEdit;
class CPushButton;
class CSyncButton;
class CTextEdit;
class CustomRadioBtn;
class QLabel;

struct BookmarkInfo
{
    CKvID id; // the item; empty for a new one
    int kind = 0; // 1 bookmark, any other value a folder
    std::wstring name; // "A_NAME"
    std::wstring url; // "URL"; a folder has none
};

// Writes the name (and a bookmark's URL) of an existing item and commits it.
class CBookmarkDetailSave : public CDeviceBaseExec
{
    Q_OBJECT
public:
    // Bound to no device: a device-offline notice never stops it.
    CBookmarkDetailSave() : CDeviceBaseExec(CKvID(-1)) { }
    quint64 save(BookmarkInfo info);
};

// Creates a bookmark or folder under parent and commits it.
class CBookmarkCreateSave : public QObject, public CBaseExecClass
{
    Q_OBJECT
public:
    quint64 create(CKvID parent, BookmarkInfo info);
};

class BookmarkDetailDialog : public CFakeDlg
{
    Q_OBJECT
public:
    // kind 1 for a bookmark, 0 for a folder.
    BookmarkDetailDialog(int kind, const CKvID& item, QWidget* page);

    CTextEdit* nameEditor() const { return m_nameEdit; }
    // Null for a folder.
    CTextEdit* urlEditor() const { return m_urlEdit; }
    CSyncButton* saveButton() const { return m_saveButton; }

public slots:
    void canSave();
    bool checkValid();
    void save() override;

protected:
    void retranslate() override;
    virtual QString saveButtonText() const;

private:
    void buildWidgets();
    void loadInfo();

    int m_kind;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_urlLabel = nullptr;
    CTextEdit* m_nameEdit = nullptr;
    CTextEdit* m_urlEdit = nullptr;
    CSyncButton* m_saveButton = nullptr;
    CPushButton* m_cancelButton = nullptr;
};

class BookmarkCreateDialog : public CFakeDlg
{
    Q_OBJECT
public:
    // parent: the bookmark category or a folder.
    BookmarkCreateDialog(const CKvID& parent, QWidget* page);

    CustomRadioBtn* folderRadio() const { return m_folderRadio; }
    CustomRadioBtn* bookmarkRadio() const { return m_bookmarkRadio; }
    CLineEdit* titleEditor() const { return m_titleEdit; }
    CLineEdit* urlEditor() const { return m_urlEdit; }
    CSyncButton* createButton() const { return m_createButton; }

public slots:
    void displayCreateFolder();
    void displayCreateBookmark();
    void save() override;
    void textChanged(const QString& text);
    bool checkValid();
    void canSave();

protected:
    void retranslate() override;
    virtual QString saveButtonText() const;

private:
    void buildWidgets();

    CustomRadioBtn* m_folderRadio = nullptr;
    CustomRadioBtn* m_bookmarkRadio = nullptr;
    CLineEdit* m_titleEdit = nullptr;
    CLineEdit* m_urlEdit = nullptr;
    QLabel* m_urlLabel = nullptr;
    QLabel* m_typeLabel = nullptr;
    QLabel* m_titleLabel = nullptr;
    CSyncButton* m_createButton = nullptr;
    CPushButton* m_cancelButton = nullptr;
};
