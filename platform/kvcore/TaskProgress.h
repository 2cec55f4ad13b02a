#pragma once

// Progress of one long operation, as the device library and the video
// libraries report it. TaskProgressRecord has a fixed byte layout.

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// Phase values below 0; 0 and above name the data type being copied.
enum TaskPhase : int32_t
{
    PhaseInitial = -2,
    PhasePreparing = -1,
    PhaseTranscoding = -3,
    PhaseDownloading = -4,
};

struct TaskProgressRecord
{
    int32_t phase;
    int32_t itemCount;
    int32_t itemIndex;
    int32_t reserved; // alignment; never written by reset()
    int64_t total; // bytes, or 100 when done is a percentage
    int64_t done;
    int32_t finished; // nonzero once the operation has ended
    int32_t failed; // items that failed
    char16_t name[1024]; // item in work, zero-terminated UTF-16

    // Every caller resets a record before it is filled.
    void reset()
    {
        phase = PhaseInitial;
        itemCount = 0;
        itemIndex = 0;
        total = 0;
        done = 0;
        finished = 0;
        failed = 0;
        name[0] = 0;
    }
};

static_assert(sizeof(TaskProgressRecord) == 2088, "TaskProgressRecord is a fixed 2088-byte layout");
static_assert(offsetof(TaskProgressRecord, total) == 16);
static_assert(offsetof(TaskProgressRecord, done) == 24);
static_assert(offsetof(TaskProgressRecord, finished) == 32);
static_assert(offsetof(TaskProgressRecord, failed) == 36);
static_assert(offsetof(TaskProgressRecord, name) == 40);

// A caller-owned holder of one record, shared with the thread that fills it.
// Every access takes `lock`; updates copy the record out, change it and copy
// it back. The libraries that fill it are built with the same compiler and
// runtime as their callers, so standard containers may cross.
struct TaskProgressBlock
{
    int32_t running = 0; // nonzero while the task runs
    TaskProgressRecord record{};
    std::map<int32_t, int32_t> typeCounts; // data type -> items done
    std::map<int32_t, std::vector<std::wstring>> failedItems; // data type -> failed item names
    std::mutex lock;

    TaskProgressBlock() { record.reset(); }
    TaskProgressBlock(const TaskProgressBlock&) = delete;
    TaskProgressBlock& operator=(const TaskProgressBlock&) = delete;

    bool isRunning()
    {
        std::lock_guard<std::mutex> guard(lock);
        return running != 0;
    }

    void setRunning(bool value)
    {
        std::lock_guard<std::mutex> guard(lock);
        running = value ? 1 : 0;
    }

    TaskProgressRecord snapshot()
    {
        std::lock_guard<std::mutex> guard(lock);
        return record;
    }

    template <typename Change>
    void update(Change&& change)
    {
        std::lock_guard<std::mutex> guard(lock);
        TaskProgressRecord copy = record;
        change(copy);
        record = copy;
    }
};
