// The title bar with its commands and menu, and the windows it opens: About,
// Settings and the update windows.

#include "TitleBarProgram.h"
#include "core/settings/ConfigFile.h"
#include "core/tasks/SyncBase.h"
#include "core/usage/UsageOptIn.h"
#include "shell/AboutWindow.h"
#include "shell/AppInfo.h"
#include "shell/SettingWnd.h"
#include "shell/TitleMenu.h"
#include "shell/UpdateWindows.h"
#include "shell/WinTitle.h"

#include "DevBridgeTestControl.h"
#include "KvRegistry.h"
#include "support/LocalHttpServer.h"
#include "support/PopupAnswerer.h"
#include "support/QtWait.h"
#include "widgets/IconButton.h"
#include "widgets/PushButton.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The addresses a command may open. The command table further down expects the first three in the
// browser, one row for each.
const QMap<QString, QString> kUrls{
    {QStringLiteral("supportUrl"), QStringLiteral("https://help.example/support")},
    {QStringLiteral("onlineHelpUrl"), QStringLiteral("https://help.example/online")},
    {QStringLiteral("helpUsTranslateUrl"), QStringLiteral("https://help.example/translate")},
    {QStringLiteral("checkNewVersionUrl"), QString()}};

using testsupport::PopupAnswer;
using testsupport::PopupAnswerer;

// The popups seen, without the checking window (a fast check may end before
// the answerer sees it).
QStringList classesSeen(const PopupAnswerer& answerer)
{
    // Keeps the order and any repeats, so a window that opened twice gives two entries and fails a
    // comparison with a one-element list.
    QStringList classes;
    for (const auto& popup : answerer.seen())
        if (popup.className != QLatin1String("AutoUpdateWindow"))
            classes << popup.className;
    return classes;
}

// Leaves the checking window to close itself when its check ends; Esc for
// every other popup.
PopupAnswer awaitResult()
{
    // The cast gives null for a popup that is not the checking window, and Esc is then applied to
    // that popup at once. The checking window gets no answer here, so its check can run on to the
    // follow-up.
    return PopupAnswer::run([](QWidget* popup) {
        if (!qobject_cast<AutoUpdateWindow*>(popup))
            PopupAnswer::escape().apply(popup);
    });
}

// A main window stand-in holding the title bar.
struct TitledWindow
{
    // Declared before title, whose initializer passes its address as the parent. As a child widget
    // the title bar is deleted together with the window and needs no delete of its own.
    QWidget window;
    CWinTitle* title = new CWinTitle(&window);
};

// One row of the command table: the number passed to execCommand and the traces it must leave. An
// empty text means the trace must be absent, not that it goes unchecked.
struct CommandCase
{
    int command;
    const char* usage; // "" for none
    const char* url; // "" for none
    const char* window; // "" for none
};

class TitleCommand : public testing::TestWithParam<CommandCase>
{
};

// The recorder, the browser catcher and the answerer must all exist before the command runs. The
// popups are compared as soon as execCommand returns, so a window has to be opened and answered
// within that call.
TEST_P(TitleCommand, RunsItsOperationOnce)
{
    TitleBarProgram program(kUrls);
    UrlCatcher browser;
    TitledWindow main;
    PopupAnswerer answerer(awaitResult());

    main.title->execCommand(GetParam().command);

    const QString usage = QString::fromUtf8(GetParam().usage);
    // Compares the whole list, so an action recorded twice fails just as a missing one does.
    EXPECT_EQ(program.usageActions(), usage.isEmpty() ? QStringList() : QStringList{usage});
    const QString url = QString::fromUtf8(GetParam().url);
    EXPECT_EQ(browser.urls, url.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(url)});
    const QString window = QString::fromUtf8(GetParam().window);
    // For command 4 the checking window is filtered out by classesSeen, which leaves the TipWindow
    // as the one expected entry.
    EXPECT_EQ(classesSeen(answerer), window.isEmpty() ? QStringList() : QStringList{window});
}

