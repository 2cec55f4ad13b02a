/*
 * Checks how slots are connected to the notifier's insert, ready and offline signals, each of
 * which has a form with the device alone and one with device and event. The fixture installs its
 * notifier as the one connectDevSignal and connectDevSignals use. The tests then emit both forms
 * and read from the Subscriber which one arrived. The last test emits from a second thread to
 * compare blocking with queued delivery.
 */
#include "core/controller/DevStateNotify.h"

#include "support/QtWait.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

class Subscriber : public QObject
{
    Q_OBJECT

public:
    std::vector<std::pair<int, int>> calls; // (device, event), event -1 for the one-argument form
    // Atomic because the emitting thread reads it in the last test; calls is used only on the
    // subscriber's own thread.
    std::atomic<int> count{0};

public slots:
    void onOne(int device)
    {
        calls.emplace_back(device, -1);
        ++count;
    }
    void onPair(int device, int event)
    {
        calls.emplace_back(device, event);
        ++count;
    }
};

// Emits one event as the device controller does: one-argument form first.
void emitEvent(CDevStateNotify& n, int device, int event)
{
    switch (event) {
    case DevInsert:
        emit n.sigDevInsert(device);
        emit n.sigDevInsert(device, event);
        break;
    case DevReady:
        emit n.sigDevReady(device);
        emit n.sigDevReady(device, event);
        break;
    case DevOffLine:
        emit n.sigDevOffLine(device);
        emit n.sigDevOffLine(device, event);
        break;
    }
}

class DevStateNotifyTest : public ::testing::Test
{
protected:
    void SetUp() override { setDevStateNotifier(&notifier); }
    // Clears the global pointer before the notifier it points to is destroyed with the fixture.
    void TearDown() override { setDevStateNotifier(nullptr); }
    CDevStateNotify notifier;
};

} // namespace

TEST_F(DevStateNotifyTest, TheSlotTextChoosesTheSignalForm)
{
    struct Case
    {
        const char* slot;
        int event;
        bool connects;
        std::vector<std::pair<int, int>> expected;
    };
    // SLOT() puts a "1" before the text, as the literals do by hand. The text "int,int" selects
    // the two-argument form, so onPair receives {7, 0} for an insert, while onOne records {7, -1}.
    // Event 3 has no signal to connect to.
    const Case cases[] = {
        {SLOT(onOne(int)), DevInsert, true, {{7, -1}}},  {SLOT(onOne(int)), DevReady, true, {{7, -1}}},
        {SLOT(onOne(int)), DevOffLine, true, {{7, -1}}}, {"1onPair(int,int)", DevInsert, true, {{7, 0}}},
        {"1onPair(int,int)", DevReady, true, {{7, 1}}},  {"1onPair(int,int)", DevOffLine, true, {{7, 2}}},
        {"1onPair(int, int)", DevOffLine, false, {}}, // no "int,int": the one-argument form does not fit
        {"1onMissing(int)", DevOffLine, false, {}},      {"1onOne(int)", 3, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.slot) + " event " + std::to_string(c.event));
        Subscriber subscriber;
        EXPECT_EQ(connectDevSignal(&subscriber, c.event, c.slot, false), c.connects);
        // All three events are emitted in both forms, so a connection to the wrong signal would
        // show up as an extra call.
        for (int event : {DevInsert, DevReady, DevOffLine})
            emitEvent(notifier, 7, event);
        EXPECT_EQ(subscriber.calls, c.expected);
    }
}

TEST_F(DevStateNotifyTest, ConnectDevSignalsSubscribesAllThreeAndTwiceDoubles)
{
    Subscriber subscriber;
    connectDevSignals(&subscriber, "1onPair(int,int)", false);
    for (int event : {DevInsert, DevReady, DevOffLine})
        emitEvent(notifier, 2, event);
    EXPECT_EQ(subscriber.calls, (std::vector<std::pair<int, int>>{{2, 0}, {2, 1}, {2, 2}}));

    subscriber.calls.clear();
    // Connections are not made unique: a second subscription adds to the first, and one emit then
    // calls the slot twice.
    connectDevSignals(&subscriber, "1onPair(int,int)", false);
    emitEvent(notifier, 2, DevOffLine);
    EXPECT_EQ(subscriber.calls, (std::vector<std::pair<int, int>>{{2, 2}, {2, 2}}));
}

TEST_F(DevStateNotifyTest, WithoutANotifierNothingConnects)
{
    setDevStateNotifier(nullptr);
    Subscriber subscriber;
    EXPECT_FALSE(connectDevSignal(&subscriber, DevOffLine, "1onOne(int)", true));
    // The notifier is back before the emit, so the empty list shows that the refused connection
    // was not made up for later.
    setDevStateNotifier(&notifier);
    emitEvent(notifier, 1, DevOffLine);
    EXPECT_TRUE(subscriber.calls.empty());
}

// A blocking subscriber runs on the GUI thread while the emitting thread
// waits; an automatic one is queued and the emitter goes on.
TEST_F(DevStateNotifyTest, BlockingSubscribersHoldTheEmittingThread)
{
    Subscriber blocking, queued;
    ASSERT_TRUE(connectDevSignal(&blocking, DevOffLine, "1onOne(int)", true));
    ASSERT_TRUE(connectDevSignal(&queued, DevOffLine, "1onOne(int)", false));
    std::atomic<int> blockingSeenAfterEmit{-1};
    std::atomic<bool> done{false};
    std::thread device([&] {
        emit notifier.sigDevOffLine(3);
        blockingSeenAfterEmit = blocking.count.load();
        done = true;
    });
    // This wait has to come before the join. The emit returns only after the GUI thread has run
    // the blocking slot, so joining first would leave both threads waiting for each other.
    EXPECT_TRUE(testsupport::waitUntil([&] { return done.load() && queued.count == 1; }));
    device.join();
    EXPECT_EQ(blockingSeenAfterEmit, 1);
    EXPECT_EQ(blocking.calls, (std::vector<std::pair<int, int>>{{3, -1}}));
    EXPECT_EQ(queued.count, 1);
}

#include "DevStateNotifyTest.moc"
