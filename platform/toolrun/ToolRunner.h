#pragma once

#include "ToolProcess.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kvplatform {

enum class ToolOutcome
{
    Succeeded, // the program exited with code 0
    NotStarted, // missing, or it could not be started
    GuardMissing, // not started: the guard is not beside the library (ToolGuard.h)
    Failed, // ended by a signal or exited with another code (or its guard was killed)
    Cancelled, // stopped through ToolRunner::cancel()
};

// What one run does around its program. The calls come from the runner's
// threads, in this order: started, output (any number), ended.
class ToolJob
{
public:
    virtual ~ToolJob() = default;
    // Worker thread, before the program starts.
    virtual void started() = 0;
    // Reader thread, with each piece of output as it arrives.
    virtual void output(std::string_view text) = 0;
    // Worker thread, after the program and the reader have ended; the run
    // still counts as running until this returns. status: how the program
    // ended (its exit code or signal); nothing when it did not start.
    virtual void ended(ToolOutcome outcome, const ExitStatus& status) = 0;
};

struct ToolCommand
{
    std::filesystem::path program; // empty: the program was not found
    std::vector<std::string> args;
};

// Runs one outside program at a time: a worker thread starts it and waits
// for it, a reader thread collects its output every poll interval and ends
// it when a stop is asked.
class ToolRunner
{
public:
    struct Options
    {
        std::chrono::milliseconds pollInterval{50};
        std::size_t readLimit = 4096; // bytes per read
    };

    explicit ToolRunner(Options options);
    // Stops a run still going, so that no thread outlives the runner.
    ~ToolRunner();
    ToolRunner(const ToolRunner&) = delete;
    ToolRunner& operator=(const ToolRunner&) = delete;

    // Starts a run when none is going. False when one is, or when no thread
    // could be made; job must outlive the run, and so must the descriptors
    // that setup passes.
    bool start(ToolCommand command, ToolJob& job, ToolSetup setup = {});

    bool isRunning() const { return m_running.load(); }
    bool stopRequested() const { return m_stop.load(); }

    // Asks the run to stop, ends its program and waits until the run is
    // over. Nothing happens when none is going.
    void cancel();

private:
    void work(ToolCommand command, ToolSetup setup, ToolJob& job);
    void read(ToolJob& job);

    const Options m_options;
    std::mutex m_threadMutex; // the worker thread object
    std::thread m_worker;
    std::mutex m_processMutex; // starting and ending the program
    std::unique_ptr<ToolProcess> m_process;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_ended{false};
};

} // namespace kvplatform
