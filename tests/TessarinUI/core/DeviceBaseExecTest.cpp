/*
 * Checks what a device-bound task does when a device goes offline while it runs. DO_EXEC runs
 * DeviceWork::work, which signals started and then loops until it is given release. In between a
 * second thread emits the offline signal, and that emit returns only after the GUI thread has
 * reacted, so the GUI thread must go on handling events during DO_EXEC. The results are the cancel
 * state, the shown signal and the disconnect notice, which a plain function records in the
 * globals.
 */
#include "core/controller/DevStateNotify.h"
#include "core/tasks/SyncExec.h"

#include "support/QtWait.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

std::atomic<int> g_noticeDevice{-100};
std::atomic<int> g_noticeCount{0};

void recordNotice(int device, QWidget*)
{
    g_noticeDevice = device;
    ++g_noticeCount;
}

// Works until released and answers whether it was cancelled; meanwhile it
// keeps rewriting its own id, as the refresh work objects do on the worker.
class DeviceWork : public CDeviceBaseExec
{
public:
    using CDeviceBaseExec::CDeviceBaseExec;

    quint64 work(QSemaphore* started, QSemaphore* release)
    {
        const CKvID device = getID();
        started->release();
        // Each pass waits at most 1 ms for the release and then writes the id again, so the
        // offline handling meets an id that is being rewritten. Cancelling does not end the loop;
        // only the release does.
        while (!release->tryAcquire(1, 1))
            setID(device);
        return isCanceled() ? 0xE5A0001 : 0;
    }
};

class Owner : public QObject, public CThreadOwerObj
{
};

class DeviceBaseExec : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setDevStateNotifier(&notifier);
        CDeviceBaseExec::setDisconnectNotice(&recordNotice);
        g_noticeDevice = -100;
        g_noticeCount = 0;
    }
    void TearDown() override
    {
        // The tasks have to stop first, since a running one could still use the notice or the
        // notifier removed below.
        EXPECT_TRUE(CSyncTaskMgr::instance()->stopAndWaitAll(10000));
        CDeviceBaseExec::setDisconnectNotice(nullptr);
        setDevStateNotifier(nullptr);
    }
    CDevStateNotify notifier;
};

} // namespace

// The device library's thread reports a device offline while a device-bound
// task runs; the blocking queued connection makes it wait for the GUI thread.
TEST_F(DeviceBaseExec, OfflineFromAForeignThreadWhileTheTaskRuns)
{
    struct Case
    {
        const char* what;
        int offlineDevice;
        bool showOffline;
        bool cancelled;
        int notices;
        int shownSignals;
    };
    // The task belongs to device 4. Another device going offline raises the signal but neither
    // cancels nor gives a notice. With showOffline off, the own device still cancels the task, but
    // signal and notice stay away.
    const Case cases[] = {
        {"own device", 4, true, true, 1, 1},
        {"another device", 5, true, false, 0, 1},
        {"own device, silently", 4, false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_noticeCount = 0;
        Owner owner;
        auto work = std::make_unique<DeviceWork>(CKvID(4));
        work->setShowOffline(c.showOffline);
        std::atomic<int> shown{0};
        std::atomic<int> shownDevice{-1};
        // Connected without a receiver object, the lambda runs in whichever thread emits, so what
        // it writes is atomic.
        QObject::connect(work.get(), &CDeviceBaseExec::sigShowDeviceOffline, [&](int device) {
            shownDevice = device;
            ++shown;
        });
        // Ownership moves into DO_EXEC below. The device thread may use this pointer until it
        // gives the release, because work cannot return before that.
        DeviceWork* raw = work.get();
        QSemaphore started, release;
        std::atomic<bool> handledBeforeReturn{false};
        Qt::HANDLE guiThread = QThread::currentThreadId();
        std::atomic<bool> emittedElsewhere{false};

        std::thread deviceThread([&] {
            started.acquire();
            emittedElsewhere = QThread::currentThreadId() != guiThread;
            emit notifier.sigDevOffLine(c.offlineDevice);
            // The GUI thread has reacted before the emit returned.
            handledBeforeReturn = raw->isCanceled() == c.cancelled && shown == c.shownSignals
                                  && g_noticeCount == c.notices;
            release.release();
        });
        const quint64 status = DO_EXEC(nullptr, &owner, std::move(work), &DeviceWork::work, &started, &release);
        deviceThread.join();

        EXPECT_TRUE(emittedElsewhere);
        EXPECT_TRUE(handledBeforeReturn);
        EXPECT_EQ(status, c.cancelled ? 0xE5A0001u : 0u);
        EXPECT_EQ(shown, c.shownSignals);
        if (c.shownSignals) {
            EXPECT_EQ(shownDevice, c.offlineDevice);
        }
        EXPECT_EQ(g_noticeCount, c.notices);
        if (c.notices) {
            EXPECT_EQ(g_noticeDevice, 4);
        }
    }
}

TEST_F(DeviceBaseExec, AWorkObjectForNoDeviceMatchesNone)
{
    // With id -1 neither device 0 nor device 1 is its own, so both raise the signal, two in all,
    // and nothing is cancelled.
    DeviceWork work{CKvID(-1)};
    std::atomic<int> shown{0};
    QObject::connect(&work, &CDeviceBaseExec::sigShowDeviceOffline, [&](int) { ++shown; });
    std::atomic<bool> done{false};
    std::thread deviceThread([&] {
        emit notifier.sigDevOffLine(0);
        emit notifier.sigDevOffLine(1);
        done = true;
    });
    // Waits before joining, because each emit needs this thread to handle it before it can return.
    EXPECT_TRUE(testsupport::waitUntil([&] { return done.load(); }));
    deviceThread.join();
    EXPECT_FALSE(work.isCanceled());
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(g_noticeCount, 0);
    // A direct cancel still works, so the state checked before was not simply fixed at false.
    work.onCancel();
    EXPECT_TRUE(work.isCanceled());
}
