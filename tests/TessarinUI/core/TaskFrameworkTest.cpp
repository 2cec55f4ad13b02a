/*
 * Tests running a work object's member function on a worker thread, with the GUI thread waiting in
 * DO_EXEC or a completion called later by DO_EXEC_ASYNC, and also CEvtLoop and runInParts. The
 * work objects are ProbeExecs, which report into a Probe held by the test because the framework
 * deletes them. Semaphores hold a worker at a known point, while later() queues code that runs
 * inside the wait, where it stops owners, nests calls or releases workers. After each framework
 * test the fixture checks that no task or thread is left.
 */
#include "core/tasks/AsyncExec.h"
#include "core/tasks/RunningWork.h"
#include "core/tasks/SyncExec.h"
#include "core/tasks/SyncUI.h"

#include "support/QtWait.h"
#include "support/TimeBudget.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QString>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// What happened to one work object, kept outside it because it is deleted.
struct Probe
{
    // Set on the worker just before the member function returns; it stays false when the work
    // never ran.
    std::atomic<bool> returned{false};
    std::atomic<bool> deleted{false};
    // A copy of returned taken in the destructor: false means the object went before its function
    // had finished, or without running it.
    std::atomic<bool> deletedAfterReturn{false};
    std::atomic<int> cancelCalls{0};
    // Not atomic, so it may be read only after the DO_EXEC that ran describe() has delivered its
    // result.
    QString seen; // written by describe() on the worker
    QSemaphore* gate = nullptr; // describe() waits on it first
};

class ProbeExec : public CBaseExecClass
{
public:
    explicit ProbeExec(Probe& probe) : m_probe(probe) { }
    ~ProbeExec() override
    {
        // Stored before deleted, because tests wait for deleted and then read this flag at once.
        // In the other order they could see the old value.
        m_probe.deletedAfterReturn = m_probe.returned.load();
        m_probe.deleted = true;
    }
    void cancel() override
    {
        ++m_probe.cancelCalls;
        // Passing the call on keeps the base class behaviour; the probe only counts.
        CBaseExecClass::cancel();
    }

    quint64 immediate(quint64 value) { return finish(value); }
    // Blocks the worker until the test releases it.
    quint64 waitFor(QSemaphore* release, quint64 value)
    {
        // cancel() does not wake this wait. A test has to release the semaphore even after
        // stopping the task, or the worker stays blocked and the check in TearDown() fails.
        release->acquire();
        return finish(value);
    }
    // The CKvID parameter can be filled from an int. The text in seen shows which argument values
    // arrived, and the result is the size of the id.
    quint64 describe(CKvID id, const QString& text, std::list<int> numbers)
    {
        if (m_probe.gate)
            m_probe.gate->acquire();
        m_probe.seen = QStringLiteral("%1 %2 %3").arg(id.toInt()).arg(text).arg(numbers.size());
        return finish(id.size());
    }

private:
    // The work functions all end here, so returned is set whichever of them ran.
    quint64 finish(quint64 value)
    {
        m_probe.returned = true;
        return value;
    }
    // Only a reference: the Probe must outlive the work object, including one whose worker goes on
    // after its wait was stopped.
    Probe& m_probe;
};

class Owner : public QObject, public CThreadOwerObj
{
};

// Runs call once the GUI thread handles events again (inside a DO_EXEC wait).
template <typename Call>
void later(Call call)
{
    // Nothing runs until an event loop turns, so a call queued before DO_EXEC runs inside its
    // wait. Queued from within such a call, it runs in whichever wait is innermost by then.
    QTimer::singleShot(0, QCoreApplication::instance(), call);
}

class TaskFramework : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Every thread ends and every task and work object is deleted.
        EXPECT_TRUE(CSyncTaskMgr::instance()->stopAndWaitAll(10000));
        EXPECT_EQ(WorkerThread::liveCount(), 0);
    }
};

} // namespace

