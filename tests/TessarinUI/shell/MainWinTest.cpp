// The main window over the folder-device library: device event scripts,
// the close sequence, trust questions from other threads, the rating prompt.

#include "ShellHarness.h"

#include "ActivationChannel.h"
#include "DevBridgeTestControl.h"
#include "core/controller/DevInfoExec.h"
#include "core/controller/UIController.h"
#include "core/settings/ConfigFile.h"
#include "device/DevCategory.h"
#include "device/DevMgrPage.h"
#include "shell/RatingPrompt.h"
#include "shell/SingleInstance.h"
#include "shell/SplashWindow.h"
#include "shell/StartUp.h"
#include "shell/WinTitle.h"
#include "widgets/IconButton.h"
#include "widgets/Tab.h"

#include "support/LocalHttpServer.h"
#include "support/PopupAnswerer.h"
#include "support/QtWait.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <ostream>
#include <thread>

using namespace shelltest;

namespace {

// One plug change in a script. The test sends device 1 to the first fixture device and anything
// else to the second, so only 1 and 2 make sense here.
struct Action
{
    int device;
    // Goes straight to setConnected(): true inserts the device, false removes it.
    bool plug;
};

// One row of the table below: how the library's init ends, the plug changes that follow, and what
// the window and the usage log must show afterwards.
struct EventScript
{
    const char* name;
    DevBridgeStatus initStatus;
    std::vector<Action> actions;
    // Expected index in the main window's page stack, checked right after start-up and before the
    // first action.
    int page;
    // Devices that must be on the device page once all actions have run. Keep the ids ascending,
    // because the whole vector is compared with the result of shownDevices().
    std::vector<int> listed;
    int readyValues; // lines setting usage value 5506 (seconds from insert to ready)
};

// googletest finds this overload through the argument's namespace. Without it a failing row would
// be reported as a dump of the struct's bytes.
void PrintTo(const EventScript& script, std::ostream* out)
{
    *out << script.name;
}

// The fixture devices (1, 2) that have category pages on the device page.
std::vector<int> shownDevices(const CDevMgrPage& page)
{
    std::vector<int> out;
    // Only ids 1 and 2 are probed, in that order, which lets callers compare the result with a
    // literal such as {1, 2}. A test that adds a device with another id must extend this list.
    for (int device : {1, 2}) {
        if (!page.categories()->pagesOf(device).isEmpty())
            out.push_back(device);
    }
    return out;
}

// Matches by prefix, so the length of the prefix sets how strict a count is: "ue_increment(5507"
// takes in any amount, "ue_increment(5507, 1)" only amounts of one.
int countLines(const QStringList& lines, const QString& start)
{
    int n = 0;
    for (const QString& line : lines)
        n += line.startsWith(start) ? 1 : 0;
    return n;
}

// Gives the first match, or -1 when there is none. Since -1 sorts before every real index, a
// caller that compares positions must first make sure the earliest line exists.
int indexOfLine(const QStringList& lines, const QString& start)
{
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(start))
            return i;
    }
    return -1;
}

// Starts with device 1 ("Anna") plugged, ready and on the device page.
bool startWithOneDevice(ShellHarness& shell)
{
    shell.addDevice(1, "Anna");
    shell.start();
    shell.step();
    // The category pages may follow the step with a delay, so the page is polled. The result is
    // false when device 1 does not show up in time; callers have to assert it.
    return testsupport::waitUntil([&] { return shownDevices(*shell.window().devicePage()) == std::vector<int>{1}; });
}

// Carries no state and only binds the parameter type. Each row builds its own harness inside the
// test body.
class EventScriptTest : public ::testing::TestWithParam<EventScript>
{
};

