#pragma once

// Progress of a long task kept in a caller-owned TaskProgressBlock. Every
// helper does nothing for a null block and changes the block under its lock
// in one step, so updates from several threads are never lost.

#include "TaskProgress.h"

#include <cstdint>
#include <string>

// True for a null block, else whether the owner still runs the task.
bool isTaskRunning(TaskProgressBlock* block);

// Sets the phase and clears the item name.
void setProgressPhase(TaskProgressBlock* block, int32_t phase);
void setProgressItemCount(TaskProgressBlock* block, int32_t count);
void setProgressItemIndex(TaskProgressBlock* block, int32_t index);
void addProgressItemIndex(TaskProgressBlock* block, int32_t count);
void setProgressTotal(TaskProgressBlock* block, int64_t total);
void setProgressDone(TaskProgressBlock* block, int64_t done);
void addProgressDone(TaskProgressBlock* block, int64_t bytes);
// An empty name changes nothing; longer names keep their first
// MaxProgressItemName characters.
void setProgressItemName(TaskProgressBlock* block, const std::wstring& name);
void setProgressFinished(TaskProgressBlock* block);
void setProgressFailed(TaskProgressBlock* block, int32_t count);

constexpr std::size_t MaxProgressItemName = 259;

// Adds count to the items done of a data type.
void addTypeCount(TaskProgressBlock* block, int32_t type, int32_t count);
// Records a failed item of a data type; an empty name stands for the
// current item name.
void addFailedItem(TaskProgressBlock* block, int32_t type, const std::wstring& name);
