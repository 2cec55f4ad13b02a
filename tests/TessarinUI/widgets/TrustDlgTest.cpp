/*
 * Runs the trust dialog against simulated devices and checks its result code, the number of open
 * attempts and the usage actions it records. Each dialog test sets up its devices, plugs them in,
 * queues an answer and only then calls exec, which blocks while the answer acts on the popup.
 * Answers built by okThen step in while the trust work is already running, to abort, unplug or
 * accept. Tests that cut the work short also wait for the worker threads to end.
 */
#include "PopupFixture.h"
#include "TessarinUI/core/ControllerHarness.h"
#include "core/tasks/SyncBase.h"
#include "support/PopupAnswerer.h"
#include "support/QtWait.h"
#include "widgets/TrustDlg.h"

#include <QAbstractButton>
#include <QTest>

#include <atomic>
#include <thread>

using testsupport::PopupAnswer;
using testsupport::PopupAnswerer;

namespace {

// The name in both texts is the one a device gets when the test adds it without naming it.
const QString tapText = QStringLiteral(
    "Please tap the \"Trust\" pop-up on Test iPhone's device. And then click \"OK\"");
const QString reconnectText = QStringLiteral(
    "Please reconnect your iOS device if \"Trust This Computer\" does not pop up on Test iPhone's device.");

// The trust question of device 1 against the folder-device library.
class TrustFlow : public PopupFixture
{
protected:
    // Device 1 answers "trust pending" until it has been opened afterPolls
    // times (0: until the user accepts on the device).
    testsupport::FixtureDevice& pendingDevice(int index, int afterPolls)
    {
        return harness.addDevice(index)
            .set("State", "Trust", "pending")
            .set("State", "TrustAfterPolls", std::to_string(afterPolls));
    }

    // Call it after the devices are set up and before the dialog is created, as every test here
    // does.
    void plugIn()
    {
        harness.start();
        harness.step();
    }

    int openCalls() const { return static_cast<int>(harness.calls("DevBridge_OpenDevice").size()); }

    // The trust dialog's usage actions, "action/value/count".
    QStringList trustActions() const
    {
        QStringList out;
        for (const QString& line : res.usageActions()) {
            // The prefix is 13 characters long, so "trust_device/ok/1/1" becomes "ok/1/1".
            if (line.startsWith(QLatin1String("trust_device/")))
                out << line.mid(13);
        }
        return out;
    }

    // Clicks OK, then runs step once the device has been asked at least once.
    PopupAnswer okThen(std::function<void(QWidget*)> step)
    {
        // The step is captured by value because it runs long after okThen has returned. The wait
        // is registered before the click, so it is already in place when the work begins.
        return PopupAnswer::run([this, step](QWidget* popup) {
            testsupport::whenReady(
                popup, [this] { return openCalls() > 0; }, [popup, step] { step(popup); });
            popup->findChild<QAbstractButton*>(QStringLiteral("BtnOK"))->click();
        });
    }

    static void expectWorkersFinished()
    {
        // Cancelled work stops on its own thread some time after the dialog has closed, so the
        // count is waited for rather than read once.
        EXPECT_TRUE(testsupport::waitUntil([] { return WorkerThread::liveCount() == 0; }));
    }

