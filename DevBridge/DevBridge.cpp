// The exported entry points: each records its call, then hands it to the Bridge.

#include "Bridge.h"
#include "DevBridgeTestControl.h"
#include "Status.h"
#include "Text.h"

#include <chrono>
#include <optional>

using namespace devbridge;

namespace {

// Writes an id for the call log, one bracket per segment: segments 1, 5 and 12 give "[1][5][12]".
// A null id gives "[]". An id that is not whole is not split into segments; only its size is told,
// as in "[?7 bytes]".
std::wstring idText(const CKvID& id)
{
    if (id.isNull())
        return L"[]";
    if (!id.isWhole())
        return L"[?" + std::to_wstring(id.size()) + L" bytes]";
    std::wstring out;
    for (uint32_t i = 0; i < id.segmentCount(); ++i)
        out += L"[" + std::to_wstring(id.segment(i)) + L"]";
    return out;
}

std::wstring idsText(const std::list<CKvID>& ids)
{
    std::wstring out = L"{";
    // The opening brace alone has size 1, so the first id gets no comma. Later ones do, because
    // idText() yields at least "[]" and out has grown by then.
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

// Reduces scanned files to their paths, so that their log text has the same form as that of plain
// paths.
std::wstring pathsText(const std::list<ImportFile>& files)
{
    std::list<std::wstring> paths;
    for (const ImportFile& file : files)
        paths.push_back(file.path);
    return keysText(paths);
}

// Writes one value for the log by asking for each type in turn; the first accessor that gives a
// pointer decides. Strings are quoted, which tells the text "5" from the number 5. Bytes show only
// their count, so a picture does not flood the log, and a value of no type handled here shows as
// "-".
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

// Logs a call; its arguments' text (made by arguments()) only when the
// process keeps a log, which the program does not.
template <typename Arguments>
void logCall(const char* function, const Arguments& arguments)
{
    CallRecordLog& log = Bridge::instance().callLog();
    if (log.enabled())
        log.add(function, arguments());
}

// For calls without arguments: the record is still made, with an empty argument text.
void logCall(const char* function)
{
    logCall(function, [] { return std::wstring(); });
}

// Logs a call, then lets the test controls answer it instead (held, failed).
template <typename Arguments>
std::optional<DevBridgeStatus> enter(const CallSubject& call, const Arguments& arguments)
{
    // Logged before the gate is asked, so a call that is held or failed there is in the log as
    // well.
    logCall(call.function, arguments);
    // An empty optional lets the entry point go on to the Bridge; a filled one is the status the
    // entry point returns at once.
    return Bridge::instance().gate(call);
}

// The key of a download task is the number of a whole id with exactly one segment. Anything else
// (a null id, a partial one, one with two segments) becomes -1. The add entry point refuses
// negative keys itself; the other download calls hand the -1 on to downloads().
int32_t taskKey(const CKvID& id)
{
    return id.isWhole() && id.segmentCount() == 1 ? id.toInt() : -1;
}

} // namespace

extern "C" {

// Logged, but not sent through enter(), so the gate is not asked here. The answer comes from
// Bridge::init(), whose statuses a test sets with setInitStatus().
DevBridgeStatus DevBridge_Init(IKvSink* sink)
{
    logCall("DevBridge_Init");
    return Bridge::instance().init(sink);
}

// Returns nothing, so there is no status the gate could answer with; the call is only logged.
void DevBridge_Uninit()
{
    logCall("DevBridge_Uninit");
    Bridge::instance().uninit();
}

// The pattern of the gated entry points: enter() gets the subject of the call and a lambda for its
// log text, and the Bridge is reached only when no answer comes back. In the subject, id is the
// object the call is about, target a destination, ids the items and op the operation or task. The
// place is the entry point's own constant, so a new entry point needs one too.
DevBridgeStatus DevBridge_OpenDevice(const CKvID& device)
{
    if (auto answer = enter({.function = "DevBridge_OpenDevice", .place = PlaceOpenDevice, .id = &device},
                            [&] { return idText(device); }))
        return *answer;
    return Bridge::instance().openDevice(device);
}

DevBridgeStatus DevBridge_CloseDevice(const CKvID& device)
{
    if (auto answer = enter({.function = "DevBridge_CloseDevice", .place = PlaceCloseDevice, .id = &device},
                            [&] { return idText(device); }))
        return *answer;
    return Bridge::instance().closeDevice(device);
}

// reserved goes into the log text only; the Bridge never receives it, so its value cannot change
// the answer.
DevBridgeStatus DevBridge_GetChildren(const CKvID& parent, std::wstring kind, std::list<CKvID>* children,
                                      const CKvID& reserved)
{
    if (auto answer = enter({.function = "DevBridge_GetChildren", .place = PlaceGetChildren, .id = &parent},
                            [&] { return idText(parent) + L" \"" + kind + L"\" " + idText(reserved); }))
        return *answer;
    return Bridge::instance().getChildren(parent, kind, children);
}

DevBridgeStatus DevBridge_CountChildren(const CKvID& parent, std::wstring kind, int* count)
{
    if (auto answer = enter({.function = "DevBridge_CountChildren", .place = PlaceCountChildren, .id = &parent},
                            [&] { return idText(parent) + L" \"" + kind + L"\""; }))
        return *answer;
    return Bridge::instance().countChildren(parent, kind, count);
}

// Answers with a bool, which cannot carry a status of the gate, so the call is logged and goes
// straight to the Bridge.
bool DevBridge_IsDeleted(const CKvID& id)
{
    logCall("DevBridge_IsDeleted", [&] { return idText(id); });
    return Bridge::instance().isDeleted(id);
}

DevBridgeStatus DevBridge_GetAttributes(const CKvID& id, const std::list<std::wstring>& keys,
                                        std::list<CKvVarValue>* values)
{
    if (auto answer = enter(
            {.function = "DevBridge_GetAttributes", .place = PlaceGetAttributes, .id = &id, .keys = &keys},
            [&] { return idText(id) + L" " + keysText(keys); }))
        return *answer;
    return Bridge::instance().getAttributes(id, keys, values);
}

DevBridgeStatus DevBridge_GetAttributesOfMany(const CKvID& parent, const std::list<CKvID>& ids,
                                              const std::list<std::wstring>& keys, std::list<ObjectValues>* objects)
{
    // The log names how many ids, not each: a call may name a whole category.
    if (auto answer = enter(
            {.function = "DevBridge_GetAttributesOfMany",
             .place = PlaceAttributesOfMany,
             .id = &parent,
             .ids = &ids,
             .keys = &keys},
            [&] { return idText(parent) + L" " + std::to_wstring(ids.size()) + L" ids " + keysText(keys); }))
        return *answer;
    // Both the parent and the ids are passed on, though the log text gives only the number of ids.
    return Bridge::instance().getAttributesOfMany(parent, ids, keys, objects);
}

DevBridgeStatus DevBridge_SetAttributes(const CKvID& id, const std::list<std::wstring>& keys,
                                        const std::list<CKvVarValue>& values)
{
    if (auto answer = enter(
            {.function = "DevBridge_SetAttributes", .place = PlaceSetAttributes, .id = &id, .keys = &keys},
            [&] { return idText(id) + L" " + keysText(keys) + L" " + valuesText(values); }))
        return *answer;
    return Bridge::instance().setAttributes(id, keys, values, PlaceSetAttributes);
}

DevBridgeStatus DevBridge_SetAttribute(const CKvID& id, std::wstring key, CKvVarValue value)
{
    // For this key the log text holds *** in place of the value; setAttributes() below still gets
    // the real one.
    const bool secret = key == AttrKey::A_BACKUP_PASSWORD;
    if (auto answer = enter({.function = "DevBridge_SetAttribute", .place = PlaceSetAttribute, .id = &id, .key = &key},
                            [&] { return idText(id) + L" " + key + L" " + (secret ? L"***" : valueText(value)); }))
        return *answer;
    // The single pair becomes two lists of one entry, so one method serves both setters. The place
    // is the only thing that tells it which of the two was called.
    return Bridge::instance().setAttributes(id, {key}, {value}, PlaceSetAttribute);
}

// The gate is given the parent as id, since the new object has no id yet when it is asked. newId
// goes to the Bridge untouched, so a call answered by the gate leaves it as the caller had it.
DevBridgeStatus DevBridge_CreateChild(const CKvID& parent, std::wstring kind, CKvID* newId,
                                      const std::list<std::wstring>& keys, const std::list<CKvVarValue>& values)
{
    if (auto answer = enter(
            {.function = "DevBridge_CreateChild", .place = PlaceCreateChild, .id = &parent, .keys = &keys},
            [&] { return idText(parent) + L" \"" + kind + L"\" " + keysText(keys) + L" " + valuesText(values); }))
        return *answer;
    return Bridge::instance().createChild(parent, kind, newId, keys, values);
}

DevBridgeStatus DevBridge_DeleteObject(const CKvID& id)
{
    if (auto answer = enter({.function = "DevBridge_DeleteObject", .place = PlaceDeleteObject, .id = &id},
                            [&] { return idText(id); }))
        return *answer;
    return Bridge::instance().deleteObject(id);
}

DevBridgeStatus DevBridge_Commit(const CKvID& id)
{
    if (auto answer = enter({.function = "DevBridge_Commit", .place = PlaceCommit, .id = &id},
                            [&] { return idText(id); }))
        return *answer;
    return Bridge::instance().commit(id);
}

DevBridgeStatus DevBridge_DeleteItems(const std::list<CKvID>& items)
{
    if (auto answer = enter({.function = "DevBridge_DeleteItems", .place = PlaceDeleteItems, .ids = &items},
                            [&] { return idsText(items); }))
        return *answer;
    return Bridge::instance().deleteItems(items);
}

// kind is logged but not passed on: the Bridge gets only the items and the container. The
// container is the target of the call, not its id, and a test's match has to name it that way.
DevBridgeStatus DevBridge_AddToContainer(const std::list<CKvID>& items, std::wstring kind, const CKvID& container)
{
    if (auto answer = enter(
            {.function = "DevBridge_AddToContainer", .place = PlaceAddToContainer, .target = &container, .ids = &items},
            [&] { return idsText(items) + L" \"" + kind + L"\" " + idText(container); }))
        return *answer;
    return Bridge::instance().addToContainer(items, container);
}

// op names the operation, so that the progress, cancel and result calls can refer to it by the
// same id.
DevBridgeStatus DevBridge_LoadCategory(const CKvID& category, const CKvID& op)
{
    if (auto answer = enter(
            {.function = "DevBridge_LoadCategory", .place = PlaceLoadCategory, .id = &category, .op = &op},
            [&] { return idText(category) + L" " + idText(op); }))
        return *answer;
    return Bridge::instance().loadCategory(category, op);
}

DevBridgeStatus DevBridge_ImportFiles(const std::list<std::wstring>& paths, const CKvID& destination, const CKvID& op)
{
    if (auto answer = enter(
            {.function = "DevBridge_ImportFiles", .place = PlaceImport, .target = &destination, .op = &op},
            [&] { return keysText(paths) + L" " + idText(destination) + L" " + idText(op); }))
        return *answer;
    // Plain paths become ImportFile entries whose second member is empty, as nothing has been
    // found out about these files beforehand. Both import entry points then share one Bridge
    // method. The list is built after the gate, so an answered call does not pay for it.
    std::list<ImportFile> files;
    for (const std::wstring& path : paths)
        files.push_back({path, std::nullopt});
    return Bridge::instance().importFiles(files, destination, op);
}

// The gate, too, sees the function name and place of DevBridge_ImportFiles, so a test rule for
// that name covers both ways to import. Giving this entry point a name of its own would let
// scanned imports slip past such rules.
DevBridgeStatus DevBridge_ImportScannedFiles(const std::list<ImportFile>& files, const CKvID& destination,
                                             const CKvID& op)
{
    // Logged as the entry it is (15): the files' answers are no arguments of its own.
    if (auto answer = enter(
            {.function = "DevBridge_ImportFiles", .place = PlaceImport, .target = &destination, .op = &op},
            [&] { return pathsText(files) + L" " + idText(destination) + L" " + idText(op); }))
        return *answer;
    return Bridge::instance().importFiles(files, destination, op);
}

DevBridgeStatus DevBridge_ExportItems(const std::list<CKvID>& ids, const wchar_t* folder, const CKvID& op)
{
    if (auto answer = enter({.function = "DevBridge_ExportItems", .place = PlaceExport, .ids = &ids, .op = &op}, [&] {
            // A null folder is written as "(null)", because appending a null pointer to a wstring
            // is undefined. The Bridge below receives the null itself.
            return idsText(ids) + L" \"" + (folder ? folder : L"(null)") + L"\" " + idText(op);
        }))
        return *answer;
    return Bridge::instance().exportItems(ids, folder, op);
}

// Works through the items in the calling thread and returns when the run is finished, so progress
// and cancel calls for op have to come from another thread. An item that cannot be read is marked
// failed and the run goes on. A destination that names something inside a category, and not a
// device or a category itself, ends the call with CodeBadId before any item is copied.
DevBridgeStatus DevBridge_CopyItems(const std::list<CKvID>& ids, const CKvID& destination, const CKvID& op)
{
    if (auto answer = enter(
            {.function = "DevBridge_CopyItems", .place = PlaceCopy, .target = &destination, .ids = &ids, .op = &op},
            [&] { return idsText(ids) + L" " + idText(destination) + L" " + idText(op); }))
        return *answer;
    return Bridge::instance().copyItems(ids, destination, op);
}

// Here the operation is the object asked about, so the gate gets it as id and not as op;
// cancelling and fetching the result do the same. A test rule that names the operation as op fits
// the calls that start it, not these three.
DevBridgeStatus DevBridge_GetProgress(TaskProgressRecord* record, const CKvID& op)
{
    if (auto answer = enter({.function = "DevBridge_GetProgress", .place = PlaceGetProgress, .id = &op},
                            [&] { return idText(op); }))
        return *answer;
    return Bridge::instance().getProgress(record, op);
}

DevBridgeStatus DevBridge_Cancel(const CKvID& op)
{
    if (auto answer = enter({.function = "DevBridge_Cancel", .place = PlaceCancel, .id = &op},
                            [&] { return idText(op); }))
        return *answer;
    return Bridge::instance().cancel(op);
}

DevBridgeStatus DevBridge_GetResult(OperationResult* result, const CKvID& op)
{
    if (auto answer = enter({.function = "DevBridge_GetResult", .place = PlaceGetResult, .id = &op},
                            [&] { return idText(op); }))
        return *answer;
    return Bridge::instance().getResult(result, op);
}

DevBridgeStatus DevBridge_GetDeviceValues(const CKvID& device, const std::list<std::wstring>& keys,
                                          std::list<CKvVarValue>* values)
{
    if (auto answer = enter(
            {.function = "DevBridge_GetDeviceValues", .place = PlaceDeviceValues, .id = &device, .keys = &keys},
            [&] { return idText(device) + L" " + keysText(keys); }))
        return *answer;
    return Bridge::instance().getDeviceValues(device, keys, values);
}

// Returns nothing and skips the gate. The mode is handed on unchecked, whatever number the caller
// gives.
void DevBridge_SetTranscodeMode(int mode)
{
    logCall("DevBridge_SetTranscodeMode", [&] { return std::to_wstring(mode); });
    Bridge::instance().setTranscodeMode(mode);
}

DevBridgeStatus DevBridge_AddDownloadTask(std::wstring url, const wchar_t* folder, const CKvID& device,
                                          const CKvID& taskId)
{
    if (auto answer = enter(
            {.function = "DevBridge_AddDownloadTask", .place = PlaceAddDownload, .target = &device}, [&] {
                return url + L" \"" + (folder ? folder : L"(null)") + L"\" " + idText(device) + L" " + idText(taskId);
            }))
        return *answer;
    // Checked after the gate, so a test's answer wins even over bad arguments. The folder must be
    // tested before add() gets it, and isDevice() must hold before toInt() is used as the device's
    // key.
    if (!folder || taskKey(taskId) < 0 || !device.isDevice())
        return placed(PlaceAddDownload, CodeBadArgument);
    // downloads() answers with a bare code, and placed() joins it with the place into the status
    // returned. The Bridge methods called elsewhere return a full status, so they need no such
    // step.
    return placed(PlaceAddDownload, Bridge::instance().downloads().add(taskKey(taskId), url, folder, device.toInt()));
}

// The gate gets the task as op, so a test can pick out one task's run. No key is checked here: an
// id that is no task reaches run() as -1.
DevBridgeStatus DevBridge_RunDownloadTask(const CKvID& taskId)
{
    if (auto answer = enter({.function = "DevBridge_RunDownloadTask", .place = PlaceRunDownload, .op = &taskId},
                            [&] { return idText(taskId); }))
        return *answer;
    return placed(PlaceRunDownload, Bridge::instance().downloads().run(taskKey(taskId)));
}

// The gate sees the keys but not the task, so a test rule cannot tell the tasks apart here; the
// task id appears in the log text only.
DevBridgeStatus DevBridge_GetDownloadInfo(const CKvID& taskId, const std::list<std::wstring>& keys,
                                          std::list<CKvVarValue>* values)
{
    if (auto answer = enter({.function = "DevBridge_GetDownloadInfo", .place = PlaceDownloadInfo, .keys = &keys},
                            [&] { return idText(taskId) + L" " + keysText(keys); }))
        return *answer;
    return placed(PlaceDownloadInfo, Bridge::instance().downloads().info(taskKey(taskId), keys, values));
}

DevBridgeStatus DevBridge_GetDownloadHistory(std::list<DownloadRecord>* records)
{
    // enter() needs a callable for the log text, so a call without arguments passes one that
    // returns an empty string.
    if (auto answer = enter({.function = "DevBridge_GetDownloadHistory", .place = PlaceDownloadHistory},
                            [] { return std::wstring(); }))
        return *answer;
    return placed(PlaceDownloadHistory, Bridge::instance().downloads().history(records));
}

// As with the info call, the task id is in the log text but not in what the gate is given. The
// same goes for the reset below.
DevBridgeStatus DevBridge_RemoveDownloadTask(const CKvID& taskId)
{
    if (auto answer = enter({.function = "DevBridge_RemoveDownloadTask", .place = PlaceRemoveDownload},
                            [&] { return idText(taskId); }))
        return *answer;
    return placed(PlaceRemoveDownload, Bridge::instance().downloads().remove(taskKey(taskId)));
}

DevBridgeStatus DevBridge_ResetDownloadTask(const CKvID& taskId)
{
    if (auto answer = enter({.function = "DevBridge_ResetDownloadTask", .place = PlaceResetDownload},
                            [&] { return idText(taskId); }))
        return *answer;
    return placed(PlaceResetDownload, Bridge::instance().downloads().reset(taskKey(taskId)));
}

DevBridgeStatus DevBridge_SetDownloadDataDir(const std::wstring& folder)
{
    if (auto answer = enter({.function = "DevBridge_SetDownloadDataDir", .place = PlaceDownloadDir},
                            [&] { return folder; }))
        return *answer;
    return placed(PlaceDownloadDir, Bridge::instance().downloads().setDataDir(folder));
}

} // extern "C"

namespace devbridgetest {

// The test controls from here on act on the same Bridge instance as the exported calls. They are
// neither logged nor gated, so a test's own steps do not show up in calls(), and a hold rule
// cannot block the call that would release it.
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

// Returns a ticket to pass to eventStepDone(), so a test can ask for a step and look later whether
// it is done.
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

// False when the Bridge has no device of that number, in which case nothing changes.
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

// A held call keeps its caller waiting inside enter(), so a test makes that call on another
// thread, uses waitForHeldCalls() to learn that it has arrived, and then lets it go with
// releaseCalls().
void holdCalls(const CallMatch& match)
{
    Bridge::instance().control().hold(match);
}

void releaseCalls(const std::string& function)
{
    Bridge::instance().control().release(function);
}

int heldCalls(const std::string& function)
{
    return Bridge::instance().control().held(function);
}

bool waitForHeldCalls(int count, const std::string& function, int timeoutMs)
{
    return Bridge::instance().control().waitForHeld(count, function, std::chrono::milliseconds(timeoutMs));
}

// The status given is what the matching entry point returns, in place of the Bridge's own answer;
// the Bridge method behind it is not run.
void failCalls(const CallMatch& match, DevBridgeStatus status, int count)
{
    Bridge::instance().control().fail(match, status, count);
}

void clearFailures()
{
    Bridge::instance().control().clearFailures();
}

void resetControls()
{
    Bridge::instance().resetControls();
}

// Returns copies of the records, so the list stays usable after clearCalls(). Calls made while the
// log was not enabled are missing, because logCall() adds nothing then.
std::vector<Call> calls()
{
    std::vector<Call> out;
    for (const auto& r : Bridge::instance().callLog().records())
        out.push_back({r.serial, r.function, r.arguments, r.thread});
    return out;
}

void clearCalls()
{
    Bridge::instance().callLog().clear();
}

} // namespace devbridgetest
