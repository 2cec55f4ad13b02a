/*
 * Loads two categories of one device in turn through the controller and drops the returned lists.
 */
#include "shell/BackupItemsExec.h"

#include "core/controller/UIController.h"

#include <QVector>

CRefreshBackupItemsExec::CRefreshBackupItemsExec() : CDeviceBaseExec(CKvID(-1))
{
}

quint64 CRefreshBackupItemsExec::work(int device)
{
    const CKvID deviceId(device);
    setID(deviceId);
    for (int type : {28, 27}) {
        // A cancel takes effect between the loads; the result is 0 even then.
        if (isCanceled())
            break;
        QVector<CKvID> items;
        CUIController::instance()->getChildren(deviceId + CKvID(type), &items, true, false);
    }
    return 0;
}
