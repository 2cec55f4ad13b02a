/*
 * Reads one device's facts afresh and turns the signal that carries them into a return value.
 * refreshDevInfoSync connects a work object to a local receiver before running it, so the emitted
 * facts are not missed.
 */
#include "core/controller/DevInfoExec.h"

#include "core/controller/UIController.h"
#include "core/tasks/SyncExec.h"

CDevInfoExec::CDevInfoExec() : CDeviceBaseExec(CKvID(-1))
{
}

quint64 CDevInfoExec::run(int device)
{
    setID(CKvID(device));
    DevInfo info;
    // On failure nothing is emitted, and the receiver keeps what it held before.
    if (!CUIController::instance()->devInfo(device, &info, true))
        return static_cast<quint64>(-1);
    emit getRefreshInfo(info);
    return 0;
}

void CRefreshInfoRlt::onGetRefreshInfo(DevInfo info)
{
    m_info = std::move(info);
}

DevInfo refreshDevInfoSync(CThreadOwerObj* owner, int device)
{
    auto exec = std::make_unique<CDevInfoExec>();
    CRefreshInfoRlt facts;
    QObject::connect(exec.get(), &CDevInfoExec::getRefreshInfo, &facts, &CRefreshInfoRlt::onGetRefreshInfo);
    DO_EXEC(nullptr, owner, std::move(exec), &CDevInfoExec::run, device);
    return facts.devInfo();
}
