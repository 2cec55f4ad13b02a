#pragma once

// The program's one way into the device library: typed calls over the
// DevBridge entry points. Pages, editors, transfers and downloads call these;
// only DeviceGateway.cpp includes DevBridge.h.
//
// Threads. "Worker" calls may take long (they load, back up or write a
// category, wait for the device or run a transfer) and belong on a worker of
// the task framework. "Any thread" calls return at once.
//
// Reads of objects (children, counts, attributes) are any-thread when their
// category is loaded, and the pages read only what their refresh loaded on a
// worker: then a read is a lookup in the library's memory under a shared
// lock. devbridge_bench, on a category of 100 000 items: a row's attributes
// 5-12 us, the count of the whole category about 10 ms, its whole child list
// 13-16 ms (a category of the demo device is a thousandth of that). So the
// models and views read their cells, the tool bar counts a category and a
// message page lists its loaded backup when shown, on the GUI thread (the
// machine was loaded about 30 on 8 cores when measured). A read of a
// category not loaded yet loads it first (a backup category answers "backup
// needed" instead), and a read waits while a transfer writes the category:
// keep such reads, and reads of "A_ICON" and "A_CONTENT" (they decode or
// read files), on a worker.
//
// Statuses are the library's (DevBridgeNames.h); 0 is success.

#include "DevBridgeTypes.h"
#include "core/controller/DevInfo.h"

#include <list>
#include <string>
#include <vector>

namespace gateway {

// ---- The library and its devices -----------------------------------------

// GUI thread, once: registers sink for device events. stop() ends them.
DevBridgeStatus start(IKvSink* sink);
void stop();
// Any thread: cheap and idempotent (polled while a device is awaited).
DevBridgeStatus openDevice(int device);
// Worker: closes a device without an offline event of its own.
DevBridgeStatus closeDevice(int device);
// Worker: the device's facts; a failed read leaves its field empty.
DevInfo deviceFacts(int device);
// Any thread: one value per key, read from the device (DeviceKey).
DevBridgeStatus deviceValues(int device, const std::list<std::wstring>& keys, std::list<CKvVarValue>* values);
// Any thread: how videos are transcoded by later copies.
void setTranscodeMode(TranscodeMode mode);

// ---- Objects of a loaded category (any thread, see above) ------------------

// Appends the relative ids of parent's children of the kind (ObjectKind), in
// the library's order. op: the transfer that lists, or none.
DevBridgeStatus children(const CKvID& parent, std::list<CKvID>* out, const wchar_t* kind = ObjectKind::Any,
                         const CKvID& op = CKvID(0));
DevBridgeStatus countChildren(const CKvID& parent, int* count, const wchar_t* kind = ObjectKind::Any);
// True when the object was removed and the removal not yet committed.
bool isDeleted(const CKvID& id);
// Appends exactly one value per key (AttrKey), in key order.
DevBridgeStatus attributes(const CKvID& id, const std::list<std::wstring>& keys, std::list<CKvVarValue>* values);
// Worker: the values of keys (AttrKey) of many objects in one library call:
// every child of parent when ids is empty, else parent + each id (a null
// parent: whole ids). Appends one record per object in that order; one that
// could not be read (removed meanwhile) has its status and no values.
DevBridgeStatus attributesOfMany(const CKvID& parent, const std::list<CKvID>& ids, const std::list<std::wstring>& keys,
                                 std::list<ObjectValues>* objects);

// ---- Changes (worker) -------------------------------------------------------

DevBridgeStatus setAttributes(const CKvID& id, const std::list<std::wstring>& keys,
                              const std::list<CKvVarValue>& values);
// One attribute; for AttrKey::A_BACKUP_PASSWORD 0 means the password was accepted.
DevBridgeStatus setAttribute(const CKvID& id, const wchar_t* key, const CKvVarValue& value);
// newId receives the new child's relative id.
DevBridgeStatus createChild(const CKvID& parent, const wchar_t* kind, CKvID* newId, const std::list<std::wstring>& keys,
                            const std::list<CKvVarValue>& values);
DevBridgeStatus deleteObject(const CKvID& id);
// Saves the changes made under id (an object or a category).
DevBridgeStatus commit(const CKvID& id);
DevBridgeStatus deleteItems(const std::list<CKvID>& items);
DevBridgeStatus addToContainer(const std::list<CKvID>& items, const CKvID& container);

// ---- Long operations under an operation id ---------------------------------

// Worker: (re)loads a category [device][type], or backs it up.
DevBridgeStatus loadCategory(const CKvID& category, const CKvID& op = CKvID(0));
// Worker: PC files to a device or category; device items to a PC folder or
// to another device or category. Each blocks until done.
DevBridgeStatus importFiles(const std::list<ImportFile>& files, const CKvID& destination, const CKvID& op);
DevBridgeStatus exportItems(const std::list<CKvID>& ids, const std::wstring& folder, const CKvID& op);
DevBridgeStatus copyItems(const std::list<CKvID>& ids, const CKvID& destination, const CKvID& op);
// Any thread, also while the operation runs: fills the reset record; 0 when valid.
DevBridgeStatus progress(const CKvID& op, TaskProgressRecord* record);
// Any thread: asks the operation to end; unknown and finished ones are ignored.
DevBridgeStatus cancel(const CKvID& op);
// Any thread: the counts and failed names of a finished operation.
DevBridgeStatus result(const CKvID& op, OperationResult* out);

// ---- Video downloads (task ids) ---------------------------------------------

// Any thread: where downloads and their history are kept (a folder ending in "/").
DevBridgeStatus setDownloadDataDir(const std::wstring& folder);
// Any thread: registers a download of url into folder for device (-1: the PC).
DevBridgeStatus addDownload(const std::wstring& url, const std::wstring& folder, int device, int taskId);
// Worker: runs the download; returns when it is done.
DevBridgeStatus runDownload(int taskId);
// Any thread: one value per key (DownloadKey); fails for an unknown task.
DevBridgeStatus downloadInfo(int taskId, const std::list<std::wstring>& keys, std::list<CKvVarValue>* values);
// Worker: the stored tasks.
DevBridgeStatus downloadHistory(std::list<DownloadRecord>* records);
// Any thread: forgets a task; makes a failed task ready to run again.
DevBridgeStatus removeDownload(int taskId);
DevBridgeStatus resetDownload(int taskId);

} // namespace gateway

