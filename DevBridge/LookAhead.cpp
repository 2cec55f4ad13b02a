/*
 * Overlaps looking at files with copying them by running the looks on a thread that fills a queue
 * the copying side empties. run waits for room, looks without holding the mutex and queues the
 * result; take removes entries up to the one it wants. Both sides share the queue and m_passed
 * under one mutex and wake each other through m_changed.
 */
#include "LookAhead.h"

#include <algorithm>

namespace devbridge {

LookAhead::LookAhead(std::vector<std::size_t> indices, Look look, std::function<bool()> stopped, std::size_t window)
    : m_indices(std::move(indices)), m_look(std::move(look)), m_stopped(std::move(stopped)),
      m_window(std::max<std::size_t>(window, 1)), m_thread([this](const std::stop_token& stop) { run(stop); })
{
}

LookAhead::~LookAhead()
{
    m_thread.request_stop();
    m_thread.join();
}

LookedFile LookAhead::take(std::size_t index)
{
    if (!std::binary_search(m_indices.begin(), m_indices.end(), index))
        return m_look(index, m_stopped);
    std::unique_lock lock(m_mutex);
    for (;;) {
        while (!m_done.empty() && m_done.front().first <= index) {
            auto [looked, file] = std::move(m_done.front());
            m_done.pop_front();
            ++m_passed;
            m_changed.notify_all();
            if (looked == index)
                return std::move(file);
        }
        m_changed.wait(lock);
    }
}

void LookAhead::run(const std::stop_token& stop)
{
    const std::function<bool()> stopped = [&] { return stop.stop_requested() || m_stopped(); };
    for (std::size_t next = 0; next < m_indices.size(); ++next) {
        {
            std::unique_lock lock(m_mutex);
            // With a window of 8 and m_passed 0, looks 0 to 7 run and look 8 waits.
            if (!m_changed.wait(lock, stop, [&] { return next < m_passed + m_window; }))
                return;
        }
        LookedFile file = m_look(m_indices[next], stopped);
        std::lock_guard lock(m_mutex);
        m_done.emplace_back(m_indices[next], std::move(file));
        m_changed.notify_all();
    }
}

} // namespace devbridge