TEST_P(EventScriptTest, PageAndUsage)
{
    const EventScript& script = GetParam();
    ShellHarness shell;
    auto& a = shell.addDevice(1, "Anna");
    auto& b = shell.addDevice(2, "Ben");
    // Both devices are known but unplugged before start-up, so the first insertion the window sees
    // comes from the script.
    a.setConnected(false);
    b.setConnected(false);
    // Has to be in place before start(), which is when the library is initialised.
    devbridgetest::setInitStatus(script.initStatus, 0);
    shell.start();
    EXPECT_EQ(shell.window().pageStack()->currentIndex(), script.page);

    for (const Action& action : script.actions) {
        (action.device == 1 ? a : b).setConnected(action.plug);
        // Each plug change gets a step of its own. In the "offline" script the insertion must be
        // handled before the removal, otherwise the one expected ready line could not be counted
        // on.
        shell.step();
    }
    const CDevMgrPage& page = *shell.window().devicePage();
    EXPECT_TRUE(testsupport::waitUntil([&] { return shownDevices(page) == script.listed; }))
        << script.name << " got " << ::testing::PrintToString(shownDevices(page));
    // The prefix stops at the opening quote, so any number of seconds counts. The count adds up
    // over the script and does not fall when a device leaves: "offline" ends with no device listed
    // but still expects 1, and "other device leaves" lists one device and expects 2.
    EXPECT_EQ(countLines(shell.usageLog(), QStringLiteral("ue_set_value(5506, \"")), script.readyValues);
    // A ready device opens the 1-Click Transfer page; without one the no-device page shows.
    EXPECT_EQ(page.pageStack()->currentIndex(), script.listed.empty() ? CDevMgrPage::NoDevice : CDevMgrPage::OneClick);
}

