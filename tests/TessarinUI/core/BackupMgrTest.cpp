// Backup jobs: start, progress, the end with true or false, cancel, a
// second request while one runs, and a device unplugged during its backup.

#include "BackupGate.h"
#include "ControllerHarness.h"
#include "DataType.h"
#include "core/controller/BackupMgr.h"
#include "core/controller/LoadedCategories.h"
#include "core/tasks/SyncBase.h"

#include "support/QtWait.h"

#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace controllertest;

namespace {

// Members are built in declaration order, so the harness exists before instance() is asked for the
// manager and before the spies connect to it. They are destroyed in reverse, which disconnects the
// spies before the harness goes away.
class BackupTest : public ::testing::Test
{
protected:
    BackupTest()
        : mgr(CBackupMgr::instance()), started(mgr, SIGNAL(startBackup(int))),
          progress(mgr, SIGNAL(backupProgress(int, int, int))), finished(mgr, SIGNAL(backupFinished(int, bool)))
    {
    }

    // This body runs before the members are destroyed, so a test that left early on a failed
    // ASSERT does not tear the harness down with a load still held.
    ~BackupTest() override { backupgate::release(); }

    // Reads the library's own call log, which lies behind the gate: a held load shows up here only
    // once it is let through. An entry such as "[1][28] [566]" is the category's id followed by
    // the op.
    std::vector<std::wstring> loadCalls() const
    {
        std::vector<std::wstring> out;
        for (const devbridgetest::Call& c : h.calls("DevBridge_LoadCategory"))
            out.push_back(c.arguments);
        return out;
    }

    // The count is the total since the fixture was built, not the number of new signals, so a test
    // that runs a second job has to ask for 2. Returns false when the wait times out.
    bool waitFinished(int count = 1)
    {
        return testsupport::waitUntil([&] { return finished.count() >= count; });
    }

    ControllerHarness h;
    CBackupMgr* mgr;
    QSignalSpy started;
    QSignalSpy progress;
    QSignalSpy finished;
};

} // namespace

TEST_F(BackupTest, AJobStartsReportsItsProgressAndFinishes)
{
    h.addDevice(1);
    h.start();
    h.step();
    backupgate::hold();
    // Both amounts exceed INT32_MAX while the signal carries ints, so they must arrive scaled
    // down: 750,000,000 of 1,500,000,000, which keeps the 1:2 ratio checked below.
    backupgate::setProgress(3'000'000'000LL, 6'000'000'000LL); // several GB
    mgr->addBackup(1, DT_Message);
    EXPECT_TRUE(mgr->hasJob(1));
    ASSERT_TRUE(testsupport::waitUntil([&] { return backupgate::waiting() == 1 && progress.count() >= 2; }));
    // The exact number holds only while no earlier job has taken one from the same sequence.
    EXPECT_EQ(backupgate::waitingOp(), 566);
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.at(0).at(0).toInt(), 1);
    EXPECT_TRUE(mgr->isStarted(1));
    for (const QList<QVariant>& p : progress) {
        EXPECT_EQ(p.at(0).toInt(), 1);
        const int done = p.at(1).toInt();
        const int total = p.at(2).toInt();
        EXPECT_GT(done, 0);
        EXPECT_EQ(total, 2 * done);
    }

    // A second request while the first runs is refused.
    mgr->addBackup(1, 27);
    // The refused request names another category, 27, so the limit is one job per device and not
    // one per category. The single library call checked further down confirms that it was not
    // queued either.
    EXPECT_EQ(backupgate::waiting(), 1);

    EXPECT_FALSE(isCategoryLoaded(makeId({1, DT_Message})));
    backupgate::release();
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(finished.at(0), (QList<QVariant>{1, true}));
    EXPECT_FALSE(mgr->hasJob(1));
    EXPECT_FALSE(mgr->isStarted(1));
    EXPECT_TRUE(isCategoryLoaded(makeId({1, DT_Message})));
    EXPECT_EQ(loadCalls(), std::vector<std::wstring>{L"[1][28] [566]"});

    // The next job gets the next number.
    mgr->addBackup(1, DT_Message);
    // The gate has stayed open since release(), so this load goes straight to the library. The spy
    // still holds the first result, hence the count of 2.
    ASSERT_TRUE(waitFinished(2));
    EXPECT_EQ(finished.at(1), (QList<QVariant>{1, true}));
    EXPECT_EQ(loadCalls().back(), L"[1][28] [567]");
}

// No gate is needed here, because the fixture's encrypted backup makes the load itself fail. The
// category still counts as loaded afterwards, so that mark says an attempt has ended and not that
// it succeeded.
TEST_F(BackupTest, AFailedLoadFinishesFalseAndStillMarksTheCategory)
{
    h.addDevice(2).set("Backup", "Encrypted", "1").set("Backup", "Password", "secret");
    h.start();
    h.step();
    mgr->addBackup(2, DT_Message);
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(finished.at(0), (QList<QVariant>{2, false}));
    EXPECT_TRUE(isCategoryLoaded(makeId({2, DT_Message})));
    EXPECT_FALSE(mgr->hasJob(2));
}

