/*
 * Hands out operation ids from one atomic counter, and keeps a transfer's current id behind a
 * mutex.
 */
#include "core/tasks/OperationIds.h"

#include <atomic>
#include <limits>
#include <utility>

namespace {

std::atomic<uint32_t> nextOffset{0};

} // namespace

CKvID newOperationId()
{
    // span is 1,147,483,648, so the largest id is 2,147,483,647 and the sum still fits int32_t.
    constexpr uint32_t span = static_cast<uint32_t>(std::numeric_limits<int32_t>::max() - FirstOperationId) + 1;
    return CKvID(static_cast<int32_t>(FirstOperationId + nextOffset.fetch_add(1) % span));
}

COperationIdSequence::COperationIdSequence(Mint mint) : m_mint(std::move(mint)), m_current(m_mint())
{
}

CKvID COperationIdSequence::current() const
{
    std::lock_guard lock(m_mutex);
    return m_current;
}

CKvID COperationIdSequence::next()
{
    CKvID id = m_mint();
    std::lock_guard lock(m_mutex);
    m_current = id;
    return id;
}