// A failed init does not by itself choose the driver page: 0x150 and 0x2000151 leave the window on
// page 0, while 0x2100016 goes to page 1 just as success does.
INSTANTIATE_TEST_SUITE_P(Scripts, EventScriptTest,
                         ::testing::Values(EventScript{"insert and ready", 0, {{1, true}}, 1, {1}, 1},
                                           EventScript{"two devices", 0, {{1, true}, {2, true}}, 1, {1, 2}, 2},
                                           EventScript{"offline", 0, {{1, true}, {1, false}}, 1, {}, 1},
                                           EventScript{
                                               "other device leaves", 0, {{1, true}, {2, true}, {2, false}}, 1, {1}, 2},
                                           EventScript{"driver missing", 0x150, {}, 0, {}, 0},
                                           EventScript{"driver missing with other high bits", 0x2000151, {}, 0, {}, 0},
                                           EventScript{"other failure opens the device page", 0x2100016, {}, 1, {}, 0}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // googletest accepts only letters, digits and underscores in
                             // generated test names, so "two devices" becomes "two_devices". The
                             // results must also stay unique.
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// A window destroyed before the controller shuts down leaves it no dangling delegate.
TEST(MainWin, DestroyedWindowIsNoLongerTheDelegate)
{
    ShellHarness shell;
    shell.start();
    // The cast yields the address of the CUIDelegate base, which is what the controller holds and
    // which may differ from the window's own address when there are several bases.
    ASSERT_EQ(CUIController::instance()->currentDelegate(), static_cast<CUIDelegate*>(&shell.window()));
    // Resets the harness's own pointer, so the window is gone here and is not destroyed a second
    // time when the harness ends.
    shell.windowPtr().reset();
    EXPECT_EQ(CUIController::instance()->currentDelegate(), nullptr);
    CUIController::instance()->refreshCategoryCount(1, 0, 0, 0); // reaches no window
    CUIController::instance()->uninit();
}

TEST(MainWin, CloseSequenceOrder)
{
    ShellHarness shell;
    ASSERT_TRUE(startWithOneDevice(shell));

    // Writes the signal into the same log as the usage calls, so its place among them can be
    // compared by index.
    QObject::connect(&shell.window(), &CMainWin::sigAboutToQuit,
                     [&] { shell.appendUsageMarker(QStringLiteral("aboutToQuit")); });
    // Drops the calls made during start-up, leaving only those of the close sequence for the check
    // at the end.
    devbridgetest::clearCalls();
    shell.window().onCloseWindow();
    EXPECT_FALSE(shell.window().isVisible());
    shutDown(shell.window());
    shell.windowPtr().reset();

    // Read only after shutDown() and the window's destruction, so that lines written in any of
    // these stages are included.
    const QStringList log = shell.usageLog();
    const int name = indexOfLine(log, QStringLiteral("ue_set_value(5502, \"Anna "));
    const int version = indexOfLine(log, QStringLiteral("ue_set_value(5504,"));
    const int quit = indexOfLine(log, QStringLiteral("aboutToQuit"));
    const int devices = indexOfLine(log, QStringLiteral("ue_increment(5501, 1)"));
    const int send = indexOfLine(log, QStringLiteral("ue_send(0)"));
    const int process = indexOfLine(log, QStringLiteral("ue_process()"));
    // Anchors the chain of comparisons below. With name at 0 or above, each later index must be
    // larger still, so a missing line, which gives -1, fails its comparison instead of passing
    // unnoticed.
    ASSERT_GE(name, 0) << log.join('\n').toStdString();
    EXPECT_LT(name, version);
    EXPECT_LT(version, quit);
    EXPECT_LT(quit, devices);
    EXPECT_LT(devices, send);
    EXPECT_LT(send, process);

    const auto calls = devbridgetest::calls();
    ASSERT_FALSE(calls.empty());
    // Looks at the last call, not just for its presence: any library call made after the uninit
    // would take its place here.
    EXPECT_EQ(calls.back().function, "DevBridge_Uninit");
}

TEST(MainWin, DownloadFolderIsSetBeforeHistoryAndInit)
{
    ShellHarness shell;
    devbridgetest::clearCalls();
    shell.start(false);
    std::vector<devbridgetest::Call> calls;
    // Rebuilds the list on every poll, because calls are still being recorded while it waits.
    // Clearing first keeps earlier finds from being counted twice. The size must be exactly 3, so
    // a repeated call of one kind is not accepted either.
    const auto collect = [&] {
        calls.clear();
        for (const auto& call : devbridgetest::calls()) {
            if (call.function == "DevBridge_SetDownloadDataDir" || call.function == "DevBridge_GetDownloadHistory"
                || call.function == "DevBridge_Init")
                calls.push_back(call);
        }
        return calls.size() == 3;
    };
    // The history is read on a thread of its own, so it may come before or
    // after Init, and even after start-up has ended.
    ASSERT_TRUE(testsupport::waitUntil(collect)) << calls.size() << " of the 3 calls";
    EXPECT_EQ(calls[0].function, "DevBridge_SetDownloadDataDir");
    // Searched for by name, since the history call may sit at index 1 or 2.
    const auto history = std::find_if(calls.begin(), calls.end(),
                                      [](const auto& c) { return c.function == "DevBridge_GetDownloadHistory"; });
    ASSERT_NE(history, calls.end());
    EXPECT_NE(history->thread, calls[0].thread);
}

// The device page switches the title bar to its back button; the button
// reaches the main window's sigBack and onEanbleBack enables it.
TEST(MainWin, TitleBackButtonFollowsDevicePageAndHooks)
{
    ShellHarness shell;
    shell.start();
    CMainWin& window = shell.window();
    auto* title = window.findChild<CWinTitle*>();
    ASSERT_NE(title, nullptr);
    QSignalSpy back(&window, &CMainWin::sigBack);

    // Emitted on the page's behalf, so no device or page change is needed. False swaps the logo
    // for the back button, and true, further down, swaps it back.
    emit window.devicePage()->sigShowTitleIcon(false);
    ASSERT_TRUE(title->backButtonWidget()->isVisible());
    QTest::mouseClick(title->backButtonWidget(), Qt::LeftButton);
    EXPECT_EQ(back.size(), 1);
    // Enabling is separate from showing: this hook sets whether the button can be clicked, while
    // sigShowTitleIcon decides whether it is there.
    window.onEanbleBack(false);
    EXPECT_FALSE(title->backButtonWidget()->isEnabled());
    window.onEanbleBack(true);
    EXPECT_TRUE(title->backButtonWidget()->isEnabled());
    emit window.devicePage()->sigShowTitleIcon(true);
    EXPECT_FALSE(title->backButtonWidget()->isVisible());
    EXPECT_TRUE(title->logoButtonWidget()->isVisible());
}

// The controller starts and stops the poll timer from its own threads.
TEST(MainWin, PollTimerRunsFromStartToStopFromAnyThread)
{
    ShellHarness shell;
    shell.start(false);
    CMainWin& window = shell.window();
    EXPECT_FALSE(window.isPolling());
    // join() only proves that the call has returned. A Qt timer can be started and stopped only in
    // the thread it lives in, so the change may reach the window later through its event loop,
    // hence the wait.
    std::thread([&] { window.startPollTimer(); }).join();
    ASSERT_TRUE(testsupport::waitUntil([&] { return window.isPolling(); }));
    std::thread([&] { window.stopPollTimer(); }).join();
    EXPECT_TRUE(testsupport::waitUntil([&] { return !window.isPolling(); }));

    window.startPollTimer();
    ASSERT_TRUE(testsupport::waitUntil([&] { return window.isPolling(); }));
    // Shutting the controller down must stop a timer that is still running, without a separate
    // stopPollTimer().
    CUIController::instance()->uninit();
    EXPECT_TRUE(testsupport::waitUntil([&] { return !window.isPolling(); }));
}

// A question from another thread; the answer once it returns.
std::future<bool> askFromThread(CMainWin& window, int device)
{
    // The async policy forces a real second thread; a deferred call would run on the GUI thread
    // inside get(). The window is captured by reference and must outlive the future.
    return std::async(std::launch::async, [&window, device] { return window.askTrust(device, false); });
}

// Waits for an answer while the GUI thread goes on handling events. Use it before get(): calling
// get() at once would block the very thread that has to show the dialog, and neither side could go
// on. It is a template so that it also takes futures without a value.
template <typename T>
bool settled(std::future<T>& answer)
{
    return testsupport::waitUntil(
        [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
}

TEST(MainWinTrust, HiddenWindowWaitsThenCloseAnswersNotTrusted)
{
    // Declared before the harness and therefore destroyed after it, so the script outlives the
    // window that uses it.
    ScriptedDialogs dialogs;
    ShellHarness shell;
    shell.start(false);
    auto answer = askFromThread(shell.window(), 1);
    // Gives a dialog shown too early the chance to appear. The question must still be open
    // afterwards, which the timeout below confirms.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);

    shell.window().onCloseWindow();
    ASSERT_TRUE(settled(answer));
    EXPECT_FALSE(answer.get());
    EXPECT_TRUE(dialogs.trustAsked.empty());
    // Being answered by the close counts once as not trusted, with the same usage line that a
    // refusal in the dialog writes.
    EXPECT_EQ(countLines(shell.usageLog(), QStringLiteral("ue_increment(5507, 1)")), 1);
}

TEST(MainWinTrust, ShownWindowAsksOnGuiThread)
{
    ScriptedDialogs dialogs;
    ShellHarness shell;
    shell.start(false);
    // Asked while the window is still hidden; show() is what lets the question through.
    auto answer = askFromThread(shell.window(), 3);
    shell.window().show();
    ASSERT_TRUE(settled(answer));
    EXPECT_TRUE(answer.get());
    EXPECT_EQ(dialogs.trustAsked, std::vector<int>{3});
    EXPECT_EQ(countLines(shell.usageLog(), QStringLiteral("ue_increment(5507")), 0);
}

TEST(MainWinTrust, RefusedBecauseSoftwareTooOldShowsNotice)
{
    ScriptedDialogs dialogs;
    // A refusal together with the too-old flag must bring up the notice as well as answer false.
    dialogs.trustAnswer = QDialog::Rejected;
    dialogs.tooOld = true;
    ShellHarness shell;
    shell.start();
    auto answer = askFromThread(shell.window(), 1);
    ASSERT_TRUE(settled(answer));
    EXPECT_FALSE(answer.get());
    EXPECT_EQ(dialogs.lowVersionNotices, 1);
    EXPECT_EQ(countLines(shell.usageLog(), QStringLiteral("ue_increment(5507, 1)")), 1);
}

TEST(MainWinTrust, OutdatedSoftwareNoticeWaitsForTheUserButNotOnceClosing)
{
    ScriptedDialogs dialogs;
    ShellHarness shell;
    shell.start();
    const auto notifyFromThread = [&] {
        auto done = std::async(std::launch::async, [&] { shell.window().notifyLowiTunesVersion(1); });
        // The asking thread returns only once the GUI thread has run the notice.
        EXPECT_TRUE(settled(done));
    };
    notifyFromThread();
    EXPECT_EQ(dialogs.lowVersionNotices, 1);

    // Once closing, the notice is dropped but the call must still return, or the calling thread
    // would wait forever. The lambda checks the return and the unchanged count of 1 shows that no
    // second notice came up.
    shell.window().onCloseWindow();
    notifyFromThread();
    EXPECT_EQ(dialogs.lowVersionNotices, 1);
}

TEST(MainWinTrust, CloseDuringOpenDialogAnswersNotTrusted)
{
    ScriptedDialogs dialogs;
    // With -1 the script gives no answer of its own, so the dialog stays open until something else
    // ends it, here the close started from whileOpen.
    dialogs.trustAnswer = -1;
    ShellHarness shell;
    shell.start();
    dialogs.whileOpen = [&](QDialog*, int) { shell.window().onCloseWindow(); };
    auto answer = askFromThread(shell.window(), 1);
    ASSERT_TRUE(settled(answer));
    EXPECT_FALSE(answer.get());
    // Later questions are not shown at all.
    EXPECT_FALSE(shell.window().askTrust(2, false));
    // Device 2 is absent: its question was answered false without a dialog.
    EXPECT_EQ(dialogs.trustAsked, std::vector<int>{1});
}

TEST(MainWinTrust, OnlyTheAskingDevicesOfflineEndsItsDialog)
{
    ScriptedDialogs dialogs;
    dialogs.trustAnswer = -1;
    ShellHarness shell;
    shell.start();
    bool openAfterOtherLeft = false;
    dialogs.whileOpen = [&](QDialog* dialog, int) {
        shell.window().onDevStateChg(2, 2);
        // QDialog::Rejected is 0 too, so the result alone cannot tell an open dialog from a
        // refused one; the visibility settles it.
        openAfterOtherLeft = dialog->isVisible() && dialog->result() == 0;
        // Device 1 is the one being asked about, so its going offline has to end the dialog.
        // Nothing else would, as the script gives no answer.
        shell.window().onDevStateChg(1, 2);
    };
    auto answer = askFromThread(shell.window(), 1);
    ASSERT_TRUE(settled(answer));
    EXPECT_FALSE(answer.get());
    EXPECT_TRUE(openAfterOtherLeft);
}

TEST(MainWinTrust, SecondQuestionReplacesFirstAndEachGetsItsOwnAnswer)
{
    ScriptedDialogs dialogs;
    dialogs.trustAnswer = -1;
    ShellHarness shell;
    shell.start();
    // Kept outside the callback on purpose. The destructor of a future from std::async waits for
    // its thread, so a local one would block the GUI thread inside the dialog that has to let the
    // second question in.
    std::future<bool> second;
    bool firstRejectedBeforeSecondEnded = false;
    QPointer<QDialog> firstDialog;
    dialogs.whileOpen = [&](QDialog* dialog, int number) {
        // The first dialog only starts the second question and returns. Its still running event
        // loop then receives that question and opens the second dialog on top.
        if (number == 0) {
            firstDialog = dialog;
            second = askFromThread(shell.window(), 2);
            return;
        }
        // The second question rejected the first dialog, whose loop waits
        // below this one; this one is trusted.
        firstRejectedBeforeSecondEnded = firstDialog && firstDialog->result() == QDialog::Rejected;
        dialog->accept();
    };
    auto first = askFromThread(shell.window(), 1);
    ASSERT_TRUE(settled(first));
    EXPECT_FALSE(first.get());
    // The future is filled only if the first dialog really opened, and waiting on an empty one is
    // undefined behaviour.
    ASSERT_TRUE(second.valid());
    ASSERT_TRUE(settled(second));
    EXPECT_TRUE(second.get());
    EXPECT_TRUE(firstRejectedBeforeSecondEnded);
    EXPECT_EQ(dialogs.trustAsked, (std::vector<int>{1, 2}));
}

TEST(MainWinTrust, ConnectAsksWithTheTrustDialog)
{
    ShellHarness shell;
    shell.addDevice(1, "Anna").set("State", "Trust", "pending");
    shell.start();
    shell.step();
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownDevices(*shell.window().devicePage()).size() == 1; }));

    // Made after the splash has gone, which is modal too.
    testsupport::PopupAnswerer answerer;
    // The library is told of the trust before the button is pressed, so that the device already
    // counts as trusted when the dialog closes and connecting goes on.
    answerer.answerNext(testsupport::PopupAnswer::run([](QWidget* popup) {
        devbridgetest::acceptTrust(1);
        testsupport::PopupAnswer::press(QStringLiteral("BtnOK")).apply(popup);
    }));

    ASSERT_TRUE(CUIController::instance()->startConnectThread(1));
    // Polled with a wait of 0 so that the GUI thread keeps handling events. A blocking wait would
    // keep the connect thread's trust dialog from ever being shown.
    ASSERT_TRUE(testsupport::waitUntil([] { return CUIController::instance()->waitForConnectThreads(0); }));
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_EQ(answerer.seen()[0].className, QStringLiteral("CTrustDlg"));
    EXPECT_TRUE(shell.usageLog().join('\n').contains(QStringLiteral("\"trust_device\", \"ok\"")));
    EXPECT_EQ(countLines(shell.usageLog(), QStringLiteral("ue_increment(5507")), 0);
    EXPECT_EQ(CUIController::instance()->getDevList(-1), std::vector<int>{1});
}

TEST(MainWin, WindowSystemCloseRunsTheCloseSequence)
{
    ShellHarness shell;
    shell.start();
    QSignalSpy quit(&shell.window(), &CMainWin::sigAboutToQuit);
    // The first close is turned down and starts the sequence instead. The signal may come later,
    // so it is waited for.
    EXPECT_FALSE(shell.window().close()) << "the close sequence closes the window";
    EXPECT_TRUE(testsupport::waitUntil([&] { return quit.count() == 1; }));
    EXPECT_TRUE(shell.window().isClosing());
    EXPECT_FALSE(shell.window().isVisible());
    EXPECT_TRUE(shell.window().close()) << "once closing, a close is let through";
    // The close that is let through must not run the sequence a second time.
    EXPECT_EQ(quit.count(), 1);
}

TEST(MainWin, EveryShowHandsTheTranscodingChoiceOver)
{
    ShellHarness shell;
    shell.start(false);
    const auto transcodeCalls = [] {
        std::vector<std::wstring> out;
        for (const auto& call : devbridgetest::calls()) {
            if (call.function == "DevBridge_SetTranscodeMode")
                out.push_back(call.arguments);
        }
        return out;
    };
    devbridgetest::clearCalls();
    shell.window().show();
    // Showing a window that is already visible sends no new show event, so it has to be hidden in
    // between for the second hand-over to happen.
    shell.window().hide();
    shell.window().show();
    const auto calls = transcodeCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], calls[1]);
}

