// The exported entry points: each records its call, then hands it to the Bridge.

#include "Bridge.h"
#include "DevBridgeTestControl.h"
#include "Status.h"
#include "Text.h"

#include <cstring>

using devbridge::Bridge;
using devbridge::placed;

namespace {

// Shows an id as its 32-bit parts: 8 bytes holding 1 and 12 become "[1][12]". A null id is "[]",
// and a length that is not a multiple of 4, such as 6, is shown as "[?6 bytes]" so that the loop
// never reads past the end.
std::wstring idText(const CKvID& id)
{
    if (id.isNull())
        return L"[]";
    if (id.size() % 4 != 0)
        return L"[?" + std::to_wstring(id.size()) + L" bytes]";
    std::wstring out;
    for (uint32_t i = 0; i < id.size(); i += 4) {
        int32_t v = 0;
        // Copying the bytes avoids relying on the alignment of the id's buffer.
        std::memcpy(&v, id.data() + i, 4);
        out += L"[" + std::to_wstring(v) + L"]";
    }
    return out;
}

std::wstring idsText(const std::list<CKvID>& ids)
{
    std::wstring out = L"{";
    // The text starts as a lone brace, so a size above 1 means an id has already been written and
    // a comma is due.
    for (const CKvID& id : ids)
        out += (out.size() > 1 ? L"," : L"") + idText(id);
    return out + L"}";
}

std::wstring keysText(const std::list<std::wstring>& keys)
{
    std::wstring out = L"{";
    for (const std::wstring& key : keys)
        out += (out.size() > 1 ? L"," : L"") + key;
    return out + L"}";
}

// Each typed getter is tried in turn, and a null pointer passes on to the next. Bytes are shown
// only by their count, and a value that matches no case becomes "-".
std::wstring valueText(const CKvVarValue& v)
{
    if (const wchar_t* s = v.wstr())
        return L"\"" + std::wstring(s) + L"\"";
    if (const int32_t* n = v.int32Ptr())
        return std::to_wstring(*n);
    if (const int64_t* n = v.int64Ptr())
        return std::to_wstring(*n);
    if (const bool* b = v.boolPtr())
        return *b ? L"true" : L"false";
    if (v.type() == CKvVarValue::TagBytes)
        return L"<" + std::to_wstring(v.bytes().size()) + L" bytes>";
    return L"-";
}

std::wstring valuesText(const std::list<CKvVarValue>& values)
{
    std::wstring out = L"{";
    for (const CKvVarValue& v : values)
        out += (out.size() > 1 ? L"," : L"") + valueText(v);
    return out + L"}";
}

// Entry points call this before doing their work, so calls that are refused or fail are recorded
// too. Output parameters are left out of the text.
void logCall(const char* function, std::wstring arguments = {})
{
    Bridge::instance().callLog().add(function, std::move(arguments));
}

// Download tasks are keyed by a plain integer, so only a 4-byte id can name one. Any other length
// gives -1, which DevBridge_AddDownloadTask refuses.
int32_t taskKey(const CKvID& id)
{
    return id.size() == 4 ? id.toInt() : -1;
}

} // namespace

