/*
 * Turns device events from the library into UI signals and runs device connects on workers,
 * keeping the list of ready devices and what was read about them. An event enters at onEvent,
 * changes the ready list and goes out through m_notify. A connect goes from startConnectThread
 * through a CConnectExec task to runConnect and connectDevice; a refused or failed one ends in
 * dropDevice, which feeds an offline event into the same path. Two separate mutexes guard the
 * device state and the set of running connects, and neither is held during a gateway call.
 */
#include "core/controller/UIController.h"

#include "LogClient.h"
#include "core/controller/BackupMgr.h"
#include "core/controller/ContactGroups.h"
#include "core/controller/DataCategory.h"
#include "core/controller/DeviceFacts.h"
#include "core/controller/TreeNode.h"
#include "core/controller/UIDelegate.h"
#include "core/device/DeviceGateway.h"
#include "core/files/DefaultDirDialog.h"
#include "core/tasks/AsyncExec.h"
#include "core/tasks/EvtLoop.h"
#include "core/text/DisplayText.h"
#include "core/usage/StatProbeApi.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace {

// Applies to each wait on its own: uninit and later the destructor may both spend up to 5 seconds
// on connects that do not end.
constexpr int ShutdownWaitMs = 5000;

// False as well when no application object exists, so a wait at that stage takes the
// condition-variable path of waitForConnectThreads, which needs no event loop.
bool onGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

// One device connect, a task of the controller.
class CConnectExec : public CBaseExecClass
{
public:
    CConnectExec(CUIController* controller, int device) : m_controller(controller), m_device(device) { }

    // Reaches the private runConnect as a friend of the controller. The 0 only satisfies the task
    // signature: the completion callback given in startConnectThread ignores it.
    quint64 run()
    {
        m_controller->runConnect(m_device);
        return 0;
    }

private:
    // Not owned. The controller waits for its running connects, within a time limit, before it is
    // destroyed.
    CUIController* m_controller;
    int m_device;
};

CUIController* CUIController::instance()
{
    static CUIController controller;
    return &controller;
}

CUIController::CUIController()
{
    // Made first, so that it outlives the controller, whose destruction stops its tasks.
    CSyncTaskMgr::instance();
    setDevStateNotifier(&m_notify);
    // Device dates and times in lists are shown in the device's own time zone.
    setDeviceTimeZoneSource([](int device) -> qint64 { return CUIController::instance()->timeZoneOffset(device); });
}

CUIController::~CUIController()
{
    // Both hooks lead back into this object, so they are taken out before the wait and before any
    // member is destroyed.
    setDeviceTimeZoneSource(nullptr);
    setDevStateNotifier(nullptr);
    if (!waitForConnectThreads(ShutdownWaitMs))
        writeLog(L"CUIController: connect threads still running at exit");
}

DevBridgeStatus CUIController::init(CUIDelegate* delegate)
{
    // The exchange lets one caller through even when two threads call at once; a later caller's
    // delegate is not stored.
    if (m_started.exchange(true))
        return 0;
    CBackupMgr::reopen();
    // Stored before the sink is registered, so whatever an early event sets off already finds the
    // delegate.
    m_delegate.store(delegate);
    return gateway::start(this);
}

void CUIController::uninit()
{
    // Taking the pointer out in one step means that connects still running see no delegate from
    // here on, and that a second uninit does not stop the timer again.
    if (CUIDelegate* delegate = m_delegate.exchange(nullptr))
        delegate->stopPollTimer();
    CBackupMgr::shutdown();
    gateway::stop();
    if (!waitForConnectThreads(ShutdownWaitMs))
        writeLog(L"CUIController::uninit: connect threads still running");
    {
        // Cleared after the wait because a running connect can still write here through devInfo.
        // One that outlasted the wait no longer finds its device in the ready list, so its facts
        // are not cached again.
        std::lock_guard lock(m_stateMutex);
        m_readyDevices.clear();
        m_timeZoneOffsets.clear();
        m_devInfoCache.clear();
    }
    // Reset last: an init that comes in during the teardown still counts as a call while started
    // and does nothing.
    m_started = false;
}

void CUIController::forgetDelegate(CUIDelegate* delegate)
{
    // Exchanges only if the stored pointer is still this one, so a delegate set in the meantime by
    // a new init stays in place.
    m_delegate.compare_exchange_strong(delegate, nullptr);
}

