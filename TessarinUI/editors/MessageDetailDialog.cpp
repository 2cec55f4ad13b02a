/*
 * Loads one conversation into plain structs and paints it as a list of chat bubbles. The
 * constructor of MessageDetailDialog reads everything in one go through loadConversation(), which
 * calls loadMessage() for each child, and hands the result to a MessageModel that keeps its own
 * copy. The view then asks MessageDelegate for the size and the painting of a row, and the
 * delegate fetches the fields back by the model's roles. sizeHint() and paint() each work out the
 * vertical layout, so a gap changed in one has to be changed in the other.
 */
#include "editors/MessageDetailDialog.h"

#include "core/device/DeviceGateway.h"

#include "core/settings/ResourceFiles.h"
#include "core/text/DisplayText.h"
#include "editors/RecordAccess.h"
#include "widgets/Box.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

namespace {

const QColor kTimeColour(134, 145, 160);
const QColor kSentFill(87, 186, 253);
const QColor kReceivedFill(240, 240, 240);
const QColor kReceivedText(69, 77, 88);

// Shared by sizeHint() and paint(), so that text is measured in the font it is drawn in.
QFont messageFont(const QStyleOptionViewItem& option)
{
    QFont font = option.font;
    font.setPixelSize(14);
    return font;
}

// The closed outline of a bubble with its tail at the bottom right (sent)
// or bottom left (received).
QPainterPath bubblePath(const QRectF& r, bool sent)
{
    const qreal l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
    QPainterPath path;
    // The outline runs counterclockwise from the top edge, and arcTo() itself draws the straight
    // line to each arc's start. The tail reaches 8 beyond the rectangle: with right 200 and bottom
    // 100, a sent bubble goes from (200, 95) to the tip (208, 98) and back to (200, 88).
    path.moveTo(l + 5, t);
    path.arcTo(QRectF(l, t, 10, 10), 90, 90);
    if (sent) {
        path.lineTo(l, b - 5);
        path.arcTo(QRectF(l, b - 10, 10, 10), 180, 90);
        path.lineTo(rt - 5, b);
        path.arcTo(QRectF(rt - 10, b - 10, 10, 10), 270, 90);
        path.lineTo(rt + 8, b - 2);
        path.lineTo(rt, b - 12);
    } else {
        path.lineTo(l, b - 12);
        path.lineTo(l - 8, b - 2);
        path.lineTo(l, b - 5);
        path.arcTo(QRectF(l, b - 10, 10, 10), 180, 90);
        path.lineTo(rt - 5, b);
        path.arcTo(QRectF(rt - 10, b - 10, 10, 10), 270, 90);
    }
    path.lineTo(rt, t + 10);
    path.arcTo(QRectF(rt - 10, t, 10, 10), 0, 90);
    path.lineTo(l + 5, t);
    path.closeSubpath();
    return path;
}

} // namespace

QString ConversationInfo::displayName() const
{
    QString name = toQString(firstName);
    if (!middleName.empty())
        name += QLatin1Char(' ') + toQString(middleName);
    if (!lastName.empty())
        name += QLatin1Char(' ') + toQString(lastName);
    return name.isEmpty() ? toQString(identifier) : name;
}

MessageInfo loadMessage(const CKvID& message)
{
    MessageInfo info;
    CRecordValues values;
    if (readRecord(message, {AttrKey::DATE, AttrKey::TEXT, AttrKey::IS_FROM_ME}, &values) != 0)
        return info;
    // Values are fetched by their position in the key list above: 0 is DATE, 1 is TEXT, 2 is
    // IS_FROM_ME.
    if (const int64_t* date = values.int64(0))
        info.timeText = toStdWString(dateTimeText(message.toInt(), *date));
    info.text = values.text(1);
    info.isFromMe = values.flag(2);
    int attachments = 0;
    // A failed count is treated like a message without attachments.
    info.hasAttachment = gateway::countChildren(message, &attachments, ObjectKind::ATTACHMENT) == 0 && attachments > 0;
    return info;
}

