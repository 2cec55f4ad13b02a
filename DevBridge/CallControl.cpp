/*
 * Keeps the test controls on entry-point calls: holds that make a matching call wait, and failures
 * that answer it instead. Bridge::gate() asks whether a call is held, waits in waitWhileHeld(),
 * then takes a failure. Holds, failures and waiting calls share m_mutex, and m_changed tells both
 * the held calls and waitForHeld() that something moved.
 */
#include "CallControl.h"

#include <algorithm>
#include <cstring>

namespace devbridge {

bool CallSubject::names(const std::wstring& wanted) const
{
    if (key && *key == wanted)
        return true;
    return keys && std::find(keys->begin(), keys->end(), wanted) != keys->end();
}

void CallSubject::forEachId(const std::function<void(const CKvID&)>& visit) const
{
    if (id)
        visit(*id);
    if (ids)
        for (const CKvID& each : *ids)
            visit(each);
    if (target)
        visit(*target);
}

// Compares raw bytes, and equal length counts, so an id lies under itself. One matching id among
// id, ids and target is enough.
bool CallSubject::under(const CKvID& prefix) const
{
    bool found = false;
    forEachId([&](const CKvID& each) {
        found = found || (each.size() >= prefix.size() && std::memcmp(each.data(), prefix.data(), prefix.size()) == 0);
    });
    return found;
}

int32_t CallSubject::operationKey() const
{
    return op && op->isWhole() && op->segmentCount() == 1 ? op->toInt() : 0;
}

// An empty key or a null prefix sets no condition; the function has to be equal in any case.
bool CallControl::matches(const CallMatch& match, const CallSubject& call)
{
    return match.function == call.function && (match.key.empty() || call.names(match.key))
           && (match.idPrefix.isNull() || call.under(match.idPrefix));
}

// Callers hold m_mutex. Waiting calls count too, so the flag stays set until the last of them has
// left.
void CallControl::updateActive()
{
    m_active.store(!m_holds.empty() || !m_failures.empty() || !m_waiting.empty(), std::memory_order_release);
}

void CallControl::hold(const CallMatch& match)
{
    std::lock_guard lock(m_mutex);
    m_holds.push_back({++m_serial, match});
    updateActive();
}

void CallControl::release(const std::string& function)
{
    {
        std::lock_guard lock(m_mutex);
        m_holds.erase(std::remove_if(m_holds.begin(), m_holds.end(),
                                     [&](const Hold& h) { return function.empty() || h.match.function == function; }),
                      m_holds.end());
        updateActive();
    }
    m_changed.notify_all();
}

int CallControl::held(const std::string& function) const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(function.empty() ? m_waiting.size() : m_waiting.count(function));
}

bool CallControl::waitForHeld(int count, const std::string& function, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] {
        return static_cast<int>(function.empty() ? m_waiting.size() : m_waiting.count(function)) >= count;
    });
}

void CallControl::fail(const CallMatch& match, DevBridgeStatus status, int count)
{
    if (count == 0)
        return;
    std::lock_guard lock(m_mutex);
    m_failures.push_back({match, status, count < 0 ? -1 : count});
    updateActive();
}

void CallControl::clearFailures()
{
    std::lock_guard lock(m_mutex);
    m_failures.clear();
    updateActive();
}

void CallControl::reset()
{
    {
        std::lock_guard lock(m_mutex);
        m_holds.clear();
        m_failures.clear();
        updateActive();
    }
    m_changed.notify_all();
}

uint64_t CallControl::matchingHold(const CallSubject& call) const
{
    for (const Hold& h : m_holds)
        if (matches(h.match, call))
            return h.serial;
    return 0;
}

bool CallControl::holds(const CallSubject& call) const
{
    std::lock_guard lock(m_mutex);
    return matchingHold(call) != 0;
}

// Looks for the serial, not the match, so a call let go by release() is not caught by a like hold
// added right after.
bool CallControl::holding(uint64_t serial) const
{
    return std::any_of(m_holds.begin(), m_holds.end(), [&](const Hold& h) { return h.serial == serial; });
}

uint32_t CallControl::waitWhileHeld(const CallSubject& call, const std::function<uint32_t()>& ended)
{
    std::unique_lock lock(m_mutex);
    const uint64_t serial = matchingHold(call);
    // The hold seen by holds() may have been released before the lock was taken again.
    if (!serial)
        return 0;
    const auto waiting = m_waiting.emplace(call.function, serial);
    updateActive();
    m_changed.notify_all(); // waitForHeld
    uint32_t code = 0;
    while (holding(serial)) {
        // ended() is the caller's code and may take other locks, so it runs without m_mutex;
        // release() can go through meanwhile.
        lock.unlock();
        code = ended();
        lock.lock();
        if (code)
            break;
        // The end conditions live elsewhere: look again after a short while
        // even without a wake().
        m_changed.wait_for(lock, std::chrono::milliseconds(10));
    }
    m_waiting.erase(waiting);
    updateActive();
    lock.unlock();
    m_changed.notify_all();
    return code;
}

std::optional<DevBridgeStatus> CallControl::takeFailure(const CallSubject& call)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_failures.begin(); it != m_failures.end(); ++it) {
        if (!matches(it->match, call))
            continue;
        const DevBridgeStatus status = it->status;
        // -1 has no end and is not counted down; a count of 2 goes to 1, then to 0, where the
        // entry is removed.
        if (it->remaining > 0 && --it->remaining == 0) {
            m_failures.erase(it);
            updateActive();
        }
        return status;
    }
    return std::nullopt;
}

// Signals without m_mutex, so a wake() between ended() and the wait can be missed; the 10 ms limit
// there makes up for it.
void CallControl::wake()
{
    m_changed.notify_all();
}

} // namespace devbridge
