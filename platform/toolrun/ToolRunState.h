#pragma once

#include "TaskProgress.h"

#include <algorithm>
#include <cstdint>

// State of an outside-program run, as the video libraries write it into
// their request records.
enum ToolRunState : int32_t
{
    ToolRunNone = 0,
    ToolRunStarted = 1,
    ToolRunProgress = 2,
    ToolRunFailed = 3, // failed or cancelled
    ToolRunDone = 4,
};

namespace kvplatform {

// Writes a percentage into the caller's progress block: total 100, done the
// percentage, finished set with the last report of a run. The other fields
// stay as they are. Nothing happens without a block.
inline void reportToolProgress(TaskProgressBlock* block, int percent, bool finished)
{
    if (!block)
        return;
    block->update([&](TaskProgressRecord& record) {
        record.total = 100;
        record.done = std::clamp(percent, 0, 100);
        record.finished = finished ? 1 : 0;
    });
}

} // namespace kvplatform
