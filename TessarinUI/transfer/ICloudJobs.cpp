/*
 * Runs the two iCloud jobs on notes and contacts. One reads the items of the requested types from
 * the controller and hands them over in one list, after announcing each type for removal; the
 * other loads categories and folds their sync states into a bit mask. Both check for a cancel
 * between steps and still emit what they have gathered.
 */
#include "transfer/ICloudJobs.h"

#include "core/controller/BackupSyncQueries.h"
#include "core/controller/DataCategory.h"
#include "core/controller/LoadedCategories.h"
#include "core/controller/UIController.h"
#include "core/device/DeviceGateway.h"
#include "core/tasks/CoreMetaTypes.h"

bool listContains(int value, const QVector<int>& list)
{
    return list.contains(value);
}

CRefreshiCloudTypeExec::CRefreshiCloudTypeExec() : CDeviceBaseExec(CKvID(-1))
{
}

quint64 CRefreshiCloudTypeExec::run(int device, QVector<int> types)
{
    setID(CKvID(device));
    QVariantList items;
    for (int type : {DT_Contact, DT_Note}) {
        if (!listContains(type, types))
            continue;
        QVector<CKvID> children;
        if (CUIController* controller = CUIController::instance(); controller && !isCanceled())
            controller->getChildren(CKvID(device) + CKvID(type), &children, false, false);
        for (const CKvID& child : children) {
            if (isCanceled())
                break;
            items << QVariant::fromValue(child);
        }
        // Sent even when no children were found, so the old entries of the type go before
        // sigEmitResult delivers the new ones.
        emit sigRemoveType(type);
    }
    emit sigEmitResult(items);
    return 0;
}

CiCloudSwitchOnExec::CiCloudSwitchOnExec() : CDeviceBaseExec(CKvID(-1))
{
}

quint64 CiCloudSwitchOnExec::run(QVector<CKvID> categories)
{
    int mask = 0;
    for (const CKvID& category : categories) {
        if (isCanceled())
            break;
        // The category is loaded and marked as loaded before its sync state is asked.
        gateway::loadCategory(category, CKvID(0));
        setCategoryLoaded(category, true);
        if (!isDataSyncOn(category))
            continue;
        const int type = typeOfId(category);
        if (type == DT_Note)
            mask |= NotesSynced;
        else if (type == DT_Contact)
            mask |= ContactsSynced;
    }
    emit sigEmitResult(mask);
    return static_cast<quint32>(mask);
}
