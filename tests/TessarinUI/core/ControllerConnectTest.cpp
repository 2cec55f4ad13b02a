// Connecting devices: trust accepted, refused and granted after some polls,
// outdated Apple software, devices below iOS 8, overlapping connects and a
// device unplugged while its connect waits for the user.

#include "ControllerHarness.h"

#include "support/QtWait.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace controllertest;

namespace {

// Calls of function whose arguments name exactly the device (the facts
// reads, OpenDevice, CloseDevice).
size_t callsOfDevice(const ControllerHarness& h, const std::string& function, int device)
{
    // The closing bracket in the prefix keeps device 1 from matching "[12]", and the test of the
    // next character rejects a longer id such as "[1][1000]". For device 1, "[1]" and "[1] x"
    // count.
    const std::vector<devbridgetest::Call> calls = h.calls(function);
    const std::wstring prefix = L"[" + std::to_wstring(device) + L"]";
    return std::count_if(calls.begin(), calls.end(), [&](const devbridgetest::Call& c) {
        return c.arguments.rfind(prefix, 0) == 0
               && (c.arguments.size() == prefix.size() || c.arguments[prefix.size()] == L' ');
    });
}

// Connects on a connect thread and waits (handling events) until it ended.
void connectAndWait(ControllerHarness& h, int device)
{
    // A failed ASSERT leaves just this helper, so the calling test still runs its own checks
    // afterwards.
    ASSERT_TRUE(h.controller().startConnectThread(device));
    ASSERT_TRUE(h.controller().waitForConnectThreads(30000));
}

} // namespace

namespace {

// One run of the trust question: two inputs, then the status and the ready list state expected
// once connectDevice has returned.
struct TrustCase
{
    bool withDelegate;
    bool userAccepts;
    DevBridgeStatus result;
    // Compared with the ready list through isDevOffline. A listed device need not be open: without
    // a delegate it stays listed while isDevReady answers false.
    bool stillReady;
};

// Connects device 1 on a thread of its own while the test's thread handles events. The blocking
// subscribers run on the test's thread, so a drop during the connect could not finish if that
// thread just sat in a join.
void runTrustCase(const TrustCase& c)
{
    ControllerHarness h;
    h.addDevice(1).set("State", "Trust", "pending");
    Subscriber subscriber;
    subscriber.subscribeAll(true);
    h.start(c.withDelegate);
    h.step();
    // Accepting changes the fixture device before the answer is returned, so the device is already
    // trusted when the connect goes on. A refusal leaves it pending.
    h.delegate.trustAnswer = [&](int device, bool direct) {
        EXPECT_FALSE(direct);
        if (c.userAccepts)
            devbridgetest::acceptTrust(device);
        return c.userAccepts;
    };
    // The insert and ready deliveries from the step are already in the list; the checks below look
    // at what the connect adds to them.
    const size_t before = subscriber.count();
    std::atomic<bool> ended{false};
    DevBridgeStatus result = 0;
    std::thread connect([&] {
        result = h.controller().connectDevice(CKvID(1), true);
        ended = true;
    });
    // Handle events first and join afterwards. The join is needed even if the wait times out,
    // because the thread writes to locals of this function.
    EXPECT_TRUE(testsupport::waitUntil([&] { return ended.load(); }));
    connect.join();

    EXPECT_EQ(result, c.result);
    EXPECT_EQ(h.delegate.trustAsked(), c.withDelegate ? std::vector<int>{1} : std::vector<int>{});
    EXPECT_FALSE(h.delegate.trustAskedOnGuiThread());
    EXPECT_EQ(!h.controller().isDevOffline(1), c.stillReady);
    if (c.stillReady) {
        // For a device still listed, userAccepts doubles as the expected open state: true after an
        // accepted question, false when there was no delegate to ask.
        EXPECT_EQ(h.controller().isDevReady(1), c.userAccepts);
        EXPECT_EQ(subscriber.count(), before);
    } else {
        // Dropped: closed, and reported offline before the connect returned.
        EXPECT_EQ(callsOfDevice(h, "DevBridge_CloseDevice", 1), 1u);
        const std::vector<Delivery> all = subscriber.deliveries();
        // Must stop here on a wrong size, since the next lines index the two added entries: the
        // one-argument form first, then the form with event 2.
        ASSERT_EQ(all.size(), before + 2);
        EXPECT_EQ(all[before], (Delivery{"offline", 1, -1, true}));
        EXPECT_EQ(all[before + 1], (Delivery{"offline", 1, 2, true}));
    }
    // One refresh of the device's counts follows an accepted question. A refused connect and one
    // without a delegate lead to none.
    const std::vector<CountRefresh> expected = c.withDelegate && c.userAccepts
                                                   ? std::vector<CountRefresh>{{1, -1, 0, 0}}
                                                   : std::vector<CountRefresh>{};
    EXPECT_EQ(h.delegate.refreshes(), expected);
}

} // namespace

TEST(ControllerConnect, TrustAcceptedKeepsTheDeviceOpen)
{
    runTrustCase({true, true, 0, true});
}

