/*
 * Interposes three DevBridge calls so that a category load can be stopped midway and observed.
 * While the gate is held, a load blocks inside DevBridge_LoadCategory until release() or a cancel
 * of its op; progress queries for a blocked op get the numbers from setProgress(). Everything else
 * goes on to the next definition of the same symbol. One mutex guards all the shared state.
 */
#include "BackupGate.h"

#include "DevBridge.h"

#include <condition_variable>
#include <dlfcn.h>
#include <mutex>
#include <set>

namespace backupgate {

namespace {

struct Gate
{
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false;
    std::multiset<int32_t> waiting;
    std::set<int32_t> cancelled;
    int64_t done = 0;
    int64_t total = 0;
};

Gate& gate()
{
    static Gate g;
    return g;
}

template <typename Fn>
Fn library(const char* name)
{
    // RTLD_NEXT searches after the current object, so a wrapper reaches the next definition
    // instead of calling itself.
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

} // namespace

void hold()
{
    std::lock_guard lock(gate().mutex);
    gate().holding = true;
}

void release()
{
    std::lock_guard lock(gate().mutex);
    gate().holding = false;
    gate().changed.notify_all();
}

int waiting()
{
    std::lock_guard lock(gate().mutex);
    return static_cast<int>(gate().waiting.size());
}

int32_t waitingOp()
{
    std::lock_guard lock(gate().mutex);
    // The set is sorted, so this is the lowest id, not the earliest arrival: with 7 then 3
    // blocked, it returns 3.
    return gate().waiting.empty() ? -1 : *gate().waiting.begin();
}

void setProgress(int64_t done, int64_t total)
{
    std::lock_guard lock(gate().mutex);
    gate().done = done;
    gate().total = total;
}

} // namespace backupgate

using namespace backupgate;

extern "C" DevBridgeStatus DevBridge_LoadCategory(const CKvID& category, const CKvID& op)
{
    Gate& g = gate();
    const int32_t id = op.toInt();
    {
        // The lock ends with this block, so the forwarded load runs without it and other calls can
        // proceed.
        std::unique_lock lock(g.mutex);
        if (g.holding) {
            g.waiting.insert(id);
            g.changed.notify_all();
            g.changed.wait(lock, [&] { return !g.holding || g.cancelled.count(id); });
            // Erasing by iterator removes one entry; erasing by value would also drop other loads
            // blocked under the same id.
            g.waiting.erase(g.waiting.find(id));
            // Checked after waking, so a cancelled op returns Cancelled even if the gate was
            // released too.
            if (g.cancelled.count(id))
                return Cancelled;
        }
    }
    using Fn = DevBridgeStatus (*)(const CKvID&, const CKvID&);
    return library<Fn>("DevBridge_LoadCategory")(category, op);
}

extern "C" DevBridgeStatus DevBridge_GetProgress(TaskProgressRecord* record, const CKvID& op)
{
    Gate& g = gate();
    {
        std::lock_guard lock(g.mutex);
        // A null record skips the staged numbers and is forwarded.
        if (record && g.waiting.count(op.toInt())) {
            record->reset();
            record->total = g.total;
            record->done = g.done;
            return 0;
        }
    }
    using Fn = DevBridgeStatus (*)(TaskProgressRecord*, const CKvID&);
    return library<Fn>("DevBridge_GetProgress")(record, op);
}

extern "C" DevBridgeStatus DevBridge_Cancel(const CKvID& op)
{
    Gate& g = gate();
    {
        std::lock_guard lock(g.mutex);
        g.cancelled.insert(op.toInt());
        // Wakes every waiter; those with other ids recheck their condition and sleep again while
        // the gate is held.
        g.changed.notify_all();
    }
    using Fn = DevBridgeStatus (*)(const CKvID&);
    return library<Fn>("DevBridge_Cancel")(op);
}