// The usage code is not the command number: command 0 records 6 and command 4 records 3. Commands
// 3, 7, 12, 0xFFFF and -1 must leave no trace at all.
INSTANTIATE_TEST_SUITE_P(Table, TitleCommand,
                         testing::Values(CommandCase{0, "title/more/6/1", "", "PopupWindow"},
                                         CommandCase{1, "title/more/1/1", "https://help.example/support", ""},
                                         CommandCase{2, "title/more/2/1", "https://help.example/online", ""},
                                         CommandCase{3, "", "", ""}, CommandCase{4, "title/more/3/1", "", "TipWindow"},
                                         CommandCase{5, "title/more/4/1", "https://help.example/translate", ""},
                                         CommandCase{6, "title/more/5/1", "", "CAboutWindow"},
                                         CommandCase{7, "", "", ""}, CommandCase{12, "", "", ""},
                                         CommandCase{0xFFFF, "", "", ""}, CommandCase{-1, "", "", ""}),
                         [](const testing::TestParamInfo<CommandCase>& info) {
                             // Named by position in the table, because a test name can't hold a
                             // minus sign. The last three cases are therefore Command8 for 12,
                             // Command9 for 0xFFFF and Command10 for -1.
                             return "Command" + std::to_string(info.index);
                         });

TEST(TitleCommands, UsageCodesOfTheMenuCommands)
{
    // Indexed by command, with 0 meaning that nothing is recorded: command 0 gives 6, while
    // command 3 and commands 7 to 11 give 0.
    const int expected[] = {6, 1, 2, 0, 3, 4, 5, 0, 0, 0, 0, 0};
    for (int command = 0; command < 12; ++command)
        EXPECT_EQ(titleCommandUsageCode(command), expected[command]) << command;
    EXPECT_EQ(titleCommandUsageCode(-1), 0);
    // The low 16 bits of 0x10000 are 0, so a lookup that cut the number down would find command 0
    // and return 6.
    EXPECT_EQ(titleCommandUsageCode(0x10000), 0);
}

// Maximize is one command for both directions: sent twice, it must bring back the normal state and
// the matching button face.
TEST(TitleCommands, WindowCommands)
{
    TitleBarProgram program;
    TitledWindow main;
    main.window.show();
    QSignalSpy closing(main.title, &CWinTitle::closeWindow);

    main.title->execCommand(TitleMaximize);
    EXPECT_TRUE(main.title->isMaximized());
    // QIcon has no equality operator, so the cache keys are compared. They match when both icons
    // share the same data.
    EXPECT_EQ(main.title->maximizeButtonWidget()->icon().cacheKey(), main.title->restoreFace().cacheKey());
    main.title->execCommand(TitleMaximize);
    EXPECT_FALSE(main.title->isMaximized());
    EXPECT_EQ(main.title->maximizeButtonWidget()->icon().cacheKey(), main.title->maximizeFace().cacheKey());

    // Close is checked by its signal alone. The window object lives on here and is minimized by
    // the next command.
    main.title->execCommand(TitleClose);
    EXPECT_EQ(closing.size(), 1);
    main.title->execCommand(TitleMinimize);
    EXPECT_TRUE(main.window.windowState() & Qt::WindowMinimized);
    // None of the window commands above may show up in the usage record, unlike the menu commands.
    EXPECT_TRUE(program.usageActions().isEmpty());
}

// Works from the state found at the start instead of a fixed one, so it holds whether usage was
// joined or not. The second command also puts that state back.
TEST(TitleCommands, UsageJoinTogglesAndTwiceRestores)
{
    TitleBarProgram program;
    CWinTitle title;
    const bool before = isUsageJoined();
    title.execCommand(TitleUsageJoin);
    EXPECT_NE(isUsageJoined(), before);
    title.execCommand(TitleUsageJoin);
    EXPECT_EQ(isUsageJoined(), before);
}

