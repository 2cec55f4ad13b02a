#pragma once

// The contact editors: ContactDetailDialog shows one contact of a device
// and edits its names, company, note, picture and any number of phone
// numbers and e-mail addresses; ContactCreateDialog is the same dialog for
// a new contact. exec() answers 1 when the contact was saved, else 0.

#include "editors/ContactOperation.h"
#include "widgets/FakeDlg.h"

#include <QImage>

#include <list>

class CIconButton;
class CLineEdit;
class CPushButton;
class CSyncButton;
class CTextEdit;
class ClickableQLabel;
class InfoWidget;
class InfoWidgetLayout;
class QLabel;

// The picture at path scaled to the portrait's width of 72; a null image
// when it is no regular file of at most 64 MiB, cannot be decoded, has no
// size or more than MaxDecodedPicturePixels. Runs on a worker.
QImage loadHeadPixImage(const QString& path);
// A contact's stored picture scaled to the portrait; a null image when it
// cannot be decoded or has more than MaxDecodedPicturePixels, which is then
// never decoded. Runs on a worker.
QImage readStoredPortrait(const QByteArray& bytes);

// Both pictures are decoded as tasks of the dialog (DO_EXEC_ASYNC): closing
// the dialog drops a decode still running, and shut-down waits for it.

class ContactDetailDialog : public CFakeDlg
{
    Q_OBJECT
public:
    static constexpr int PortraitSize = 72;

    ContactDetailDialog(const CKvID& contact, QWidget* page);

    CLineEdit* firstNameEditor() const { return m_firstName; }
    CLineEdit* lastNameEditor() const { return m_lastName; }
    CLineEdit* companyEditor() const { return m_company; }
    CTextEdit* noteEditor() const { return m_note; }
    InfoWidgetLayout* phoneRows() const { return m_phones; }
    InfoWidgetLayout* emailRows() const { return m_emails; }
    ClickableQLabel* portrait() const { return m_portrait; }
    CSyncButton* saveButton() const { return m_saveButton; }
    CPushButton* cancelButton() const { return m_cancelButton; }
    CKvID imageBytes() const { return m_imageBytes; }
    // A picture has been chosen and is being loaded.
    bool isLoadingPicture() const { return m_loadingPicture; }
    // The stored picture is being decoded.
    bool isReadingStoredPicture() const { return m_readingStoredPicture; }

public slots:
    void addPhoneNumber();
    void addEmailAddress();
    void removePhoneNumber();
    void removeEmailAddress();
    void selectHeadPix();
    void textChanged(const QString& text);
    void canSave();
    void removeHeadPix();
    void onGetBaseInfo(ContactBaseInfo* info);
    void onGetPhoneNumberList(std::list<Info>& rows);
    void onGetEmailAddressList(std::list<Info>& rows);
    void save() override;

protected:
    void retranslate() override;
    virtual QString saveButtonText() const;
    // Runs the save of contact with the rows removed meanwhile; its status.
    quint64 runSave(const CContactOperation& contact);
    void finishSave(quint64 status);
    bool hasContent() const;

private:
    void buildWidgets();
    void loadBaseInfo();
    void loadInfoLists();
    InfoWidget* addRow(InfoWidgetLayout* rows, const Info& info, bool loaded);
    void removeRow(InfoWidgetLayout* rows, std::list<CKvID>& removedIds);
    void showPortrait(const QPixmap& picture);
    void headPixScaleEnd(const QImage& image);
    void storedPortraitRead(const QImage& image);

    CContactOperation m_operation;
    CKvID m_imageBytes;
    std::list<CKvID> m_removedPhoneIds;
    std::list<CKvID> m_removedEmailIds;
    QString m_picturePath;
    bool m_loadingPicture = false;
    bool m_readingStoredPicture = false;
    // A picture was chosen or removed: the stored one no longer shows.
    bool m_portraitChanged = false;

    ClickableQLabel* m_portrait = nullptr;
    CIconButton* m_editPortrait = nullptr;
    CIconButton* m_removePortrait = nullptr;
    CLineEdit* m_firstName = nullptr;
    CLineEdit* m_lastName = nullptr;
    CLineEdit* m_company = nullptr;
    CTextEdit* m_note = nullptr;
    InfoWidgetLayout* m_phones = nullptr;
    InfoWidgetLayout* m_emails = nullptr;
    CIconButton* m_addPhone = nullptr;
    CIconButton* m_addEmail = nullptr;
    CSyncButton* m_saveButton = nullptr;
    CPushButton* m_cancelButton = nullptr;
    QLabel* m_firstNameLabel = nullptr;
    QLabel* m_lastNameLabel = nullptr;
    QLabel* m_companyLabel = nullptr;
    QLabel* m_phoneLabel = nullptr;
    QLabel* m_emailLabel = nullptr;
    QLabel* m_noteLabel = nullptr;
};

class ContactCreateDialog : public ContactDetailDialog
{
    Q_OBJECT
public:
    // parent: the contacts category the contact is created in.
    ContactCreateDialog(const CKvID& parent, QWidget* page);

public slots:
    void save() override;

protected:
    QString saveButtonText() const override;

private:
    CKvID m_parent;
};