TEST(MainWin, ReadyWithoutInsertCountsZeroSeconds)
{
    ShellHarness shell;
    shell.start();
    // Reports device 1 as ready with no insertion before it. There is no start time to measure
    // from, so the value must be 0.
    shell.window().onDevStateChg(1, 1);
    EXPECT_EQ(countLines(shell.usageLog(), QStringLiteral("ue_set_value(5506, \"0\")")), 1)
        << shell.usageLog().join('\n').toStdString();
}

TEST(MainWin, BackupItemsReloadMessagesThenVoiceMail)
{
    ShellHarness shell;
    ASSERT_TRUE(startWithOneDevice(shell));
    // Attached after the device is ready, so refreshes from start-up do not count and the two
    // entries belong to this call alone.
    QSignalSpy counts(&shell.window(), &CMainWin::sigRefreshCategoryCnt);
    EXPECT_EQ(shell.window().refreshBackupItems(1), 0);
    ASSERT_EQ(counts.count(), 2);
    EXPECT_EQ(counts[0][0].toInt(), 1);
    // The second argument is the category: 28 has to come before 27.
    EXPECT_EQ(counts[0][1].toInt(), 28);
    EXPECT_EQ(counts[1][1].toInt(), 27);
}

TEST(MainWin, DeviceFactsWithoutOwnerAreTheDefaultRecord)
{
    ShellHarness shell;
    ASSERT_TRUE(startWithOneDevice(shell));
    // Neither a missing owner nor an unknown device is reported as an error. Both give a record
    // with devID -1, so callers have to check that field before using the rest.
    EXPECT_EQ(refreshDevInfoSync(nullptr, 1).devID, -1);
    EXPECT_EQ(refreshDevInfoSync(&shell.window(), 1).devID, 1);
    EXPECT_EQ(refreshDevInfoSync(&shell.window(), 7).devID, -1) << "no such device";
}