extern "C" {

DevBridgeStatus DevBridge_Init(IKvSink* sink)
{
    logCall("DevBridge_Init");
    return Bridge::instance().init(sink);
}

void DevBridge_Uninit()
{
    logCall("DevBridge_Uninit");
    Bridge::instance().uninit();
}

DevBridgeStatus DevBridge_OpenDevice(const CKvID& device)
{
    logCall("DevBridge_OpenDevice", idText(device));
    return Bridge::instance().openDevice(device);
}

DevBridgeStatus DevBridge_CloseDevice(const CKvID& device)
{
    logCall("DevBridge_CloseDevice", idText(device));
    return Bridge::instance().closeDevice(device);
}

DevBridgeStatus DevBridge_GetChildren(const CKvID& parent, std::wstring kind, std::list<CKvID>* children,
                                      const CKvID& reserved)
{
    // The reserved id appears in the log only; the Bridge does not receive it.
    logCall("DevBridge_GetChildren", idText(parent) + L" \"" + kind + L"\" " + idText(reserved));
    return Bridge::instance().getChildren(parent, kind, children);
}

DevBridgeStatus DevBridge_CountChildren(const CKvID& parent, std::wstring kind, int* count)
{
    logCall("DevBridge_CountChildren", idText(parent) + L" \"" + kind + L"\"");
    return Bridge::instance().countChildren(parent, kind, count);
}

bool DevBridge_IsDeleted(const CKvID& id)
{
    logCall("DevBridge_IsDeleted", idText(id));
    return Bridge::instance().isDeleted(id);
}

DevBridgeStatus DevBridge_GetAttributes(const CKvID& id, const std::list<std::wstring>& keys,
                                        std::list<CKvVarValue>* values)
{
    logCall("DevBridge_GetAttributes", idText(id) + L" " + keysText(keys));
    return Bridge::instance().getAttributes(id, keys, values);
}

// The place passed as the last argument tells the Bridge which entry point was used, since
// DevBridge_SetAttribute shares the same method.
DevBridgeStatus DevBridge_SetAttributes(const CKvID& id, const std::list<std::wstring>& keys,
                                        const std::list<CKvVarValue>& values)
{
    logCall("DevBridge_SetAttributes", idText(id) + L" " + keysText(keys) + L" " + valuesText(values));
    return Bridge::instance().setAttributes(id, keys, values, devbridge::PlaceSetAttributes);
}

DevBridgeStatus DevBridge_SetAttribute(const CKvID& id, std::wstring key, CKvVarValue value)
{
    // For this key the log gets "***" in place of the value, while the Bridge still receives the
    // real one. The test must come before the log text is built.
    const bool secret = key == L"A_BACKUP_PASSWORD";
    logCall("DevBridge_SetAttribute", idText(id) + L" " + key + L" " + (secret ? L"***" : valueText(value)));
    // A single attribute is passed as two lists of one element, so it takes the same path as
    // DevBridge_SetAttributes and differs only in its place.
    return Bridge::instance().setAttributes(id, {key}, {value}, devbridge::PlaceSetAttribute);
}

DevBridgeStatus DevBridge_CreateChild(const CKvID& parent, std::wstring kind, CKvID* newId,
                                      const std::list<std::wstring>& keys, const std::list<CKvVarValue>& values)
{
    logCall("DevBridge_CreateChild",
            idText(parent) + L" \"" + kind + L"\" " + keysText(keys) + L" " + valuesText(values));
    return Bridge::instance().createChild(parent, kind, newId, keys, values);
}

DevBridgeStatus DevBridge_DeleteObject(const CKvID& id)
{
    logCall("DevBridge_DeleteObject", idText(id));
    return Bridge::instance().deleteObject(id);
}

DevBridgeStatus DevBridge_Commit(const CKvID& id)
{
    logCall("DevBridge_Commit", idText(id));
    return Bridge::instance().commit(id);
}

DevBridgeStatus DevBridge_DeleteItems(const std::list<CKvID>& items)
{
    logCall("DevBridge_DeleteItems", idsText(items));
    return Bridge::instance().deleteItems(items);
}

// The kind is recorded but not passed on, so it has no influence on what the Bridge does with the
// items.
DevBridgeStatus DevBridge_AddToContainer(const std::list<CKvID>& items, std::wstring kind, const CKvID& container)
{
    logCall("DevBridge_AddToContainer", idsText(items) + L" \"" + kind + L"\" " + idText(container));
    return Bridge::instance().addToContainer(items, container);
}

DevBridgeStatus DevBridge_LoadCategory(const CKvID& category, const CKvID& op)
{
    logCall("DevBridge_LoadCategory", idText(category) + L" " + idText(op));
    return Bridge::instance().loadCategory(category, op);
}

DevBridgeStatus DevBridge_ImportFiles(const std::list<std::wstring>& paths, const CKvID& destination, const CKvID& op)
{
    // The paths are a list of wide strings like attribute keys, so keysText formats them as well.
    logCall("DevBridge_ImportFiles", keysText(paths) + L" " + idText(destination) + L" " + idText(op));
    return Bridge::instance().importFiles(paths, destination, op);
}

DevBridgeStatus DevBridge_ExportItems(const std::list<CKvID>& ids, const wchar_t* folder, const CKvID& op)
{
    // A null folder needs its own text here, because appending a null pointer to a string is
    // undefined. The null itself is still handed to exportItems.
    logCall("DevBridge_ExportItems", idsText(ids) + L" \"" + (folder ? folder : L"(null)") + L"\" " + idText(op));
    return Bridge::instance().exportItems(ids, folder, op);
}

DevBridgeStatus DevBridge_CopyItems(const std::list<CKvID>& ids, const CKvID& destination, const CKvID& op)
{
    logCall("DevBridge_CopyItems", idsText(ids) + L" " + idText(destination) + L" " + idText(op));
    return Bridge::instance().copyItems(ids, destination, op);
}

DevBridgeStatus DevBridge_GetProgress(TaskProgressRecord* record, const CKvID& op)
{
    logCall("DevBridge_GetProgress", idText(op));
    return Bridge::instance().getProgress(record, op);
}

DevBridgeStatus DevBridge_Cancel(const CKvID& op)
{
    logCall("DevBridge_Cancel", idText(op));
    return Bridge::instance().cancel(op);
}

DevBridgeStatus DevBridge_GetResult(OperationResult* result, const CKvID& op)
{
    logCall("DevBridge_GetResult", idText(op));
    return Bridge::instance().getResult(result, op);
}

DevBridgeStatus DevBridge_GetDeviceValues(const CKvID& device, const std::list<std::wstring>& keys,
                                          std::list<CKvVarValue>* values)
{
    logCall("DevBridge_GetDeviceValues", idText(device) + L" " + keysText(keys));
    return Bridge::instance().getDeviceValues(device, keys, values);
}

// There is no status to return, and the mode goes to the Bridge unchecked, whatever its value.
void DevBridge_SetTranscodeMode(int mode)
{
    logCall("DevBridge_SetTranscodeMode", std::to_wstring(mode));
    Bridge::instance().setTranscodeMode(mode);
}

DevBridgeStatus DevBridge_AddDownloadTask(std::wstring url, const wchar_t* folder, const CKvID& device,
                                          const CKvID& taskId)
{
    // Logging happens before the arguments are checked, so it has to cope with a null folder
    // itself.
    logCall("DevBridge_AddDownloadTask",
            url + L" \"" + (folder ? folder : L"(null)") + L"\" " + idText(device) + L" " + idText(taskId));
    // Refuses a null folder, a task id that is not 4 bytes long or holds a negative number, and a
    // device id of another length. An 8-byte task id, for example, gives key -1 and ends here with
    // CodeBadArgument. Past this point the folder can be used as text and the device id read as
    // one integer.
    if (!folder || taskKey(taskId) < 0 || device.size() != 4)
        return placed(devbridge::PlaceAddDownload, devbridge::CodeBadArgument);
    return placed(devbridge::PlaceAddDownload,
                  Bridge::instance().downloads().add(taskKey(taskId), url, folder, device.toInt()));
}

DevBridgeStatus DevBridge_RunDownloadTask(const CKvID& taskId)
{
    logCall("DevBridge_RunDownloadTask", idText(taskId));
    // The download methods return a bare code, and placed joins it with the place of this entry
    // point to form the status. The key is not checked here: an id of the wrong length is passed
    // on as -1, a key that DevBridge_AddDownloadTask does not let in.
    return placed(devbridge::PlaceRunDownload, Bridge::instance().downloads().run(taskKey(taskId)));
}

DevBridgeStatus DevBridge_GetDownloadInfo(const CKvID& taskId, const std::list<std::wstring>& keys,
                                          std::list<CKvVarValue>* values)
{
    logCall("DevBridge_GetDownloadInfo", idText(taskId) + L" " + keysText(keys));
    return placed(devbridge::PlaceDownloadInfo, Bridge::instance().downloads().info(taskKey(taskId), keys, values));
}

DevBridgeStatus DevBridge_GetDownloadHistory(std::list<DownloadRecord>* records)
{
    logCall("DevBridge_GetDownloadHistory");
    return placed(devbridge::PlaceDownloadHistory, Bridge::instance().downloads().history(records));
}

DevBridgeStatus DevBridge_RemoveDownloadTask(const CKvID& taskId)
{
    logCall("DevBridge_RemoveDownloadTask", idText(taskId));
    return placed(devbridge::PlaceRemoveDownload, Bridge::instance().downloads().remove(taskKey(taskId)));
}

DevBridgeStatus DevBridge_ResetDownloadTask(const CKvID& taskId)
{
    logCall("DevBridge_ResetDownloadTask", idText(taskId));
    return placed(devbridge::PlaceResetDownload, Bridge::instance().downloads().reset(taskKey(taskId)));
}

DevBridgeStatus DevBridge_SetDownloadDataDir(const std::wstring& folder)
{
    logCall("DevBridge_SetDownloadDataDir", folder);
    return placed(devbridge::PlaceDownloadDir, Bridge::instance().downloads().setDataDir(folder));
}

} // extern "C"

