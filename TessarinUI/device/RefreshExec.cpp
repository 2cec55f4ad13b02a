/*
 * Runs a refresh as one blocking task: poll for the device, load some categories in sequence, then
 * list them all in parallel. Cancelling is cooperative, so each stage checks isCanceled() itself
 * before going on.
 */
#include "device/RefreshExec.h"

#include "core/controller/DataCategory.h"
#include "DevBridge.h"
#include "core/tasks/SyncExec.h"
#include "core/controller/UIController.h"

#include <QThread>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Operation ids of refreshes, for DevBridge_Cancel only.
std::atomic<int32_t> nextOperation{1070};

} // namespace

CRefreshExec::CRefreshExec(bool) : CDeviceBaseExec(CKvID()), m_op(nextOperation.fetch_add(1))
{
}

// Polls without a time limit. False means either cancelled or device gone; run() tells them apart
// by asking isCanceled() again.
bool CRefreshExec::waitForDevice(int device)
{
    while (!isCanceled()) {
        CUIController* controller = CUIController::instance();
        if (!controller || controller->isDevOffline(device))
            return false;
        if (DevBridge_OpenDevice(CKvID(device)) == 0)
            return true;
        QThread::msleep(80);
    }
    return false;
}

quint64 CRefreshExec::run(QVector<CKvID> categories, bool)
{
    if (categories.isEmpty())
        return 0;
    // The first id alone decides the device, so all ids of one call must belong to it.
    const int device = categories.first().toInt();
    setID(CKvID(device));
    if (!waitForDevice(device))
        return isCanceled() ? Cancelled : DeviceGone;

    for (const CKvID& category : categories) {
        if (isNoteOrContactType(typeOfId(category)) && !isCanceled())
            DevBridge_LoadCategory(category, CKvID(0));
    }
    std::vector<std::thread> threads;
    threads.reserve(categories.size());
    for (const CKvID& category : categories) {
        threads.emplace_back([this, category] {
            QVector<CKvID> items;
            // Without a controller the list stays empty but is still announced.
            if (!isCanceled() && CUIController::instance())
                CUIController::instance()->getChildren(category, &items, true, false);
            if (!isCanceled())
                emit sigInitFinished(category, items);
        });
    }
    // The threads use this object, so run() must not return before they end; destroying an
    // unjoined std::thread would also terminate the program.
    for (std::thread& thread : threads)
        thread.join();
    // A late cancel gives Cancelled even when some lists were already announced.
    return isCanceled() ? Cancelled : 0;
}

void CRefreshExec::cancel()
{
    DevBridge_Cancel(m_op);
    CDeviceBaseExec::cancel();
}

quint64 runRefreshExec(CThreadOwerObj* owner, std::unique_ptr<CRefreshExec> exec, const QVector<CKvID>& ids,
                       bool reload)
{
    return DO_EXEC(nullptr, owner, std::move(exec), &CRefreshExec::run, ids, reload);
}