TEST_F(TaskFramework, ReturnsTheResultAndDeletesTheWorkObjectFirst)
{
    Owner owner;
    // The shift needs more than 32 bits, so a narrowed result would show. The last value comes
    // back unchanged too, so a result of ExecNoResult alone does not prove that the work was
    // stopped.
    for (quint64 value : {quint64(0), quint64(0xE5A0001), quint64(1) << 40, ExecNoResult}) {
        Probe probe;
        const quint64 result = DO_EXEC(nullptr, &owner, std::make_unique<ProbeExec>(probe), &ProbeExec::immediate,
                                       value);
        EXPECT_EQ(result, value);
        EXPECT_TRUE(probe.deleted) << "deleted before DO_EXEC returns";
        EXPECT_EQ(probe.cancelCalls, 1) << "cancel runs on every end";
    }
}

TEST_F(TaskFramework, TheGuiHandlesEventsWhileTheWorkerBlocks)
{
    Owner owner;
    Probe probe;
    QSemaphore release;
    bool handled = false;
    // Only this callback releases the worker, so DO_EXEC could never return if its wait did not
    // handle events.
    later([&] {
        handled = true;
        EXPECT_FALSE(probe.returned) << "the worker is still blocked";
        release.release();
    });
    const quint64 result = DO_EXEC(nullptr, &owner, std::make_unique<ProbeExec>(probe), &ProbeExec::waitFor, &release,
                                   quint64(5));
    EXPECT_TRUE(handled);
    EXPECT_EQ(result, 5u);
}

TEST_F(TaskFramework, ArgumentsAreCopiedWhenTheCallIsMade)
{
    Owner owner;
    Probe probe;
    QSemaphore gate;
    // Holds describe() back until the callback has changed the variables. Without it the worker
    // could read them first, and the test would pass even if only references were kept.
    probe.gate = &gate;
    int device = 3; // an int stored for a CKvID parameter
    QString text = QStringLiteral("before");
    std::list<int> numbers = {1, 2};
    later([&] {
        device = 9;
        text = QStringLiteral("after");
        numbers.clear();
        gate.release(); // describe() runs only now
    });
    const quint64 size = DO_EXEC(nullptr, &owner, std::make_unique<ProbeExec>(probe), &ProbeExec::describe, device,
                                 text, numbers);
    EXPECT_EQ(size, 4u) << "a one-segment id made from the stored int";
    // Arguments held by reference would have given "9 after 0".
    EXPECT_EQ(probe.seen, QStringLiteral("3 before 2"));
}

TEST_F(TaskFramework, ANullOwnerRunsNothingAndDeletesTheWorkObject)
{
    Probe probe;
    // The count is compared with its value before the call, so the check does not depend on other
    // threads.
    const int live = WorkerThread::liveCount();
    const quint64 result = DO_EXEC(nullptr, nullptr, std::make_unique<ProbeExec>(probe), &ProbeExec::immediate,
                                   quint64(0));
    EXPECT_EQ(result, ExecNoResult);
    EXPECT_EQ(WorkerThread::liveCount(), live);
    EXPECT_FALSE(probe.returned);
    EXPECT_TRUE(probe.deleted) << "the refused work object is not leaked";
}

