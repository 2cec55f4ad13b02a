#include "content/jobs/RefreshExec.h"

#include "ThreadHandOver.h"
#include "content/jobs/DayReads.h"
#include "core/controller/BackupSyncQueries.h"
#include "core/controller/DataCategory.h"
#include "core/controller/LoadedCategories.h"
#include "core/controller/UIController.h"
#include "core/device/DeviceGateway.h"
#include "core/tasks/OperationIds.h"
#include "core/tasks/SyncExec.h"
#include "core/text/DisplayText.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

namespace {

// A device that waits for the user's trust says so only when opened again.
constexpr std::chrono::milliseconds TrustRetry{80};

// Loads are not polled: they run without an operation of their own. False
// when the device was no longer there to load from.
bool loadCategory(const CKvID& category)
{
    const uint32_t code = statusCode(gateway::loadCategory(category, CKvID(0)));
    if (code == DevCodeDeviceGone || code == DevCodeNoDevice)
        return false;
    setCategoryLoaded(category, true);
    return true;
}

// Puts items into order: item order[i] becomes item i. Order is used up.
void applyOrder(QVector<CKvID>& items, std::vector<int>& order)
{
    for (int start = 0; start < items.size(); ++start) {
        if (order[start] == start)
            continue;
        // Follows the cycle through start, each item moving once.
        CKvID first = std::move(items[start]);
        int at = start;
        while (order[at] != start) {
            const int from = order[at];
            items[at] = std::move(items[from]);
            order[at] = at;
            at = from;
        }
        items[at] = std::move(first);
        order[at] = at;
    }
}

// Newest first by "A_CTIME" (compared unsigned), read once per item, in
// calls for many items. Items whose time cannot be read go last; equal
// times keep the listed order. days gets the dateKey of each sorted item
// (of time 0 where none was read). Stopped before every time was read, the
// order is kept and days stays empty. A library lists its items mostly in
// the order they came, newest or oldest first: such a list is turned
// around, not sorted.
void sortNewestFirst(QVector<CKvID>& items, QVector<int>& days, const CBaseExecClass* stopper)
{
    ItemTimes read;
    if (!readTimes(items, read, [stopper] { return stopper->isCanceled(); }))
        return;
    const auto& [times, known] = read;
    const auto newer = [&](int a, int b) {
        if (known[a] != known[b])
            return static_cast<bool>(known[a]);
        return known[a] && static_cast<uint64_t>(times[a]) > static_cast<uint64_t>(times[b]);
    };
    const int count = items.size();
    std::vector<int> order;
    const auto inOrder = [&](auto before) {
        for (int i = 1; i < count; ++i) {
            if (before(i, i - 1))
                return false;
        }
        return true;
    };
    if (!inOrder(newer)) {
        order.resize(static_cast<size_t>(count));
        std::iota(order.begin(), order.end(), 0);
        if (inOrder([&](int a, int b) { return newer(b, a); })) {
            // Oldest first: turned around, runs of equal times back in their order.
            std::reverse(order.begin(), order.end());
            for (auto run = order.begin(); run != order.end();) {
                const auto end = std::find_if(run, order.end(), [&](int i) { return newer(*run, i); });
                std::reverse(run, end);
                run = end;
            }
        } else {
            // Sorted as a compact table, the listed position breaking ties.
            struct Dated
            {
                uint64_t time;
                int unread;
                int position;
            };
            std::vector<Dated> table(static_cast<size_t>(count));
            for (int i = 0; i < count; ++i)
                table[static_cast<size_t>(i)] = {static_cast<uint64_t>(times[i]), known[i] ? 0 : 1, i};
            std::sort(table.begin(), table.end(), [](const Dated& a, const Dated& b) {
                if (a.unread != b.unread)
                    return a.unread < b.unread;
                if (a.time != b.time)
                    return a.time > b.time;
                return a.position < b.position;
            });
            for (int i = 0; i < count; ++i)
                order[static_cast<size_t>(i)] = table[static_cast<size_t>(i)].position;
        }
    }
    days.resize(count);
    DateKeys dateKeys;
    for (int i = 0; i < count; ++i) {
        const auto item = static_cast<size_t>(order.empty() ? i : order[static_cast<size_t>(i)]);
        days[i] = dateKeys.keyOf(items.at(static_cast<int>(item)).toInt(), times[item]);
    }
    if (!order.empty())
        applyOrder(items, order);
}

} // namespace

CRefreshThread::CRefreshThread(const CKvID& categoryId, bool noGroup, const CBaseExecClass* stopper)
    : m_categoryId(categoryId), m_noGroup(noGroup), m_stopper(stopper)
{
}

void CRefreshThread::run()
{
    const int type = typeOfId(m_categoryId);
    // Backup categories are loaded by the work object, which also asks
    // whether their backup is encrypted.
    if (m_reload && !isMessageOrVoiceMailType(type) && !m_stopper->isCanceled())
        m_deviceLeft = !loadCategory(m_categoryId);
    if (!m_stopper->isCanceled())
        CUIController::instance()->getChildren(m_categoryId, &m_items, true, m_noGroup);
    if (categoryOfType(type) == CT_Picture && !m_stopper->isCanceled())
        sortNewestFirst(m_items, m_days, m_stopper);
    // The items are read on the GUI thread, and the object is freed by the
    // waiting run, once this part has ended.
    handOver(this);
}

