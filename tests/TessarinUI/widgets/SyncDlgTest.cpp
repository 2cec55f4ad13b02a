/*
 * Checks how a dialog that runs its work on a worker thread starts, finishes and cancels it.
 * GatedDlg hands a GatedWork to the worker, which then blocks on a WorkGate shared with the test,
 * so the test decides when the work ends and with which status. Steps run inside the open dialog
 * through PopupAnswerer, because exec() blocks the test body. Each answer is therefore queued
 * before exec().
 */
#include "PopupFixture.h"
#include "core/tasks/SyncExec.h"
#include "support/PopupAnswerer.h"
#include "support/QtWait.h"
#include "widgets/SyncButton.h"
#include "widgets/SyncDlg.h"

#include <QTest>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

using testsupport::PopupAnswer;
using testsupport::PopupAnswerer;

namespace {

// The state a test shares with the work objects it lets run.
struct WorkGate
{
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    quint64 status = 0;
    std::atomic<int> started{0};
    std::atomic<bool> cancelled{false};

    // The fields change under the mutex so that a worker between its check and its wait cannot
    // miss the wake-up.
    void release(quint64 result)
    {
        {
            std::lock_guard lock(mutex);
            status = result;
            released = true;
        }
        changed.notify_all();
    }
};

// Blocks on its worker until the test releases it or the task cancels it.
class GatedWork : public CBaseExecClass
{
public:
    explicit GatedWork(std::shared_ptr<WorkGate> gate) : gate(std::move(gate)) { }

    quint64 run()
    {
        // Counted before the wait, so a test can tell that the worker has got this far. A release
        // returns the test's status and wins over a cancel; a cancel alone returns 1.
        ++gate->started;
        std::unique_lock lock(gate->mutex);
        gate->changed.wait(lock, [this] { return gate->released || isCanceled(); });
        return gate->released ? gate->status : 1;
    }

    void cancel() override
    {
        {
            // Cancelling under the gate's mutex matters for the same reason as in release():
            // isCanceled() is part of the wait condition.
            std::lock_guard lock(gate->mutex);
            CBaseExecClass::cancel();
            gate->cancelled = true;
        }
        gate->changed.notify_all();
    }

private:
    // Shared ownership keeps the gate alive for a worker even after the test has swapped in a new
    // one.
    std::shared_ptr<WorkGate> gate;
};

class GatedDlg : public CSyncDlg
{
public:
    GatedDlg(QWidget* parent, std::shared_ptr<WorkGate> gate) : CSyncDlg(parent), gate(std::move(gate))
    {
        hook();
        createButtons();
    }

    quint64 work() override
    {
        ++workCalls;
        return DO_EXEC(okButton->syncUI(), this, std::make_unique<GatedWork>(gate), &GatedWork::run);
    }

    int workCalls = 0;

private:
    std::shared_ptr<WorkGate> gate;
};

class PlainDlg : public CSyncDlg
{
public:
    explicit PlainDlg(QWidget* parent) : CSyncDlg(parent)
    {
        hook();
        createButtons();
    }
};

class SyncDlgTest : public PopupFixture
{
protected:
    std::shared_ptr<WorkGate> gate = std::make_shared<WorkGate>();

    // Runs step inside the popup once its work has started.
    PopupAnswer duringWork(std::function<void(GatedDlg*)> step)
    {
        // The watch is set up before Return starts the work. The work then stays blocked at the
        // gate while step acts on the dialog.
        return PopupAnswer::run([this, step](QWidget* popup) {
            auto* dlg = static_cast<GatedDlg*>(popup);
            testsupport::whenReady(
                dlg, [this] { return gate->started > 0; }, [dlg, step] { step(dlg); });
            QTest::keyClick(dlg, Qt::Key_Return);
        });
    }