TEST_F(TaskFramework, StoppingTheOwnerGivesNoResultAndTheWorkEndsLater)
{
    Owner owner;
    Probe probe;
    QSemaphore release;
    // Runs on the GUI thread while DO_EXEC waits below it on the stack; the wait ends although the
    // worker is still blocked.
    later([&] { owner.stopTasks(); });
    const quint64 result = DO_EXEC(nullptr, &owner, std::make_unique<ProbeExec>(probe), &ProbeExec::waitFor, &release,
                                   quint64(0));
    EXPECT_EQ(result, ExecNoResult);
    EXPECT_GE(probe.cancelCalls, 1);
    EXPECT_FALSE(probe.deleted) << "the worker still runs the member function";
    // The task leaves its owner's list at the stop, not when the worker finishes.
    EXPECT_TRUE(CSyncTaskMgr::instance()->tasksOf(&owner).isEmpty());

    // A bounded shut-down wait gives up while the worker is still blocked.
    EXPECT_FALSE(CSyncTaskMgr::instance()->stopAndWaitAll(30));
    release.release();
    // This also keeps release and probe, which are locals, alive until the worker has finished
    // with them.
    EXPECT_TRUE(CSyncTaskMgr::instance()->stopAndWaitAll(10000));
    EXPECT_TRUE(probe.deleted);
    EXPECT_TRUE(probe.deletedAfterReturn);
}

TEST_F(TaskFramework, OwnerDestroyedDuringTheWait)
{
    // On the heap, because it is deleted in the middle of its own DO_EXEC; the pointer must not be
    // used after that call.
    auto* owner = new Owner;
    // Taken before the call, since a destroyed owner can no longer be asked. It tests false once
    // the owner is gone.
    const CThreadOwerObj::LifeGuard alive = owner->lifeGuard();
    Probe probe;
    QSemaphore release;
    later([&] { delete owner; });
    const quint64 result = DO_EXEC(nullptr, owner, std::make_unique<ProbeExec>(probe), &ProbeExec::waitFor, &release,
                                   quint64(0));
    EXPECT_EQ(result, ExecNoResult);
    EXPECT_FALSE(alive) << "the caller learns that its owner is gone";
    EXPECT_FALSE(probe.deleted);
    release.release();
    // The owner is gone, so the test watches the probe instead: the work object goes once the
    // released worker has returned.
    ASSERT_TRUE(testsupport::waitUntil([&] { return probe.deleted.load(); }));
    EXPECT_TRUE(probe.deletedAfterReturn) << "deleted only after the member function returned";
}

// The inner call returns first; the outer task outlives its own thread while
// the inner wait goes on and must not be deleted under the outer wait.
TEST_F(TaskFramework, NestedCallsReturnInnerFirst)
{
    Owner owner;
    Probe outerProbe, innerProbe;
    QSemaphore outerRelease, innerRelease;
    std::vector<int> order;
    quint64 innerResult = 0;
    later([&] {
        // Queued before the inner DO_EXEC, so it runs in the inner wait. The outer work then ends
        // while its own DO_EXEC is still buried under the inner one.
        later([&] { outerRelease.release(); });
        // Release the inner work only after the outer thread has finished.
        auto* poll = new QTimer(QCoreApplication::instance());
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            // One live thread is the inner worker; with the outer work object deleted as well, the
            // outer task has nothing left but its wait.
            if (WorkerThread::liveCount() == 1 && outerProbe.deleted) {
                innerRelease.release();
                // The timer is inside its own signal here, so it must not be deleted directly.
                poll->deleteLater();
            }
        });
        poll->start(1);
        innerResult = DO_EXEC(nullptr, &owner, std::make_unique<ProbeExec>(innerProbe), &ProbeExec::waitFor,
                              &innerRelease, quint64(2));
        order.push_back(2);
    });
    const quint64 outerResult = DO_EXEC(nullptr, &owner, std::make_unique<ProbeExec>(outerProbe), &ProbeExec::waitFor,
                                        &outerRelease, quint64(1));
    order.push_back(1);
    EXPECT_EQ(outerResult, 1u);
    EXPECT_EQ(innerResult, 2u);
    // The inner call sits on top of the stack, so 2 is pushed before the outer call can return and
    // push 1.
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    EXPECT_TRUE(outerProbe.deleted);
    EXPECT_TRUE(innerProbe.deleted);
}