TEST(Splash, EndsOnlyWithTheStartUpResult)
{
    SplashWindow splash;
    splash.show();
    // Escape would normally reject a dialog, and close() would hide it. Both must bounce off until
    // initEnd() delivers a result.
    QTest::keyClick(&splash, Qt::Key_Escape);
    EXPECT_FALSE(splash.close());
    EXPECT_TRUE(splash.isVisible());
    splash.initEnd(0x1'0000'0151ULL);
    EXPECT_FALSE(splash.isVisible());
    // The dialog result is an int and keeps only the low 32 bits, so 0x1'0000'0151 arrives as
    // 0x151. Code that needs the upper bits has to read result64().
    EXPECT_EQ(splash.result(), 0x151);
    EXPECT_EQ(splash.result64(), 0x1'0000'0151ULL);
}

// A request over the instance channel from another process (here a thread),
// while the GUI thread handles events; its answer.
bool channelRequest(bool (*request)(const QString&, const QString&, int), const QString& title)
{
    // The request waits for an answer that this process's GUI thread gives, so it runs on a second
    // thread while settled() keeps events flowing. Both request kinds share one signature and are
    // passed in as a function pointer.
    auto answer = std::async(std::launch::async,
                             [request, title] { return request(QStringLiteral("Korvane_Tessarin"), title, 5000); });
    EXPECT_TRUE(settled(answer));
    return answer.get();
}