TEST(TitleCommands, LanguageCommandSwitchesRetranslatesAndRecords)
{
    TitleBarProgram program;
    program.folder().addSuiteFile("language");
    kvregistry::Registry().createKey(kvregistry::Root::CurrentUser, L"SOFTWARE\\Korvane\\Tessarin");
    CWinTitle title;
    // The start must be the English text; otherwise the change of text checked below would prove
    // nothing.
    ASSERT_EQ(title.settingsMenuAction()->text(), QStringLiteral("Settings"));

    // The language id sits in the low bits of the command: TitleLanguage | 2 asks for language 2,
    // and the same 2 comes back in the usage action.
    title.execCommand(TitleLanguage | 2);
    EXPECT_EQ(CAppInfo::instance().languageId(), 2);
    // Both checks are needed. Without this one, a missing translation would pass, since tr would
    // then return "Settings" for both sides of the next line.
    EXPECT_NE(title.settingsMenuAction()->text(), QStringLiteral("Settings"));
    EXPECT_EQ(title.settingsMenuAction()->text(), QObject::tr("Settings"));
    EXPECT_EQ(program.usageActions(), QStringList{QStringLiteral("title/change_lang/2/1")});

    // The same language again still re-translates and records.
    title.execCommand(TitleLanguage | 2);
    EXPECT_EQ(program.usageActions().size(), 2);
    // The language is held by the object behind instance(), not by the title bar, so it is set
    // back to 0 before the end.
    CAppInfo::instance().setLanguage(0);
}

// Goes through the menu twice, once closed without a choice and once with About chosen. The usage
// record is not cleared in between, so the second expectation lists both entries.
TEST(TitleMenuUse, DismissedMenuRecordsZeroAndAboutRecordsFiveOnce)
{
    TitleBarProgram program;
    TitledWindow main;
    main.window.show();
    QStringList menuTexts;
    // Must be armed before More(), which returns after the menu has closed. The timer fires while
    // the menu is open, reads its entries and closes it.
    QTimer::singleShot(20, [&] {
        QWidget* popup = QApplication::activePopupWidget();
        if (auto* menu = qobject_cast<QMenu*>(popup))
            for (QAction* action : menu->actions())
                menuTexts << action->text();
        // Closes whatever popup is open, even one that is not a QMenu, so that a wrong popup leads
        // to a failed comparison and not to a hang.
        if (popup)
            popup->close();
    });
    main.title->More();
    EXPECT_EQ(menuTexts,
              (QStringList{QStringLiteral("Settings"), QStringLiteral("Help"), QStringLiteral("Check for Updates"),
                           QStringLiteral("Help Us Translate"), QStringLiteral("About")}));
    // The statistics layer sends the value 0 (with count 1) as 1.
    EXPECT_EQ(program.usageActions(), QStringList{QStringLiteral("title/more/1/1")});

    PopupAnswerer answerer;
    QTimer::singleShot(20, [&] {
        // Makes About the current entry and presses Return, which takes the same path as a user's
        // choice. Without an open menu nothing is pressed.
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            menu->setActiveAction(main.title->aboutMenuAction()), QTest::keyClick(menu, Qt::Key_Return);
    });
    main.title->More();
    EXPECT_EQ(classesSeen(answerer), QStringList{QStringLiteral("CAboutWindow")});
    // About adds a single entry with code 5. Recording it both for the menu's choice and for the
    // command it runs would give a third entry.
    EXPECT_EQ(program.usageActions(),
              (QStringList{QStringLiteral("title/more/1/1"), QStringLiteral("title/more/5/1")}));
}