CRefreshExec::CRefreshExec(bool noGroup)
    : CDeviceBaseExec(CKvID(-1)), m_operationId(newOperationId()), m_noGroup(noGroup)
{
}

CRefreshExec::~CRefreshExec() = default;

quint64 CRefreshExec::run(QVector<CKvID> ids, bool reload)
{
    if (ids.isEmpty())
        return 0;
    // From now on the removal of this device cancels the object.
    setID(ids.first());
    if (const quint64 status = waitForDevice(ids.first().toInt()))
        return status;

    bool deviceLeft = false;
    for (const CKvID& id : std::as_const(ids)) {
        if (isCanceled())
            break;
        const int type = typeOfId(id);
        // Categories loaded here are not loaded again by their thread.
        bool loaded = false;
        if (isNoteOrContactType(type)) {
            deviceLeft = !loadCategory(id) || deviceLeft;
            loaded = true;
            emit sigiCloudSwitchOn(id, isDataSyncOn(id));
        } else if (isMessageOrVoiceMailType(type)) {
            if (reload)
                deviceLeft = !loadCategory(id) || deviceLeft;
            emit sigPasswordProtected(isBackupEncrypted(id));
        }
        startThread(id, reload && !loaded);
    }
    deviceLeft = !waitForThreads() || deviceLeft;
    // Lists read while the device went say nothing of its content.
    if (deviceLeft || CUIController::instance()->isDevOffline(ids.first().toInt()))
        return StatusDeviceGone;
    return isCanceled() ? StatusRefreshCancelled : 0;
}

quint64 CRefreshExec::waitForDevice(int device)
{
    // A device that left the ready list is not opened again.
    CUIController* controller = CUIController::instance();
    // The removal of the device also cancels the object: it is looked at first.
    for (;;) {
        if (controller->isDevOffline(device))
            return StatusDeviceGone;
        if (isCanceled())
            return StatusRefreshCancelled;
        if (controller->isDevReady(device))
            return 0;
        // A cancel (also that of the device's removal) ends the wait at once;
        // the library tells of a granted trust only to the next open.
        std::unique_lock lock(m_waitMutex);
        m_wake.wait_for(lock, TrustRetry, [this] { return isCanceled(); });
    }
}

void CRefreshExec::startThread(const CKvID& category, bool reload)
{
    auto thread = std::make_unique<CRefreshThread>(category, m_noGroup, this);
    thread->setReload(reload);
    CRefreshThread* part = thread.get();
    m_threads.push_back(std::move(thread));
    startPoolPart(*m_runningThreads, [this, part] {
        part->run();
        // The part waits until the GUI thread has announced its list.
        QMetaObject::invokeMethod(
            this, [this, part] { onThreadFinished(*part); }, Qt::BlockingQueuedConnection);
    });
}

bool CRefreshExec::waitForThreads()
{
    // A cancelled part ends after the device call it is in.
    m_runningThreads->waitUntilNone();
    bool reached = true;
    for (const auto& thread : m_threads) {
        takeOver(thread.get());
        reached = reached && !thread->deviceLeft();
    }
    m_threads.clear();
    return reached;
}

void CRefreshExec::cancel()
{
    gateway::cancel(m_operationId);
    CDeviceBaseExec::cancel();
    // Taken once, so that a wait about to start sees the flag or the call.
    {
        std::lock_guard lock(m_waitMutex);
    }
    m_wake.notify_all();
}

void CRefreshExec::onThreadFinished(CRefreshThread& thread)
{
    if (isCanceled())
        return;
    takeOver(&thread);
    emit sigInitFinished(thread.id(), thread.items(), thread.days());
}

CGetDetailExec::CGetDetailExec() : m_operationId(newOperationId())
{
}

quint64 CGetDetailExec::run(CKvID id, bool noGroup)
{
    gateway::openDevice(rootId(id).toInt());
    QVector<CKvID> items;
    const int count = CUIController::instance()->getChildren(id, &items, false, noGroup);
    if (isCanceled())
        return ExecNoResult;
    emit sigEmitResult(items, count);
    return count > 0 ? 1 : 0;
}

void CGetDetailExec::cancel()
{
    gateway::cancel(m_operationId);
    CBaseExecClass::cancel();
}

void CGetDetailResult::onReceiveResult(QVector<CKvID> items, int count)
{
    m_items = std::move(items);
    m_count = count;
}

quint64 runRefreshExec(CThreadOwerObj* owner, std::unique_ptr<CRefreshExec> exec, const QVector<CKvID>& ids,
                       bool reload)
{
    return DO_EXEC(nullptr, owner, std::move(exec), &CRefreshExec::run, ids, reload);
}
