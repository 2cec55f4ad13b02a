/*
 * Appends numbered entry-point calls to a queue behind a mutex and hands out copies, so readers
 * work without the lock.
 */
#include "CallRecordLog.h"

#include <functional>
#include <thread>

namespace devbridge {

void CallRecordLog::add(const char* function, std::wstring arguments)
{
    if (!m_enabled)
        return;
    const auto thread = static_cast<uint64_t>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    std::lock_guard lock(m_mutex);
    // Numbering under the lock keeps serials in queue order; clear() does not restart them.
    m_records.push_back({++m_serial, function, std::move(arguments), thread});
    if (m_records.size() > Limit)
        m_records.pop_front();
}

std::vector<CallRecord> CallRecordLog::records() const
{
    std::lock_guard lock(m_mutex);
    return {m_records.begin(), m_records.end()};
}

void CallRecordLog::clear()
{
    std::lock_guard lock(m_mutex);
    m_records.clear();
}

} // namespace devbridge
