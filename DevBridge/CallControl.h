#pragma once

// The holds and injected failures that tests put in front of the entry
// points (DevBridgeTestControl.h). Without any, a call costs one atomic load.

#include "DevBridgeTestControl.h"
#include "Status.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace devbridge {

using devbridgetest::CallMatch;

// What the controls see of one call: its place and the ids, keys and
// operation id among its arguments (pointers to the caller's arguments).
struct CallSubject
{
    const char* function = "";
    Place place = PlaceInit;
    const CKvID* id = nullptr; // the object called on
    const CKvID* target = nullptr; // a destination or container
    const std::list<CKvID>* ids = nullptr; // a list of objects
    const std::list<std::wstring>* keys = nullptr;
    const std::wstring* key = nullptr;
    const CKvID* op = nullptr; // operation id

    bool names(const std::wstring& wanted) const;
    bool under(const CKvID& prefix) const;
    // Every id of the call, in argument order.
    void forEachId(const std::function<void(const CKvID&)>& visit) const;
    // Operation key of the call; 0 when it has none.
    int32_t operationKey() const;
};

class CallControl
{
public:
    bool active() const { return m_active.load(std::memory_order_acquire); }

    void hold(const CallMatch& match);
    void release(const std::string& function);
    int held(const std::string& function) const;
    bool waitForHeld(int count, const std::string& function, std::chrono::milliseconds timeout) const;

    void fail(const CallMatch& match, DevBridgeStatus status, int count);
    void clearFailures();
    void reset();

    // Whether a hold matches the call now.
    bool holds(const CallSubject& call) const;
    // Waits while a hold matches the call. ended() is asked on every wake()
    // and every few milliseconds; its first nonzero code ends the wait and
    // is returned. 0: the call was not held or was released.
    uint32_t waitWhileHeld(const CallSubject& call, const std::function<uint32_t()>& ended);
    // The status of an injected failure that answers this call (counted).
    std::optional<DevBridgeStatus> takeFailure(const CallSubject& call);
    // Wakes held calls to look at their end conditions again.
    void wake();

private:
    struct Hold
    {
        uint64_t serial;
        CallMatch match;
    };
    struct InjectedFailure
    {
        CallMatch match;
        DevBridgeStatus status;
        int remaining; // -1: until cleared
    };

    static bool matches(const CallMatch& match, const CallSubject& call);
    // The serial of the first hold that matches, 0 when none.
    uint64_t matchingHold(const CallSubject& call) const;
    bool holding(uint64_t serial) const;
    void updateActive();

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<Hold> m_holds;
    std::vector<InjectedFailure> m_failures;
    std::multimap<std::string, uint64_t> m_waiting; // function -> hold it waits in
    uint64_t m_serial = 0;
    std::atomic<bool> m_active{false};
};

} // namespace devbridge
