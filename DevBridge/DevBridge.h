#pragma once

// DevBridge: the entry points of the device-access library.
//
// Calls block until their work is done. The caller owns everything it
// passes; lists and wide strings cross in the standard library's layout
// (both sides are built with one compiler and runtime). Ids are CKvID; an
// operation id ("op") names one long operation for GetProgress and Cancel
// (CKvID(0) when nobody polls it). Children are returned relative to their
// parent (one segment): the full id is parent + child.
//
// Threads: events reach the sink on the library's own thread. No call may
// hold a lock of the library while it calls the sink, because the program
// calls back into the library (Cancel, OpenDevice, GetAttributes ...) from
// other threads while the sink waits for them. GetProgress, Cancel and
// GetDownloadInfo return at once, also while another thread is inside the
// blocking call of the same operation. SetDownloadDataDir and
// GetDownloadHistory are also called before Init; Init may follow Uninit.

#include "DevBridgeTypes.h"

#include <list>
#include <string>

// The entry points; the number is the ordinal of each.
extern "C" {

// 1: registers the sink; events start after it. 2: no events after it returns.
DevBridgeStatus DevBridge_Init(IKvSink* sink);
void DevBridge_Uninit();

// 21: opens a device: 0 open, code DevCodeMustTrust or DevCodeSoftwareTooOld,
// or another failure. Cheap and idempotent: it is polled every 80 ms.
DevBridgeStatus DevBridge_OpenDevice(const CKvID& device);
// 22: closes a device; does not raise an offline event of its own.
DevBridgeStatus DevBridge_CloseDevice(const CKvID& device);

// 3: appends the relative ids of the children of the given kind ("" = all)
// in the library's order. The last argument is reserved: CKvID(0), or the
// op of the transfer that lists.
DevBridgeStatus DevBridge_GetChildren(const CKvID& parent, std::wstring kind, std::list<CKvID>* children,
                                      const CKvID& reserved);
// 20: the number of children of the given kind ("" = all).
DevBridgeStatus DevBridge_CountChildren(const CKvID& parent, std::wstring kind, int* count);
// 8: true when the object was removed (deleted, not yet committed). Takes relative ids too.
bool DevBridge_IsDeleted(const CKvID& id);

// 28: appends exactly one value per key, in key order; the tag tells the kind.
DevBridgeStatus DevBridge_GetAttributes(const CKvID& id, const std::list<std::wstring>& keys,
                                        std::list<CKvVarValue>* values);
// 40: the values of keys for many objects in one call. With ids empty: every
// child of parent, in the order GetChildren lists them; otherwise each object
// parent + id (a null parent: ids are whole). Appends one record per object in
// that order: its values as GetAttributes answers them, or, for an object that
// cannot be read (removed meanwhile: code 0x41), its status and no values. The
// call fails as a whole when parent cannot be listed or a device of the
// objects is not connected (0x42; 0x48 when it went during the call).
DevBridgeStatus DevBridge_GetAttributesOfMany(const CKvID& parent, const std::list<CKvID>& ids,
                                              const std::list<std::wstring>& keys, std::list<ObjectValues>* objects);
// 29: sets one value per key, in order.
DevBridgeStatus DevBridge_SetAttributes(const CKvID& id, const std::list<std::wstring>& keys,
                                        const std::list<CKvVarValue>& values);
// 6: sets one attribute; for "A_BACKUP_PASSWORD" 0 means the password was accepted.
DevBridgeStatus DevBridge_SetAttribute(const CKvID& id, std::wstring key, CKvVarValue value);

// 12: creates a child of the given kind ("" = default); newId receives its
// relative id. 13: deletes one object. 27: saves the changes of an object.
DevBridgeStatus DevBridge_CreateChild(const CKvID& parent, std::wstring kind, CKvID* newId,
                                      const std::list<std::wstring>& keys, const std::list<CKvVarValue>& values);
DevBridgeStatus DevBridge_DeleteObject(const CKvID& id);
DevBridgeStatus DevBridge_Commit(const CKvID& id);

// 23: deletes items. 26: adds items to a container (a playlist); kind is "".
DevBridgeStatus DevBridge_DeleteItems(const std::list<CKvID>& items);
DevBridgeStatus DevBridge_AddToContainer(const std::list<CKvID>& items, std::wstring kind, const CKvID& container);

// 14: (re)loads a data category [device][type], or backs it up; blocks.
DevBridgeStatus DevBridge_LoadCategory(const CKvID& category, const CKvID& op);
// 15: PC files to a device or category. 16: device items to a PC folder.
// 17: device items to another device or category. Each blocks until done.
DevBridgeStatus DevBridge_ImportFiles(const std::list<std::wstring>& paths, const CKvID& destination, const CKvID& op);
// 15 with what a scan read of each file (ImportFile), so that the import
// does not read it again where it is told.
DevBridgeStatus DevBridge_ImportScannedFiles(const std::list<ImportFile>& files, const CKvID& destination,
                                             const CKvID& op);
DevBridgeStatus DevBridge_ExportItems(const std::list<CKvID>& ids, const wchar_t* folder, const CKvID& op);
DevBridgeStatus DevBridge_CopyItems(const std::list<CKvID>& ids, const CKvID& destination, const CKvID& op);

// 19: fills the caller's reset record; 0 when it is valid. Returns at once.
DevBridgeStatus DevBridge_GetProgress(TaskProgressRecord* record, const CKvID& op);
// 18: asks the operation to end. Unknown, unused and finished ops are ignored.
DevBridgeStatus DevBridge_Cancel(const CKvID& op);
// 30: the per-type counts and failed names of a finished operation.
DevBridgeStatus DevBridge_GetResult(OperationResult* result, const CKvID& op);

// 38: appends one value per key, in key order, read from the device.
DevBridgeStatus DevBridge_GetDeviceValues(const CKvID& device, const std::list<std::wstring>& keys,
                                          std::list<CKvVarValue>* values);
// 39: TranscodeMode for later copies.
void DevBridge_SetTranscodeMode(int mode);

// 31: registers a download of url into folder, for device (CKvID(-1): the
// PC), under taskId. 32: runs it; returns when it is done. 33: appends one
// value per key ("VIDEO_FILESIZE", "VIDEO_FILENAME", "VIDEO_THUMBNAIL"),
// returns at once; fails for an unknown task. 34: appends the stored tasks. 35: forgets a task.
// 37: makes a failed task ready to run again. 36: where downloads and the
// history are kept (a folder ending in "/").
DevBridgeStatus DevBridge_AddDownloadTask(std::wstring url, const wchar_t* folder, const CKvID& device,
                                          const CKvID& taskId);
DevBridgeStatus DevBridge_RunDownloadTask(const CKvID& taskId);
DevBridgeStatus DevBridge_GetDownloadInfo(const CKvID& taskId, const std::list<std::wstring>& keys,
                                          std::list<CKvVarValue>* values);
DevBridgeStatus DevBridge_GetDownloadHistory(std::list<DownloadRecord>* records);
DevBridgeStatus DevBridge_RemoveDownloadTask(const CKvID& taskId);
DevBridgeStatus DevBridge_ResetDownloadTask(const CKvID& taskId);
DevBridgeStatus DevBridge_SetDownloadDataDir(const std::wstring& folder);

} // extern "C"
