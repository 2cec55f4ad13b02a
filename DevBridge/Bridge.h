#pragma once

// The library behind the entry points: devices of the backend by index,
// the object model reached through ids, long operations and the event thread.

#include "Backend.h"
#include "CallControl.h"
#include "CallRecordLog.h"
#include "Category.h"
#include "DevBridge.h"
#include "Device.h"
#include "DownloadService.h"
#include "EventPump.h"
#include "Operation.h"

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace devbridge {

// An id taken apart: [device][type][key ...].
struct ItemKey;

struct ObjectPath
{
    int32_t device = -1;
    int type = -1; // -1: the device itself
    std::vector<int32_t> keys; // below the category

    static std::optional<ObjectPath> parse(const CKvID& id);
    CKvID id() const;
};

// What an id names once looked up.
struct Target
{
    std::shared_ptr<Device> device;
    std::shared_ptr<Category> category; // null for the device itself
    ObjectPath path;
};

class Bridge
{
public:
    static Bridge& instance();

    // Lifecycle and events.
    DevBridgeStatus init(IKvSink* sink);
    void uninit();
    bool initialised() const { return m_initialised.load(); }
    void setInitStatus(DevBridgeStatus first, DevBridgeStatus later);
    void setManualEvents(bool manual) { m_manualEvents = manual; }
    void stepEvents();
    uint64_t requestEventStep();
    bool eventStepDone(uint64_t ticket) const;
    void injectEvent(int32_t device, int event);
    void setDevicesRoot(const std::string& root);

    CallRecordLog& callLog() { return m_callLog; }
    CallControl& control() { return m_control; }
    // The test controls in front of an entry point: the status that answers
    // the call instead (an injected failure, or a hold ended by Cancel,
    // unplug or Uninit), or nothing when the call goes on.
    std::optional<DevBridgeStatus> gate(const CallSubject& call);
    OperationTable& operations() { return m_operations; }
    DownloadService& downloads() { return m_downloads; }

    // Devices and objects.
    std::shared_ptr<Device> device(int32_t index) const;
    // A device that a running call found gone (its storage cannot be
    // reached) is offline from now on; the event thread reports it before
    // this returns, so callers hear of the loss as of any unplug.
    void reportLost(Device& device);
    std::vector<int32_t> deviceIndexes() const;
    // Looks the id up; relative ids of objects created or deleted lately
    // (one segment) are completed. Category and record must exist.
    uint32_t lookup(const CKvID& id, Target& target, bool completeRelative = false);
    void rememberCreated(const ObjectPath& path);
    void rememberDeleted(const ObjectPath& path);
    std::optional<ObjectPath> recentlyDeleted(int32_t key) const;

    DevBridgeStatus openDevice(const CKvID& device);
    DevBridgeStatus closeDevice(const CKvID& device);
    DevBridgeStatus getChildren(const CKvID& parent, const std::wstring& kind, std::list<CKvID>* children);
    DevBridgeStatus countChildren(const CKvID& parent, const std::wstring& kind, int* count);
    bool isDeleted(const CKvID& id);
    DevBridgeStatus getAttributes(const CKvID& id, const std::list<std::wstring>& keys, std::list<CKvVarValue>* values);
    DevBridgeStatus getAttributesOfMany(const CKvID& parent, const std::list<CKvID>& ids,
                                        const std::list<std::wstring>& keys, std::list<ObjectValues>* objects);
    DevBridgeStatus setAttributes(const CKvID& id, const std::list<std::wstring>& keys,
                                  const std::list<CKvVarValue>& values, Place place);
    DevBridgeStatus createChild(const CKvID& parent, const std::wstring& kind, CKvID* newId,
                                const std::list<std::wstring>& keys, const std::list<CKvVarValue>& values);
    DevBridgeStatus deleteObject(const CKvID& id);
    DevBridgeStatus commit(const CKvID& id);
    DevBridgeStatus deleteItems(const std::list<CKvID>& items);
    DevBridgeStatus addToContainer(const std::list<CKvID>& items, const CKvID& container);
    DevBridgeStatus loadCategory(const CKvID& category, const CKvID& op);
    DevBridgeStatus getDeviceValues(const CKvID& device, const std::list<std::wstring>& keys,
                                    std::list<CKvVarValue>* values);

    DevBridgeStatus importFiles(const std::list<ImportFile>& files, const CKvID& destination, const CKvID& op);
    DevBridgeStatus exportItems(const std::list<CKvID>& ids, const wchar_t* folder, const CKvID& op);
    DevBridgeStatus copyItems(const std::list<CKvID>& ids, const CKvID& destination, const CKvID& op);
    DevBridgeStatus getProgress(TaskProgressRecord* record, const CKvID& op);
    DevBridgeStatus cancel(const CKvID& op);
    DevBridgeStatus getResult(OperationResult* result, const CKvID& op);

    void setTranscodeMode(int mode);
    int transcodeMode() const { return m_transcodeMode.load(); }

    // Test control: transfers stop after this many bytes of an operation
    // until resumed or cancelled (-1: never).
    void pauseTransfersAfter(int64_t bytes);
    void resumeTransfers();
    // Holds released, failures cleared, transfers resumed.
    void resetControls();
    bool waitWhilePaused(Operation& op, int64_t doneBytes);

private:
    Bridge();
    ~Bridge();
    void scan(std::vector<DeviceEvent>& events);
    std::vector<std::shared_ptr<Device>> onlineDevices() const;
    std::shared_ptr<EventPump> pump() const;
    std::shared_ptr<Operation> startOperation(const CKvID& op);
    uint32_t runBackup(Device& device, Operation& op);
    // The values of keys (itemKeys: the same keys, itemKeysOf) of a
    // looked-up object, appended in key order; 0 or a code.
    uint32_t readAttributes(const Target& target, const std::list<std::wstring>& keys,
                            const std::vector<ItemKey>& itemKeys, std::list<CKvVarValue>& values);
    // Whether id names an object of target's category, whose device is
    // still online; then target's path becomes id's.
    static bool takesCategoryOf(const CKvID& id, Target& target);

    std::atomic<bool> m_initialised{false};
    std::atomic<uint64_t> m_uninitCount{0};
    mutable std::mutex m_lifecycle; // init, uninit, the pump
    std::shared_ptr<EventPump> m_pump; // shared with test steps, which must not hold the lock
    DevBridgeStatus m_firstInitStatus = 0;
    DevBridgeStatus m_laterInitStatus = 0;
    int m_initCount = 0;
    bool m_manualEvents = false;

    mutable std::mutex m_devicesMutex;
    std::shared_ptr<DeviceBackend> m_backend; // looked at by the event thread without the lock
    std::map<std::string, int32_t> m_indexOfKey;
    std::map<int32_t, std::shared_ptr<Device>> m_online;

    mutable std::mutex m_recentMutex;
    std::deque<ObjectPath> m_created;
    std::deque<ObjectPath> m_deleted;

    std::mutex m_pauseMutex;
    std::condition_variable m_pauseWake;
    int64_t m_pauseAfter = -1;
    uint64_t m_resumeSerial = 0;

    std::atomic<int> m_transcodeMode{TranscodeBestQuality};
    CallRecordLog m_callLog;
    CallControl m_control;
    OperationTable m_operations;
    DownloadService m_downloads;
};

} // namespace devbridge
