#include "transfer/DoCopyExec.h"

#include "transfer/RecordFileJobs.h"
#include "transfer/TransferFileTypes.h"

#include "core/controller/DataCategory.h"
#include "core/controller/DevStateNotify.h"
#include "core/controller/LoadedCategories.h"
#include "core/controller/UIController.h"
#include "core/settings/ConfigFile.h"
#include "core/tasks/OperationIds.h"
#include "core/usage/StatProbeApi.h"
#include "widgets/DisconnectNotice.h"

#include "DataTypeTable.h"
#include "ThreadHandOver.h"
#include "core/device/DeviceGateway.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <thread>

namespace {

int deviceOf(const std::list<CKvID>& ids)
{
    return ids.empty() ? -1 : ids.front().toInt();
}

void setTransferState(int state)
{
    if (CUIController* controller = CUIController::instance())
        controller->setTransferState(state);
}

// Load groups: voice mail and messages come from one backup, notes and contacts from one load.
int loadGroupOf(int type)
{
    return isMessageOrVoiceMailType(type) ? 0 : 1;
}

std::wstring joinedKeys(const std::set<QString>& keys)
{
    QString text;
    for (const QString& key : keys)
        text += key + QLatin1Char(';');
    return text.toStdWString();
}

} // namespace

CDoCopyExec::CDoCopyExec(bool myDeviceMode, bool notDecrypt) : m_myDeviceMode(myDeviceMode), m_notDecrypt(notDecrypt)
{
    registerTransferMetaTypes();
    if (!m_myDeviceMode)
        connectDevSignal(this, DevOffLine, SLOT(onDevOffline(int)), true);
}

quint64 CDoCopyExec::doCopy(CPrepareData src, CPrepareData des)
{
    QElapsedTimer elapsed;
    elapsed.start();
    if (!m_ids)
        m_ids = std::make_shared<COperationIdSequence>();
    CKvID op = m_ids->current();
    setNeedRate(true);
    setTransferState(m_myDeviceMode ? CUIController::DevicePageTransfer : CUIController::OneClickTransfer);
    if (m_notDecrypt)
        writeUsageAction(L"itunes_backup", L"not_decrypt", 1, 1);
    emit sigSetLoading(false);

    const bool deviceSource = !src.ids.empty();
    dropDeviceOnlySources(&src);
    noteDevices(src, des);
    adjustSources(&src);

    quint64 result = 0;
    if (deviceSource) {
        if (!m_myDeviceMode) {
            expandSources(src.ids, &op);
            recordLoadingTypes(src.ids);
        }
        result = des.ids.empty() ? copyDeviceToPc(src, des, op) : copyDeviceToDevice(src, des, op);
    } else {
        if (!m_myDeviceMode)
            recordPcFileTypes(src);
        result = copyPcToDevice(src, des, op);
    }

    QThread::usleep(80000);
    setTransferState(CUIController::NoTransfer);
    recordUsage(src, elapsed.elapsed());
    return result;
}

void CDoCopyExec::setOperationIds(std::shared_ptr<COperationIdSequence> ids)
{
    m_ids = std::move(ids);
}

void CDoCopyExec::dropDeviceOnlySources(CPrepareData* src) const
{
    // A device id alone (or the PC's -1) would copy a whole device, or nothing sensible.
    src->ids.remove_if([](const CKvID& id) { return id.segmentCount() < 2; });
}

void CDoCopyExec::noteDevices(const CPrepareData& src, const CPrepareData& des)
{
    // Known from the start, so that a device lost while categories load also stops the transfer.
    std::lock_guard lock(m_mutex);
    m_srcDevice = deviceOf(src.ids);
    m_dstDevice = deviceOf(des.ids);
}

void CDoCopyExec::adjustSources(CPrepareData* src) const
{
    if (src->mode == TRANS_PC2DEVICE || m_myDeviceMode || src->ids.empty())
        return;
    // Photos also bring the albums, songs the playlists, after everything else: whole
    // categories as well as the items the prepare page hands over. The library moves an
    // item reached twice once, so photos in no album arrive too and a song in a playlist
    // is not copied again.
    std::list<CKvID> containers;
    for (const CKvID& id : src->ids) {
        const CKvID device(id.toInt());
        const int type = typeOfId(id);
        const int containerType = kvcore::containerTypeOf(type);
        const CKvID container = containerType == DT_None ? CKvID() : device + CKvID(containerType);
        const auto listed = [&](const std::list<CKvID>& ids) {
            return std::find(ids.begin(), ids.end(), container) != ids.end();
        };
        if (!container.isNull() && !listed(src->ids) && !listed(containers))
            containers.push_back(container);
    }
    src->ids.insert(src->ids.end(), containers.begin(), containers.end());
}

void CDoCopyExec::expandSources(const std::list<CKvID>& ids, CKvID* op)
{
    for (const CKvID& id : ids) {
        if (!needsCategoryLoad(id))
            continue;
        if (!markGroupLoaded(typeOfId(id))) {
            emit sigSetLoading(true);
            if (!enterCall(*op, true))
                return;
            gateway::loadCategory(id, *op);
            leaveCall();
            setCategoryLoaded(id, true);
            *op = m_ids->next();
        }
        if (!enterCall(*op, false))
            return;
        std::list<CKvID> children;
        gateway::children(id, &children, ObjectKind::Any, *op);
        leaveCall();
    }
}

bool CDoCopyExec::needsCategoryLoad(const CKvID& id) const
{
    if (id.isItem())
        return false; // an item, not a category
    const int type = typeOfId(id);
    return (isMessageOrVoiceMailType(type) && !m_notDecrypt) || isNoteOrContactType(type);
}