TEST(ControllerConnect, TrustRefusedDropsTheDevice)
{
    runTrustCase({true, false, StatusTrustRefused, false});
}

TEST(ControllerConnect, WithoutADelegateTrustIsNotAskedAndTheConnectGoesOn)
{
    // The second value is not an answer here, because trustAnswer is not reached. It states that
    // the device is not open afterwards.
    runTrustCase({false, false, 0, true});
}

TEST(ControllerConnect, TrustGivenOnTheDeviceAfterSomePollsOpensIt)
{
    ControllerHarness h;
    // The device stays pending although the user agrees, and lets itself be opened at the fourth
    // try, so three opens fail first.
    h.addDevice(2).set("State", "Trust", "pending").set("State", "TrustAfterPolls", "4");
    h.start();
    h.step();
    h.delegate.trustAnswer = [](int, bool) { return true; }; // the user clicked OK; the device decides later
    connectAndWait(h, 2);
    EXPECT_EQ(h.delegate.trustAsked(), std::vector<int>{2});
    EXPECT_EQ(h.delegate.refreshes(), (std::vector<CountRefresh>{{2, -1, 0, 0}}));
    // Pages poll until the device opens: the fourth open succeeds.
    for (int i = 0; i < 50 && !h.controller().isDevReady(2); ++i) {
    }
    // The loop above ends at the first true answer and is capped at 50 turns, so a device that
    // stays closed fails these checks instead of hanging the test.
    EXPECT_EQ(callsOfDevice(h, "DevBridge_OpenDevice", 2), 4u);
    EXPECT_FALSE(h.controller().isDevOffline(2));
    EXPECT_TRUE(isDeviceReady(2));
}

namespace {

// Connects device 3 with one State entry that makes its open fail. Whatever the cause, the connect
// returns StatusDeviceOpenFailed, closes the device once and takes it off the ready list, without
// a trust question or a count refresh. The two causes differ just in notices, the devices expected
// in notifyLowiTunesVersion.
void runOpenFailure(const char* key, const char* value, const std::vector<int>& notices)
{
    ControllerHarness h;
    h.addDevice(3).set("State", key, value);
    h.start();
    h.step();
    std::atomic<bool> ended{false};
    DevBridgeStatus result = 0;
    std::thread connect([&] {
        result = h.controller().connectDevice(CKvID(3), true);
        ended = true;
    });
    EXPECT_TRUE(testsupport::waitUntil([&] { return ended.load(); }));
    connect.join();
    EXPECT_EQ(result, StatusDeviceOpenFailed);
    EXPECT_TRUE(h.controller().isDevOffline(3));
    EXPECT_EQ(h.delegate.oldSoftwareNotices(), notices);
    EXPECT_TRUE(h.delegate.trustAsked().empty());
    EXPECT_TRUE(h.delegate.refreshes().empty());
    EXPECT_EQ(callsOfDevice(h, "DevBridge_CloseDevice", 3), 1u);
}

} // namespace

TEST(ControllerConnect, OutdatedAppleSoftwareIsToldAndTheDeviceDropped)
{
    // The 3 is the device index fixed inside runOpenFailure.
    runOpenFailure("SoftwareTooOld", "1", {3});
}

TEST(ControllerConnect, OtherOpenFailuresDropTheDeviceSilently)
{
    runOpenFailure("Trust", "denied", {});
}

TEST(ControllerConnect, ADeviceBelowIOS8IsNeverOpened)
{
    ControllerHarness h;
    h.addDevice(4).set("Device", "ProductVersion", "7.1.2");
    h.start();
    h.step();
    // Calls made while the device was plugged in are removed, so the count of opens covers the
    // connect alone.
    devbridgetest::clearCalls();
    connectAndWait(h, 4);
    EXPECT_EQ(callsOfDevice(h, "DevBridge_OpenDevice", 4), 0u);
    // The last value, items, is 1 here and 0 in the refreshes of devices that could be opened. The
    // device is not dropped either: it stays in the ready list.
    EXPECT_EQ(h.delegate.refreshes(), (std::vector<CountRefresh>{{4, -1, 0, 1}}));
    EXPECT_FALSE(h.controller().isDevOffline(4));
}

