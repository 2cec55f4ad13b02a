#pragma once

// The device controller over the folder-device library, for tests: a fixture
// of devices, a delegate that records what the controller asks of the main
// window, and event steps run on a thread of their own while the GUI thread
// handles events (blocking subscribers run there).

#include "DevBridge.h"
#include "DevBridgeTestControl.h"
#include "core/controller/UIController.h"
#include "core/controller/UIDelegate.h"
#include "support/DeviceFixture.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace controllertest {

CKvID makeId(std::initializer_list<int32_t> segments);

struct CountRefresh
{
    int device;
    int type;
    int checked;
    int items;
    bool operator==(const CountRefresh&) const = default;
};

class FakeDelegate : public CUIDelegate
{
public:
    // Answers the trust question; runs on the asking thread.
    std::function<bool(int device, bool direct)> trustAnswer = [](int, bool) { return true; };

    bool askTrust(int device, bool direct) override;
    void notifyLowiTunesVersion(int device) override;
    void refreshCategoryCount(int devID, int id, int iCheckedItems, int iItems) override;
    int64_t refreshBackupItems(int) override { return 0; }
    void startPollTimer() override { }
    void stopPollTimer() override { ++pollStops; }

    std::vector<int> trustAsked() const;
    std::vector<int> oldSoftwareNotices() const;
    std::vector<CountRefresh> refreshes() const;
    bool trustAskedOnGuiThread() const { return m_trustOnGui.load(); }

    std::atomic<int> pollStops{0};

private:
    mutable std::mutex m_mutex;
    std::vector<int> m_trust;
    std::vector<int> m_oldSoftware;
    std::vector<CountRefresh> m_refreshes;
    std::atomic<bool> m_trustOnGui{false};
};

// One device signal as a subscriber saw it: form 1 (device) or 2 (device, event).
struct Delivery
{
    std::string signal; // "insert", "ready", "offline"
    int device;
    int event; // -1 in the one-argument form
    bool onGuiThread;
    bool operator==(const Delivery&) const = default;
};

class Subscriber : public QObject
{
    Q_OBJECT

public:
    // Blocking subscriptions of every form of every signal.
    void subscribeAll(bool blocking);
    std::vector<Delivery> deliveries() const;
    size_t count() const;
    // Runs inside each slot, on the receiving thread.
    std::function<void(const Delivery&)> during;

public slots:
    void onInsert(int device);
    void onReady(int device);
    void onOffline(int device);
    void onState(int device, int event);

private:
    void record(const char* signal, int device, int event);

    mutable std::mutex m_mutex;
    std::vector<Delivery> m_deliveries;
};

class ControllerHarness
{
public:
    ControllerHarness();
    ~ControllerHarness();

    testsupport::FixtureDevice& addDevice(int index, const std::string& name = "Test iPhone");
    // Writes the devices, points the library at them and starts the
    // controller, with the fake main window or without one.
    void start(bool withDelegate = true);
    // One look for plugged and unplugged devices, from another thread.
    void step();
    // Delivers one event on the library's thread, from another thread.
    void inject(int device, int event);
    // Calls of one entry point of the library since the last clearCalls.
    std::vector<devbridgetest::Call> calls(const std::string& function) const;
    // The calls of these entry points since the last clearCalls, in order, as
    // "DevBridge_Commit [1000]" (the name without its prefix, the arguments).
    std::vector<std::string> callLines(std::initializer_list<std::string> functions) const;

    CUIController& controller() { return *CUIController::instance(); }
    FakeDelegate delegate;
    testsupport::DeviceFixture fixture;

private:
    void runOffGuiThread(const std::function<void()>& work);
};

} // namespace controllertest
