/*
 * Runs a background thread that collects device events from a scan function and from inject(), and
 * hands them one by one to a sink. In manual mode it scans only when a step is asked for,
 * otherwise also every pollMs. Thread and owner share one reference-counted state under one mutex,
 * which is let go during scans and callbacks. Steps are numbered tickets, done once stepsDone
 * reaches them.
 */
#include "EventPump.h"

#include <chrono>
#include <utility>

namespace devbridge {

EventPump::EventPump(IKvSink* sink, Scan scan, int pollMs, bool manual) : m_shared(std::make_shared<Shared>())
{
    m_shared->sink = sink;
    m_thread = std::thread(&EventPump::run, m_shared, std::move(scan), pollMs, manual);
}

EventPump::~EventPump()
{
    stop();
}

// No callback starts once the sink is cleared. One already running gets two seconds; after that
// the thread is detached, and its own reference keeps the shared state alive until it ends.
void EventPump::stop()
{
    if (std::exchange(m_stopped, true))
        return;
    bool finished = false;
    {
        std::unique_lock lock(m_shared->mutex);
        m_shared->stop = true;
        m_shared->sink = nullptr;
        m_shared->wake.notify_all();
        finished = m_shared->idle.wait_for(lock, std::chrono::seconds(2), [this] { return !m_shared->inCallback; });
    }
    if (finished)
        m_thread.join();
    else
        m_thread.detach();
}

uint64_t EventPump::requestStep()
{
    std::lock_guard lock(m_shared->mutex);
    m_shared->wake.notify_all();
    return ++m_shared->stepsAsked;
}

// Also true after a stop, so nobody waits for a step that will not come.
bool EventPump::stepDone(uint64_t ticket) const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->stepsDone >= ticket || m_shared->stop;
}

void EventPump::step()
{
    const uint64_t ticket = requestStep();
    std::unique_lock lock(m_shared->mutex);
    m_shared->idle.wait(lock, [&] { return m_shared->stepsDone >= ticket || m_shared->stop; });
}

bool EventPump::waitForStep(uint64_t ticket, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_shared->mutex);
    return m_shared->idle.wait_for(lock, timeout, [&] { return m_shared->stepsDone >= ticket || m_shared->stop; });
}

void EventPump::inject(DeviceEvent event)
{
    std::lock_guard lock(m_shared->mutex);
    m_shared->queued.push_back(event);
    m_shared->wake.notify_all();
}

void EventPump::run(std::shared_ptr<Shared> shared, Scan scan, int pollMs, bool manual)
{
    std::vector<DeviceEvent> events;
    std::unique_lock lock(shared->mutex);
    // When polling, the first scan runs at once instead of after pollMs.
    bool first = !manual;
    while (!shared->stop) {
        const bool stepping = shared->stepsAsked > shared->stepsDone;
        if (!stepping && shared->queued.empty() && !std::exchange(first, false)) {
            if (manual)
                shared->wake.wait(lock);
            else
                shared->wake.wait_for(lock, std::chrono::milliseconds(pollMs));
            if (shared->stop)
                break;
        }
        const bool doScan = !manual || shared->stepsAsked > shared->stepsDone;
        // Taken before the scan: a step asked for during it, say ticket 3 while target is 2, needs
        // another pass.
        const uint64_t target = shared->stepsAsked;
        events.assign(shared->queued.begin(), shared->queued.end());
        shared->queued.clear();
        lock.unlock();
        if (doScan)
            scan(events);
        lock.lock();
        for (const DeviceEvent& e : events) {
            if (shared->stop || !shared->sink)
                break;
            IKvSink* sink = shared->sink;
            shared->inCallback = true;
            lock.unlock();
            sink->onEvent(CKvID(e.device), e.event);
            lock.lock();
            shared->inCallback = false;
            shared->idle.notify_all();
        }
        events.clear();
        if (doScan)
            shared->stepsDone = target;
        shared->idle.notify_all();
    }
    // stop() signals only wake, so threads waiting in step() are released here.
    shared->idle.notify_all();
}

} // namespace devbridge
