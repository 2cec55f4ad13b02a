#include "ThreadHandOver.h"

#if defined(__SANITIZE_THREAD__)
#include <QEvent>

#include <mutex>

namespace kvhandover {
namespace {

// Stands for the locks of Qt's event queues: copies are queued under them
// and calls are taken out under them.
char g_eventQueues;

bool takeOverBeforeDelivery(void** data)
{
    // data: receiver, event, result
    if (static_cast<const QEvent*>(data[1])->type() == QEvent::MetaCall)
        __tsan_acquire(&g_eventQueues);
    return false; // delivered as usual
}

} // namespace

void takeOverQueuedCalls()
{
    static std::once_flag installed;
    std::call_once(installed,
                   [] { QInternal::registerCallback(QInternal::EventNotifyCallback, takeOverBeforeDelivery); });
}

void handOverQueuedCopy()
{
    __tsan_release(&g_eventQueues);
}

void takeOverQueuedCopy()
{
    __tsan_acquire(&g_eventQueues);
}

} // namespace kvhandover
#endif