ConversationInfo loadConversation(const CKvID& conversation)
{
    ConversationInfo info;
    CRecordValues names;
    const std::list<std::wstring> nameKeys{AttrKey::FIRST_NAME, AttrKey::MIDDLE_NAME, AttrKey::LAST_NAME,
                                           AttrKey::IDENTIFIER};
    // The size check guards the four reads by position. When the names cannot be read, the
    // messages are still loaded.
    if (readRecord(conversation, nameKeys, &names) == 0 && names.size() >= 4) {
        info.firstName = names.text(0);
        info.middleName = names.text(1);
        info.lastName = names.text(2);
        info.identifier = names.text(3);
    }
    int count = 0;
    if (gateway::countChildren(conversation, &count, ObjectKind::MESSAGE) != 0 || count <= 0)
        return info;
    std::list<CKvID> children;
    if (gateway::children(conversation, &children, ObjectKind::MESSAGE) != 0)
        return info;
    // The count only sizes the vector; the list of children decides how many rows there are. Each
    // child's id is joined to the conversation's to address the message, and an unreadable message
    // still adds a blank row.
    info.messages.reserve(static_cast<std::size_t>(count));
    for (const CKvID& child : children)
        info.messages.push_back(loadMessage(conversation + child));
    return info;
}

MessageModel::MessageModel(const std::vector<MessageInfo>& messages, QObject* parent)
    : QAbstractListModel(parent), m_messages(messages)
{
}

int MessageModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has no children, so only the invalid root index reports rows.
    return parent.isValid() ? 0 : static_cast<int>(m_messages.size());
}

QVariant MessageModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return QVariant(0);
    const MessageInfo& message = m_messages[static_cast<std::size_t>(index.row())];
    // The role numbers 0 to 3 are also Qt's display, decoration, edit and tool tip roles, so Qt
    // code that asks for one of those gets a message field.
    switch (role) {
    case IsFromMeRole:
        return message.isFromMe;
    case HasAttachmentRole:
        return message.hasAttachment;
    case TimeTextRole:
        return toQString(message.timeText);
    case TextRole:
        return toQString(message.text);
    default:
        return QVariant(0);
    }
}

QSize MessageDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QFontMetrics metrics(messageFont(option));
    // A font in which W has no width cannot be measured; the row then takes no room.
    if (metrics.horizontalAdvance(QLatin1Char('W')) == 0)
        return QSize(0, 0);
    const QString text = index.data(MessageModel::TextRole).toString();
    // The large height leaves the text free to grow downwards, so only TextWidth breaks the lines.
    int textHeight = metrics.boundingRect(QRect(0, 0, TextWidth, 65535), Qt::TextWrapAnywhere, text).height();
    if (textHeight == 0)
        textHeight = 20;
    // With a font height of 17 and two lines of text, 34 high, a row with a time is 10 + 17 + 10 +
    // 34 + 20 + 10 = 101 high, and 84 without one.
    int height = 10;
    if (!index.data(MessageModel::TimeTextRole).toString().isEmpty())
        height += metrics.height();
    height += 10 + textHeight + 20 + 10;
    return QSize(290, height);
}

void MessageDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool sent = index.data(MessageModel::IsFromMeRole).toBool();
    const bool attachment = index.data(MessageModel::HasAttachmentRole).toBool();
    const QString time = index.data(MessageModel::TimeTextRole).toString();
    const QString text = index.data(MessageModel::TextRole).toString();
    const QFont font = messageFont(option);
    const QFontMetrics metrics(font);
    const int lineHeight = metrics.height();
    // The width on one line decides the bubble's form: up to TextWidth it hugs the text, above
    // that it fills the whole area.
    const bool isShort = metrics.horizontalAdvance(text) <= TextWidth;
    QRect r = option.rect.adjusted(10, 0, -10, 0);

    // The view uses one painter for many rows, so the font, pen and hints set here must be undone
    // by restore() at the end.
    painter->save();
    painter->setFont(font);
    painter->setPen(kTimeColour);
    painter->setRenderHint(QPainter::TextAntialiasing);

    // The time over the bubble, with the attachment mark beside it.
    const QString shownTime = metrics.elidedText(time, Qt::ElideMiddle, r.width() - lineHeight);
    const int timeWidth = metrics.horizontalAdvance(shownTime);
    const QRect headerLine(r.left(), r.top(), r.width(), lineHeight);
    // Loaded at the first paint and kept for later ones; a QPixmap needs the running application,
    // which a constant at namespace scope would not have yet.
    static const QPixmap link(resPath(QStringLiteral("../res/tableList/link.png")));
    if (sent && attachment) {
        // The time starts its own width plus one lineHeight before the right edge, which leaves a
        // square for the mark.
        const QRect box(r.right() - timeWidth - lineHeight, r.top(), timeWidth, lineHeight);
        painter->drawText(box, Qt::AlignLeft | Qt::AlignTop, shownTime);
        painter->drawPixmap(QRect(box.right(), box.top(), lineHeight, lineHeight), link);
    } else {
        painter->drawText(headerLine, Qt::AlignHCenter | Qt::AlignTop, shownTime);
        if (!sent && attachment) {
            const int timeRight = headerLine.center().x() + timeWidth / 2;
            painter->drawPixmap(QRect(timeRight + 5, r.top(), lineHeight, lineHeight), link);
        }
    }

    // The bubble's area below the header, off the far side.
    r.setTop(r.top() + lineHeight + 10);
    // An item 350 wide leaves 330 after the outer margins and 240 here, just TextWidth; the 10
    // added on each side below make a bubble 260 wide. Its tail of 8 fits into the 10 left at the
    // item's edge.
    QRect area = sent ? r.adjusted(80, 0, -10, -10) : r.adjusted(10, 0, -80, -10);
    QRect textRect = area;
    if (isShort) {
        const int alignment = Qt::TextWrapAnywhere | (sent ? Qt::AlignRight : Qt::AlignLeft);
        // The alignment places the measured box at the sender's side of the area, so its left edge
        // serves as the bubble's position.
        const QRect bounds = metrics.boundingRect(area, alignment, text);
        textRect = QRect(bounds.left(), area.top(), bounds.width(), area.height());
    }
    const QRectF bubble = QRectF(textRect).adjusted(-10, 0, 10, 0);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(bubblePath(bubble, sent), sent ? kSentFill : kReceivedFill);

    // Narrowed only after the bubble is filled, or a long text's bubble would shrink with it. The
    // lines then break within the width that sizeHint() measured.
    if (!isShort)
        textRect.setWidth(TextWidth);
    textRect.setTop(textRect.top() + 10);
    painter->setPen(sent ? QColor(Qt::white) : kReceivedText);
    QTextOption layout(Qt::AlignTop | Qt::AlignLeft);
    layout.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter->drawText(textRect, text, layout);
    painter->restore();
}

bool MessageView::viewportEvent(QEvent* event)
{
    // The base view would ask the model for Qt's tool tip role, which is 3 like TextRole, and pop
    // up the message text over its own bubble.
    if (event->type() == QEvent::ToolTip || event->type() == QEvent::WhatsThis) {
        event->accept();
        return true;
    }
    event->ignore();
    return QListView::viewportEvent(event);
}

MessageDetailDialog::MessageDetailDialog(const CKvID& conversation, QWidget* page) : CFakeDlg(conversation, page)
{
    m_pictureLabel = new QLabel(this);
    const QPixmap person(resPath(QStringLiteral("../res/tableList/user-s.png")));
    m_pictureLabel->setPixmap(person);
    m_pictureLabel->setFixedSize(person.size());
    // The mask is cut from the pixmap's rectangle, so the label must have exactly that size for
    // the picture to show as a full ellipse.
    m_pictureLabel->setMask(QRegion(person.rect(), QRegion::Ellipse));

    const ConversationInfo conversationInfo = loadConversation(conversation);

    m_nameLabel = new QLabel(conversationInfo.displayName(), this);
    m_nameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* head = new CHBox;
    head->setContentsMargins(20, 20, 20, 18);
    head->setSpacing(5);
    head->addWidget(m_pictureLabel);
    head->addWidget(m_nameLabel);
    head->addStretch(1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setLineWidth(1);
    line->setStyleSheet(QStringLiteral(
        "QFrame{border-width: 1px; border-top-style: none; border-right-style: solid; border-bottom-style: solid; "
        "border-left-style: none; border-color: #D7EBFF; }"));
    auto* separator = new CHBox;
    separator->setContentsMargins(15, 0, 15, 0);
    separator->addWidget(line);

    m_view = new MessageView(this);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setStyleSheet(QStringLiteral(" QListView {border: 1px solid transparent;}"));
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Delegate and model get the view as parent, which deletes them; setItemDelegate() and
    // setModel() take no ownership.
    m_delegate = new MessageDelegate(m_view);
    m_view->setItemDelegate(m_delegate);
    m_model = new MessageModel(conversationInfo.messages, m_view);
    m_view->setModel(m_model);
    auto* list = new CVBox;
    list->setContentsMargins(0, 8, 0, 0);
    list->addWidget(m_view);
    // Opens at the last message; this has to follow setModel(), as there are no rows to scroll to
    // before it.
    m_view->scrollToBottom();

    contentLayout->setContentsMargins(1, 1, 1, 1);
    contentLayout->addLayout(head);
    contentLayout->addLayout(separator);
    contentLayout->addLayout(list);
}
