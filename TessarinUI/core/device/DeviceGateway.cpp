/*
 * Passes typed calls on to the DevBridge library and builds simple attribute readers on top of
 * them. The gateway functions keep no state: they wrap plain device and task numbers as ids, put
 * the arguments in the library's order and hand its status back unchanged. The readers after them
 * go through gateway::attributes or attributesOfMany, so they follow the same threading rules.
 * One-key reads share readOne, and the joined reads share appendJoined, which alone decides where
 * separators go.
 */
#include "core/device/DeviceGateway.h"

#include "DevBridge.h"
#include "LogClient.h"

namespace gateway {

DevBridgeStatus start(IKvSink* sink)
{
    return DevBridge_Init(sink);
}

void stop()
{
    DevBridge_Uninit();
}

DevBridgeStatus openDevice(int device)
{
    return DevBridge_OpenDevice(CKvID(device));
}

DevBridgeStatus closeDevice(int device)
{
    return DevBridge_CloseDevice(CKvID(device));
}

// Each field is a separate library read whose status is dropped, so one failed read does not stop
// the rest and the result may be partly filled. Callers notice a device that gave nothing by its
// empty name, as CUIController::devInfo does.
DevInfo deviceFacts(int device)
{
    DevInfo facts;
    facts.devID = device;
    const CKvID id(device);
    // The log lines mark how far a read of a hanging device got.
    writeLog(L"==CUIController::devInfo-1===");
    // The last number in the log points to the read that hangs: a log ending in devInfo-8 means
    // that TotalDataCapacity was being read. After devInfo-2 two reads follow, so that mark leaves
    // open which of them it was.
    getStrAttr(id, DeviceKey::DeviceName, &facts.deviceName);
    writeLog(L"==CUIController::devInfo-2===");
    getStrAttr(id, DeviceKey::DeviceGeneralType, &facts.generalType);
    getStrAttr(id, DeviceKey::ProductType, &facts.productType);
    writeLog(L"==CUIController::devInfo-3===");
    getStrAttr(id, DeviceKey::ProductVersion, &facts.productVersion);
    writeLog(L"==CUIController::devInfo-4===");
    getStrAttr(id, DeviceKey::DeviceColor, &facts.deviceColor);
    writeLog(L"==CUIController::devInfo-5===");
    getStrAttr(id, DeviceKey::PhoneNumber, &facts.phoneNumber);
    writeLog(L"==CUIController::devInfo-6===");
    getStrAttr(id, DeviceKey::SerialNumber, &facts.serialNumber);
    writeLog(L"==CUIController::devInfo-7===");
    getStrAttr(id, DeviceKey::TimeZone, &facts.timeZone);
    writeLog(L"==CUIController::devInfo-8===");
    getIntAttr(id, DeviceKey::TotalDataCapacity, &facts.totalDataCapacity);
    writeLog(L"==CUIController::devInfo-9===");
    getIntAttr(id, DeviceKey::AmountDataAvailable, &facts.amountDataAvailable);
    writeLog(L"==CUIController::devInfo-10===");
    getIntAttr(id, DeviceKey::TotalSystemCapacity, &facts.totalSystemCapacity);
    writeLog(L"==CUIController::devInfo-11===");
    getIntAttr(id, DeviceKey::MobileApplicationUsage, &facts.mobileApplicationUsage);
    writeLog(L"==CUIController::devInfo-12===");
    getIntAttr(id, DeviceKey::TimeZoneOffsetFromUTC, &facts.timeZoneOffsetFromUTC);
    writeLog(L"==CUIController::devInfo-14===");
    // Derived from the version text, so it has to come after that read.
    facts.isIOS8OrLater = isIOS8OrLaterVersion(facts.productVersion);
    return facts;
}

DevBridgeStatus deviceValues(int device, const std::list<std::wstring>& keys, std::list<CKvVarValue>* values)
{
    return DevBridge_GetDeviceValues(CKvID(device), keys, values);
}

void setTranscodeMode(TranscodeMode mode)
{
    DevBridge_SetTranscodeMode(mode);
}

// The library takes the kind before the output list, the reverse of the order here.
DevBridgeStatus children(const CKvID& parent, std::list<CKvID>* out, const wchar_t* kind, const CKvID& op)
{
    return DevBridge_GetChildren(parent, kind, out, op);
}

DevBridgeStatus countChildren(const CKvID& parent, int* count, const wchar_t* kind)
{
    return DevBridge_CountChildren(parent, kind, count);
}

bool isDeleted(const CKvID& id)
{
    return DevBridge_IsDeleted(id);
}

DevBridgeStatus attributes(const CKvID& id, const std::list<std::wstring>& keys, std::list<CKvVarValue>* values)
{
    return DevBridge_GetAttributes(id, keys, values);
}

DevBridgeStatus attributesOfMany(const CKvID& parent, const std::list<CKvID>& ids, const std::list<std::wstring>& keys,
                                 std::list<ObjectValues>* objects)
{
    return DevBridge_GetAttributesOfMany(parent, ids, keys, objects);
}

DevBridgeStatus setAttributes(const CKvID& id, const std::list<std::wstring>& keys,
                              const std::list<CKvVarValue>& values)
{
    return DevBridge_SetAttributes(id, keys, values);
}

DevBridgeStatus setAttribute(const CKvID& id, const wchar_t* key, const CKvVarValue& value)
{
    return DevBridge_SetAttribute(id, key, value);
}

DevBridgeStatus createChild(const CKvID& parent, const wchar_t* kind, CKvID* newId, const std::list<std::wstring>& keys,
                            const std::list<CKvVarValue>& values)
{
    return DevBridge_CreateChild(parent, kind, newId, keys, values);
}

DevBridgeStatus deleteObject(const CKvID& id)
{
    return DevBridge_DeleteObject(id);
}

DevBridgeStatus commit(const CKvID& id)
{
    return DevBridge_Commit(id);
}

DevBridgeStatus deleteItems(const std::list<CKvID>& items)
{
    return DevBridge_DeleteItems(items);
}

// The kind is fixed to Any, so callers cannot narrow the items by kind.
DevBridgeStatus addToContainer(const std::list<CKvID>& items, const CKvID& container)
{
    return DevBridge_AddToContainer(items, ObjectKind::Any, container);
}

DevBridgeStatus loadCategory(const CKvID& category, const CKvID& op)
{
    return DevBridge_LoadCategory(category, op);
}

DevBridgeStatus importFiles(const std::list<ImportFile>& files, const CKvID& destination, const CKvID& op)
{
    return DevBridge_ImportScannedFiles(files, destination, op);
}

// The folder is passed as a pointer into the caller's string, which stays valid because the call
// returns only when the export is done.
DevBridgeStatus exportItems(const std::list<CKvID>& ids, const std::wstring& folder, const CKvID& op)
{
    return DevBridge_ExportItems(ids, folder.c_str(), op);
}

DevBridgeStatus copyItems(const std::list<CKvID>& ids, const CKvID& destination, const CKvID& op)
{
    return DevBridge_CopyItems(ids, destination, op);
}

// The library wants the record first and the operation id last; result below swaps its arguments
// in the same way.
DevBridgeStatus progress(const CKvID& op, TaskProgressRecord* record)
{
    return DevBridge_GetProgress(record, op);
}

DevBridgeStatus cancel(const CKvID& op)
{
    return DevBridge_Cancel(op);
}

DevBridgeStatus result(const CKvID& op, OperationResult* out)
{
    return DevBridge_GetResult(out, op);
}

DevBridgeStatus setDownloadDataDir(const std::wstring& folder)
{
    return DevBridge_SetDownloadDataDir(folder);
}

// Both numbers are wrapped as ids, including a device of -1, which stands for the PC.
DevBridgeStatus addDownload(const std::wstring& url, const std::wstring& folder, int device, int taskId)
{
    return DevBridge_AddDownloadTask(url, folder.c_str(), CKvID(device), CKvID(taskId));
}

DevBridgeStatus runDownload(int taskId)
{
    return DevBridge_RunDownloadTask(CKvID(taskId));
}

DevBridgeStatus downloadInfo(int taskId, const std::list<std::wstring>& keys, std::list<CKvVarValue>* values)
{
    return DevBridge_GetDownloadInfo(CKvID(taskId), keys, values);
}

DevBridgeStatus downloadHistory(std::list<DownloadRecord>* records)
{
    return DevBridge_GetDownloadHistory(records);
}

DevBridgeStatus removeDownload(int taskId)
{
    return DevBridge_RemoveDownloadTask(CKvID(taskId));
}

DevBridgeStatus resetDownload(int taskId)
{
    return DevBridge_ResetDownloadTask(CKvID(taskId));
}

} // namespace gateway

