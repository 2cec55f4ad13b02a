/*
 * Updates a task's shared progress block from the thread doing the work. Changes to the record go
 * as small functions through change, which skips a null block and passes them to the block's
 * update. The type counts and failed items lie beside the record, so their helpers take the
 * block's lock themselves.
 */
#include "IOSInfo/TaskProgressHelpers.h"

#include "WideText.h"

#include <mutex>

namespace {

template <typename Change>
void change(TaskProgressBlock* block, Change&& apply)
{
    if (block)
        block->update(std::forward<Change>(apply));
}

std::wstring itemName(const TaskProgressRecord& record)
{
    // The array's size bounds the length, so a name that fills the whole field is read no further
    // than its end.
    return widetext::toWide(std::u16string_view(record.name, widetext::u16len(record.name, std::size(record.name))));
}

} // namespace

bool isTaskRunning(TaskProgressBlock* block)
{
    // No block means nobody can stop the task, so a loop that polls this keeps going.
    return !block || block->isRunning();
}

void setProgressPhase(TaskProgressBlock* block, int32_t phase)
{
    // Both changes go in one update, so the new phase is not paired with the old item's name.
    change(block, [&](TaskProgressRecord& r) {
        r.phase = phase;
        r.name[0] = 0;
    });
}

void setProgressItemCount(TaskProgressBlock* block, int32_t count)
{
    change(block, [&](TaskProgressRecord& r) { r.itemCount = count; });
}

void setProgressItemIndex(TaskProgressBlock* block, int32_t index)
{
    change(block, [&](TaskProgressRecord& r) { r.itemIndex = index; });
}

void addProgressItemIndex(TaskProgressBlock* block, int32_t count)
{
    change(block, [&](TaskProgressRecord& r) { r.itemIndex += count; });
}

void setProgressTotal(TaskProgressBlock* block, int64_t total)
{
    change(block, [&](TaskProgressRecord& r) { r.total = total; });
}

void setProgressDone(TaskProgressBlock* block, int64_t done)
{
    change(block, [&](TaskProgressRecord& r) { r.done = done; });
}

void addProgressDone(TaskProgressBlock* block, int64_t bytes)
{
    change(block, [&](TaskProgressRecord& r) { r.done += bytes; });
}

void setProgressItemName(TaskProgressBlock* block, const std::wstring& name)
{
    if (name.empty())
        return;
    // The cut counts wide characters before the conversion to UTF-16, and the conversion is done
    // ahead of the update to keep that short.
    std::u16string text = widetext::toU16(std::wstring_view(name).substr(0, MaxProgressItemName));
    change(block, [&](TaskProgressRecord& r) { widetext::copyToField(r.name, text); });
}

void setProgressFinished(TaskProgressBlock* block)
{
    change(block, [](TaskProgressRecord& r) { r.finished = 1; });
}

void setProgressFailed(TaskProgressBlock* block, int32_t count)
{
    change(block, [&](TaskProgressRecord& r) { r.failed = count; });
}

void addTypeCount(TaskProgressBlock* block, int32_t type, int32_t count)
{
    if (!block)
        return;
    std::lock_guard<std::mutex> guard(block->lock);
    block->typeCounts[type] += count;
}

void addFailedItem(TaskProgressBlock* block, int32_t type, const std::wstring& name)
{
    if (!block)
        return;
    // The current name is read under the same lock as the insertion, so it cannot change in
    // between. A std::mutex cannot be taken twice by one thread, so nothing called here may lock
    // the block again.
    std::lock_guard<std::mutex> guard(block->lock);
    block->failedItems[type].push_back(name.empty() ? itemName(block->record) : name);
}