    controllertest::ControllerHarness harness;
};

TEST_F(TrustFlow, TrustedAtOnceClosesWithOne)
{
    harness.addDevice(1);
    plugIn();
    PopupAnswerer answerer;
    answerer.answerNext(PopupAnswer::press(QStringLiteral("OK")));
    CTrustDlg dlg(CKvID(1), &window);
    EXPECT_EQ(dlg.exec(), 1);
    EXPECT_FALSE(dlg.isAppleSoftwareTooOld());
    EXPECT_EQ(openCalls(), 1);
    EXPECT_EQ(trustActions(), QStringList({"ok/1/1"}));

    ASSERT_EQ(answerer.count(), 1);
    const testsupport::SeenPopup seen = answerer.seen()[0];
    EXPECT_EQ(seen.className, "CTrustDlg");
    EXPECT_EQ(seen.title, "Tessarin");
    // The popup's two messages are reported as one text joined by a line break.
    EXPECT_EQ(seen.text, tapText + QLatin1Char('\n') + reconnectText);
    EXPECT_EQ(seen.buttons, QStringList({"PopupWindow_CloseButton", "Abort", "OK"}));
}

TEST_F(TrustFlow, TrustedAfterSomeTriesClosesWithOne)
{
    pendingDevice(1, 3);
    plugIn();
    PopupAnswerer answerer;
    // Uses the Return key instead of a click, so this also checks that Return acts as OK.
    answerer.answerNext(PopupAnswer::run([](QWidget* popup) { QTest::keyClick(popup, Qt::Key_Return); }));
    CTrustDlg dlg(CKvID(1), &window);
    EXPECT_EQ(dlg.exec(), 1);
    // The device turns trusted on the third open, so two attempts fail, the third succeeds and no
    // more follow.
    EXPECT_EQ(openCalls(), 3);
    // The facts are read again once the device has opened.
    EXPECT_FALSE(harness.calls("DevBridge_GetAttributes").empty());
    EXPECT_EQ(trustActions(), QStringList({"ok/1/1"}));
}

TEST_F(TrustFlow, TooOldAppleSoftwareClosesWithZeroAndIsReported)
{
    harness.addDevice(1).set("State", "SoftwareTooOld", "1");
    plugIn();
    PopupAnswerer answerer;
    answerer.answerNext(PopupAnswer::press(QStringLiteral("OK")));
    CTrustDlg dlg(CKvID(1), &window);
    // Zero is also the result of an abort; only isAppleSoftwareTooOld tells the two apart. The
    // single open call shows that this answer ends the retries.
    EXPECT_EQ(dlg.exec(), 0);
    EXPECT_TRUE(dlg.isAppleSoftwareTooOld());
    EXPECT_EQ(openCalls(), 1);
    EXPECT_EQ(trustActions(), QStringList({"ok/1/1"}));
}

TEST_F(TrustFlow, AbortDuringTheWorkCancelsItAndRecordsAbortOnce)
{
    pendingDevice(1, 0);
    plugIn();
    bool abortDisabled = false;
    bool closeDisabled = false;
    PopupAnswerer answerer;
    answerer.answerNext(okThen([&](QWidget* popup) {
        auto* abort = popup->findChild<QAbstractButton*>(QStringLiteral("BtnCancel"));
        abort->click();
        // Read inside the step, right after the click, because this state matters while the dialog
        // is still waiting for the work to stop. The flags are checked once exec has returned.
        abortDisabled = !abort->isEnabled();
        closeDisabled = !popup->findChild<QAbstractButton*>(QStringLiteral("PopupWindow_CloseButton"))->isEnabled();
    }));
    CTrustDlg dlg(CKvID(1), &window);
    EXPECT_EQ(dlg.exec(), 0);
    EXPECT_TRUE(abortDisabled);
    EXPECT_TRUE(closeDisabled);
    EXPECT_FALSE(dlg.isAppleSoftwareTooOld());
    // The order matters: OK started the work, and the abort is recorded after it, once only.
    EXPECT_EQ(trustActions(), QStringList({"ok/1/1", "abort/1/1"}));
    // The trust work ends; it would retry for ever otherwise.
    expectWorkersFinished();
}

TEST_F(TrustFlow, EscAndTheTitleBarCloseButtonEndWithoutWork)
{
    struct Case
    {
        PopupAnswer answer;
        int result;
        QString action;
    };
    harness.addDevice(1);
    plugIn();
    const Case cases[] = {
        {PopupAnswer::escape(), 0, QStringLiteral("abort/1/1")},
        {PopupAnswer::press(QStringLiteral("PopupWindow_CloseButton")), -1, QStringLiteral("close/1/1")},
    };
    QStringList expected;
    for (const Case& c : cases) {
        PopupAnswerer answerer;
        answerer.answerNext(c.answer);
        CTrustDlg dlg(CKvID(1), &window);
        EXPECT_EQ(dlg.exec(), c.result);
        // Both rounds share one usage record, so the second expects the abort of the first
        // followed by its own close.
        expected << c.action;
        EXPECT_EQ(trustActions(), expected);
    }
    // Neither way out may contact the device, since OK was never clicked.
    EXPECT_EQ(openCalls(), 0);
}

TEST_F(TrustFlow, UnpluggingThisDeviceClosesWithZeroAsAnAbort)
{
    testsupport::FixtureDevice& device = pendingDevice(1, 0);
    plugIn();
    PopupAnswerer answerer;
    answerer.answerNext(okThen([&](QWidget*) {
        // The new state must be written out before the harness steps, or the step would still find
        // the device connected.
        device.setConnected(false);
        device.writeFacts();
        harness.step();
    }));
    CTrustDlg dlg(CKvID(1), &window);
    EXPECT_EQ(dlg.exec(), 0);
    EXPECT_EQ(trustActions(), QStringList({"ok/1/1", "abort/1/1"}));
    expectWorkersFinished();
}

TEST_F(TrustFlow, UnpluggingAnotherDeviceLeavesThePromptRunning)
{
    pendingDevice(1, 0);
    testsupport::FixtureDevice& other = harness.addDevice(2, "Other iPhone");
    plugIn();
    bool runningAfterUnplug = false;
    PopupAnswerer answerer;
    answerer.answerNext(okThen([&](QWidget* popup) {
        other.setConnected(false);
        other.writeFacts();
        harness.step();
        // Recorded before trust is granted, as the popup closes on success and could not be
        // checked afterwards.
        runningAfterUnplug = popup->isVisible();
        // Then the user taps "Trust" on device 1.
        devbridgetest::acceptTrust(1);
    }));
    CTrustDlg dlg(CKvID(1), &window);
    EXPECT_EQ(dlg.exec(), 1);
    EXPECT_TRUE(runningAfterUnplug);
    EXPECT_EQ(trustActions(), QStringList({"ok/1/1"}));
}

TEST_F(TrustFlow, TheWorkObjectAloneRetriesUntilCancelled)
{
    pendingDevice(1, 0);
    plugIn();
    CDoTrustExec exec(CKvID(1));
    // Starts at a value other than the expected 1, so the final check cannot pass unless run has
    // returned it. Atomic because the worker thread writes it.
    std::atomic<quint64> result{99};
    std::thread worker([&] { result = exec.run(1); });
    // A second open call proves that the first refusal led to a retry.
    EXPECT_TRUE(testsupport::waitUntil([this] { return openCalls() >= 2; }));
    // Has to come before the join: the device never becomes trusted here, so run ends only by
    // being cancelled.
    exec.cancel();
    worker.join();
    EXPECT_EQ(result, 1u);
}

} // namespace