namespace {

// The first value of a one-key read; null when the read failed or gave none.
template <typename Use>
DevBridgeStatus readOne(const CKvID& id, const wchar_t* key, Use use)
{
    std::list<CKvVarValue> values;
    // A null key is replaced first, because building a std::wstring from a null pointer is
    // undefined behaviour.
    const DevBridgeStatus status = gateway::attributes(id, {std::wstring(key ? key : L"")}, &values);
    // A successful read that gave no value skips the callback but still returns 0. The status
    // alone therefore does not tell whether the output was written, and callers should give it a
    // start value.
    if (status == 0 && !values.empty())
        use(values.front());
    return status;
}

} // namespace

// A value that is not a text yields a null pointer here and leaves out as it was, with the status
// still 0.
DevBridgeStatus getStrAttr(const CKvID& id, const wchar_t* key, std::wstring* out)
{
    return readOne(id, key, [out](const CKvVarValue& v) {
        if (const wchar_t* text = v.wstr(); text && out)
            *out = text;
    });
}

// Unlike the text, byte and flag reads, this one overwrites out for a value of the wrong kind too,
// with the 0 that intOfValue gives.
DevBridgeStatus getIntAttr(const CKvID& id, const wchar_t* key, int64_t* out)
{
    return readOne(id, key, [out](const CKvVarValue& v) {
        if (out)
            *out = intOfValue(v);
    });
}

