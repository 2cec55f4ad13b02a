/*
 * Ties a work object to its device's offline signal: the constructor subscribes, and the slot
 * cancels the work when the ids match. The notice function is one process-wide atomic pointer.
 */
#include "core/tasks/BaseExec.h"

#include "core/controller/DevStateNotify.h"

#include <QApplication>

#include <atomic>

namespace {

std::atomic<CDeviceBaseExec::DisconnectNotice> s_notice{nullptr};

} // namespace

void CDeviceBaseExec::setDisconnectNotice(DisconnectNotice notice)
{
    s_notice.store(notice);
}

CDeviceBaseExec::CDeviceBaseExec(const CKvID& device) : CIDObj(device)
{
    connectDevSignal(this, DevOffLine, SLOT(onDeviceOffLine(int)), true);
}

CKvID CDeviceBaseExec::getID() const
{
    std::lock_guard lock(m_idMutex);
    return CIDObj::getID();
}

void CDeviceBaseExec::setID(const CKvID& id)
{
    std::lock_guard lock(m_idMutex);
    CIDObj::setID(id);
}

void CDeviceBaseExec::onDeviceOffLine(int device)
{
    // getID() returns a copy and has released m_idMutex before cancel() runs.
    const bool same = device == getID().toInt();
    if (same)
        cancel();
    // Checked after the cancel, so work with the notice turned off still ends.
    if (!isShowOffline())
        return;
    if (same) {
        if (DisconnectNotice notice = s_notice.load())
            notice(device, QApplication::activeWindow());
    }
    emit sigShowDeviceOffline(device);
}

void CDeviceBaseExec::onCancel()
{
    cancel();
}