// A nested call of the same owner that returned takes only its own task off
// the owner's list: stopping the owner still ends the outer wait.
TEST_F(TaskFramework, StoppingTheOwnerEndsTheOuterWaitAfterANestedCallReturned)
{
    Owner owner;
    Probe outerProbe, innerProbe;
    QSemaphore outerRelease;
    quint64 innerResult = 0;
    // Stays at -1 if the callback never gets as far as counting, which no real size can be.
    int tasksAfterInner = -1;
    // Lets a wait the stop missed end, so that the test reports it instead of hanging.
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [&] { outerRelease.release(); });
    later([&] {
        innerResult = DO_EXEC(nullptr, &owner, std::make_unique<ProbeExec>(innerProbe), &ProbeExec::immediate,
                              quint64(2));
        tasksAfterInner = CSyncTaskMgr::instance()->tasksOf(&owner).size();
        // The inner DO_EXEC has returned, so the outer wait is the only one left for this stop to
        // end.
        owner.stopTasks();
        // Started after the stop, so it fires only if the outer wait is still going on 20 seconds
        // later.
        rescue.start(20000);
    });
    const quint64 outerResult = DO_EXEC(nullptr, &owner, std::make_unique<ProbeExec>(outerProbe), &ProbeExec::waitFor,
                                        &outerRelease, quint64(1));
    // A single-shot timer turns inactive when it fires; one that is still active means that the
    // stop itself ended the wait.
    const bool rescued = !rescue.isActive();
    rescue.stop();
    EXPECT_EQ(innerResult, 2u);
    EXPECT_EQ(tasksAfterInner, 1) << "the outer task is still the owner's";
    EXPECT_EQ(outerResult, ExecNoResult);
    EXPECT_FALSE(rescued) << "the stop did not end the outer wait";
    EXPECT_EQ(outerProbe.cancelCalls, 1);
    // When the timer fired, it has already released the worker.
    if (!rescued)
        outerRelease.release();
    // The worker still reads the semaphore as it wakes: it ends before the
    // semaphore goes out of scope.
    EXPECT_TRUE(CSyncTaskMgr::instance()->stopAndWaitAll(10000));
}

TEST_F(TaskFramework, StoppingAnOwnerStopsAllItsTasks)
{
    Owner owner, other;
    Probe first, second, unrelated;
    QSemaphore releaseFirst, releaseSecond, releaseOther;
    quint64 secondResult = 0, otherResult = 0;
    // Three waits are stacked: the first at the bottom, then the second, and the other owner's on
    // top. The innermost callback runs once all three tasks are registered.
    later([&] {
        later([&] {
            later([&] {
                EXPECT_EQ(CSyncTaskMgr::instance()->tasksOf(&owner).size(), 2);
                owner.stopTasks();
                EXPECT_TRUE(CSyncTaskMgr::instance()->tasksOf(&owner).isEmpty());
                EXPECT_EQ(CSyncTaskMgr::instance()->tasksOf(&other).size(), 1);
                // The top wait has to end first. The two stopped calls below it cannot return
                // before it does, even though their waits are already over.
                releaseOther.release();
            });
            otherResult = DO_EXEC(nullptr, &other, std::make_unique<ProbeExec>(unrelated), &ProbeExec::waitFor,
                                  &releaseOther, quint64(3));
        });
        secondResult = DO_EXEC(nullptr, &owner, std::make_unique<ProbeExec>(second), &ProbeExec::waitFor,
                               &releaseSecond, quint64(2));
    });
    const quint64 firstResult = DO_EXEC(nullptr, &owner, std::make_unique<ProbeExec>(first), &ProbeExec::waitFor,
                                        &releaseFirst, quint64(1));
    EXPECT_EQ(firstResult, ExecNoResult);
    EXPECT_EQ(secondResult, ExecNoResult);
    EXPECT_EQ(otherResult, 3u) << "another owner's task runs on";
    // A cancel count of 1, here and for the second, shows that the stop reached each work object
    // once.
    EXPECT_EQ(first.cancelCalls, 1);
    EXPECT_EQ(second.cancelCalls, 1);

    // The stopped calls have returned, but their workers still block on these semaphores and have
    // to finish before the locals go.
    releaseFirst.release();
    releaseSecond.release();
    EXPECT_TRUE(CSyncTaskMgr::instance()->stopAndWaitAll(10000));
    EXPECT_TRUE(first.deleted);
    EXPECT_TRUE(second.deleted);
}