TEST(SingleInstance, ChannelRaisesAndClosesTheShownWindow)
{
    ShellHarness shell;
    shell.start(false);
    // False means that no other instance held the lock.
    ASSERT_FALSE(createInstanceMutex()); // this process holds the lock now
    listenForActivation(&shell.window());
    const QString title = shell.window().windowTitle();
    EXPECT_FALSE(channelRequest(kvplatform::requestActivation, title)) << "hidden while starting";

    shell.window().showMinimized();
    // The window is addressed by its exact title; one extra character is enough for the request to
    // be refused.
    EXPECT_FALSE(channelRequest(kvplatform::requestClose, title + QStringLiteral("x")));
    EXPECT_TRUE(channelRequest(kvplatform::requestActivation, title));
    EXPECT_FALSE(shell.window().isMinimized());

    QSignalSpy quit(&shell.window(), &CMainWin::sigAboutToQuit);
    EXPECT_TRUE(channelRequest(kvplatform::requestClose, title));
    // The positive answer may come before the close sequence has ended, so the signal is waited
    // for.
    EXPECT_TRUE(testsupport::waitUntil([&] { return quit.count() == 1; }));
    EXPECT_FALSE(shell.window().isVisible());
    EXPECT_FALSE(channelRequest(kvplatform::requestActivation, title)) << "closing";
    // Gives the lock back so that it does not outlast this test within the process.
    closeInstanceMutex();
}

