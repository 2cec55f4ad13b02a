#include "core/tasks/OperationIds.h"

#include <atomic>
#include <limits>

namespace {

std::atomic<uint32_t> nextOffset{0};

} // namespace

CKvID newOperationId()
{
    constexpr uint32_t span = static_cast<uint32_t>(std::numeric_limits<int32_t>::max() - FirstOperationId) + 1;
    return CKvID(static_cast<int32_t>(FirstOperationId + nextOffset.fetch_add(1) % span));
}