int CUIController::onEvent(const CKvID& device, int event)
{
    onDevEvent(device, event);
    return 0;
}

// Each event goes out in two overloads, with and without the event code, so receivers can connect
// to either. The ready list is changed before the signals, so a receiver that calls getDevList or
// isDevOffline already gets the new state.
void CUIController::onDevEvent(const CKvID& device, int event)
{
    const int index = device.toInt();
    switch (event) {
    case DevInsert:
        emit m_notify.sigDevInsert(index);
        emit m_notify.sigDevInsert(index, DevInsert);
        break;
    case DevReady:
        updateReadyList(index, false);
        emit m_notify.sigDevReady(index);
        emit m_notify.sigDevReady(index, DevReady);
        break;
    case DevOffLine:
        // A file dialog's nested loop must not see the device vanish under it.
        CDefaultDirDialog::instance().waitUntilAllClosed();
        updateReadyList(index, true);
        emit m_notify.sigDevOffLine(index);
        emit m_notify.sigDevOffLine(index, DevOffLine);
        // Packs the transfer state into the tens digit: state 0 gives 11, state 1 gives 21 and
        // state 2 (NoTransfer) gives 31.
        writeUsageAction(L"device_disconnect", L"trigger", static_cast<uint64_t>(transferState() * 10 + 11), 1);
        break;
    default:
        break;
    }
}

// Only devices with iOS 8 or later are opened here; for older ones the method goes straight to the
// closing notice. It can block for as long as the user takes to answer the trust question, and its
// failure paths call dropDevice, which refuses to work on the GUI thread, so it belongs on a
// worker.
DevBridgeStatus CUIController::connectDevice(const CKvID& device, bool notifyUi)
{
    const int d = device.toInt();
    DevInfo facts;
    if (!devInfo(d, &facts, false))
        writeLog(L"CUIController::connectDevice: no facts of device %d", d);
    if (facts.isIOS8OrLater) {
        const DevBridgeStatus status = gateway::openDevice(d);
        if (statusCode(status) == DevCodeMustTrust) {
            CUIDelegate* delegate = currentDelegate();
            if (delegate && !delegate->askTrust(d, false)) {
                dropDevice(d);
                return StatusTrustRefused;
            }
        } else if (status == 0) {
            // Answers from the cache if the first call could store the facts; otherwise, as when
            // the device was not in the ready list then, they are read again now that it is open.
            devInfo(d, &facts, false);
        } else {
            writeLog(L"CUIController::connectDevice: device %d does not open: 0x%x", d, status);
            if (statusCode(status) == DevCodeSoftwareTooOld) {
                if (CUIDelegate* delegate = currentDelegate())
                    delegate->notifyLowiTunesVersion(d);
            }
            dropDevice(d);
            return StatusDeviceOpenFailed;
        }
    }
    if (notifyUi)
        refreshCategoryCount(d, -1, 0, facts.isIOS8OrLater ? 0 : 1);
    return 0;
}

// The device enters the set before the task starts, because runConnect takes it out again and a
// quick task could otherwise finish first. The insert doubles as the test for a connect already
// running.
bool CUIController::startConnectThread(int device)
{
    {
        std::lock_guard lock(m_connectMutex);
        if (!m_connecting.insert(device).second)
            return false;
    }
    // The connect ends on its own (runConnect); the controller waits for it before it goes.
    DO_EXEC_ASYNC(this, std::make_unique<CConnectExec>(this, device), &CConnectExec::run, [](quint64) {});
    return true;
}

// The lock is taken only after connectDevice has returned: the connect may wait for an answer from
// the GUI thread, which itself needs this mutex to start or await connects. Condition-variable
// waiters are woken after each connect and test the set themselves, while event loops are ended
// only once the set is empty.
void CUIController::runConnect(int device)
{
    connectDevice(CKvID(device), true);
    std::lock_guard lock(m_connectMutex);
    m_connecting.erase(device);
    m_connectsDone.notify_all();
    if (m_connecting.empty()) {
        for (CEvtLoop* waiter : m_connectWaiters)
            waiter->quit();
    }
}

