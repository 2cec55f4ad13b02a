#pragma once

// The read-only view of one conversation of a device's messages: the
// peer's picture and name over every message as a chat bubble, with its
// time and an attachment mark. Everything is read once, while the dialog
// is built.

#include "widgets/FakeDlg.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include <string>
#include <vector>

class QLabel;

struct MessageInfo
{
    bool isFromMe = false;
    bool hasAttachment = false;
    std::wstring timeText; // empty without a date
    std::wstring text;
};

struct ConversationInfo
{
    std::wstring firstName;
    std::wstring middleName;
    std::wstring lastName;
    std::wstring identifier; // the peer's number or address
    std::vector<MessageInfo> messages;

    // The names joined by blanks, else the identifier.
    QString displayName() const;
};

// Reads a conversation and its messages; what cannot be read stays empty.
ConversationInfo loadConversation(const CKvID& conversation);
// Reads one message; a message that cannot be read stays blank.
MessageInfo loadMessage(const CKvID& message);

class MessageModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role
    {
        IsFromMeRole = 0,
        HasAttachmentRole = 1,
        TimeTextRole = 2,
        TextRole = 3
    };

    MessageModel(const std::vector<MessageInfo>& messages, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<MessageInfo> m_messages;
};

// Paints a message as a bubble under its time: sent ones on the right in
// blue, received ones on the left in grey.
class MessageDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int TextWidth = 240;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A list without item tool tips.
class MessageView : public QListView
{
    Q_OBJECT
public:
    using QListView::QListView;

protected:
    bool viewportEvent(QEvent* event) override;
};

class MessageDetailDialog : public CFakeDlg
{
    Q_OBJECT
public:
    MessageDetailDialog(const CKvID& conversation, QWidget* page);

    QLabel* nameLabel() const { return m_nameLabel; }
    MessageView* view() const { return m_view; }
    MessageModel* model() const { return m_model; }

public slots:
    // Nothing to write: the view changes nothing.
    void save() override { }

protected:
    void retranslate() override { }

private:
    QLabel* m_pictureLabel = nullptr;
    QLabel* m_nameLabel = nullptr;
    MessageView* m_view = nullptr;
    MessageModel* m_model = nullptr;
    MessageDelegate* m_delegate = nullptr;
};
