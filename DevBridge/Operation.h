#pragma once

// Long operations (loads, transfers, download tasks) by id: the progress
// record that GetProgress copies, the cancel request, and the result.
// Copy operations and download tasks share one id space.

#include "DevBridge.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace devbridge {

class Operation
{
public:
    // A progress block whose running flag follows the operation while the
    // block lives: set, and cleared by a cancel (made before or after),
    // for work that stops through a progress block.
    class StopBlock
    {
    public:
        explicit StopBlock(Operation& op);
        ~StopBlock();
        StopBlock(const StopBlock&) = delete;
        StopBlock& operator=(const StopBlock&) = delete;
        TaskProgressBlock* get() { return &m_block; }

    private:
        Operation& m_op;
        TaskProgressBlock m_block;
    };

    explicit Operation(int32_t id) : m_id(id) { m_record.reset(); }

    int32_t id() const { return m_id; }

    TaskProgressRecord snapshot() const;
    template <typename Change>
    void update(Change&& change)
    {
        std::lock_guard lock(m_mutex);
        change(m_record);
    }
    void setItem(int32_t phase, int32_t index, int32_t count, const std::wstring& name);
    void addDone(int64_t bytes);

    void cancel();
    bool cancelled() const { return m_cancelled.load(std::memory_order_relaxed); }
    // Sleeps up to ms milliseconds; returns early (true) when cancelled.
    bool sleepUnlessCancelled(int64_t ms);

    void addTransferred(int type, int count = 1);
    void addFailed(int type, const std::wstring& name, FailReason reason = FailReason::Unknown);
    // An item counted as moved (count times) that did not stay: it is failed instead.
    void revokeTransferred(int type, const std::wstring& name, int count = 1, FailReason reason = FailReason::Unknown);
    // The folder an export made for what it writes.
    void setExportFolder(const std::wstring& folder);
    void finish();
    bool finished() const;
    OperationResult result() const;

private:
    const int32_t m_id;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    TaskProgressRecord m_record{};
    OperationResult m_result;
    std::atomic<bool> m_cancelled{false};
    std::vector<TaskProgressBlock*> m_stopBlocks; // guarded by m_mutex
};

class OperationTable
{
public:
    // A new operation under id; id 0 (nobody polls) is never stored.
    // Replaces a finished operation of the same id.
    std::shared_ptr<Operation> start(int32_t id);
    // Registers an operation made elsewhere (a download task).
    void put(const std::shared_ptr<Operation>& op);
    std::shared_ptr<Operation> find(int32_t id) const;
    void remove(int32_t id);

private:
    void trim();

    mutable std::mutex m_mutex;
    std::map<int32_t, std::shared_ptr<Operation>> m_ops;
    std::map<uint64_t, int32_t> m_finishOrder;
    uint64_t m_serial = 0;
};

} // namespace devbridge
