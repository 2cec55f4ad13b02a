// Device events through the controller: signal forms and order, the ready
// list, the hold while a file dialog is open, and the disconnect usage value.

#include "ControllerHarness.h"
#include "ProgramFolder.h"
#include "core/files/DefaultDirDialog.h"
#include "core/usage/StatProbeApi.h"

#include "support/QtWait.h"
#include "support/TestEnv.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace controllertest;

namespace {

// The two deliveries one event makes at a blocking subscriber, in order: "ready" for device 2
// gives {ready, 2, -1} and then {ready, 2, 1}, both on the GUI thread. A name other than insert or
// ready is given event 2, the offline value.
std::vector<Delivery> eventDeliveries(const std::string& signal, int device)
{
    const int event = signal == "insert" ? 0 : signal == "ready" ? 1 : 2;
    return {{signal, device, -1, true}, {signal, device, event, true}};
}

// Keeps the order of arrival within the device, so tests need not fix how the deliveries of
// several devices interleave.
std::vector<Delivery> ofDevice(const std::vector<Delivery>& all, int device)
{
    std::vector<Delivery> out;
    for (const Delivery& d : all) {
        if (d.device == device)
            out.push_back(d);
    }
    return out;
}

std::vector<Delivery> concat(std::initializer_list<std::vector<Delivery>> parts)
{
    std::vector<Delivery> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

TEST(ControllerEvents, TwoDevicesReachBlockingSubscribersInOrderOnTheGuiThread)
{
    ControllerHarness h;
    testsupport::FixtureDevice& anna = h.addDevice(1, "Anna");
    h.addDevice(2, "Ben");
    Subscriber subscriber;
    subscriber.subscribeAll(true);
    // The ready list already holds the device when its ready signal arrives.
    std::vector<std::pair<int, bool>> listedAtReady;
    // The one-argument form is picked out so that each ready event is noted once, although the
    // slot of the second form runs this as well.
    subscriber.during = [&](const Delivery& d) {
        if (d.signal == "ready" && d.event == -1)
            listedAtReady.emplace_back(d.device, !h.controller().isDevOffline(d.device));
    };
    h.start();
    h.step();

    const std::vector<Delivery> all = subscriber.deliveries();
    // Two devices with two events each, insert and ready, in two forms: 2 * 2 * 2 = 8.
    EXPECT_EQ(all.size(), 8u);
    for (int device : {1, 2}) {
        SCOPED_TRACE(device);
        EXPECT_EQ(ofDevice(all, device), concat({eventDeliveries("insert", device), eventDeliveries("ready", device)}));
    }
    EXPECT_EQ(listedAtReady, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}}));
    EXPECT_EQ(h.controller().getDevList(-1), (std::vector<int>{1, 2}));

    anna.setConnected(false);
    h.step();
    // The subscriber keeps everything since the start, so device 1 now shows six deliveries, the
    // offline pair last.
    EXPECT_EQ(ofDevice(subscriber.deliveries(), 1),
              concat({eventDeliveries("insert", 1), eventDeliveries("ready", 1), eventDeliveries("offline", 1)}));
    EXPECT_EQ(h.controller().getDevList(-1), (std::vector<int>{2}));
    EXPECT_TRUE(h.controller().isDevOffline(1));
    EXPECT_FALSE(h.controller().isDevOffline(2));
}

TEST(ControllerEvents, ReadyTwiceListsTwiceAndEachOfflineRemovesOne)
{
    ControllerHarness h;
    h.start();
    // No fixture device is needed: injected events reach the controller with whatever device
    // number they carry.
    h.inject(3, DevReady);
    h.inject(4, DevReady);
    h.inject(3, DevReady);
    EXPECT_EQ(h.controller().getDevList(-1), (std::vector<int>{3, 4, 3}));
    h.inject(3, DevOffLine);
    // The earliest matching entry goes: {3, 4, 3} becomes {4, 3}, not {3, 4}.
    EXPECT_EQ(h.controller().getDevList(-1), (std::vector<int>{4, 3}));
    h.inject(3, DevOffLine);
    EXPECT_EQ(h.controller().getDevList(-1), (std::vector<int>{4}));
    h.inject(3, DevOffLine); // not listed: nothing to remove
    EXPECT_EQ(h.controller().getDevList(-1), (std::vector<int>{4}));
}

TEST(ControllerEvents, UnknownEventsAreIgnored)
{
    ControllerHarness h;
    Subscriber subscriber;
    subscriber.subscribeAll(false);
    h.start();
    // Both values lie outside the events 0 to 2, one above and one below.
    h.inject(5, 7);
    h.inject(5, -1);
    // These subscriptions do not block, so a signal from the other thread could still be queued.
    // Handling the queue first makes a count of zero mean that nothing was sent.
    QCoreApplication::processEvents();
    EXPECT_EQ(subscriber.count(), 0u);
    EXPECT_TRUE(h.controller().getDevList(-1).empty());
}

namespace {

// A folder dialog that stays open until the test closes it.
class HeldDialog : public IFileDialogRunner
{
public:
    // Must be set before a folder is asked for, since calling an empty function throws. It runs on
    // the thread that opened the dialog.
    std::function<void()> whileOpen;

