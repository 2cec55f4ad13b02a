/*
 * Counts unfinished runs under one mutex; the last ticket to end wakes the waiters.
 */
#include "core/tasks/RunningWork.h"

void CRunningWork::Ticket::end()
{
    // Emptying m_count makes a repeated end() return early, and the local pointer outlives the
    // lock.
    const std::shared_ptr<CRunningWork> count = std::move(m_count);
    if (!count)
        return;
    std::lock_guard lock(count->m_mutex);
    if (--count->m_count == 0)
        count->m_none.notify_all();
}

CRunningWork::Ticket CRunningWork::ticket()
{
    std::lock_guard lock(m_mutex);
    ++m_count;
    return Ticket(shared_from_this());
}

void CRunningWork::waitUntilNone()
{
    std::unique_lock lock(m_mutex);
    m_none.wait(lock, [this] { return m_count == 0; });
}

int CRunningWork::count() const
{
    std::lock_guard lock(m_mutex);
    return m_count;
}