    // The dialog may close before its worker has ended, so this waits for the live count to reach
    // 0.
    void expectWorkersFinished() const
    {
        EXPECT_TRUE(testsupport::waitUntil([] { return WorkerThread::liveCount() == 0; }));
    }
};

TEST_F(SyncDlgTest, OkRunsTheWorkAndClosesByItsResult)
{
    struct Case
    {
        quint64 status;
        int result;
    };
    // Status 0 makes exec() return 1, while the non-zero status makes it return 0.
    for (const Case& c : {Case{0, 1}, Case{0x2db0029, 0}}) {
        // Each round needs a fresh gate, since released and started keep their values from the
        // last one.
        gate = std::make_shared<WorkGate>();
        PopupAnswerer answerer;
        answerer.answerNext(PopupAnswer::run([this, c](QWidget* popup) {
            auto* ok = popup->findChild<QAbstractButton*>(QStringLiteral("BtnOK"));
            testsupport::whenReady(
                popup, [this] { return gate->started > 0; },
                [this, c, ok] {
                    EXPECT_FALSE(ok->isEnabled()); // busy while the work runs
                    gate->release(c.status);
                });
            ok->click();
        }));
        GatedDlg dlg(&window, gate);
        EXPECT_EQ(dlg.exec(), c.result) << c.status;
        EXPECT_EQ(dlg.workCalls, 1);
        EXPECT_EQ(answerer.seen()[0].buttons, QStringList({"PopupWindow_CloseButton", "Cancel", "OK"}));
        expectWorkersFinished();
    }
}

TEST_F(SyncDlgTest, EnterTwiceStartsTheWorkOnce)
{
    PopupAnswerer answerer;
    // duringWork() has already pressed Return once. This Enter comes before release(), while the
    // work is still blocked.
    answerer.answerNext(duringWork([this](GatedDlg* dlg) {
        QTest::keyClick(dlg, Qt::Key_Enter); // OK is disabled: ignored
        EXPECT_TRUE(dlg->isVisible());
        gate->release(0);
    }));
    GatedDlg dlg(&window, gate);
    EXPECT_EQ(dlg.exec(), 1);
    EXPECT_EQ(dlg.workCalls, 1);
    EXPECT_EQ(gate->started, 1);
}

// The gate is not released in this test, so the worker can end only through cancel(). The result
// comes from the way of closing and not from the work, and OK must be enabled again afterwards.
TEST_F(SyncDlgTest, ClosingDuringTheWorkEndsAtOnceAndCancelsTheWork)
{
    struct Case
    {
        const char* how;
        std::function<void(GatedDlg*)> close;
        int result;
    };
    const Case cases[] = {
        {"Cancel", [](GatedDlg* d) { d->findChild<QAbstractButton*>(QStringLiteral("BtnCancel"))->click(); }, 0},
        {"Esc", [](GatedDlg* d) { QTest::keyClick(d, Qt::Key_Escape); }, 0},
        {"title bar close button",
         [](GatedDlg* d) { d->findChild<QAbstractButton*>(QStringLiteral("PopupWindow_CloseButton"))->click(); }, -1},
    };
    for (const Case& c : cases) {
        gate = std::make_shared<WorkGate>();
        PopupAnswerer answerer;
        answerer.answerNext(duringWork(c.close));
        GatedDlg dlg(&window, gate);
        EXPECT_EQ(dlg.exec(), c.result) << c.how;
        EXPECT_TRUE(gate->cancelled) << c.how;
        EXPECT_FALSE(gate->released) << c.how;
        EXPECT_TRUE(dlg.findChild<QAbstractButton*>(QStringLiteral("BtnOK"))->isEnabled()) << c.how;
        expectWorkersFinished();
    }
}

// One dialog object is run three times, so state left behind by an earlier run would show up in
// the next result.
TEST_F(SyncDlgTest, WithoutOwnWorkOkClosesWithOne)
{
    PopupAnswerer answerer;
    answerer.answerNext(PopupAnswer::press(QStringLiteral("OK")));
    PlainDlg dlg(&window);
    EXPECT_EQ(dlg.exec(), 1);

    answerer.answerNext(PopupAnswer::run([](QWidget* popup) { QTest::keyClick(popup, Qt::Key_Return); }));
    EXPECT_EQ(dlg.exec(), 1);

    answerer.answerNext(PopupAnswer::press(QStringLiteral("Cancel")));
    EXPECT_EQ(dlg.exec(), 0);
}

TEST_F(SyncDlgTest, EnterWithOkDisabledDoesNothing)
{
    PopupAnswerer answerer;
    answerer.answerNext(PopupAnswer::run([](QWidget* popup) {
        auto* ok = popup->findChild<QAbstractButton*>(QStringLiteral("BtnOK"));
        // If the disabled button let the first Return through, the popup would fail the visibility
        // check. The second Return, with OK enabled, closes it with 1.
        ok->setEnabled(false);
        QTest::keyClick(popup, Qt::Key_Return);
        EXPECT_TRUE(popup->isVisible());
        ok->setEnabled(true);
        QTest::keyClick(popup, Qt::Key_Return);
    }));
    PlainDlg dlg(&window);
    EXPECT_EQ(dlg.exec(), 1);
}

} // namespace
