/*
 * Runs the process-wide device controller over a folder of fixture devices and records what it
 * sends out. A test adds devices, calls start, and then uses step or inject, which run the
 * library's events on a second thread while the calling GUI thread handles Qt events until that
 * thread is done. Signals end up in Subscriber and the controller's requests in FakeDelegate; both
 * store them under a mutex and hand out copies, as they may be written and read on different
 * threads. The controller and the call log outlive a single harness, so the constructor clears the
 * log and the destructor shuts the controller down.
 */
#include "ControllerHarness.h"

#include "support/QtWait.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

namespace controllertest {

namespace {

// Needs a living QCoreApplication, whose thread counts as the GUI thread.
bool isGuiThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

// Joins one-segment ids from left to right; an empty list gives a default CKvID.
CKvID makeId(std::initializer_list<int32_t> segments)
{
    CKvID out;
    for (int32_t s : segments)
        out.append(CKvID(s));
    return out;
}

bool FakeDelegate::askTrust(int device, bool direct)
{
    {
        // Held for the push alone. trustAnswer may wait a long time or run for two devices at
        // once, and holding the mutex there would block the other question and trustAsked.
        std::lock_guard lock(m_mutex);
        m_trust.push_back(device);
    }
    if (isGuiThread())
        m_trustOnGui = true;
    return trustAnswer(device, direct);
}

void FakeDelegate::notifyLowiTunesVersion(int device)
{
    std::lock_guard lock(m_mutex);
    m_oldSoftware.push_back(device);
}

void FakeDelegate::refreshCategoryCount(int devID, int id, int iCheckedItems, int iItems)
{
    std::lock_guard lock(m_mutex);
    m_refreshes.push_back({devID, id, iCheckedItems, iItems});
}

std::vector<int> FakeDelegate::trustAsked() const
{
    std::lock_guard lock(m_mutex);
    return m_trust;
}

std::vector<int> FakeDelegate::oldSoftwareNotices() const
{
    std::lock_guard lock(m_mutex);
    return m_oldSoftware;
}

std::vector<CountRefresh> FakeDelegate::refreshes() const
{
    std::lock_guard lock(m_mutex);
    return m_refreshes;
}

void Subscriber::subscribeAll(bool blocking)
{
    CUIController* controller = CUIController::instance();
    EXPECT_TRUE(controller->connectDevSignal(this, SLOT(onInsert(int)), DevInsert, blocking));
    EXPECT_TRUE(controller->connectDevSignal(this, SLOT(onReady(int)), DevReady, blocking));
    EXPECT_TRUE(controller->connectDevSignal(this, SLOT(onOffline(int)), DevOffLine, blocking));
    // Same text as SLOT(onState(int,int)) yields: the 1 is Qt's mark for a slot.
    connectDevSignals(this, "1onState(int,int)", blocking);
}

std::vector<Delivery> Subscriber::deliveries() const
{
    std::lock_guard lock(m_mutex);
    return m_deliveries;
}

size_t Subscriber::count() const
{
    std::lock_guard lock(m_mutex);
    return m_deliveries.size();
}

void Subscriber::onInsert(int device)
{
    record("insert", device, -1);
}

void Subscriber::onReady(int device)
{
    record("ready", device, -1);
}

void Subscriber::onOffline(int device)
{
    record("offline", device, -1);
}

void Subscriber::onState(int device, int event)
{
    static const char* const names[] = {"insert", "ready", "offline"};
    // An event outside 0 to 2 is recorded as "?", so it shows up as a mismatch instead of reading
    // past the names.
    record(event >= 0 && event <= 2 ? names[event] : "?", device, event);
}

void Subscriber::record(const char* signal, int device, int event)
{
    const Delivery d{signal, device, event, isGuiThread()};
    {
        std::lock_guard lock(m_mutex);
        m_deliveries.push_back(d);
    }
    // Called after the entry is stored and the mutex released, so during may itself call count or
    // deliveries.
    if (during)
        during(d);
}

ControllerHarness::ControllerHarness() : fixture(testsupport::makeTempDir("devices"))
{
    // The log is the process's: calls of an earlier harness are not this one's.
    devbridgetest::clearCalls();
}

ControllerHarness::~ControllerHarness()
{
    controller().uninit();
}

testsupport::FixtureDevice& ControllerHarness::addDevice(int index, const std::string& name)
{
    return fixture.addDevice("device" + std::to_string(index), index, name);
}

void ControllerHarness::start(bool withDelegate)
{
    fixture.write();
    devbridgetest::setDevicesRoot(fixture.root().string());
    // Set before init, so that the library delivers events when a test steps it and not on its
    // own.
    devbridgetest::setManualEvents(true);
    ASSERT_EQ(controller().init(withDelegate ? &delegate : nullptr), 0u);
}

void ControllerHarness::step()
{
    runOffGuiThread([] { devbridgetest::stepEvents(); });
}

void ControllerHarness::inject(int device, int event)
{
    devbridgetest::injectEvent(device, event);
    step();
}

std::vector<devbridgetest::Call> ControllerHarness::calls(const std::string& function) const
{
    std::vector<devbridgetest::Call> out;
    for (const devbridgetest::Call& call : devbridgetest::calls()) {
        if (call.function == function)
            out.push_back(call);
    }
    return out;
}

std::vector<std::string> ControllerHarness::callLines(std::initializer_list<std::string> functions) const
{
    std::vector<std::string> out;
    for (const devbridgetest::Call& call : devbridgetest::calls()) {
        if (std::find(functions.begin(), functions.end(), call.function) == functions.end())
            continue;
        // "DevBridge_CloseDevice" becomes "CloseDevice". Without an underscore, npos + 1 wraps to
        // 0 and the whole name stays.
        const std::string name = call.function.substr(call.function.find('_') + 1);
        out.push_back(name + " " + QString::fromStdWString(call.arguments).toStdString());
    }
    return out;
}

void ControllerHarness::runOffGuiThread(const std::function<void()>& work)
{
    std::atomic<bool> done{false};
    std::thread thread([&] {
        work();
        done = true;
    });
    // Call this on the GUI thread: blocking slots triggered by work run inside this wait, and a
    // plain join would leave both threads waiting for each other.
    EXPECT_TRUE(testsupport::waitUntil([&] { return done.load(); }));
    thread.join();
}

} // namespace controllertest
