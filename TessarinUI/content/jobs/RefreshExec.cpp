#include "content/jobs/RefreshExec.h"

#include "ThreadHandOver.h"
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
#include <optional>
#include <utility>

namespace {

// A device that waits for the user's trust says so only when opened again.
constexpr std::chrono::milliseconds TrustRetry{80};

// Loads are not polled: they run without an operation of their own.
void loadCategory(const CKvID& category)
{
    gateway::loadCategory(category, CKvID(0));
    setCategoryLoaded(category, true);
}

// Newest first by "A_CTIME" (compared unsigned), read once per item. Items
// whose time cannot be read go last; equal times keep the listed order.
// days gets the dateKey of each sorted item (of time 0 where none was read).
// Stopped before every time was read, the order is kept and days stays empty.
void sortNewestFirst(QVector<CKvID>& items, QVector<int>& days, const CBaseExecClass* stopper)
{
    std::vector<std::pair<std::optional<uint64_t>, CKvID>> keyed;
    keyed.reserve(items.size());
    for (const CKvID& item : std::as_const(items)) {
        if (stopper->isCanceled())
            return;
        int64_t time = 0;
        std::optional<uint64_t> key;
        if (getIntAttr(item, AttrKey::A_CTIME, &time) == 0)
            key = static_cast<uint64_t>(time);
        keyed.emplace_back(key, item);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first.has_value() != b.first.has_value())
            return a.first.has_value();
        return a.first.has_value() && *a.first > *b.first;
    });
    days.resize(items.size());
    DateKeys dateKeys;
    for (int i = 0; i < items.size(); ++i) {
        const auto& [time, item] = keyed[static_cast<size_t>(i)];
        items[i] = item;
        days[i] = dateKeys.keyOf(item.toInt(), static_cast<qint64>(time.value_or(0)));
    }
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
        loadCategory(m_categoryId);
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

    for (const CKvID& id : std::as_const(ids)) {
        if (isCanceled())
            break;
        const int type = typeOfId(id);
        // Categories loaded here are not loaded again by their thread.
        bool loaded = false;
        if (isNoteOrContactType(type)) {
            loadCategory(id);
            loaded = true;
            emit sigiCloudSwitchOn(id, isDataSyncOn(id));
        } else if (isMessageOrVoiceMailType(type)) {
            if (reload)
                loadCategory(id);
            emit sigPasswordProtected(isBackupEncrypted(id));
        }
        startThread(id, reload && !loaded);
    }
    waitForThreads();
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

void CRefreshExec::waitForThreads()
{
    // A cancelled part ends after the device call it is in.
    m_runningThreads->waitUntilNone();
    for (const auto& thread : m_threads)
        takeOver(thread.get());
    m_threads.clear();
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
