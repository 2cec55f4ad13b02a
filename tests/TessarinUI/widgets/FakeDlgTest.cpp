/*
 * Runs CFakeDlg through exec() and checks which result comes back for the different ways it can
 * end. Since exec() blocks, a test queues the ending with a zero timer beforehand, and it fires
 * once the dialog's loop is running. The fixture registers a device notifier and shows a main
 * window whose page is the usual parent, because the dialog also reacts to a device going offline
 * and to the window's quit signal.
 */
#include "MainWinDouble.h"
#include "core/controller/DevStateNotify.h"
#include "widgets/FakeDlg.h"

#include <QTest>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// An item dialog whose save succeeds when the stored status is 0.
class ItemDlg : public CFakeDlg
{
public:
    using CFakeDlg::CFakeDlg;
    quint64 saveStatus = 0;
    int retranslated = 0;

    void save() override { done(saveStatus == 0 ? 1 : 0); }
    void retranslate() override { ++retranslated; }
};

class FakeDlg : public testing::Test
{
protected:
    void SetUp() override
    {
        setDevStateNotifier(&notifier);
        mainWin.resize(300, 300);
        page = new QWidget(&mainWin);
        mainWin.show();
    }
    // The notifier is a member of the fixture, so its registration is withdrawn before it is
    // destroyed.
    void TearDown() override { setDevStateNotifier(nullptr); }

    CDevStateNotify notifier;
    MainWindowDouble mainWin;
    QWidget* page = nullptr;
};

TEST_F(FakeDlg, ResultCodesOfTheWaysToEnd)
{
    struct Case
    {
        const char* how;
        std::function<void(ItemDlg&)> end;
        int result;
        // False only for hide(): the other endings finish exec() but leave the dialog on screen.
        bool visibleAfter;
    };
    const Case cases[] = {
        {"saved", [](ItemDlg& d) { d.onSaveButtonClicked(); }, 1, true},
        {"save failed",
         [](ItemDlg& d) {
             d.saveStatus = 0xE1F0001;
             d.onSaveButtonClicked();
         },
         0, true},
        {"cancel", [](ItemDlg& d) { d.cancel(); }, 0, true},
        {"Esc",
         [](ItemDlg& d) {
             QTest::keyClick(&d, Qt::Key_Escape);
             // Keeps a failure from hanging the test: exec() then returns -5, which does not match
             // the expected 0.
             if (d.isRunning())
                 d.done(-5); // the key did not end it
         },
         0, true},
        {"hide", [](ItemDlg& d) { d.hide(); }, 0, false},
        {"main window closes", [&](ItemDlg&) { emit mainWin.sigAboutToQuit(); }, 0, true},
    };
    for (const Case& c : cases) {
        ItemDlg dlg(CKvID(3), page);
        dlg.show();
        QTimer::singleShot(0, &dlg, [&] { c.end(dlg); });
        EXPECT_EQ(dlg.exec(), c.result) << c.how;
        EXPECT_FALSE(dlg.isRunning()) << c.how;
        EXPECT_EQ(dlg.isVisible(), c.visibleAfter) << c.how;
    }
}

TEST_F(FakeDlg, EndsWhenItsOwnDeviceGoesOffline)
{
    ItemDlg dlg(CKvID(3), page);
    std::atomic<bool> runningAfterOtherDevice{false};
    std::thread deviceThread;
    QTimer::singleShot(0, &dlg, [&] {
        // Started from the timer, so the dialog's loop is already running and can serve the
        // blocking emits from this thread.
        deviceThread = std::thread([&] {
            // Blocking: each emit returns only after the dialog has reacted.
            emit notifier.sigDevOffLine(4);
            emit notifier.sigDevOffLine(4, 2);
            // Read after both signals for device 4 have returned; the dialog belongs to device 3
            // and must still be running.
            runningAfterOtherDevice = dlg.isRunning();
            emit notifier.sigDevOffLine(3);
            emit notifier.sigDevOffLine(3, 2);
        });
    });
    EXPECT_EQ(dlg.exec(), 0);
    deviceThread.join();
    EXPECT_TRUE(runningAfterOtherDevice);
}

TEST_F(FakeDlg, EarlyDoneIsOverwrittenByTheNextOne)
{
    ItemDlg dlg(CKvID(3), page);
    // A result set before exec() does not end the coming run, which returns the later 5. The
    // second run shows that the dialog can be used again.
    dlg.done(1);
    QTimer::singleShot(0, &dlg, [&] { dlg.done(5); });
    EXPECT_EQ(dlg.exec(), 5);
    QTimer::singleShot(0, &dlg, [&] { dlg.cancel(); });
    EXPECT_EQ(dlg.exec(), 0);
}

TEST_F(FakeDlg, OutsideTheMainWindowTheQuitSignalDoesNotReachIt)
{
    QWidget popup;
    ItemDlg dlg(CKvID(3), &popup);
    // The dialog was created under the popup, and moving it into the main window later does not
    // connect it to the quit signal.
    dlg.setParent(page);
    QTimer::singleShot(0, &dlg, [&] {
        emit mainWin.sigAboutToQuit();
        dlg.done(7);
    });
    EXPECT_EQ(dlg.exec(), 7);
}

TEST_F(FakeDlg, TakesPartInRetranslation)
{
    ItemDlg dlg(CKvID(3), page);
    CUIObject::retranslateAll();
    EXPECT_EQ(dlg.retranslated, 1);
    EXPECT_EQ(dlg.getID(), CKvID(3));
    EXPECT_TRUE(dlg.askAboutToQuit());
}

} // namespace