bool CUIController::waitForConnectThreads(int timeoutMs)
{
    if (onGuiThread()) {
        // A connect may be waiting for the GUI thread (the trust question):
        // events are handled until the last connect ends or the time is up.
        CEvtLoop wait;
        {
            std::lock_guard lock(m_connectMutex);
            if (m_connecting.empty())
                return true;
            // Registered under the same lock as the emptiness test, so the last connect cannot end
            // unnoticed between the two. It may still call quit before exec is reached, so the
            // state is set ahead of that.
            wait.setState(CEvtLoop::Running);
            m_connectWaiters.push_back(&wait);
        }
        QTimer deadline;
        deadline.setSingleShot(true);
        // Qt's default coarse timer may be off by about 5 percent, which is 250 ms on a wait of
        // 5000 ms.
        deadline.setTimerType(Qt::PreciseTimer);
        QObject::connect(&deadline, &QTimer::timeout, [&wait] { wait.quit(); });
        deadline.start(timeoutMs);
        wait.exec();
        std::lock_guard lock(m_connectMutex);
        // Must happen under the lock before the loop goes out of scope, since runConnect calls
        // quit through this pointer.
        m_connectWaiters.erase(std::remove(m_connectWaiters.begin(), m_connectWaiters.end(), &wait),
                               m_connectWaiters.end());
        // Read from the set and not from what ended the loop, so a connect that finishes just as
        // the time runs out still counts as done.
        return m_connecting.empty();
    }
    std::unique_lock lock(m_connectMutex);
    return m_connectsDone.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_connecting.empty(); });
}

DevBridgeStatus CUIController::openDevice(int device)
{
    return gateway::openDevice(device);
}

// Asks the library by opening the device, unlike isDevOffline, which only looks into the ready
// list.
bool CUIController::isDevReady(int device)
{
    return openDevice(device) == 0;
}

bool CUIController::askTrust(int device)
{
    CUIDelegate* delegate = currentDelegate();
    return delegate && delegate->askTrust(device, true);
}

std::vector<int> CUIController::getDevList(int except)
{
    std::vector<int> ready;
    {
        // Copied so that isSupportedDev runs without the lock; the mutex is not recursive, and a
        // check that came back to the controller's state would block itself.
        std::lock_guard lock(m_stateMutex);
        ready = m_readyDevices;
    }
    // This path skips the isSupportedDev filter. With 3, 5 and 7 ready, -1 gives all three, while
    // 5 gives 3 and 7 as far as they are supported.
    if (except == -1)
        return ready;
    std::vector<int> out;
    for (int device : ready) {
        if (device != except && isSupportedDev(device))
            out.push_back(device);
    }
    return out;
}

// A device that was inserted but has not reported ready also counts as offline.
bool CUIController::isDevOffline(int device) const
{
    std::lock_guard lock(m_stateMutex);
    return std::find(m_readyDevices.begin(), m_readyDevices.end(), device) == m_readyDevices.end();
}

int64_t CUIController::timeZoneOffset(int device) const
{
    std::lock_guard lock(m_stateMutex);
    const auto it = m_timeZoneOffsets.find(device);
    // 0 stands both for a device at UTC and for one whose offset devInfo has not stored.
    return it == m_timeZoneOffsets.end() ? 0 : it->second;
}

void CUIController::dropDevice(int device)
{
    if (onGuiThread()) {
        // The blocking offline receivers run on the GUI thread: it would wait for itself.
        Q_ASSERT_X(false, "CUIController::dropDevice", "called on the GUI thread");
        writeLog(L"CUIController::dropDevice: refused on the GUI thread (device %d)", device);
        return;
    }
    // Closing raises no offline event of its own, so the next line sends one by hand.
    gateway::closeDevice(device);
    onEvent(CKvID(device), DevOffLine);
    // The event has already removed one entry. This removes a second one if the device was listed
    // twice, and otherwise finds nothing.
    updateReadyList(device, true);
}

// Adding does not look for duplicates, so two ready events list a device twice and each removal
// takes out the first match. Removing an unknown device is harmless.
void CUIController::updateReadyList(int device, bool remove)
{
    std::lock_guard lock(m_stateMutex);
    if (!remove) {
        m_readyDevices.push_back(device);
        return;
    }
    m_timeZoneOffsets.erase(device);
    const auto it = std::find(m_readyDevices.begin(), m_readyDevices.end(), device);
    if (it != m_readyDevices.end())
        m_readyDevices.erase(it);
}

