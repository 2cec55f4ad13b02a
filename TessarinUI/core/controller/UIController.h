#pragma once

// CUIController: the one place where TessarinUI meets the device library for
// devices as a whole. It is the library's event sink and turns device events
// into the signals of CDevStateNotify; it keeps the ready devices, their
// time-zone offsets and cached facts; it opens devices on connect workers,
// asking the main window (CUIDelegate) about trust and outdated Apple
// software; and it lists device objects (children, contact groups, trees).
//
// Threads: events arrive on the library's thread; connects run on workers of
// the task framework, as tasks of the controller; lists, offsets and facts are read anywhere. Each shared structure
// is guarded, and no guard is held while signals go out or the library is
// called; readers get copies.

#include "DevBridgeTypes.h"
#include "core/controller/DevInfo.h"
#include "core/controller/DevStateNotify.h"
#include "core/tasks/SyncTaskMgr.h"

#include <QVector>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <vector>

class CTreeNode;
class CEvtLoop;
class CUIDelegate;

class CUIController : public IKvSink, public CThreadOwerObj
{
public:
    // Transfer states, reported with a device's disconnect.
    enum TransferState : int
    {
        OneClickTransfer = 0,
        DevicePageTransfer = 1,
        NoTransfer = 2,
    };

    static CUIController* instance();

    CUIController();
    ~CUIController() override;
    CUIController(const CUIController&) = delete;
    CUIController& operator=(const CUIController&) = delete;

    // Keeps the delegate and registers the controller as the library's
    // sink; a call while started answers 0 and changes nothing.
    DevBridgeStatus init(CUIDelegate* delegate);
    // Stops the delegate's poll timer, forgets the delegate, ends the
    // library, waits for running connects, retires the backup manager and
    // forgets the devices it knew; init may start it again.
    void uninit();
    // Forgets the delegate when it is this one: its owner is going away.
    void forgetDelegate(CUIDelegate* delegate);
    // The main window's 80 ms poll tick.
    void onTimer() { }

    int onEvent(const CKvID& device, int event) override;
    // Inserted, ready or offline; runs on the calling thread.
    void onDevEvent(const CKvID& device, int event);

    // Opens the device, with the trust question and the old-software notice;
    // 0, StatusTrustRefused or StatusDeviceOpenFailed (the device is dropped).
    DevBridgeStatus connectDevice(const CKvID& device, bool notifyUi);
    // connectDevice(device, true) on a worker (GUI thread); false when a
    // connect of that device is already running.
    bool startConnectThread(int device);
    // Handles events while on the GUI thread; true when none is left.
    bool waitForConnectThreads(int timeoutMs);

    DevBridgeStatus openDevice(int device);
    bool isDevReady(int device);
    // The delegate's trust question on the GUI thread; false without one.
    bool askTrust(int device);

    // except -1: every ready device in arrival order; otherwise the ready
    // devices other than except that run iOS 8 or later.
    std::vector<int> getDevList(int except);
    bool isDevOffline(int device) const;
    int64_t timeZoneOffset(int device) const;

    // Closes the device and reports it offline on the calling thread, which
    // must not be the GUI thread (the offline signals wait for it).
    void dropDevice(int device);
    // Appends a ready device, or removes one occurrence and its offset.
    void updateReadyList(int device, bool remove);

    void refreshCategoryCount(int devID, int id, int iCheckedItems, int iItems);
    void setTransferState(int state) { m_transferState.store(state); }
    int transferState() const { return m_transferState.load(); }

    bool connectDevSignal(QObject* receiver, const char* slot, int event, bool blocking) const;

    // The device's facts: the cached copy, or (reload, or not cached) read
    // afresh and cached while the device is ready. True when it has a name.
    bool devInfo(int devID, DevInfo* out, bool reload);

    // Appends parent + child for every child of parent (the whole music
    // category first for the playlist category; contacts grouped by letter
    // unless noGroup); returns the number of ids in out, 0 when listing failed.
    // notifyCount: the number of children (-1 when listing failed) goes to
    // the delegate's refreshCategoryCount.
    int getChildren(const CKvID& parent, QVector<CKvID>* out, bool notifyCount, bool noGroup);
    // Adds the object parent + childId under parent, with its subtree when
    // it is a container ("A_DATATYPE" 5120).
    void loadTreeNode(CTreeNode* parent, int childId);
    // The delegate given to init; null before it and after uninit or forgetDelegate.
    CUIDelegate* currentDelegate() const { return m_delegate.load(); }

private:
    friend class CConnectExec;
    void runConnect(int device);

    std::atomic<bool> m_started{false};
    std::atomic<CUIDelegate*> m_delegate{nullptr};
    std::atomic<int> m_transferState{NoTransfer};

    // Ready list, offsets and facts cache change together.
    mutable std::mutex m_stateMutex;
    std::vector<int> m_readyDevices;
    std::map<int, int64_t> m_timeZoneOffsets;
    std::map<int, DevInfo> m_devInfoCache;

    // Devices with a running connect.
    std::mutex m_connectMutex;
    std::condition_variable m_connectsDone;
    std::set<int> m_connecting;
    // GUI-thread waits for the connects, ended by the last one.
    std::vector<CEvtLoop*> m_connectWaiters;

    CDevStateNotify m_notify;
};

// True without a controller or when the device opens; otherwise the user's
// answer to the trust question. GUI thread.
bool isDeviceReady(int device);