TEST(MainWin, RatingPromptShownOnceWhenDue)
{
    ShellHarness shell;
    shell.start();
    // Set after start() because showing the window clears the flag; set earlier, the prompt would
    // not be due.
    setNeedRate(true);
    shell.window().onCloseWindow();
    const QStringList log = shell.ratingLog();
    ASSERT_GE(log.size(), 3) << log.join('\n').toStdString();
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("KvInitialize(")));
    EXPECT_TRUE(log[0].contains(QStringLiteral("/UserRate/\"")));
    EXPECT_EQ(countLines(log, QStringLiteral("KvShowWindow(window, \"")), 1);
    EXPECT_TRUE(log.join('\n').contains(QStringLiteral("\"English\", 1)")));
    // Showing the prompt stores the answer in the settings, which keeps it from coming up at the
    // next close.
    EXPECT_EQ(CConfigFile::value(QStringLiteral("needRate")), QStringLiteral("NO"));
}

TEST(MainWin, RatingPromptNotDueAfterShow)
{
    ShellHarness shell;
    setNeedRate(true);
    shell.start(); // every show clears the flag
    shell.window().onCloseWindow();
    EXPECT_EQ(countLines(shell.ratingLog(), QStringLiteral("KvShowWindow")), 0);
}

// The check at the first show speaks up only for a newer version.
struct StartupCheckCase
{
    const char* name;
    const char* description;
    // Either 0 or 1. The test also uses it as a switch between waiting for a popup and waiting one
    // out.
    int popups;
};