TEST_F(TaskFramework, StopAllTasksEndsEveryOwnersWait)
{
    Owner a, b;
    Probe pa, pb;
    QSemaphore ra, rb;
    quint64 inner = 0;
    later([&] {
        // A static call that names no owner. It is queued before the inner DO_EXEC and so runs
        // when both waits are open; it must end the inner one for the outer one to return.
        later([&] { CThreadOwerObj::stopAllTasks(); });
        inner = DO_EXEC(nullptr, &b, std::make_unique<ProbeExec>(pb), &ProbeExec::waitFor, &rb, quint64(2));
    });
    const quint64 outer = DO_EXEC(nullptr, &a, std::make_unique<ProbeExec>(pa), &ProbeExec::waitFor, &ra, quint64(1));
    EXPECT_EQ(outer, ExecNoResult);
    EXPECT_EQ(inner, ExecNoResult);
    ra.release();
    rb.release();
    EXPECT_TRUE(CSyncTaskMgr::instance()->stopAndWaitAll(10000));
    EXPECT_TRUE(pa.deleted && pb.deleted);
}

TEST_F(TaskFramework, TheBusyAnimationRunsOnlyDuringTheWait)
{
    Owner owner;
    Probe probe;
    QSemaphore release;
    CSyncUI busy(false);
    bool syncingMeanwhile = false;
    later([&] {
        // Sampled from inside the wait, the only time at which the animation should run.
        syncingMeanwhile = busy.isSyncing();
        release.release();
    });
    EXPECT_FALSE(busy.isSyncing());
    // The animation is the first argument, which the other tests leave null. The test never calls
    // start() or stop() on it, so the change of state comes from DO_EXEC.
    EXPECT_EQ(DO_EXEC(&busy, &owner, std::make_unique<ProbeExec>(probe), &ProbeExec::waitFor, &release, quint64(0)),
              0u);
    EXPECT_TRUE(syncingMeanwhile);
    EXPECT_FALSE(busy.isSyncing());
}

// What a DO_EXEC_ASYNC completion saw.
struct Completion
{
    // A counter rather than a flag, so that a completion called twice is noticed.
    int calls = 0;
    quint64 result = 0;
    bool onGuiThread = false;
    bool workObjectLived = false; // the work object was still there
};

TEST_F(TaskFramework, StartedWorkReturnsAtOnceAndCompletesOnTheGuiThread)
{
    Owner owner;
    Probe probe;
    QSemaphore release;
    Completion done;
    const bool started = DO_EXEC_ASYNC(
        &owner, std::make_unique<ProbeExec>(probe), &ProbeExec::waitFor,
        [&](ProbeExec&, quint64 result) {
            ++done.calls;
            done.result = result;
            // Recorded here and checked later, because only the completion itself can tell which
            // thread it runs on.
            done.onGuiThread = QThread::currentThread() == qApp->thread();
            done.workObjectLived = !probe.deleted;
        },
        &release, quint64(0xE5A0001));
    ASSERT_TRUE(started);
    EXPECT_FALSE(probe.returned) << "the call does not wait for the work";
    EXPECT_EQ(CSyncTaskMgr::instance()->tasksOf(&owner).size(), 1) << "registered under its owner";
    release.release();
    // Waiting for the deletion covers the completion too, since the work object goes after it; the
    // values in done are final from here on.
    ASSERT_TRUE(testsupport::waitUntil([&] { return probe.deleted.load(); }));
    EXPECT_EQ(done.calls, 1);
    EXPECT_EQ(done.result, 0xE5A0001u);
    EXPECT_TRUE(done.onGuiThread);
    EXPECT_TRUE(done.workObjectLived) << "the work object goes after the completion";
    EXPECT_EQ(probe.cancelCalls, 1) << "cancel runs on every end";
    EXPECT_TRUE(CSyncTaskMgr::instance()->tasksOf(&owner).isEmpty());

    // A completion that takes only the result.
    Probe second;
    quint64 secondResult = 0;
    ASSERT_TRUE(DO_EXEC_ASYNC(
        &owner, std::make_unique<ProbeExec>(second), &ProbeExec::immediate,
        [&](quint64 result) { secondResult = result; }, quint64(7)));
    ASSERT_TRUE(testsupport::waitUntil([&] { return second.deleted.load(); }));
    EXPECT_EQ(secondResult, 7u);
}

