/*
 * Each work() first sets the task's id to the device, then asks the controller. Facts leave
 * through a box shared with the caller.
 */
#include "shell/DevFactsExec.h"

#include "core/controller/UIController.h"

#include <QVector>

CDevInfoExec::CDevInfoExec(std::shared_ptr<CDevInfoBox> out)
    : CDeviceBaseExec(CKvID()), m_out(std::move(out))
{
}

quint64 CDevInfoExec::work(int device)
{
    setID(CKvID(device));
    DevInfo info;
    // On failure the box keeps its earlier content, and -1 becomes the largest quint64.
    if (!CUIController::instance()->devInfo(device, &info, true))
        return static_cast<quint64>(-1);
    m_out->set(info);
    return 0;
}

CRefreshBackupItemsExec::CRefreshBackupItemsExec()
    : CDeviceBaseExec(CKvID(-1))
{
}

quint64 CRefreshBackupItemsExec::work(int device)
{
    const CKvID deviceId(device);
    setID(deviceId);
    for (int type : {28, 27}) {
        // Cancelling after type 28 skips 27.
        if (isCanceled())
            break;
        QVector<CKvID> items;
        CUIController::instance()->getChildren(deviceId + CKvID(type), &items, true, false);
    }
    return 0;
}