namespace devbridgetest {

// The functions from here on act on the same Bridge instance as the exported ones, so a test
// steers exactly what the program under test is using. They do not go through logCall and
// therefore add no entries of their own to the call log.
void setDevicesRoot(const std::string& root)
{
    Bridge::instance().setDevicesRoot(root);
}

void setManualEvents(bool manual)
{
    Bridge::instance().setManualEvents(manual);
}

void stepEvents()
{
    Bridge::instance().stepEvents();
}

// The returned number is the ticket to pass to eventStepDone, which lets a caller ask about this
// step later; stepEvents returns nothing to ask with.
uint64_t requestEventStep()
{
    return Bridge::instance().requestEventStep();
}

bool eventStepDone(uint64_t ticket)
{
    return Bridge::instance().eventStepDone(ticket);
}

void injectEvent(int32_t device, int event)
{
    Bridge::instance().injectEvent(device, event);
}

void setInitStatus(DevBridgeStatus first, DevBridgeStatus later)
{
    Bridge::instance().setInitStatus(first, later);
}

// False means that the Bridge has no device under this number. True means only that the device was
// found and told to accept, not what came of it.
bool acceptTrust(int32_t device)
{
    auto dev = Bridge::instance().device(device);
    if (!dev)
        return false;
    dev->acceptTrust();
    return true;
}

void pauseTransfersAfter(int64_t bytes)
{
    Bridge::instance().pauseTransfersAfter(bytes);
}

void resumeTransfers()
{
    Bridge::instance().resumeTransfers();
}

// Builds a separate list of the records present now, in the order the log gives them. Calls made
// afterwards do not appear in it, so a test must ask again to see them.
std::vector<Call> calls()
{
    std::vector<Call> out;
    for (const auto& r : Bridge::instance().callLog().records())
        out.push_back({r.serial, r.function, r.arguments, r.thread});
    return out;
}

// Lets a test drop earlier calls, so that the next calls() returns only what was recorded after
// this point.
void clearCalls()
{
    Bridge::instance().callLog().clear();
}

} // namespace devbridgetest