// Stopping the owner's tasks or destroying the owner before the work ends
// cancels the work object; the completion is dropped and the work object
// goes once its member function has returned.
TEST_F(TaskFramework, StartedWorkOfAStoppedOrDestroyedOwnerIsCancelledAndNeverCompletes)
{
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "owner destroyed" : "owner stopped its tasks");
        // Held by pointer so that the second round can destroy it while the work is still running.
        auto owner = std::make_unique<Owner>();
        Probe probe;
        QSemaphore release;
        int calls = 0;
        ASSERT_TRUE(DO_EXEC_ASYNC(
            owner.get(), std::make_unique<ProbeExec>(probe), &ProbeExec::waitFor, [&](quint64) { ++calls; }, &release,
            quint64(1)));
        if (destroy)
            owner.reset();
        else
            owner->stopTasks();
        // No events are handled between the stop and this check, so the cancel must come from the
        // stop itself and not from a queued event.
        EXPECT_EQ(probe.cancelCalls, 1) << "cancelled at once";
        EXPECT_FALSE(probe.deleted) << "the worker still runs the member function";
        release.release();
        // The worker uses release, so the round must not end before the work object is gone.
        ASSERT_TRUE(testsupport::waitUntil([&] { return probe.deleted.load(); }));
        EXPECT_TRUE(probe.deletedAfterReturn);
        // Checked after the deletion, when a completion that was still to come would already have
        // run.
        EXPECT_EQ(calls, 0);
    }
}

TEST_F(TaskFramework, ShutDownWaitsForStartedWork)
{
    Owner owner;
    Probe probe;
    QSemaphore release;
    int calls = 0;
    const int live = WorkerThread::liveCount();
    ASSERT_TRUE(DO_EXEC_ASYNC(
        &owner, std::make_unique<ProbeExec>(probe), &ProbeExec::waitFor, [&](quint64) { ++calls; }, &release,
        quint64(1)));
    // The new thread is counted as soon as the call returns.
    EXPECT_EQ(WorkerThread::liveCount(), live + 1);
    // The attempt gives up on the blocked worker but has already cancelled its work object. The
    // next attempt, after the release, finishes the job.
    EXPECT_FALSE(CSyncTaskMgr::instance()->stopAndWaitAll(30)) << "the worker is still blocked";
    EXPECT_EQ(probe.cancelCalls, 1);
    release.release();
    EXPECT_TRUE(CSyncTaskMgr::instance()->stopAndWaitAll(10000));
    EXPECT_TRUE(probe.deleted);
    EXPECT_EQ(calls, 0) << "stopped by the shut-down";
}

TEST_F(TaskFramework, StartingWithoutAnOwnerRunsNothing)
{
    Probe probe;
    const int live = WorkerThread::liveCount();
    int calls = 0;
    // Ownership of the work object passes into the call, so a refused start has to delete it. That
    // has happened by the time false is returned, and no thread was started.
    EXPECT_FALSE(DO_EXEC_ASYNC(
        nullptr, std::make_unique<ProbeExec>(probe), &ProbeExec::immediate, [&](quint64) { ++calls; }, quint64(0)));
    EXPECT_EQ(WorkerThread::liveCount(), live);
    EXPECT_TRUE(probe.deleted);
    EXPECT_FALSE(probe.returned);
}

