#pragma once

// The library's own event thread. It looks for plugged and unplugged
// devices every poll interval (or, in manual mode, when a test steps it)
// and calls the sink without holding any lock of the library.

#include "DevBridge.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace devbridge {

struct DeviceEvent
{
    int32_t device = 0;
    int event = DevInsert;
};

class EventPump
{
public:
    // scan reports the changes since its last call.
    using Scan = std::function<void(std::vector<DeviceEvent>&)>;

    EventPump(IKvSink* sink, Scan scan, int pollMs, bool manual);
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // Stops the thread; no sink call starts after it. A sink call in progress
    // is waited for briefly; if it does not return (its receiver waits for
    // the caller's thread), the thread is left to end by itself.
    void stop();

    // Manual mode: one scan and the delivery of its events (and of queued
    // ones) on the event thread. requestStep returns at once with a ticket;
    // stepDone tells when that step has been delivered (or the pump stopped).
    uint64_t requestStep();
    bool stepDone(uint64_t ticket) const;
    // Both in one: returns when the step has been delivered.
    void step();
    // Waits up to timeout for a step asked for with requestStep; false when it was not delivered by then.
    bool waitForStep(uint64_t ticket, std::chrono::milliseconds timeout);
    // Queues one event for delivery on the event thread.
    void inject(DeviceEvent event);

private:
    struct Shared
    {
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable idle;
        IKvSink* sink = nullptr;
        bool stop = false;
        bool inCallback = false;
        uint64_t stepsAsked = 0;
        uint64_t stepsDone = 0;
        std::deque<DeviceEvent> queued;
    };
    static void run(std::shared_ptr<Shared> shared, Scan scan, int pollMs, bool manual);

    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
    bool m_stopped = false;
};

} // namespace devbridge