DevBridgeStatus getBytesAttr(const CKvID& id, const wchar_t* key, CKvID* out)
{
    // Tests the type tag, where the text and flag reads test a pointer for null.
    return readOne(id, key, [out](const CKvVarValue& v) {
        if (out && v.type() == CKvVarValue::TagBytes)
            *out = v.bytes();
    });
}

DevBridgeStatus getBoolAttr(const CKvID& id, const wchar_t* key, bool* out)
{
    return readOne(id, key, [out](const CKvVarValue& v) {
        if (const bool* flag = v.boolPtr(); flag && out)
            *out = *flag;
    });
}

// Text already in out counts as a first part, so the first key's text is then preceded by a
// separator. A null out is tolerated and still gives the status.
DevBridgeStatus getJoinedStrAttr(const CKvID& id, const std::list<std::wstring>& keys, std::wstring* out,
                                 const std::wstring& separator)
{
    // All keys in one read; a failure is repeated key by key, which tells
    // where the texts end.
    std::list<CKvVarValue> values;
    if (gateway::attributes(id, keys, &values) == 0) {
        auto value = values.cbegin();
        // Runs over the keys and not the values, so a missing value counts as an empty text and
        // keeps its separator. With a space as separator, "Ann" and "Lee" give "Ann Lee", and
        // "Ann" with a missing second value gives "Ann" followed by a space.
        for (size_t i = 0; i < keys.size(); ++i) {
            appendJoined(value != values.cend() ? value->wstr() : nullptr, separator, out);
            if (value != values.cend())
                ++value;
        }
        return 0;
    }
    for (const std::wstring& key : keys) {
        std::wstring text;
        // Ends at the first key that fails, with the texts of the keys before it already joined in
        // out. If every key succeeds this time, the failure of the combined read is forgotten and
        // 0 is returned.
        if (const DevBridgeStatus status = getStrAttr(id, key.c_str(), &text))
            return status;
        appendJoined(text.c_str(), separator, out);
    }
    return 0;
}

DevBridgeStatus getJoinedStrAttrs(const std::list<CKvID>& ids, const std::list<std::wstring>& keys,
                                  std::vector<std::wstring>* out, const std::wstring& separator)
{
    std::list<ObjectValues> objects;
    // The null parent tells the library that the ids are whole. Nothing has been written to out
    // yet, so a failed call leaves it alone.
    if (const DevBridgeStatus status = gateway::attributesOfMany(CKvID(), ids, keys, &objects))
        return status;
    if (!out)
        return 0;
    out->reserve(out->size() + objects.size());
    for (const ObjectValues& object : objects) {
        // Every object gets an entry, even one without values, so the new texts stay in step with
        // the returned objects. The reference is used only until the next emplace_back, which
        // could otherwise invalidate it.
        std::wstring& joined = out->emplace_back();
        for (const CKvVarValue& value : object.values)
            appendJoined(value.wstr(), separator, &joined);
    }
    return 0;
}

// Tries the wide kind first and widens a 32-bit number with its sign kept. A result of 0 may mean
// a real zero or a value that is no integer.
int64_t intOfValue(const CKvVarValue& value)
{
    if (const int64_t* wide = value.int64Ptr())
        return *wide;
    if (const int32_t* narrow = value.int32Ptr())
        return *narrow;
    return 0;
}

void appendJoined(const wchar_t* text, const std::wstring& separator, std::wstring* out)
{
    if (!out)
        return;
    // The separator depends on whether out holds text, not on how many parts came before. With "-"
    // as separator, the parts "a", "" and "b" give "a--b", while "" and "b" give just "b".
    if (!out->empty())
        *out += separator;
    // A null text adds nothing itself, but the separator before it has already been written, so it
    // behaves like an empty text.
    if (text)
        *out += text;
}
