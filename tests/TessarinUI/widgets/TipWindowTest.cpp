/*
 * Checks the message box as a user meets it: the result of each way to close it, its buttons, its
 * picture and its size. Tests of the result run the box modally, so the answer is queued on a
 * PopupAnswerer before exec starts. The other tests only build or show the box and inspect its
 * child widgets.
 */
#include "PopupFixture.h"
#include "support/PopupAnswerer.h"
#include "widgets/TipWindow.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>

using testsupport::PopupAnswer;
using testsupport::PopupAnswerer;

namespace {

class TipWindowTest : public PopupFixture
{
protected:
    // The label left of the message.
    static QLabel* iconLabel(TipWindow& box)
    {
        // Recognises the icon by its content: the first label that carries a pixmap. Returns null
        // if no label has one, so callers must check before using it.
        for (QLabel* label : box.findChildren<QLabel*>()) {
            if (!label->pixmap(Qt::ReturnByValue).isNull())
                return label;
        }
        return nullptr;
    }
};

TEST_F(TipWindowTest, ResultCodesOfItsButtonsAndKeys)
{
    struct Case
    {
        const char* how;
        QString cancelText;
        PopupAnswer answer;
        // 1 for OK and 0 for Cancel, Esc or a close request. The title bar button is the exception
        // with -1, so a caller testing for non-zero would take it as agreement.
        int result;
    };
    const Case cases[] = {
        {"OK", QString(), PopupAnswer::press(QStringLiteral("OK")), 1},
        {"Cancel", QStringLiteral("No"), PopupAnswer::press(QStringLiteral("No")), 0},
        {"Esc without Cancel", QString(), PopupAnswer::escape(), 0},
        {"close request without Cancel", QString(), PopupAnswer::closeRequest(), 0},
        {"title bar close button", QStringLiteral("No"), PopupAnswer::press(QStringLiteral("PopupWindow_CloseButton")),
         -1},
    };
    for (const Case& c : cases) {
        PopupAnswerer answerer;
        // Must come before exec, which blocks until the box is closed.
        answerer.answerNext(c.answer);
        // The empty OK text falls back to the label "OK", which is the name the first case
        // presses.
        TipWindow box(QStringLiteral("Delete the selected items?"), QString(), c.cancelText, &window);
        EXPECT_EQ(box.exec(), c.result) << c.how;
        // Fatal, since the first recorded popup is read right after.
        ASSERT_EQ(answerer.count(), 1);
        const testsupport::SeenPopup seen = answerer.seen()[0];
        EXPECT_EQ(seen.className, "TipWindow");
        EXPECT_EQ(seen.title, "Tessarin");
        EXPECT_EQ(seen.text, "Delete the selected items?");
    }
}

TEST_F(TipWindowTest, ButtonsFollowTheTextsGiven)
{
    TipWindow okOnly(QStringLiteral("Done."), &window);
    okOnly.show();
    // Buttons are listed by their text, as "Install" shows below, while the title bar button
    // appears under its object name.
    EXPECT_EQ(PopupAnswerer::describe(&okOnly).buttons, QStringList({"PopupWindow_CloseButton", "OK"}));

    TipWindow named(QStringLiteral("Install now?"), QStringLiteral("Install"), &window);
    named.show();
    EXPECT_EQ(PopupAnswerer::describe(&named).buttons, QStringList({"PopupWindow_CloseButton", "Install"}));

    TipWindow both(QStringLiteral("Eject?"), QStringLiteral("Yes"), QStringLiteral("No"), &window);
    both.show();
    auto* ok = both.findChild<QAbstractButton*>(QStringLiteral("OkButton"));
    auto* cancel = both.findChild<QAbstractButton*>(QStringLiteral("CancelButton"));
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(ok->text(), "Yes");
    EXPECT_EQ(cancel->text(), "No");
    // Positions are mapped to the box because the buttons need not share a direct parent. Cancel
    // must be to the right of OK.
    EXPECT_GT(cancel->mapTo(&both, QPoint()).x(), ok->mapTo(&both, QPoint()).x());
}

TEST_F(TipWindowTest, IconIsTheAlertPictureUnlessOneIsGiven)
{
    TipWindow plain(QStringLiteral("Failed."), &window);
    ASSERT_NE(iconLabel(plain), nullptr);
    EXPECT_EQ(pictureColour(iconLabel(plain)), alertColour);

    QPixmap own(20, 20);
    own.fill(Qt::green);
    // Green is set here by the test itself, so the check proves that the given pixmap replaced the
    // default alert picture.
    TipWindow given(QStringLiteral("Copied."), &window, own);
    EXPECT_EQ(pictureColour(iconLabel(given)), QColor(Qt::green));

    given.setIcon(QPixmap(res.resFile(QStringLiteral("widgets/info.png"))));
    EXPECT_EQ(pictureColour(iconLabel(given)), infoColour);
}

TEST_F(TipWindowTest, WithoutAnyPictureThereIsNoIconAndSetIconChangesNothing)
{
    // Done before the box is built, so that its default picture cannot be loaded.
    QFile::remove(res.resFile(QStringLiteral("widgets/alert.png")));
    TipWindow box(QStringLiteral("Failed."), &window);
    EXPECT_EQ(iconLabel(box), nullptr);
    // The previous test sets this same picture successfully. Here the box started without an icon
    // label, and setting a picture later must not create one.
    box.setIcon(QPixmap(res.resFile(QStringLiteral("widgets/info.png"))));
    EXPECT_EQ(iconLabel(box), nullptr);
}

TEST_F(TipWindowTest, LongMessagesWrapAtAFixedWidth)
{
    TipWindow shortBox(QStringLiteral("Done."), &window);
    shortBox.show();
    EXPECT_EQ(shortBox.width(), 400);
    EXPECT_GE(shortBox.height(), 260);

    QString text;
    // Sixty sentences of 31 characters make 1860 characters, far more than fits on one line at 400
    // pixels, so the box has to grow in height.
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("The transfer could not finish. ");
    TipWindow longBox(text, &window);
    longBox.show();
    EXPECT_EQ(longBox.width(), 400);
    EXPECT_GT(longBox.height(), shortBox.height());
}

} // namespace
