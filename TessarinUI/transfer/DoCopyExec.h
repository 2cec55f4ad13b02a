#pragma once

// CDoCopyExec: the copy engine. One object carries out one transfer on a
// worker thread (DO_EXEC with doCopy): it turns the source and destination
// sides into exactly one blocking copy call of the device library:
//   PC files   -> device: gateway::importFiles
//   device     -> device: gateway::copyItems
//   device     -> PC:     gateway::exportItems
// The call runs under the current id of the operation-id sequence that the
// owning window passes in (and polls progress with); cancel() stops it.
//
// My-device mode (the category transfer windows) passes the sides through
// unchanged. 1-Click mode (whole categories) first rewrites the source list,
// loads the backup-based categories once per group, records what is being
// moved, and shows the disconnect notice itself when a device goes offline.
//
// A cancel or a device loss that comes before a library call has started
// is kept: the call is not made and doCopy answers DevStatusCancelled. Source ids
// that name no category or item (a bare device id, -1) are never copied.

#include "transfer/PrepareData.h"

#include "core/tasks/BaseExec.h"
#include "core/tasks/OperationIds.h"

#include <QObject>

#include <list>
#include <map>
#include <memory>
#include <mutex>

class CDoCopyExec : public QObject, public CBaseExecClass
{
    Q_OBJECT

public:
    CDoCopyExec(bool myDeviceMode, bool notDecrypt);

    // The window's ids, set before doCopy runs; without them the engine
    // mints ids of its own, so that cancel still reaches the copy.
    void setOperationIds(std::shared_ptr<COperationIdSequence> ids);

    // The body run on the worker: one transfer, its status in the low 32 bits.
    quint64 doCopy(CPrepareData src, CPrepareData des);
    // Stops the running library call (GUI thread, while doCopy blocks), then
    // marks the object cancelled.
    void cancel() override;

signals:
    // false once at the start, true right before each blocking copy or load.
    void sigSetLoading(bool loading);

public slots:
    // Stops the transfer when its source or destination device goes offline.
    void onDevOffline(int iDev);

private:
    // The steps of doCopy.
    void dropDeviceOnlySources(CPrepareData* src) const;
    void noteDevices(const CPrepareData& src, const CPrepareData& des);
    // 1-Click: all photos also bring the albums, all songs the playlists.
    void adjustSources(CPrepareData* src) const;
    // 1-Click: loads the backup-based categories among the sources, once per group.
    void expandSources(const std::list<CKvID>& ids, CKvID* op);
    bool needsCategoryLoad(const CKvID& id) const;
    bool markGroupLoaded(int type);
    void recordLoadingTypes(const std::list<CKvID>& ids) const;
    void recordPcFileTypes(const CPrepareData& src) const;
    void recordUsage(const CPrepareData& src, qint64 elapsedMs) const;

    // The three copy calls.
    quint64 copyPcToDevice(const CPrepareData& src, const CPrepareData& des, const CKvID& op);
    quint64 copyDeviceToDevice(const CPrepareData& src, const CPrepareData& des, const CKvID& op);
    quint64 copyDeviceToPc(const CPrepareData& src, const CPrepareData& des, const CKvID& op);

    // Around each blocking library call: enterCall makes op the call's id
    // unless the transfer was cancelled first (then false: no call).
    // cancellable: op names an operation the library can stop.
    bool enterCall(const CKvID& op, bool cancellable);
    void leaveCall();

    const bool m_myDeviceMode;
    const bool m_notDecrypt;
    std::map<int, bool> m_loadedGroups; // worker only
    std::shared_ptr<COperationIdSequence> m_ids;

    // Shared between the worker and the GUI thread's cancel and offline handling.
    std::mutex m_mutex;
    CKvID m_operationId;
    bool m_inCall = false;
    bool m_callCancellable = false;
    int m_srcDevice = -1;
    int m_dstDevice = -1;
};
