/*
 * Holds the live state of long operations and a table that finds them by id. Workers write
 * progress and results under the operation's mutex, pollers take copies, and a cancel reaches
 * workers through a flag, a condition variable and registered progress blocks. The table asks
 * operations whether they are finished while holding its own mutex, so locks go table first,
 * operation second.
 */
#include "Operation.h"

#include "Counts.h"
#include "WideText.h"

#include <algorithm>
#include <chrono>

namespace devbridge {

TaskProgressRecord Operation::snapshot() const
{
    std::lock_guard lock(m_mutex);
    return m_record;
}

void Operation::setItem(int32_t phase, int32_t index, int32_t count, const std::wstring& name)
{
    // Converted before locking, so pollers do not wait for it.
    const std::u16string name16 = widetext::toU16(name);
    std::lock_guard lock(m_mutex);
    m_record.phase = phase;
    m_record.itemIndex = index;
    m_record.itemCount = count;
    widetext::copyToField(m_record.name, name16);
}

void Operation::addDone(int64_t bytes)
{
    std::lock_guard lock(m_mutex);
    m_record.done = addClamped(m_record.done, bytes);
}

Operation::StopBlock::StopBlock(Operation& op) : m_op(op)
{
    std::lock_guard lock(m_op.m_mutex);
    // Shares the mutex with cancel(): an earlier cancel is seen here, a later one finds the block
    // in the list.
    m_block.setRunning(!m_op.m_cancelled);
    m_op.m_stopBlocks.push_back(&m_block);
}

Operation::StopBlock::~StopBlock()
{
    // Under the lock, so cancel() cannot write to a block that is going away.
    std::lock_guard lock(m_op.m_mutex);
    m_op.m_stopBlocks.erase(std::find(m_op.m_stopBlocks.begin(), m_op.m_stopBlocks.end(), &m_block));
}

void Operation::cancel()
{
    {
        // The flag is atomic, yet set under the mutex: otherwise a sleeper between its check and
        // its wait could miss the wake-up.
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
        for (TaskProgressBlock* block : m_stopBlocks)
            block->setRunning(false);
    }
    m_wake.notify_all();
}

bool Operation::sleepUnlessCancelled(int64_t ms)
{
    std::unique_lock lock(m_mutex);
    return m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_cancelled.load(); });
}

void Operation::addTransferred(int type, int count)
{
    std::lock_guard lock(m_mutex);
    m_result.countPerType[type] += count;
}

void Operation::addFailed(int type, const std::wstring& name, FailReason reason)
{
    std::lock_guard lock(m_mutex);
    m_result.failedPerType[type].push_back(name);
    if (reason != FailReason::Unknown)
        m_result.failedReasons[type][name] = reason;
    ++m_record.failed;
}

void Operation::revokeTransferred(int type, const std::wstring& name, int count, FailReason reason)
{
    {
        std::lock_guard lock(m_mutex);
        // Taking 1 from 3 leaves 2; taking 1 from 1 erases the type's entry.
        if (auto it = m_result.countPerType.find(type); it != m_result.countPerType.end() && (it->second -= count) <= 0)
            m_result.countPerType.erase(it);
    }
    // Called after the inner scope ends, because addFailed() takes the same non-recursive mutex.
    addFailed(type, name, reason);
}

void Operation::setExportFolder(const std::wstring& folder)
{
    std::lock_guard lock(m_mutex);
    m_result.exportFolder = folder;
}

void Operation::finish()
{
    std::lock_guard lock(m_mutex);
    m_record.finished = 1;
}

bool Operation::finished() const
{
    std::lock_guard lock(m_mutex);
    return m_record.finished != 0;
}

OperationResult Operation::result() const
{
    std::lock_guard lock(m_mutex);
    return m_result;
}

std::shared_ptr<Operation> OperationTable::start(int32_t id)
{
    auto op = std::make_shared<Operation>(id);
    if (id != 0)
        put(op);
    return op;
}

void OperationTable::put(const std::shared_ptr<Operation>& op)
{
    std::lock_guard lock(m_mutex);
    m_ops[op->id()] = op;
    // The serial rises with each put, so this map runs in order of registration.
    m_finishOrder[++m_serial] = op->id();
    trim();
}

std::shared_ptr<Operation> OperationTable::find(int32_t id) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_ops.find(id);
    return it == m_ops.end() ? nullptr : it->second;
}

void OperationTable::remove(int32_t id)
{
    std::lock_guard lock(m_mutex);
    m_ops.erase(id);
}

// Keeps the results of the latest operations; older finished ones go.
void OperationTable::trim()
{
    constexpr std::size_t kKeep = 512;
    auto it = m_finishOrder.begin();
    // Starts at the lowest serial and stops once 512 operations remain.
    while (m_ops.size() > kKeep && it != m_finishOrder.end()) {
        auto op = m_ops.find(it->second);
        if (op != m_ops.end() && op->second->finished())
            m_ops.erase(op);
        it = m_finishOrder.erase(it);
    }
}

} // namespace devbridge
