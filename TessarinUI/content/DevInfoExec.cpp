/*
 * Fetches the record of one device through the UI controller and hands it by signal to a receiver
 * that keeps it.
 */
#include "content/DevInfoExec.h"

#include "core/controller/UIController.h"

CDevInfoExec::CDevInfoExec() : CDeviceBaseExec(CKvID(-1))
{
}

quint64 CDevInfoExec::run(int device)
{
    setID(CKvID(device));
    DevInfo info;
    // On failure no signal is sent, so the receiver keeps the record it had.
    if (!CUIController::instance()->devInfo(device, &info, true))
        return static_cast<quint64>(-1);
    emit getRefreshInfo(info);
    return 0;
}

void CRefreshInfoRlt::onGetRefreshInfo(DevInfo info)
{
    m_info = std::move(info);
}
