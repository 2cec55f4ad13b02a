// The message view: a thread read from a folder device, the model's roles,
// the row sizes and the bubbles drawn into an image.

#include "EditorFixture.h"

#include "core/text/DisplayText.h"
#include "editors/MessageDetailDialog.h"
#include "support/QtWait.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace editortest;

namespace {

// White, the background drawRow fills in, differs from the received grey by 15 in each channel, 45
// in all, so the bubble checks can tell the two apart.
const QColor kSent(87, 186, 253);
const QColor kReceived(240, 240, 240);

// Sums the channel differences and accepts up to 5, so a slightly blended pixel still counts: (90,
// 186, 253) is 3 away from kSent and matches. Alpha is ignored.
bool near(QRgb pixel, const QColor& colour)
{
    return std::abs(qRed(pixel) - colour.red()) + std::abs(qGreen(pixel) - colour.green())
               + std::abs(qBlue(pixel) - colour.blue())
           < 6;
}

// The columns of a row's image below its time line that hold the colour.
std::pair<int, int> columnsOf(const QImage& image, const QColor& colour)
{
    // The 14-pixel font has to match the one the delegate measures with, because its line height
    // decides how many rows at the top are skipped as the time line.
    QFont font = QApplication::font();
    font.setPixelSize(14);
    // When nothing matches, the result is {width, -1}, with first greater than last. A single
    // bound could still pass on that: -1 is less than width / 3. The tests therefore check both
    // ends of a short bubble.
    int first = image.width(), last = -1;
    for (int y = QFontMetrics(font).height() + 10; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (near(image.pixel(x, y), colour)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

MessageInfo message(bool fromMe, const std::wstring& text, const std::wstring& time = L"2017/07/14 04:40",
                    bool attachment = false)
{
    return MessageInfo{fromMe, attachment, time, text};
}

// One row drawn as the view draws it, width wide.
QImage drawRow(MessageModel& model, int row, int width)
{
    MessageDelegate delegate;
    QStyleOptionViewItem option;
    option.font = QApplication::font();
    const QModelIndex index = model.index(row, 0);
    // Only the height of the size hint is used; the width comes from the caller, as a view would
    // stretch the row. The rectangle must be set before paint, which lays the bubble out inside
    // it.
    option.rect = QRect(QPoint(0, 0), QSize(width, delegate.sizeHint(option, index).height()));
    QImage image(option.rect.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    delegate.paint(&painter, option, index);
    return image;
}

} // namespace

TEST(MessageDetail, ReadsAThreadInOrderWithItsAttachmentMark)
{
    EditorDevice d;
    const int32_t thread = d.phone.addMessageThread("+1 555 0100", {"Hi", "Hello there", "See you"}, "\xFF\xD8 jpeg");
    const int32_t named = d.phone.addRecord(
        DT_Message, {{"IDENTIFIER", "text", "+1 555 0101"}, {"FIRST_NAME", "text", ""}, {"LAST_NAME", "text", "Lee"}});
    const int32_t empty = d.phone.addMessageThread("ann@example.org", {});
    std::vector<std::string> many;
    for (int i = 0; i < 30; ++i)
        many.push_back("Message number " + std::to_string(i));
    const int32_t longThread = d.phone.addMessageThread("+1 555 0102", many);
    // The records are added before the device is plugged in, and the category is loaded before
    // item() looks any of them up. The load is an ASSERT because the checks below depend on it.
    d.plugIn();
    ASSERT_EQ(DevBridge_LoadCategory(category(DT_Message), CKvID(7001)), 0u);

    const ConversationInfo conversation = loadConversation(item(DT_Message, thread));
    EXPECT_EQ(conversation.displayName(), QStringLiteral("+1 555 0100")) << "no names: the identifier";
    ASSERT_EQ(conversation.messages.size(), 3u);
    const std::wstring texts[] = {L"Hi", L"Hello there", L"See you"};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(conversation.messages[i].text, texts[i]);
        // Messages alternate, starting with a received one: index 0 is received, 1 is sent, 2 is
        // received.
        EXPECT_EQ(conversation.messages[i].isFromMe, i % 2 == 1);
        EXPECT_EQ(conversation.messages[i].hasAttachment, i == 0);
        // The messages are one minute apart, so index 2 is expected at 1500000120. The expected
        // text goes through dateTimeText, which keeps its format out of this test.
        EXPECT_EQ(conversation.messages[i].timeText,
                  dateTimeText(Device, 1500000000 + 60 * static_cast<qint64>(i)).toStdWString());
    }
    // An empty first name still contributes the separating space, hence the leading blank in "
    // Lee". The identifier replaces the name only when both parts are empty.
    EXPECT_EQ(loadConversation(item(DT_Message, named)).displayName(), QStringLiteral(" Lee"));
    EXPECT_TRUE(loadConversation(item(DT_Message, empty)).messages.empty());
    // A message that cannot be read stays blank.
    const MessageInfo missing = loadMessage(item(DT_Message, 99999));
    EXPECT_TRUE(missing.text.empty() && missing.timeText.empty() && !missing.isFromMe && !missing.hasAttachment);

    // The dialog has a parent but lives on the stack. It is declared after d, so it is destroyed
    // first and detaches from the page before the page goes away.
    MessageDetailDialog dialog(item(DT_Message, thread), &d.page);
    EXPECT_EQ(dialog.nameLabel()->text(), QStringLiteral("+1 555 0100"));
    EXPECT_EQ(dialog.model()->rowCount(), 3);

    // A long thread opens at its last message.
    MessageDetailDialog scrolled(item(DT_Message, longThread), nullptr);
    // Thirty rows with at least 50 pixels of spacing each need over 1500 pixels, so a 300-pixel
    // window must scroll.
    scrolled.resize(400, 300);
    scrolled.show();
    QScrollBar* bar = scrolled.view()->verticalScrollBar();
    // The range is checked as well as the position, because before the layout both value and
    // maximum may be 0 and would compare equal.
    ASSERT_TRUE(testsupport::waitUntil([&] { return bar->maximum() > 0 && bar->value() == bar->maximum(); }));
    const QModelIndex last = scrolled.model()->index(29, 0);
    EXPECT_TRUE(scrolled.view()->viewport()->rect().contains(scrolled.view()->visualRect(last)));
}

TEST(MessageModel, AnswersItsFourRolesAndZeroOtherwise)
{
    // Both flags are true here, so a role that falls through to the default answer of 0 cannot
    // pass.
    MessageModel model({message(true, L"Hi", L"t", true)}, nullptr);
    const QModelIndex index = model.index(0, 0);
    EXPECT_EQ(index.data(MessageModel::IsFromMeRole), QVariant(true));
    EXPECT_EQ(index.data(MessageModel::HasAttachmentRole), QVariant(true));
    EXPECT_EQ(index.data(MessageModel::TimeTextRole), QVariant(QStringLiteral("t")));
    EXPECT_EQ(index.data(MessageModel::TextRole), QVariant(QStringLiteral("Hi")));
    // An unknown role and an invalid index both give the integer 0, not an empty QVariant.
    EXPECT_EQ(index.data(Qt::StatusTipRole), QVariant(0));
    EXPECT_EQ(model.data(QModelIndex(), MessageModel::TextRole), QVariant(0));
    // The list is flat: an item used as a parent has no rows.
    EXPECT_EQ(model.rowCount(index), 0);
}

TEST(MessageDelegate, RowsFitTheirTextAndTime)
{
    // The text has no spaces, so there is no word boundary to wrap at.
    const std::wstring longText(60, L'x');
    MessageModel model(
        {message(false, L"Hi"), message(false, L"Hi", L""), message(false, L""), message(true, longText)}, nullptr);
    MessageDelegate delegate;
    QStyleOptionViewItem option;
    option.font = QApplication::font();
    QFont font = option.font;
    font.setPixelSize(14);
    // Expected heights are built from measured metrics because the application font can differ
    // between machines.
    const QFontMetrics metrics(font);
    const auto height = [&](int row) { return delegate.sizeHint(option, model.index(row, 0)).height(); };
    EXPECT_EQ(delegate.sizeHint(option, model.index(0, 0)).width(), 290);
    // With a line height of 17 this is 10 + 17 + 10 + 17 + 20 + 10 = 84; row 1, which has no date,
    // would be 67.
    EXPECT_EQ(height(0), 10 + metrics.height() + 10 + metrics.height() + 20 + 10);
    EXPECT_EQ(height(0) - height(1), metrics.height()) << "no date, one line less";
    EXPECT_EQ(height(2), height(0)) << "an empty text keeps its line";
    EXPECT_GT(height(3), height(0)) << "a long text wraps at 240";
}

TEST(MessageDelegate, DrawsSentBubblesRightAndReceivedOnesLeft)
{
    const std::wstring longText = L"This message is much too long to fit on one line of the bubble, so it wraps.";
    MessageModel model({message(false, L"Hi"), message(true, L"Hi", L"2017/07/14 04:41", true), message(true, longText),
                        message(false, longText)},
                       nullptr);
    constexpr int width = 400;
    // Short: the bubble fits the text, on its side.
    const auto [receivedLeft, receivedRight] = columnsOf(drawRow(model, 0, width), kReceived);
    // At width 400 the short received bubble must start by column 28 and end before column 133.
    // The short sent one must start after 266 and reach at least 362.
    EXPECT_LE(receivedLeft, 20 + 8);
    EXPECT_LT(receivedRight, width / 3);
    const auto [sentLeft, sentRight] = columnsOf(drawRow(model, 1, width), kSent);
    EXPECT_GT(sentLeft, width * 2 / 3);
    EXPECT_GE(sentRight, width - 20 - 10 - 8);
    // Long: the bubble takes the whole area beside the 80-pixel margin, tail included.
    const auto [longSentLeft, longSentRight] = columnsOf(drawRow(model, 2, width), kSent);
    // The bubble's left edge is expected at column 80, give or take one.
    EXPECT_NEAR(longSentLeft, 10 + 80 - 10, 1);
    // This gives 395 with a tolerance of 3, since the tail narrows to a tip whose last columns may
    // be too blended to match.
    EXPECT_NEAR(longSentRight, width - 10 + 8 - 3, 3) << "the tail's tip";
    const auto [longReceivedLeft, longReceivedRight] = columnsOf(drawRow(model, 3, width), kReceived);
    // Here the tail is on the left: the bubble runs from about column 2 to about column 320,
    // leaving the margin on the right.
    EXPECT_NEAR(longReceivedLeft, 10 + 10 - 10 - 8, 2);
    EXPECT_NEAR(longReceivedRight, width - 10 - 80 + 10, 2);
    // Sent text is white on blue.
    const QImage sent = drawRow(model, 2, width);
    int white = 0;
    for (int x = longSentLeft; x < longSentRight; ++x)
        for (int y = 0; y < sent.height(); ++y)
            white += sent.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_GT(white, 50);
}
