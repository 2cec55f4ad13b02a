/*
 * Drives the password panel by typing, pressing Return or clicking, and by setState(), then reads
 * the outcome from its visible labels, its button and the recorded usage. Text in the field
 * enables the decrypt button; Return or a click emits sigDecrypt, and the connected slot does the
 * whole check inside that emission, moving the panel through its states before it returns. Most
 * tests call build() first, which creates the panel and puts it on the fixture's page.
 */
#include "PopupFixture.h"
#include "widgets/Edits.h"
#include "widgets/PWProtectedContent.h"
#include "widgets/SyncButton.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString wrongPassword = QStringLiteral("Wrong password, please try again.");
const QString verifying = QStringLiteral("Verifying the password, please wait...");
const QString description = QStringLiteral(
    "Messages and Voice Mails cannot be transferred if you don't enter the password below to decrypt iTunes backup.");

// A page holding the panel, as the backup and transfer pages do.
class PasswordPanel : public PopupFixture
{
protected:
    void build(bool showDescription)
    {
        panel = new CPWProtectedContent(showDescription);
        page.setLayout(panel);
        page.show();
        edit = page.findChild<CLineEdit*>();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(edit, nullptr);
    }

    // The visible labels' texts, and the status picture's colour.
    QStringList texts() const
    {
        QStringList out;
        for (QLabel* label : page.findChildren<QLabel*>()) {
            if (label->isVisible() && !label->text().isEmpty())
                out << label->text();
        }
        return out;
    }

    QColor statusPicture() const
    {
        // The status line's icon is the only label in the status row with a pixmap.
        for (QLabel* label : page.findChildren<QLabel*>()) {
            // The width of 40 pixels tells the status icon from other pictures on the page.
            if (label->isVisible() && !label->pixmap(Qt::ReturnByValue).isNull()
                && label->pixmap(Qt::ReturnByValue).width() == 40)
                return pictureColour(label);
        }
        // An invalid colour means that no status picture is visible, which callers can test with
        // isValid().
        return QColor();
    }

    // filter() keeps the entries that contain the given text, so "itunes_backup/" finds both the
    // trigger and the decrypt entries.
    QStringList usage(const QString& action) const { return res.usageActions().filter(action); }

    QWidget page;
    CPWProtectedContent* panel = nullptr;
    CLineEdit* edit = nullptr;
};

TEST_F(PasswordPanel, EmptyPasswordKeepsDecryptOff)
{
    build(false);
    QSignalSpy decrypts(panel, &CPWProtectedContent::sigDecrypt);
    EXPECT_FALSE(panel->decryptButton()->isEnabled());
    // Pressed on an empty field, where it must emit nothing. The same is tried with Enter below,
    // after the one typed letter has been deleted again.
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, 'a');
    EXPECT_TRUE(panel->decryptButton()->isEnabled());
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_FALSE(panel->decryptButton()->isEnabled());
    QTest::keyClick(edit, Qt::Key_Enter);
    EXPECT_EQ(decrypts.count(), 0);
    EXPECT_TRUE(usage(QStringLiteral("itunes_backup/decrypt")).isEmpty());
}

TEST_F(PasswordPanel, EnterRunsTheCheckInsideTheSignal)
{
    build(true);
    QSignalSpy edits(panel, &CPWProtectedContent::sigTextChanged);
    QTest::keyClicks(edit, QStringLiteral("secret"));
    EXPECT_EQ(panel->password(), "secret");
    // One signal for each typed letter, so six for "secret".
    EXPECT_EQ(edits.count(), 6);

    bool editDisabledDuringCheck = false;
    QString buttonDuringCheck;
    QStringList textsWhileVerifying;
    // Runs inside the key press further down, so what it sees is stored in locals and checked once
    // that call has returned.
    QObject::connect(panel, &CPWProtectedContent::sigDecrypt, [&] {
        editDisabledDuringCheck = !edit->isEnabled();
        // Read before the slot sets a state, so the panel itself has already disabled the field
        // and changed the button by the time it emits.
        buttonDuringCheck = panel->decryptButton()->text();
        panel->setState(CPWProtectedContent::Verifying);
        textsWhileVerifying = texts();
        // The state left behind here decides what the page shows after the emission: the field is
        // enabled again and the button is back to "Decrypt".
        panel->setState(CPWProtectedContent::WrongPassword);
    });
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(editDisabledDuringCheck);
    EXPECT_EQ(buttonDuringCheck, "Verifying");
    EXPECT_TRUE(textsWhileVerifying.contains(verifying));
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_EQ(panel->decryptButton()->text(), "Decrypt");
    // text() returns a label's markup as it was set, so the colour tag is part of the expected
    // string.
    EXPECT_TRUE(texts().contains(QStringLiteral("<font color=\"#FF0000\">%1</font>").arg(wrongPassword)));
    EXPECT_EQ(statusPicture(), warningColour);
    EXPECT_EQ(usage(QStringLiteral("itunes_backup/")),
              QStringList({"itunes_backup/trigger/21/1", "itunes_backup/decrypt/11/1"}));

    // Typing again hides the red line at once.
    QTest::keyClick(edit, 'x');
    EXPECT_FALSE(texts().join(QLatin1Char(' ')).contains(wrongPassword));
    EXPECT_FALSE(statusPicture().isValid());
}