class StartupUpdateCheck : public ::testing::TestWithParam<StartupCheckCase>
{
};

TEST_P(StartupUpdateCheck, OnlyANewerVersionIsShown)
{
    // Declared before the harness so that it is still there while the window, and any check it has
    // running, is taken down.
    testsupport::LocalHttpServer server;
    server.serve("/update.ini", {200, GetParam().description});
    ShellHarness shell;
    shell.useUpdateAddress(server.url("/update.ini"));
    shell.start(); // before the answerer: the splash is modal too
    testsupport::PopupAnswerer answerer;
    shell.window().hide();
    shell.window().show(); // a later show starts no second check
    ASSERT_TRUE(server.waitForRequests(1));
    // An expected popup ends the wait as soon as it appears, but its absence has no event to wait
    // for and needs a fixed time.
    if (GetParam().popups) {
        testsupport::waitUntil([&] { return answerer.count() > 0; });
    } else {
        QTest::qWait(500); // time enough for a wrong popup to appear
    }
    // Counted after the wait, so a second check started by the later show would have had time to
    // reach the server.
    EXPECT_EQ(server.requestCount(), 1);
    ASSERT_EQ(answerer.count(), GetParam().popups)
        << (answerer.count() ? answerer.seen()[0].className.toStdString() : "");
    if (GetParam().popups) {
        EXPECT_EQ(answerer.seen()[0].className, QStringLiteral("HasNewVersionWindow"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, StartupUpdateCheck,
    ::testing::Values(StartupCheckCase{"Newer", "[VERSION]\nProduct Version=1.2.3.5\nURL=https://rel.example/n\n", 1},
                      StartupCheckCase{"Same", "[VERSION]\nProduct Version=1.2.3.4\nURL=https://rel.example/n\n", 0},
                      StartupCheckCase{"Broken", "not an ini file", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MainWin, CloseDuringStartupCheckEndsItsThread)
{
    testsupport::LocalHttpServer server;
    // The version is high enough to bring up the popup if the reply were ever used, which gives
    // the count of 0 at the end its meaning.
    server.serve("/update.ini", {200, "[VERSION]\nProduct Version=9.0\n", testsupport::LocalHttpServer::Pace::Hang});
    ShellHarness shell;
    shell.useUpdateAddress(server.url("/update.ini"));
    shell.start();
    testsupport::PopupAnswerer answerer;
    ASSERT_TRUE(server.waitForRequests(1));
    shell.window().onCloseWindow(); // returns only once the check's thread has ended
    QTest::qWait(200);
    EXPECT_EQ(answerer.count(), 0);
}

TEST(MainWin, DriverReinstallKeepsOrLeavesDriverPage)
{
    ShellHarness shell;
    devbridgetest::setInitStatus(0x150, DevStatusStillMissing);
    shell.start();
    ASSERT_EQ(shell.window().pageStack()->currentIndex(), 0);
    shell.window().onInstallItunesFinished(true);
    EXPECT_EQ(shell.window().pageStack()->currentIndex(), 0);
    // The first value stays 0x150 in both calls; only the second changes. With
    // DevStatusStillMissing the finished install leaves page 0 in place, with 0 it leads to page
    // 1.
    devbridgetest::setInitStatus(0x150, 0);
    shell.window().onInstallItunesFinished(true);
    EXPECT_EQ(shell.window().pageStack()->currentIndex(), 1);
}

TEST(RatingLanguage, Table)
{
    // Ids 9 and -1 lie just outside the named languages 0 to 8 and must fall back to English.
    const std::pair<int, const char*> cases[] = {
        {0, "English"}, {1, "Japanese"},    {2, "Deutsch"}, {3, "French"},  {4, "PortuguesaBr"}, {5, "Spanish"},
        {6, "Italian"}, {7, "ChineseTrad"}, {8, "Dutch"},   {9, "English"}, {-1, "English"}};
    for (const auto& [id, name] : cases)
        EXPECT_EQ(ratingLanguageName(id), QString::fromLatin1(name)) << id;
}

} // namespace