// The wait sleeps until the next event; a quit from another thread, which
// posts no event, must still end it.
TEST(EvtLoop, AQuitFromAnotherThreadEndsTheWait)
{
    CEvtLoop loop;
    // Set before the other thread starts, so that this line cannot overwrite the state left by
    // quit().
    loop.setState(CEvtLoop::Running);
    std::thread other([&] {
        // Gives exec() time to fall asleep, so that quit() has to wake a sleeping wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        loop.quit();
    });
    loop.exec();
    // Joined before the state is read and before loop, which the thread uses by reference, goes
    // out of scope.
    other.join();
    EXPECT_EQ(loop.state(), CEvtLoop::Quit);
}

// Every index is handed to exactly one range; ranges hold at least grain
// items (all of them when there are fewer) and run on several threads when
// there are enough items for several.
TEST(RunInParts, EveryIndexOnceInRangesOfAtLeastTheGrain)
{
    struct Case
    {
        int count;
        int grain;
    };
    // The upper limit for the number of parts: 1001 items at a grain of 7 would make 143, but no
    // more than this many are expected.
    const int cores = QThread::idealThreadCount();
    // The counts lie around multiples of the grain: 19 items at a grain of 10 stay in one part,
    // while 20 make two if there are two cores. No items and a grain of 0 are the edge cases.
    for (const Case c : {Case{0, 10}, Case{1, 10}, Case{9, 10}, Case{10, 10}, Case{19, 10}, Case{20, 10}, Case{1001, 7},
                         Case{100000, 1}, Case{5, 0}}) {
        SCOPED_TRACE(testing::Message() << c.count << " items, grain " << c.grain);
        // A grain of 0 counts as 1, so 5 items allow five parts. With 0 items the lower limit
        // still expects one call, with an empty range.
        const int expectedParts = std::clamp(c.count / std::max(c.grain, 1), 1, cores);
        // Atomic, so that an index handed to two parts at once is counted as 2 instead of being
        // lost in a race.
        std::vector<std::atomic<int>> seen(static_cast<size_t>(c.count));
        std::mutex mutex;
        std::condition_variable arrived;
        std::vector<std::pair<int, int>> ranges;
        std::set<std::thread::id> threads;
        runInParts(c.count, c.grain, [&](int begin, int end) {
            for (int i = begin; i < end; ++i)
                ++seen[static_cast<size_t>(i)];
            // Taken after the counting, so the parts count side by side and the lock covers only
            // the shared ranges and threads.
            std::unique_lock lock(mutex);
            ranges.emplace_back(begin, end);
            threads.insert(std::this_thread::get_id());
            // Side by side: no part returns before all have begun, so no thread takes two.
            arrived.notify_all();
            // The wait lets go of the lock, so other parts can add themselves. Its time limit
            // turns a part that never starts into a failed check below instead of a hang.
            arrived.wait_for(lock, testsupport::timeBudget(std::chrono::seconds(10)),
                             [&] { return static_cast<int>(ranges.size()) >= expectedParts; });
        });
        for (int i = 0; i < c.count; ++i)
            ASSERT_EQ(seen[static_cast<size_t>(i)], 1) << "index " << i;
        EXPECT_EQ(static_cast<int>(ranges.size()), expectedParts);
        // The parts hold each other up until all have arrived, so each needs a thread of its own.
        EXPECT_EQ(static_cast<int>(threads.size()), expectedParts);
        for (const auto& [begin, end] : ranges)
            EXPECT_GE(end - begin, std::min(std::max(c.grain, 1), c.count));
    }
}
