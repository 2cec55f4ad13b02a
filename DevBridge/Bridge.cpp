/*
 * Resolves ids to devices, categories and objects, scans for devices coming and going, and answers
 * the calls for progress, cancelling and test controls. init() starts the event pump, whose steps
 * run scan() to update m_online and queue events; lookup() resolves ids against that map.
 * m_lifecycle guards the pump, m_devicesMutex the backend and the device maps, m_recentMutex the
 * recent paths and m_pauseMutex the transfer limit. Calls held by a test wait in m_control, so
 * whatever ends one sets its state first and calls wake() afterwards.
 */
#include "Bridge.h"

#include "DataTypes.h"
#include "FolderBackend.h"
#include "LogClient.h"
#include "Text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

namespace devbridge {

// The first segment is the device, the second the type, the rest are keys: (3, 2, 17) gives device
// 3, type 2, keys {17}. A one-segment id leaves type at -1 and its number in device, even when it
// is really the key of an object; lookup() sorts that out.
std::optional<ObjectPath> ObjectPath::parse(const CKvID& id)
{
    if (!id.isWhole())
        return std::nullopt;
    ObjectPath path;
    path.device = id.deviceOf();
    if (id.segmentCount() > 1)
        path.type = id.typeOf();
    for (uint32_t i = 2; i < id.segmentCount(); ++i)
        path.keys.push_back(id.segment(i));
    return path;
}

CKvID ObjectPath::id() const
{
    CKvID id(device);
    if (type >= 0)
        id.append(CKvID(type));
    for (int32_t k : keys)
        id.append(CKvID(k));
    return id;
}

// Tests ask for the log of entry-point calls; the program keeps none.
static bool callLogWanted()
{
    const char* wanted = std::getenv("TESSARIN_DEVBRIDGE_CALL_LOG");
    return wanted && std::strcmp(wanted, "1") == 0;
}

Bridge& Bridge::instance()
{
    static Bridge bridge;
    return bridge;
}

Bridge::Bridge()
    : m_backend(std::make_shared<FolderBackend>(FolderBackend::defaultRoot())), m_callLog(callLogWanted()),
      m_downloads(m_operations, [this](const std::wstring& file, int32_t device, int32_t taskId) {
          return importFiles({ImportFile{file, std::nullopt}}, CKvID(device), CKvID(taskId));
      })
{
    if (const char* status = std::getenv("TESSARIN_DEVBRIDGE_INIT_STATUS"); status && *status)
        m_firstInitStatus = m_laterInitStatus = static_cast<DevBridgeStatus>(std::strtoul(status, nullptr, 0));
}

Bridge::~Bridge()
{
    uninit();
}

void Bridge::setInitStatus(DevBridgeStatus first, DevBridgeStatus later)
{
    std::lock_guard lock(m_lifecycle);
    m_firstInitStatus = first;
    m_laterInitStatus = later;
}

void Bridge::setDevicesRoot(const std::string& root)
{
    std::lock_guard lock(m_devicesMutex);
    m_backend = std::make_shared<FolderBackend>(root);
}

DevBridgeStatus Bridge::init(IKvSink* sink)
{
    if (!sink)
        return placed(PlaceInit, CodeBadArgument);
    std::lock_guard lock(m_lifecycle);
    // Counts refused calls too, and uninit() does not reset it, so m_firstInitStatus is answered
    // at most once per process.
    const DevBridgeStatus status = m_initCount++ == 0 ? m_firstInitStatus : m_laterInitStatus;
    if (status != 0) {
        writeLog(L"DevBridge: Init answers 0x%x", status);
        return status;
    }
    // A second init() while the pump runs succeeds but keeps the first sink; a single uninit()
    // ends both.
    if (m_pump)
        return 0;
    int pollMs = 250;
    if (const char* ms = std::getenv("TESSARIN_DEVBRIDGE_POLL_MS"); ms && std::atoi(ms) > 0)
        pollMs = std::atoi(ms);
    m_initialised = true;
    m_pump = std::make_shared<EventPump>(
        sink, [this](std::vector<DeviceEvent>& events) { scan(events); }, pollMs, m_manualEvents);
    return 0;
}

// The pump is moved out under m_lifecycle but stopped without it, because a step still running may
// call pump(). The count rises before wake(), so that a held call looking again sees it. m_online
// is cleared last, when the pump can no longer fill it; m_indexOfKey stays, so a device can get
// its old index back.
void Bridge::uninit()
{
    std::shared_ptr<EventPump> pump;
    {
        std::lock_guard lock(m_lifecycle);
        pump = std::move(m_pump);
        m_initialised = false;
    }
    ++m_uninitCount;
    m_control.wake();
    if (pump)
        pump->stop();
    std::lock_guard lock(m_devicesMutex);
    m_online.clear();
}

std::shared_ptr<EventPump> Bridge::pump() const
{
    std::lock_guard lock(m_lifecycle);
    return m_pump;
}

void Bridge::stepEvents()
{
    if (auto p = pump())
        p->step();
}

uint64_t Bridge::requestEventStep()
{
    auto p = pump();
    return p ? p->requestStep() : 0;
}

bool Bridge::eventStepDone(uint64_t ticket) const
{
    auto p = pump();
    return !p || p->stepDone(ticket);
}

void Bridge::injectEvent(int32_t device, int event)
{
    if (auto p = pump())
        p->inject({device, event});
}

// Runs on the event thread. The folders are read without the devices lock,
// so that calls on devices never wait for a look at the devices root.
void Bridge::scan(std::vector<DeviceEvent>& events)
{
    std::shared_ptr<DeviceBackend> backend;
    {
        std::lock_guard lock(m_devicesMutex);
        backend = m_backend;
    }
    std::vector<DevicePresence> seen = backend->scan();
    // A folder put at the place of a device's (moved there, or exchanged
    // with it) is another device, or none: the one plugged in is gone.
    std::set<const Device*> replaced;
    for (const std::shared_ptr<Device>& dev : onlineDevices())
        if (!dev->storage().present())
            replaced.insert(dev.get());
    std::vector<DevicePresence> arrived;
    bool anyWentItself = false;
    {
        std::lock_guard lock(m_devicesMutex);
        for (auto it = m_online.begin(); it != m_online.end();) {
            const auto& dev = it->second;
            const bool listed = std::any_of(
                seen.begin(), seen.end(), [&](const DevicePresence& p) { return p.key == dev->key() && p.connected; });
            if (dev->online() && listed && !replaced.count(dev.get())) {
                ++it;
                continue;
            }
            // The folder said connected, but the device was already marked offline, by its own
            // fault or by reportLost(), so what was read into seen may be older than that.
            if (listed && !dev->online())
                anyWentItself = true;
            dev->setOffline();
            writeLog(L"DevBridge: device %d (%ls) went offline", it->first, fromUtf8(dev->key()).c_str());
            events.push_back({it->first, DevOffLine});
            it = m_online.erase(it);
            m_control.wake(); // calls held on the device end
        }
    }
    // A device that went offline by itself (its unplug fault) after its folder
    // was read still reads as connected: read again, so that it arrives only
    // when its folder says so now.
    if (anyWentItself)
        seen = backend->scan();
    {
        std::lock_guard lock(m_devicesMutex);
        for (const DevicePresence& p : seen) {
            // Devices that stayed in m_online are skipped. One dropped above whose folder still
            // reads as connected arrives anew in the same scan, so its DevOffLine comes before its
            // DevInsert.
            const bool known = std::any_of(m_online.begin(), m_online.end(),
                                           [&](const auto& entry) { return entry.second->key() == p.key; });
            if (p.connected && !known)
                arrived.push_back(p);
        }
    }
    for (const DevicePresence& p : arrived) {
        auto storage = backend->open(p.key);
        if (!storage)
            continue;
        IniDocument facts;
        std::vector<std::string> problems;
        if (Failure f = storage->readFacts(facts, problems)) {
            writeLog(L"DevBridge: %ls/device.ini cannot be read (%ls)", fromUtf8(p.key).c_str(),
                     fromUtf8(f.error ? std::strerror(f.error) : "no [Device] section").c_str());
            continue;
        }
        for (const std::string& problem : problems)
            writeLog(L"DevBridge: %ls/device.ini %ls", fromUtf8(p.key).c_str(), fromUtf8(problem).c_str());
        std::shared_ptr<Device> device;
        int32_t index = 0;
        {
            std::lock_guard lock(m_devicesMutex);
            if (m_backend != backend)
                break; // another devices root meanwhile
            // An index is also taken while it is remembered for another key, even an unplugged
            // one. With phone at 1 and tablet at 2, a new device that asks for no index gets 3
            // although the phone is unplugged.
            auto taken = [&](int32_t i) {
                if (m_online.count(i))
                    return true;
                return std::any_of(m_indexOfKey.begin(), m_indexOfKey.end(),
                                   [&](const auto& e) { return e.second == i && e.first != p.key; });
            };
            // A wanted index has to be free only among the devices in m_online, so a device asking
            // for 2 gets it while the tablet is unplugged.
            if (p.wantedIndex > 0 && !m_online.count(p.wantedIndex))
                index = p.wantedIndex;
            else if (auto known = m_indexOfKey.find(p.key);
                     known != m_indexOfKey.end() && !m_online.count(known->second))
                index = known->second;
            else
                for (index = 1; taken(index); ++index) {
                }
            m_indexOfKey[p.key] = index;
            device = std::make_shared<Device>(index, std::move(storage), std::move(facts));
            m_online[index] = device;
        }
        writeLog(L"DevBridge: device %d (%ls) plugged in", index, fromUtf8(p.key).c_str());
        device->removeLeftoversIfIdle();
        // Queued after the device stands in m_online, so that a receiver can look the index up at
        // once.
        events.push_back({index, DevInsert});
        events.push_back({index, DevReady});
    }
}

// A device marked offline stays in m_online until a scan removes it, but is no longer handed out.
std::shared_ptr<Device> Bridge::device(int32_t index) const
{
    std::lock_guard lock(m_devicesMutex);
    auto it = m_online.find(index);
    return it == m_online.end() || !it->second->online() ? nullptr : it->second;
}

// Marks the device first, so that the requested step finds it offline, drops it and queues
// DevOffLine; a later call for the same device returns at once. Callers must not hold the locks
// that scan() takes while this waits.
void Bridge::reportLost(Device& device)
{
    if (!device.online())
        return;
    device.setOffline();
    writeLog(L"DevBridge: device %d cannot be reached any more", device.index());
    m_control.wake(); // calls held on the device end
    if (auto p = pump())
        p->waitForStep(p->requestStep(), std::chrono::seconds(5)); // bounded: the receiver may wait for this thread
}

std::vector<std::shared_ptr<Device>> Bridge::onlineDevices() const
{
    std::lock_guard lock(m_devicesMutex);
    std::vector<std::shared_ptr<Device>> out;
    for (const auto& [index, dev] : m_online)
        out.push_back(dev);
    return out;
}

std::vector<int32_t> Bridge::deviceIndexes() const
{
    std::lock_guard lock(m_devicesMutex);
    std::vector<int32_t> out;
    for (const auto& [index, dev] : m_online)
        out.push_back(index);
    return out;
}

// Newest first, so that a key used again finds its latest path; beyond 256 entries the oldest is
// dropped and its relative id no longer completes.
void Bridge::rememberCreated(const ObjectPath& path)
{
    std::lock_guard lock(m_recentMutex);
    m_created.push_front(path);
    if (m_created.size() > 256)
        m_created.pop_back();
}

void Bridge::rememberDeleted(const ObjectPath& path)
{
    std::lock_guard lock(m_recentMutex);
    m_deleted.push_front(path);
    if (m_deleted.size() > 256)
        m_deleted.pop_back();
}

std::optional<ObjectPath> Bridge::recentlyDeleted(int32_t key) const
{
    std::lock_guard lock(m_recentMutex);
    for (const ObjectPath& p : m_deleted)
        if (!p.keys.empty() && p.keys.back() == key)
            return p;
    return std::nullopt;
}

// target is filled step by step and keeps device, path and category when CodeNotTrusted is
// returned, which openDevice() and closeDevice() rely on. Trust is asked for categories, not for
// the device itself.
uint32_t Bridge::lookup(const CKvID& id, Target& target, bool completeRelative)
{
    if (!m_initialised)
        return CodeNotInitialised;
    auto path = ObjectPath::parse(id);
    if (!path)
        return CodeBadId;
    // The one-segment id 17 was parsed as device 17. If an object with the key 17 was created
    // lately, as (3, 2, 17), that path replaces it; otherwise 17 stays a device index.
    if (completeRelative && path->type < 0) {
        std::lock_guard lock(m_recentMutex);
        for (const ObjectPath& p : m_created) {
            if (!p.keys.empty() && p.keys.back() == path->device) {
                path = p;
                break;
            }
        }
    }
    if (path->device <= 0)
        return CodeBadId;
    target.device = device(path->device);
    if (!target.device)
        return CodeNoDevice;
    target.path = *path;
    target.category.reset();
    if (path->type < 0)
        return 0;
    target.category = target.device->category(path->type);
    if (!target.category)
        return CodeBadId;
    if (!target.device->trusted())
        return CodeNotTrusted;
    return 0;
}

DevBridgeStatus Bridge::openDevice(const CKvID& id)
{
    Target target;
    // CodeNotTrusted passes because lookup() gives it only once a category is set, and the next
    // check then refuses the id with CodeBadId. A plain device id does not get that code.
    if (uint32_t code = lookup(id, target); code && code != CodeNotTrusted)
        return placed(PlaceOpenDevice, code);
    if (target.category)
        return placed(PlaceOpenDevice, CodeBadId);
    return placed(PlaceOpenDevice, target.device->open());
}

DevBridgeStatus Bridge::closeDevice(const CKvID& id)
{
    Target target;
    if (uint32_t code = lookup(id, target); code && code != CodeNotTrusted)
        return placed(PlaceCloseDevice, code);
    return target.category ? placed(PlaceCloseDevice, CodeBadId) : 0;
}

std::shared_ptr<Operation> Bridge::startOperation(const CKvID& op)
{
    return m_operations.start(op.segmentCount() > 0 ? op.toInt() : 0);
}

static int32_t operationKey(const CKvID& op)
{
    // A result page may ask with (device, type, op): the op is the last segment.
    return op.isWhole() ? op.segment(op.segmentCount() - 1) : 0;
}

DevBridgeStatus Bridge::getProgress(TaskProgressRecord* record, const CKvID& op)
{
    const int32_t key = operationKey(op);
    if (!record || key == 0)
        return placed(PlaceGetProgress, CodeBadArgument);
    auto operation = m_operations.find(key);
    if (!operation)
        return placed(PlaceGetProgress, CodeBadId);
    *record = operation->snapshot();
    return 0;
}

DevBridgeStatus Bridge::cancel(const CKvID& op)
{
    // An unknown or finished operation is left alone and the answer is still 0. The flag is set
    // before wake(), so that a call held in gate() sees it.
    if (auto operation = m_operations.find(operationKey(op)); operation && !operation->finished()) {
        operation->cancel();
        m_control.wake();
    }
    return 0;
}

// A hold comes first and a failure second, so a call that is both held and set to fail waits until
// released and then fails. With no control set, the check of active() ends it at once.
std::optional<DevBridgeStatus> Bridge::gate(const CallSubject& call)
{
    if (!m_control.active())
        return std::nullopt;
    // The operation of a held or failed call, made when needed so that
    // progress and Cancel reach it; a download task keeps the one it was
    // added with.
    std::shared_ptr<Operation> op;
    auto operation = [&] {
        if (const int32_t key = call.operationKey(); key != 0 && !op) {
            // A finished operation under the same key belongs to an earlier call and is replaced;
            // a running one is kept with its progress.
            op = m_operations.find(key);
            if (!op || op->finished())
                op = m_operations.start(key);
        }
        return op;
    };
    auto endFailed = [&] {
        if (auto o = operation())
            o->update([](TaskProgressRecord& r) {
                r.finished = 1;
                r.failed = 1;
            });
    };
    // A held call can be cancelled through its operation and watches the
    // devices it names, both from before it is seen waiting.
    uint32_t ended = 0;
    if (m_control.holds(call)) {
        operation();
        std::vector<std::shared_ptr<Device>> devices;
        call.forEachId([&](const CKvID& id) {
            if (id.deviceOf() > 0)
                if (auto d = device(id.toInt()))
                    devices.push_back(std::move(d));
        });
        // uninit() is noticed by its count, not by m_initialised, which a quick init() afterwards
        // would have set to true again.
        const uint64_t uninits = m_uninitCount.load();
        ended = m_control.waitWhileHeld(call, [&]() -> uint32_t {
            if (m_uninitCount.load() != uninits)
                return CodeNotInitialised;
            if (op && op->cancelled())
                return CodeCancelled;
            for (const auto& d : devices)
                if (!d->online())
                    return CodeDeviceGone;
            return 0;
        });
    }
    if (ended) {
        endFailed();
        const bool transfer = call.place == PlaceImport || call.place == PlaceExport || call.place == PlaceCopy;
        return transfer && ended == CodeCancelled ? CodeCancelled : placed(call.place, ended);
    }
    if (auto status = m_control.takeFailure(call)) {
        endFailed();
        return *status;
    }
    return std::nullopt;
}

DevBridgeStatus Bridge::getResult(OperationResult* result, const CKvID& op)
{
    if (!result)
        return placed(PlaceGetResult, CodeBadArgument);
    auto operation = m_operations.find(operationKey(op));
    if (!operation)
        return placed(PlaceGetResult, CodeBadId);
    *result = operation->result();
    return 0;
}

void Bridge::setTranscodeMode(int mode)
{
    // Relies on TranscodeSkip and TranscodeSmallest being the lowest and highest mode; a new mode
    // has to lie between them or move this check.
    if (mode < TranscodeSkip || mode > TranscodeSmallest) {
        writeLog(L"DevBridge: transcode mode %d is not known; best quality is used", mode);
        mode = TranscodeBestQuality;
    }
    m_transcodeMode = mode;
}

void Bridge::resetControls()
{
    m_control.reset();
    resumeTransfers();
}

void Bridge::pauseTransfersAfter(int64_t bytes)
{
    // With 1000, a transfer goes on at 999 bytes and stops at 1000; 0 already stops one that has
    // done nothing, and a negative number lifts the limit.
    std::lock_guard lock(m_pauseMutex);
    m_pauseAfter = bytes;
}

void Bridge::resumeTransfers()
{
    {
        std::lock_guard lock(m_pauseMutex);
        m_pauseAfter = -1;
        ++m_resumeSerial;
    }
    m_pauseWake.notify_all();
}

// Blocks the calling transfer while a test holds it; false when it was cancelled meanwhile.
bool Bridge::waitWhilePaused(Operation& op, int64_t doneBytes)
{
    std::unique_lock lock(m_pauseMutex);
    while (m_pauseAfter >= 0 && doneBytes >= m_pauseAfter) {
        if (op.cancelled())
            return false;
        // The wait is short because cancel() does not signal m_pauseWake; a cancelled operation is
        // noticed at the next look, after about 5 ms.
        m_pauseWake.wait_for(lock, std::chrono::milliseconds(5));
    }
    return !op.cancelled();
}

} // namespace devbridge