// Presses go through QTest, but the moves are built by hand so that the set of held buttons can be
// chosen. A drag must be released before the next step starts from a fresh press.
TEST(TitleBarMouse, DragMovesUnlessMaximizedAndDoubleClickToggles)
{
    TitleBarProgram program;
    TitledWindow main;
    main.window.setGeometry(100, 100, 400, 300);
    main.window.show();
    CWinTitle* title = main.title;
    const QPoint start = main.window.pos();

    QTest::mousePress(title, Qt::LeftButton, {}, QPoint(50, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(70, 25), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(title, &move);
    // The press was at (50, 10) and the move at (70, 25), so the window shifts by the difference,
    // (20, 15).
    EXPECT_EQ(main.window.pos(), start + QPoint(20, 15));

    // With the right button held as well, the move no longer counts as a drag and the window stays
    // where the first move left it.
    QMouseEvent twoButtons(QEvent::MouseMove, QPointF(90, 25), Qt::NoButton, Qt::LeftButton | Qt::RightButton, {});
    QApplication::sendEvent(title, &twoButtons);
    EXPECT_EQ(main.window.pos(), start + QPoint(20, 15));
    QTest::mouseRelease(title, Qt::LeftButton, {}, QPoint(70, 25));

    QTest::mouseDClick(title, Qt::LeftButton, {}, QPoint(50, 10));
    EXPECT_TRUE(title->isMaximized());
    // Maximizing may itself move the window, so the position is read afterwards and serves as the
    // reference for the drag that must have no effect.
    const QPoint maximizedAt = main.window.pos();
    QTest::mousePress(title, Qt::LeftButton, {}, QPoint(50, 10));
    QMouseEvent dragMaximized(QEvent::MouseMove, QPointF(90, 40), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(title, &dragMaximized);
    EXPECT_EQ(main.window.pos(), maximizedAt);
    QTest::mouseRelease(title, Qt::LeftButton, {}, QPoint(90, 40));
    QTest::mouseDClick(title, Qt::LeftButton, {}, QPoint(50, 10));
    EXPECT_FALSE(title->isMaximized());
}

TEST(TitleBarBack, BackModeSwapsLogoAndNameForTheBackButton)
{
    TitleBarProgram program;
    TitledWindow main;
    // A child of a hidden window reports isVisible() as false, so without this call the checks for
    // visible widgets would fail and those for hidden ones would pass for the wrong reason.
    main.window.show();
    EXPECT_FALSE(main.title->backButtonWidget()->isVisible()) << "back mode is off at first";
    EXPECT_TRUE(main.title->logoButtonWidget()->isVisible());
    QSignalSpy back(main.title, &CWinTitle::sigBack);
    main.title->showBackButton(true);
    EXPECT_TRUE(main.title->backButtonWidget()->isVisible());
    EXPECT_FALSE(main.title->logoButtonWidget()->isVisible());
    EXPECT_FALSE(main.title->titleLabelWidget()->isVisible());
    // Clicked before the button is disabled below, because a disabled button takes no clicks and
    // sigBack would not come.
    QTest::mouseClick(main.title->backButtonWidget(), Qt::LeftButton);
    EXPECT_EQ(back.size(), 1);
    main.title->setBackEnabled(false);
    EXPECT_FALSE(main.title->backButtonWidget()->isEnabled());
    // Leaving back mode hides the button although it is disabled at this point, and brings the
    // name label back.
    main.title->showBackButton(false);
    EXPECT_FALSE(main.title->backButtonWidget()->isVisible());
    EXPECT_TRUE(main.title->titleLabelWidget()->isVisible());
}

struct BetaCase
{
    const char* value;
    bool badge;
};

class AboutBeta : public testing::TestWithParam<BetaCase>
{
};

// The value is compared with its case: "YES" gives a badge, "yes" does not. Without a badge no
// CRoundLabel exists among the window's children, so a merely hidden one would fail too.
TEST_P(AboutBeta, BadgeOnlyForExactlyYes)
{
    TitleBarProgram program({{QStringLiteral("isBetaVersion"), QString::fromUtf8(GetParam().value)}});
    CAboutWindow about(nullptr);
    const QList<CRoundLabel*> badges = about.findChildren<CRoundLabel*>();
    // Has to stop the test on a mismatch, since front() below must not be called on an empty list.
    ASSERT_EQ(badges.size(), GetParam().badge ? 1 : 0);
    if (GetParam().badge) {
        EXPECT_EQ(badges.front()->text(), QStringLiteral("Beta"));
        EXPECT_EQ(badges.front()->backgroundColour(), QColor(253, 122, 0));
        EXPECT_EQ(badges.front()->textColour(), QColor(Qt::white));
    }
    QStringList texts;
    for (QLabel* label : about.findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Version: 1.2.3.4")));
    EXPECT_EQ(about.size(), QSize(560, 420));
}

INSTANTIATE_TEST_SUITE_P(Values, AboutBeta,
                         testing::Values(BetaCase{"YES", true}, BetaCase{"yes", false}, BetaCase{"1", false},
                                         BetaCase{"", false}),
                         [](const testing::TestParamInfo<BetaCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

// The Settings window over a stored transcode type.
class Settings : public testing::Test
{
protected:
    // Writes the text as it stands, so a case can store something that is not a number. It
    // replaces the whole file and must run before the window that is to read it is built.
    void store(const char* type)
    {
        program.folder().write(QStringLiteral("../data/tsdata"), QByteArray("[TRANSCODING]\ntype=") + type + "\n");
    }
    // The bridge's record is shared by the whole test program. Tests that compare this list call
    // clearCalls() first, or calls from earlier steps would be counted.
    QStringList transcodeCalls() const
    {
        QStringList calls;
        for (const auto& call : devbridgetest::calls())
            if (call.function == "DevBridge_SetTranscodeMode")
                calls << QString::fromStdWString(call.arguments);
        return calls;
    }
    TitleBarProgram program;
};

TEST_F(Settings, StoredTypeChecksItsOption)
{
    // "abc" is no number and falls back to option 0. "5" is a number without an option, so no
    // button is checked and the button group reports -1.
    const std::pair<const char*, int> cases[] = {{"2", 2}, {"0", 0}, {"1", 1}, {"abc", 0}, {"5", -1}};
    for (const auto& [text, checked] : cases) {
        store(text);
        CSettingWnd window(nullptr);
        EXPECT_EQ(window.transcodeButtons()->checkedId(), checked) << text;
    }
    // A missing file differs from an unreadable value: the type is then 1, not 0.
    QFile::remove(program.dataDir() + QStringLiteral("/tsdata"));
    EXPECT_EQ(transcodeType(false), 1);
}

TEST_F(Settings, OkWithoutChangesStoresAndSendsNothing)
{
    // "5" is the harder case. No button is checked, and OK must leave the stored 5 alone instead
    // of writing the group's -1 or a default.
    for (const char* stored : {"2", "5"}) {
        store(stored);
        devbridgetest::clearCalls();
        CSettingWnd window(nullptr);
        window.onOk();
        EXPECT_TRUE(transcodeCalls().isEmpty()) << stored;
        EXPECT_TRUE(program.usageActions().isEmpty()) << stored;
        EXPECT_EQ(CConfigFile::value(QStringLiteral("type"), QStringLiteral("TRANSCODING")),
                  QString::fromLatin1(stored));
    }
}

// Choosing a language in the list previews it in the window's own texts. The program's language id
// and the stored value must stay as they were, both during the preview and after Cancel.
TEST_F(Settings, CancelLeavesLanguageAndRegistry)
{
    program.folder().addSuiteFile("language");
    kvregistry::Registry registry;
    registry.createKey(kvregistry::Root::CurrentUser, L"SOFTWARE\\Korvane\\Tessarin");
    // Called before the stored value is read, so that any effect of the object's first use is
    // already part of storedBefore.
    CAppInfo::instance();
    const auto storedBefore = registry.stringValue(kvregistry::Root::CurrentUser, L"SOFTWARE\\Korvane\\Tessarin",
                                                   L"Language");

    CSettingWnd window(nullptr);
    window.languageBox()->setCurrentText(QStringLiteral("Deutsch"));
    EXPECT_NE(window.cancelButtonWidget()->text(), QStringLiteral("Cancel")) << "the preview shows German texts";
    EXPECT_EQ(CAppInfo::instance().languageId(), 0);
    window.onCancel();
    EXPECT_EQ(CAppInfo::instance().languageId(), 0);
    EXPECT_EQ(registry.stringValue(kvregistry::Root::CurrentUser, L"SOFTWARE\\Korvane\\Tessarin", L"Language"),
              storedBefore);
}

// Changes both settings and follows OK through to the title bar. The order shows in the usage
// record, where the transcode entry must come before the language entry.
TEST_F(Settings, OkAppliesTranscodeBeforeLanguage)
{
    program.folder().addSuiteFile("language");
    kvregistry::Registry().createKey(kvregistry::Root::CurrentUser, L"SOFTWARE\\Korvane\\Tessarin");
    store("1");
    devbridgetest::clearCalls();
    // Static, like the list below, because the handler is a lambda without captures and can reach
    // only names that need none.
    static CWinTitle* title = nullptr;
    QWidget main;
    CWinTitle bar;
    title = &bar;
    static QStringList order;
    // The static list outlives the test, so a repeated run would otherwise start with the entries
    // of the last one.
    order.clear();
    // Plays the main window's part: it notes the command in hexadecimal and hands it to the title
    // bar, which does the actual switch.
    setMainWindowCommand([](QWidget*, int command) {
        order << QStringLiteral("command %1").arg(command, 0, 16);
        title->execCommand(command);
    });

    CSettingWnd window(&main);
    window.languageBox()->setCurrentText(QStringLiteral("Deutsch"));
    window.transcodeButtons()->button(2)->setChecked(true);
    window.onOk();
    // Removed right after OK, since the handler reaches through title to bar, which is gone when
    // the test ends.
    setMainWindowCommand(nullptr);

    EXPECT_EQ(transcodeCalls(), QStringList{QStringLiteral("2")});
    // Hexadecimal 10002 is TitleLanguage with language 2 in its low bits. The transcode change
    // must not come through this handler as a command.
    EXPECT_EQ(order, QStringList{QStringLiteral("command 10002")});
    EXPECT_EQ(program.usageActions(),
              (QStringList{QStringLiteral("title/transcode/2/1"), QStringLiteral("title/change_lang/2/1")}));
    EXPECT_EQ(CConfigFile::value(QStringLiteral("type"), QStringLiteral("TRANSCODING")), QStringLiteral("2"));
    EXPECT_EQ(CAppInfo::instance().languageId(), 2);
    EXPECT_EQ(bar.settingsMenuAction()->text(), QObject::tr("Settings"));
    CAppInfo::instance().setLanguage(0);
}

// The language list's rows: a light-blue fill only while hovered and enabled.
TEST(LanguageListRows, HoverFillNeedsMouseOverAndEnabled)
{
    // Both flags are needed for the fill: hovering a disabled row and enabling a row that is not
    // hovered each leave it white.
    const std::pair<QStyle::State, bool> cases[] = {{QStyle::State_MouseOver | QStyle::State_Enabled, true},
                                                    {QStyle::State_MouseOver, false},
                                                    {QStyle::State_Enabled, false}};
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("Deutsch")));
    CLangComBoxItemDelegate delegate(nullptr);
    for (const auto& [state, filled] : cases) {
        QImage image(200, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.state = state;
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0, 0));
        // The painter must be finished with the image before its pixels are read.
        painter.end();
        // The pixel lies near the top right corner of the 200 by 30 row. It has to be clear of the
        // text, because the colour is compared exactly.
        EXPECT_EQ(image.pixelColor(195, 2) == QColor(229, 243, 255), filled) << int(state);
    }
}

// The checking window against the local server: which follow-up shows.
struct UpdateCase
{
    const char* name;
    const char* description; // null: the server is down
    const char* followUp;
    const char* text;
};

class UpdateWindowFlow : public testing::TestWithParam<UpdateCase>
{
};

// Runs the window in a scope of its own, so it is already destroyed when the follow-up, the worker
// threads and the leftover files are checked.
TEST_P(UpdateWindowFlow, FollowUpMatchesTheOutcome)
{
    testsupport::LocalHttpServer server;
    testsupport::ClosedPort down;
    const std::string address = GetParam().description ? server.url("/update.ini") : down.url("/update.ini");
    if (GetParam().description)
        server.serve("/update.ini", {200, GetParam().description});
    TitleBarProgram program(updateAddress(address));
    UrlCatcher browser;

    PopupAnswerer answerer(awaitResult());
    {
        AutoUpdateWindow window(nullptr);
        EXPECT_EQ(window.text(), QStringLiteral("Checking for a new version..."));
        window.run();
    }
    // Stops the test if no follow-up came, because back() on the next line needs a popup to have
    // been seen.
    ASSERT_EQ(classesSeen(answerer), QStringList{QString::fromUtf8(GetParam().followUp)});
    const QString followUpText = answerer.seen().back().text;
    EXPECT_TRUE(followUpText.contains(QString::fromUtf8(GetParam().text))) << followUpText.toStdString();
    // Waits for the workers to end before looking at the files, since a running one could still
    // hold its description file.
    EXPECT_TRUE(testsupport::waitUntil([] { return WorkerThread::liveCount() == 0; }));
    EXPECT_EQ(program.dataFiles(QStringLiteral("update*")), QStringList());
}

// A newer version without an address counts as a failure, as there is nothing to link to, while a
// description without a version counts as up to date.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, UpdateWindowFlow,
    testing::Values(UpdateCase{"Newer", "[VERSION]\nProduct Version=1.2.3.5\nURL=https://rel.example/new\n",
                               "HasNewVersionWindow", ">https://rel.example/new</a>"},
                    UpdateCase{"NewerWithoutAddress", "[VERSION]\nProduct Version=1.2.3.5\n", "TipWindow",
                               "Failed to check for updates."},
                    UpdateCase{"Same", "[VERSION]\nProduct Version=1.2.3.4\nURL=https://rel.example/new\n",
                               "NoNewVersionWindow", "You are using the latest version."},
                    UpdateCase{"MissingVersion", "[VERSION]\nURL=https://rel.example/new\n", "NoNewVersionWindow",
                               "You are using the latest version."},
                    UpdateCase{"ServerDown", nullptr, "TipWindow", "Failed to check for updates."}),
    [](const testing::TestParamInfo<UpdateCase>& info) { return std::string(info.param.name); });

TEST(UpdateWindowCancel, CancelDuringSlowReplyClosesAndShowsNothing)
{
    testsupport::LocalHttpServer server;
    server.serve("/update.ini", {200, "[VERSION]\nProduct Version=9.0.0.0\nURL=https://rel.example/new\n",
                                 testsupport::LocalHttpServer::Pace::Hang});
    TitleBarProgram program(updateAddress(server.url("/update.ini")));

    PopupAnswerer answerer;
    // Waits inside the popup's answer until the server has the request, so that Cancel falls in
    // the middle of the download and not before it.
    answerer.answerNext(PopupAnswer::run([&](QWidget* popup) {
        EXPECT_TRUE(testsupport::waitUntil([&] { return server.requestCount() == 1; }));
        PopupAnswer::press(QStringLiteral("CancelButton")).apply(popup);
    }));
    {
        AutoUpdateWindow window(nullptr);
        window.run();
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_TRUE(testsupport::waitUntil([] { return WorkerThread::liveCount() == 0; }))
        << "the cancelled check did not end";
    // Gives an answer still in the queue the chance to arrive, so that a late follow-up would be
    // counted below.
    QApplication::processEvents();
    // The one popup is the checking window itself, which classesSeen leaves out on the next line.
    EXPECT_EQ(answerer.count(), 1) << "no follow-up after the cancel";
    EXPECT_EQ(classesSeen(answerer), QStringList());
    EXPECT_EQ(program.dataFiles(QStringLiteral("update*")), QStringList());
}

// Presses Cancel of the window when a task's answer reaches the GUI thread,
// before the answer is handled.
class CancelOnArrival : public QObject
{
public:
    // Installed on the application object, the filter sees events for objects of the GUI thread
    // before their receivers do. It keeps a reference to the window, so it must be destroyed
    // first, as its place after the window ensures.
    explicit CancelOnArrival(AutoUpdateWindow& window) : m_window(window) { qApp->installEventFilter(this); }
    ~CancelOnArrival() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        // Qt delivers a call queued from another thread as a MetaCall event, so this is the moment
        // when a task's answer is about to be handled.
        if (!done && event->type() == QEvent::MetaCall && qobject_cast<CSyncBase*>(receiver)) {
            // Set before the cancel, so that events delivered during CancelClicked() can't trigger
            // a second one.
            done = true;
            m_window.CancelClicked();
        }
        // Lets the event go on to its receiver. The answer is still delivered, and dropping it is
        // left to the cancelled check.
        return false;
    }

    bool done = false;

private:
    AutoUpdateWindow& m_window;
};

// A result already on its way when the user cancels is dropped with the check.
TEST(UpdateWindowCancel, ResultQueuedBeforeCancelShowsNothing)
{
    testsupport::LocalHttpServer server;
    server.serve("/update.ini", {200, "[VERSION]\nProduct Version=9.0.0.0\nURL=https://rel.example/new\n"});
    TitleBarProgram program(updateAddress(server.url("/update.ini")));

    PopupAnswerer answerer;
    AutoUpdateWindow window(nullptr);
    // The user cancels just as the check's answer arrives, before it is handled.
    CancelOnArrival cancel(window);
    window.startCheck();
    ASSERT_TRUE(testsupport::waitUntil([] { return WorkerThread::liveCount() == 0; }));
    // Without an arrival there was no cancel either, and the missing follow-up below would prove
    // nothing.
    EXPECT_TRUE(cancel.done);
    QApplication::processEvents();
    EXPECT_EQ(answerer.count(), 0) << "a follow-up opened after the cancel";
}

} // namespace