bool CDoCopyExec::markGroupLoaded(int type)
{
    bool& loaded = m_loadedGroups[loadGroupOf(type)];
    const bool before = loaded;
    loaded = true;
    return before;
}

void CDoCopyExec::recordLoadingTypes(const std::list<CKvID>& ids) const
{
    std::set<int> types;
    for (const CKvID& id : ids)
        types.insert(typeOfId(id));
    QString text;
    for (int type : types)
        text += fileTypeInfoByType(type).name + QLatin1Char(';');
    writeUsageAction(L"1click_trans_loading", text.toStdWString().c_str(), 1, 1);
}

void CDoCopyExec::recordPcFileTypes(const CPrepareData& src) const
{
    std::set<QString> keys;
    for (const QString& path : src.paths) {
        const FileTypeInfo info = fileTypeOfPath(path, src.soundAlone.value(path));
        QString key;
        if (isRecordFileType(info.dataType)) {
            // Counts only when it is one of the program's own exports.
            int count = 0;
            const FileTypeInfo parsed = fileTypeInfoByType(parseRecordFile(path, &count, false));
            if (parsed.dataType != DT_None)
                key = parsed.name;
        } else {
            key = categoryDisplayName(info.category);
        }
        if (!key.isEmpty())
            keys.insert(key);
    }
    if (!keys.empty())
        writeUsageAction(L"1click_trans_confirm", joinedKeys(keys).c_str(), 1, 1);
}

void CDoCopyExec::recordUsage(const CPrepareData& src, qint64 elapsedMs) const
{
    const uint64_t count = src.ids.empty() ? src.paths.size() : src.ids.size();
    writeUsageAction(m_myDeviceMode ? L"my_device_transferring" : L"1click_trans_file_select", L"number(cnt)", count,
                     1);
    writeUsageAction(m_myDeviceMode ? L"my_device_transferring" : L"1click_trans_transferring", L"time(s)",
                     static_cast<uint64_t>(elapsedMs / 1000), 1);
}

quint64 CDoCopyExec::copyPcToDevice(const CPrepareData& src, const CPrepareData& des, const CKvID& op)
{
    // What the scans read of each file goes with it: the import does not read it again.
    std::list<ImportFile> files;
    for (const QString& path : src.paths) {
        const auto told = src.soundAlone.constFind(path);
        files.push_back(
            {path.toStdWString(), told == src.soundAlone.constEnd() ? std::nullopt : std::optional<bool>(*told)});
    }
    if (des.ids.empty())
        return StatusNoDestinationId;
    const CKvID destination = des.ids.front();
    emit sigSetLoading(true);
    if (files.empty())
        return 0;
    if (!enterCall(op, true))
        return DevStatusCancelled;
    const DevBridgeStatus status = gateway::importFiles(files, destination, op);
    leaveCall();
    return status;
}

quint64 CDoCopyExec::copyDeviceToDevice(const CPrepareData& src, const CPrepareData& des, const CKvID& op)
{
    const CKvID destination = des.ids.front();
    // Makes sure the destination is open; a failure shows in the copy's status.
    if (CUIController* controller = CUIController::instance(); controller && !isCanceled())
        controller->connectDevice(destination, false);
    emit sigSetLoading(true);
    if (src.ids.empty())
        return 0;
    if (!enterCall(op, true))
        return DevStatusCancelled;
    const DevBridgeStatus status = gateway::copyItems(src.ids, destination, op);
    leaveCall();
    return status;
}

quint64 CDoCopyExec::copyDeviceToPc(const CPrepareData& src, const CPrepareData& des, const CKvID& op)
{
    if (des.paths.empty())
        return StatusNoDestinationFolder;
    const std::wstring folder = des.paths.front().toStdWString();
    emit sigSetLoading(true);
    if (src.ids.empty())
        return 0;
    if (!enterCall(op, true))
        return DevStatusCancelled;
    const DevBridgeStatus status = gateway::exportItems(src.ids, folder, op);
    leaveCall();
    return status;
}

bool CDoCopyExec::enterCall(const CKvID& op, bool cancellable)
{
    std::lock_guard lock(m_mutex);
    if (isCanceled())
        return false;
    m_operationId = op;
    m_inCall = true;
    m_callCancellable = cancellable;
    return true;
}

void CDoCopyExec::leaveCall()
{
    std::lock_guard lock(m_mutex);
    m_inCall = false;
}

void CDoCopyExec::cancel()
{
    CKvID op;
    {
        std::lock_guard lock(m_mutex);
        CBaseExecClass::cancel();
        if (!m_inCall || !m_callCancellable)
            return; // before a call the flag keeps it from starting; after one there is nothing to stop
        op = m_operationId;
    }
    gateway::cancel(op);
    // The library ignores a cancel of an operation it has not started yet:
    // while the call is still on its way in, wait until the library knows
    // the operation (then cancel it again) or the call has returned.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (std::chrono::steady_clock::now() < giveUp) {
        {
            std::lock_guard lock(m_mutex);
            if (!m_inCall || m_operationId != op)
                return;
        }
        TaskProgressRecord record;
        record.reset();
        if (gateway::progress(op, &record) == 0) {
            gateway::cancel(op);
            return;
        }
        std::this_thread::yield();
    }
}

void CDoCopyExec::onDevOffline(int iDev)
{
    if (iDev == -1)
        return;
    {
        std::lock_guard lock(m_mutex);
        if (iDev != m_srcDevice && iDev != m_dstDevice)
            return;
    }
    cancel();
    if (!m_myDeviceMode)
        announceDeviceDisconnect(iDev, QApplication::activeWindow());
}