TEST_F(BackupTest, StopCancelsTheJobWhichFinishesFalse)
{
    h.addDevice(3);
    h.start();
    h.step();
    backupgate::hold();
    mgr->addBackup(3, DT_Message);
    ASSERT_TRUE(testsupport::waitUntil([&] { return started.count() == 1 && backupgate::waiting() == 1; }));
    mgr->stopBackup(3);
    // The two queries part ways here: hasJob() turns false as soon as the stop is asked for, while
    // isStarted() stays true until the finish has been reported. A new request in between is
    // refused.
    EXPECT_FALSE(mgr->hasJob(3));
    EXPECT_TRUE(mgr->isStarted(3)); // until its thread ends
    mgr->addBackup(3, DT_Message); // refused meanwhile
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(finished.at(0), (QList<QVariant>{3, false}));
    EXPECT_FALSE(mgr->isStarted(3));
    const int progressAtEnd = progress.count();
    // A condition that never holds turns this into a wait of the full length, long enough for a
    // timer still running to add to the progress count.
    testsupport::waitUntil([] { return false; }, 250); // the timer has stopped
    EXPECT_EQ(progress.count(), progressAtEnd);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(loadCalls().size(), 0u); // cancelled while held: never reached the library
}

// The gate is never released in this test, so only a cancel from shutdown() can end the held load.
// Nothing is waited for before the checks that follow it, which shows that shutdown() itself
// blocks until the work is done.
TEST_F(BackupTest, ShutdownEndsARunningBackupBeforeItReturns)
{
    h.addDevice(4);
    h.start();
    h.step();
    backupgate::hold();
    mgr->addBackup(4, DT_Message);
    ASSERT_TRUE(testsupport::waitUntil([&] { return backupgate::waiting() == 1; }));
    ASSERT_EQ(CSyncTaskMgr::instance()->tasksOf(mgr).size(), 1);
    CBackupMgr::shutdown();
    // The job's work has run to its end; its completion is dropped.
    EXPECT_TRUE(isCategoryLoaded(makeId({4, DT_Message})));
    EXPECT_EQ(backupgate::waiting(), 0);
    EXPECT_TRUE(CSyncTaskMgr::instance()->tasksOf(mgr).isEmpty());
    // The threads may end slightly after shutdown() returns, so their number is polled. The finish
    // count is read after that, to give a late completion the chance to show up.
    EXPECT_TRUE(testsupport::waitUntil([] { return WorkerThread::liveCount() == 0; }));
    EXPECT_EQ(finished.count(), 0);
}

// Stopping a device that has no job must leave another device's job and its progress reports
// alone. The gate keeps device 4's load open long enough to see reports arrive after the stop.
TEST_F(BackupTest, StopWithoutAJobOnlyStopsAnIdleTimer)
{
    h.addDevice(4);
    h.addDevice(5);
    h.start();
    h.step();
    backupgate::hold();
    mgr->addBackup(4, DT_Message);
    mgr->stopBackup(5); // device 4's job goes on
    ASSERT_TRUE(testsupport::waitUntil([&] { return progress.count() >= 1; }));
    EXPECT_TRUE(mgr->hasJob(4));
    backupgate::release();
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(finished.at(0), (QList<QVariant>{4, true}));
}

TEST_F(BackupTest, UnplugDuringABackupFinishesFalse)
{
    testsupport::FixtureDevice& phone = h.addDevice(6);
    h.start();
    h.step();
    backupgate::hold();
    mgr->addBackup(6, DT_Message);
    ASSERT_TRUE(testsupport::waitUntil([&] { return started.count() == 1 && backupgate::waiting() == 1; }));
    phone.setConnected(false);
    // The step lets the controller notice the unplugging while the load is still held. The job
    // then ends through the library's failure and not through stopBackup().
    h.step();
    EXPECT_TRUE(h.controller().isDevOffline(6));
    backupgate::release(); // the library finds the device gone
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(finished.at(0), (QList<QVariant>{6, false}));
    EXPECT_TRUE(isCategoryLoaded(makeId({6, DT_Message})));
}

TEST(BackupProgress, LargeAmountsKeepTheirRatio)
{
    struct Case
    {
        int64_t done;
        int64_t total;
        std::pair<int, int> expected;
    };
    // The large expected values are the inputs divided by the smallest power of two that brings
    // the total within an int: 2^33 needs 8, as 2^31 is still one too large, and 6,000,000,000
    // needs 4. INT32_MAX passes unchanged, and a negative amount done becomes 0.
    const Case cases[] = {
        {1, 2, {1, 2}},
        {0, 0, {0, 0}},
        {INT32_MAX, INT32_MAX, {INT32_MAX, INT32_MAX}},
        {1LL << 32, 1LL << 33, {1 << 29, 1 << 30}},
        {3'000'000'000LL, 6'000'000'000LL, {750'000'000, 1'500'000'000}},
        {6'000'000'000LL, 6'000'000'000LL, {1'500'000'000, 1'500'000'000}},
        {-5, 100, {0, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.done) + "/" + std::to_string(c.total));
        EXPECT_EQ(CBackupMgr::progressPair(c.done, c.total), c.expected);
    }
}

TEST(BackupManager, NoManagerAfterShutdown)
{
    QPointer<CBackupMgr> mgr = CBackupMgr::instance();
    ASSERT_TRUE(mgr);
    EXPECT_EQ(CBackupMgr::instance(), mgr.data());
    CBackupMgr::shutdown();
    // shutdown() leaves the deletion to a posted event. No event loop runs in this test, so the
    // event is delivered by hand before the QPointer is checked. After that instance() answers
    // null instead of making a new manager.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(mgr.isNull());
    EXPECT_EQ(CBackupMgr::instance(), nullptr);
}

TEST(BackupManager, AControllerStartedAgainHasAManagerAgain)
{
    {
        ControllerHarness first;
        first.addDevice(1);
        first.start();
        ASSERT_NE(CBackupMgr::instance(), nullptr);
    } // stopping the controller retires the manager
    // Carries out the first manager's pending deletion before the second controller starts, so the
    // manager found at the end belongs to the second run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CBackupMgr::instance(), nullptr) << "none while no controller runs";

    ControllerHarness second;
    second.addDevice(1);
    second.start();
    EXPECT_NE(CBackupMgr::instance(), nullptr);
}