TEST(ControllerConnect, OverlappingConnectsOpenEachDeviceOnce)
{
    ControllerHarness h;
    h.addDevice(1).set("State", "Trust", "pending");
    h.addDevice(2).set("State", "Trust", "pending");
    h.start();
    h.step();
    devbridgetest::clearCalls();
    // Both connects wait in the trust question until both have started.
    std::mutex mutex;
    std::condition_variable bothAsked;
    int asking = 0;
    // Runs on both connect threads at once. The first caller gives up the mutex while it waits,
    // which lets the second raise asking to 2 and wake it. The wait ends after 20 seconds at the
    // latest, within the 30 seconds allowed for the connect threads below, so a partner that does
    // not come cannot hang the test.
    h.delegate.trustAnswer = [&](int device, bool) {
        std::unique_lock lock(mutex);
        ++asking;
        bothAsked.notify_all();
        bothAsked.wait_for(lock, std::chrono::seconds(20), [&] { return asking == 2; });
        devbridgetest::acceptTrust(device);
        return true;
    };
    ASSERT_TRUE(h.controller().startConnectThread(1));
    ASSERT_TRUE(h.controller().startConnectThread(2));
    EXPECT_FALSE(h.controller().startConnectThread(1)); // already connecting
    ASSERT_TRUE(h.controller().waitForConnectThreads(30000));

    // The two threads may ask in either order, so the questions, and the refreshes below, are
    // sorted by device before the comparison.
    std::vector<int> asked = h.delegate.trustAsked();
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));
    EXPECT_EQ(callsOfDevice(h, "DevBridge_OpenDevice", 1), 1u);
    EXPECT_EQ(callsOfDevice(h, "DevBridge_OpenDevice", 2), 1u);
    std::vector<CountRefresh> refreshes = h.delegate.refreshes();
    std::sort(refreshes.begin(), refreshes.end(), [](auto& a, auto& b) { return a.device < b.device; });
    EXPECT_EQ(refreshes, (std::vector<CountRefresh>{{1, -1, 0, 0}, {2, -1, 0, 0}}));
    // Once ended, the device can be connected again.
    EXPECT_TRUE(h.controller().startConnectThread(1));
    // The wait is needed at the end too: trustAnswer refers to the mutex and the counter of this
    // test, which must outlive any connect thread.
    EXPECT_TRUE(h.controller().waitForConnectThreads(30000));
}

TEST(ControllerConnect, UnplugWhileTheTrustQuestionWaits)
{
    ControllerHarness h;
    testsupport::FixtureDevice& device = h.addDevice(5);
    device.set("State", "Trust", "pending");
    Subscriber subscriber;
    subscriber.subscribeAll(true);
    h.start();
    h.step();
    // The trust dialog is rejected when its device goes offline.
    std::atomic<bool> asked{false};
    std::atomic<bool> offlineSeen{false};
    // Runs on the GUI thread inside the blocking slot, while the trust question polls the flag
    // from the connect thread; hence the atomic.
    subscriber.during = [&](const Delivery& d) {
        if (d.signal == "offline")
            offlineSeen = true;
    };
    // Stands in for the open dialog: it answers false as soon as the offline signal was seen, or
    // after 20000 turns of at least 1 ms.
    h.delegate.trustAnswer = [&](int, bool) {
        asked = true;
        for (int i = 0; i < 20000 && !offlineSeen; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return false;
    };
    ASSERT_TRUE(h.controller().startConnectThread(5));
    // The device may be unplugged only once the question is open; earlier, the connect might not
    // get as far as asking.
    ASSERT_TRUE(testsupport::waitUntil([&] { return asked.load(); }));
    device.setConnected(false);
    h.step(); // the library's thread is not held by the waiting connect
    // No further wait is needed, because step returns after the library's thread has finished, and
    // that thread waits for the blocking slots.
    EXPECT_TRUE(offlineSeen);
    ASSERT_TRUE(h.controller().waitForConnectThreads(30000));
    EXPECT_TRUE(h.controller().isDevOffline(5));
    EXPECT_TRUE(h.controller().getDevList(-1).empty());
    EXPECT_FALSE(h.controller().isDevReady(5));
    EXPECT_TRUE(h.delegate.refreshes().empty());
}

TEST(ControllerConnect, DropDeviceRunsTheOfflineHandlingOnTheCallingThread)
{
    ControllerHarness h;
    h.addDevice(6);
    Subscriber subscriber;
    subscriber.subscribeAll(true);
    h.start();
    h.step();
    const size_t before = subscriber.count();
    std::atomic<bool> returned{false};
    // Read on the ejecting thread right after dropDevice returns. Both offline forms must be
    // counted by then, which shows that they were delivered during the call and not afterwards.
    // The main thread reads the value after the join.
    size_t seenOnReturn = 0;
    std::thread eject([&] {
        h.controller().dropDevice(6);
        seenOnReturn = subscriber.count();
        returned = true;
    });
    EXPECT_TRUE(testsupport::waitUntil([&] { return returned.load(); }));
    eject.join();
    EXPECT_EQ(seenOnReturn, before + 2);
    EXPECT_TRUE(h.controller().isDevOffline(6));
    EXPECT_EQ(callsOfDevice(h, "DevBridge_CloseDevice", 6), 1u);
}

TEST(ControllerConnect, DropDeviceIsRefusedOnTheGuiThread)
{
    ControllerHarness h;
    h.addDevice(7);
    Subscriber subscriber;
    subscriber.subscribeAll(true);
    h.start();
    h.step();
    const size_t before = subscriber.count();
    h.controller().dropDevice(7); // would wait for itself: nothing happens
    EXPECT_EQ(subscriber.count(), before);
    EXPECT_FALSE(h.controller().isDevOffline(7));
    // The refusal comes before any work: the device is neither closed nor taken off the ready
    // list.
    EXPECT_EQ(callsOfDevice(h, "DevBridge_CloseDevice", 7), 0u);
}