void CUIController::refreshCategoryCount(int devID, int id, int iCheckedItems, int iItems)
{
    if (CUIDelegate* delegate = currentDelegate())
        delegate->refreshCategoryCount(devID, id, iCheckedItems, iItems);
}

bool CUIController::connectDevSignal(QObject* receiver, const char* slot, int event, bool blocking) const
{
    return m_notify.connectDevSignal(receiver, slot, event, blocking);
}

bool CUIController::devInfo(int devID, DevInfo* out, bool reload)
{
    if (devID == -1 || !out)
        return false;
    if (!reload) {
        std::lock_guard lock(m_stateMutex);
        const auto it = m_devInfoCache.find(devID);
        if (it != m_devInfoCache.end()) {
            *out = it->second;
            return !out->deviceName.empty();
        }
    }
    // Read without the lock, since the device may answer slowly. Two threads may therefore read
    // the same device at once, and the later result replaces the earlier one.
    DevInfo facts = gateway::deviceFacts(devID);
    {
        std::lock_guard lock(m_stateMutex);
        // Tested after the read because the device may have gone offline meanwhile; the caller
        // still gets the facts, but they are not kept.
        if (std::find(m_readyDevices.begin(), m_readyDevices.end(), devID) != m_readyDevices.end()) {
            m_timeZoneOffsets[devID] = facts.timeZoneOffsetFromUTC;
            m_devInfoCache[devID] = facts;
        }
    }
    *out = std::move(facts);
    return !out->deviceName.empty();
}

// The return value is the size of out, including ids that were there before and headings, while
// the notice counts children only. For a music category with 4 playlists and an empty out, it
// returns 5 and notifies 4. When listing fails it returns 0, although out may already hold the
// whole-music id.
int CUIController::getChildren(const CKvID& parent, QVector<CKvID>* out, bool notifyCount, bool noGroup)
{
    if (!out)
        return 0;
    const int type = typeOfId(parent);
    const int device = parent.toInt();
    if (type == DT_Music && parent.isCategory()) {
        CKvID allMusic(device);
        allMusic.append(CKvID(0));
        out->append(allMusic); // the whole music category heads the playlists
    }
    int count = 0;
    std::list<CKvID> children;
    const bool listed = gateway::children(parent, &children) == 0;
    if (listed) {
        // On one thread: parts side by side took longer, each of them
        // waiting on the others for the one heap (limitAllocatorArenas)
        // and for the count of the parent's shared bytes.
        out->reserve(out->size() + static_cast<int>(children.size()));
        // The library lists ids relative to the parent; adding the parent makes them whole.
        for (const CKvID& child : children)
            out->append(parent + child);
        if (type == DT_Contact && !noGroup)
            groupContactsByLetter(*out);
        count = out->size();
    }
    // The notice counts the category's items, not the headings put before
    // them (the whole music category, contact letters). A list the device
    // could not give is noticed as -1: it holds no items that could be
    // counted, which 0 would claim.
    if (notifyCount)
        refreshCategoryCount(device, type, 0, listed ? static_cast<int>(children.size()) : -1);
    return count;
}

// Works depth first, calling itself for each child of a container. An object whose type cannot be
// read is not added at all, while a container whose children cannot be listed stays in the tree as
// an empty one.
void CUIController::loadTreeNode(CTreeNode* parent, int childId)
{
    if (!parent)
        return;
    const CKvID id = parent->id() + CKvID(childId);
    std::list<CKvVarValue> values;
    if (gateway::attributes(id, {AttrKey::A_DATATYPE}, &values) != 0)
        return;
    CTreeNode* node = parent->addChild(std::make_unique<CTreeNode>(id));
    if (values.empty())
        return;
    const int32_t* dataType = values.front().int32Ptr();
    if (!dataType || *dataType != DT_ContainerValue)
        return;
    node->setContainer(true);
    std::list<CKvID> children;
    if (gateway::children(id, &children) != 0)
        return;
    // Only the last part of the child's id is passed on, because the call puts it behind the
    // node's own id again.
    for (const CKvID& child : children)
        loadTreeNode(node, child.last().toInt());
}

bool isDeviceReady(int device)
{
    CUIController* controller = CUIController::instance();
    // The order matters: the user is asked only after opening the device has failed.
    return !controller || controller->isDevReady(device) || controller->askTrust(device);
}