TEST_F(PasswordPanel, DescriptionAndVerifyingTextOnlyOnTheBackupPage)
{
    struct Case
    {
        bool showDescription;
        bool describes;
        const char* trigger;
    };
    for (const Case& c :
         {Case{true, true, "itunes_backup/trigger/21/1"}, Case{false, false, "itunes_backup/trigger/11/1"}}) {
        // A host for each case instead of build(), so that the two panels stay apart while both
        // record into the same res.
        QWidget host;
        auto* own = new CPWProtectedContent(c.showDescription);
        host.setLayout(own);
        host.show();
        own->setState(CPWProtectedContent::Verifying);
        QStringList shown;
        for (QLabel* label : host.findChildren<QLabel*>()) {
            if (label->isVisible() && !label->text().isEmpty())
                shown << label->text();
        }
        EXPECT_EQ(shown.contains(description), c.describes);
        // Without the description the panel stays silent about the check as well, although its
        // state is Verifying.
        EXPECT_EQ(shown.contains(verifying), c.describes);
        // Looks for the entry instead of comparing the whole list, because res still holds what
        // the earlier case recorded.
        EXPECT_TRUE(res.usageActions().contains(QLatin1String(c.trigger)));
        own->setState(CPWProtectedContent::Idle);
        for (QLabel* label : host.findChildren<QLabel*>())
            EXPECT_FALSE(label->isVisible() && label->text() == verifying);
    }
}

TEST_F(PasswordPanel, RetranslationKeepsTheButtonTextOfTheState)
{
    build(false);
    panel->setState(CPWProtectedContent::Verifying);
    CUIObject::retranslateAll();
    // The new text has to come from the current state; falling back to "Decrypt" here would
    // suggest that no check is running.
    EXPECT_EQ(panel->decryptButton()->text(), "Verifying");
    panel->setState(CPWProtectedContent::WrongPassword);
    CUIObject::retranslateAll();
    EXPECT_EQ(panel->decryptButton()->text(), "Decrypt");
    EXPECT_TRUE(texts().contains(QStringLiteral("<font color=\"#FF0000\">%1</font>").arg(wrongPassword)));
}

TEST_F(PasswordPanel, HidingThePageEmptiesThePassword)
{
    build(false);
    QTest::keyClicks(edit, QStringLiteral("secret"));
    // No state is set here: hiding alone clears the field, and the emptied field turns the decrypt
    // button off as deleting the text by hand does.
    page.hide();
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(panel->password().isEmpty());
    EXPECT_FALSE(panel->decryptButton()->isEnabled());
}

TEST_F(PasswordPanel, APanelRemovedDuringTheCheckIsLeftAlone)
{
    build(false);
    QTest::keyClicks(edit, QStringLiteral("secret"));
    // The panel is deleted in the middle of its own signal, so the code that emitted it must not
    // touch the panel once the slot returns. The fixture's pointer dangles from then on.
    QObject::connect(panel, &CPWProtectedContent::sigDecrypt, [this] { delete panel; });
    panel->decryptButton()->click();
    // Qt detaches a deleted layout from its widget, so null shows that the panel is really gone.
    EXPECT_EQ(page.layout(), nullptr);
}

} // namespace