    QString openFileName(QWidget*, const QString&, const QString&, const QString&, QString*,
                         QFileDialog::Options) override
    {
        return {};
    }
    QStringList openFileNames(QWidget*, const QString&, const QString&, const QString&, QString*,
                              QFileDialog::Options) override
    {
        return {};
    }
    QString existingDirectory(QWidget*, const QString&, const QString&, QFileDialog::Options) override
    {
        // The dialog counts as open for as long as this call runs; the empty result then reads
        // like a cancelled choice.
        whileOpen();
        return {};
    }
};

// Forwards events to the controller; tells when the library handed one over.
class ProbeSink : public IKvSink
{
public:
    int onEvent(const CKvID& device, int event) override
    {
        // Set before forwarding, because the controller's onEvent does not return while the folder
        // dialog is open.
        entered = true;
        return CUIController::instance()->onEvent(device, event);
    }
    std::atomic<bool> entered{false};
};

} // namespace

TEST(ControllerEvents, OfflineWaitsUntilTheOpenFolderDialogCloses)
{
    ControllerHarness h;
    testsupport::FixtureDevice& device = h.addDevice(1);
    Subscriber subscriber;
    subscriber.subscribeAll(true);
    h.start();
    ProbeSink probe;
    // The harness has started the library with the controller as its sink. Starting it again with
    // the probe in between, before the first step, lets every event of this test pass through the
    // probe.
    DevBridge_Uninit();
    ASSERT_EQ(DevBridge_Init(&probe), 0u);
    h.step();
    ASSERT_FALSE(h.controller().isDevOffline(1));
    // The insert and ready events have already set the flag; the wait below must see the offline
    // event.
    probe.entered = false;
    device.setConnected(false);

    HeldDialog dialog;
    // Started while the dialog is open but joined after it has closed, since its event cannot
    // finish earlier.
    std::thread eventThread;
    std::atomic<bool> stepped{false};
    // Starts as true so that a failed ASSERT inside the lambda, which leaves the lambda alone,
    // still fails the check after the dialog.
    bool deliveredWhileOpen = true;
    dialog.whileOpen = [&] {
        // The harness's step would wait for the event to finish, and that needs the dialog closed,
        // so the event step gets a bare thread here.
        eventThread = std::thread([&] {
            devbridgetest::stepEvents();
            stepped = true;
        });
        ASSERT_TRUE(testsupport::waitUntil([&] { return probe.entered.load(); }));
        // The library's event thread is held on the dialog, not looking now and then.
        ASSERT_TRUE(testsupport::waitUntil([] { return CDefaultDirDialog::instance().waitingThreads() == 1; }));
        // Insert and ready in two forms make 4 deliveries; a fifth would be the offline signal
        // getting through.
        deliveredWhileOpen = subscriber.count() > 4 || h.controller().isDevOffline(1);
    };
    CDefaultDirDialog::instance().setRunner(&dialog);
    CDefaultDirDialog::instance().getExistingDirectory(nullptr, "Folder", QString());
    // The dialog is a local of this test, so the shared instance must not keep pointing to it.
    CDefaultDirDialog::instance().setRunner(nullptr);

    EXPECT_FALSE(deliveredWhileOpen);
    // Once released, the library's thread delivers to blocking slots on this thread, so events are
    // handled here before the join.
    EXPECT_TRUE(testsupport::waitUntil([&] { return stepped.load(); }));
    eventThread.join();
    EXPECT_TRUE(h.controller().isDevOffline(1));
    EXPECT_EQ(ofDevice(subscriber.deliveries(), 1).back(), (Delivery{"offline", 1, 2, true}));
}

TEST(ControllerEvents, DisconnectRecordsTheTransferStateInItsUsageValue)
{
    ProgramFolder program;
    program.addSuiteFile("libstatprobe.so");
    const QString log = QString::fromStdString((testsupport::makeTempDir("usage") / "calls.log").string());
    qputenv("TESSARIN_FAKE_STATPROBE_LOG", log.toUtf8());

    ControllerHarness h;
    h.start();
    struct Case
    {
        int state;
        const char* value;
    };
    const Case cases[] = {{CUIController::NoTransfer, "31"},
                          {CUIController::DevicePageTransfer, "21"},
                          {CUIController::OneClickTransfer, "11"}};
    QStringList expected;
    // Handles are expected to count up from 1, one for each disconnect. The first turn expects
    // ue_action_begin(1) and then a value line with handle 1 and 31.
    int handle = 0;
    for (const Case& c : cases) {
        h.controller().setTransferState(c.state);
        // Device 6 was not reported ready before, yet its disconnect is still recorded.
        h.inject(6, DevOffLine);
        ++handle;
        expected
            << QString("ue_action_begin(%1)").arg(handle)
            << QString("ue_action_set_date(%1, \"device_disconnect\", \"trigger\", %2, 1)").arg(handle).arg(c.value);
    }
    QStringList lines = QString::fromUtf8(readAll(log)).split('\n');
    // The line break at the end of the log leaves an empty last piece after the split.
    lines.removeAll(QString());
    EXPECT_EQ(lines, expected);
    CStatProbeApi::instance()->unload();
}

TEST(ControllerEvents, InitRunsOnceAndUninitStopsTheDelegatesTimer)
{
    ControllerHarness h;
    h.start();
    devbridgetest::clearCalls();
    FakeDelegate other;
    EXPECT_EQ(h.controller().init(&other), 0u);
    EXPECT_TRUE(h.calls("DevBridge_Init").empty());
    h.controller().uninit();
    // The stop arrives at the first delegate, so the second init, although it returned 0, did not
    // put the other one in its place.
    EXPECT_EQ(h.delegate.pollStops, 1);
    // Without a delegate nothing is asked and the trust question answers false.
    EXPECT_FALSE(h.controller().askTrust(1));
    EXPECT_TRUE(h.delegate.trustAsked().empty());
}