// One-key attribute reads by value kind. Each returns the library's status;
// the out value changes only when the read succeeded and a value came back (a
// text only from a text value, bytes only from a byte value, a flag only from
// a boolean; a number of another kind reads 0). Any thread, as attributes().
DevBridgeStatus getStrAttr(const CKvID& id, const wchar_t* key, std::wstring* out);
DevBridgeStatus getIntAttr(const CKvID& id, const wchar_t* key, int64_t* out);
DevBridgeStatus getBytesAttr(const CKvID& id, const wchar_t* key, CKvID* out);
DevBridgeStatus getBoolAttr(const CKvID& id, const wchar_t* key, bool* out);

// The texts of keys in order, joined by separator (an empty first text puts
// no separator before the second). Stops at the first failed read and
// returns its status; what was joined before stays in out.
DevBridgeStatus getJoinedStrAttr(const CKvID& id, const std::list<std::wstring>& keys, std::wstring* out,
                                 const std::wstring& separator);

// Worker: the joined texts of keys (as getJoinedStrAttr joins them) of each
// whole id, in order, read in one library call; an object that could not be
// read gives an empty text. Returns the status of the call as a whole; when
// it failed, out is unchanged.
DevBridgeStatus getJoinedStrAttrs(const std::list<CKvID>& ids, const std::list<std::wstring>& keys,
                                  std::vector<std::wstring>* out, const std::wstring& separator);

// How the reads above take what came back: a number as getIntAttr gives it,
// and a text (null: none) appended to out as getJoinedStrAttr joins them.
int64_t intOfValue(const CKvVarValue& value);
void appendJoined(const wchar_t* text, const std::wstring& separator, std::wstring* out);
