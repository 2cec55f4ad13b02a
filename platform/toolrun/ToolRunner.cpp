/*
 * Runs one outside program on a worker thread and hands its output to a ToolJob from a second
 * thread. start() launches work(), which starts the process, spawns read(), waits for the exit,
 * joins the reader and reports the outcome. The atomic flags link the threads: m_running admits
 * one run at a time, m_stop asks for an end, and m_ended tells the reader that the program has
 * exited.
 */
#include "ToolRunner.h"

#include "ToolGuard.h"

#include <cerrno>
#include <system_error>

namespace kvplatform {

namespace {

// A job's failure must not end the process from one of the runner's threads.
template <typename Call>
void guarded(Call&& call)
{
    try {
        call();
    } catch (...) {
    }
}

} // namespace

ToolRunner::ToolRunner(Options options) : m_options(options)
{
}

ToolRunner::~ToolRunner()
{
    cancel();
}

bool ToolRunner::start(ToolCommand command, ToolJob& job, ToolSetup setup)
{
    std::lock_guard<std::mutex> guard(m_threadMutex);
    if (m_running.load())
        return false;
    if (m_worker.joinable())
        m_worker.join(); // a finished run's thread, already past its last step
    // The flags are set before the thread exists, so the new run cannot see those of the last one.
    m_stop = false;
    m_ended = false;
    m_running = true;
    try {
        m_worker = std::thread(&ToolRunner::work, this, std::move(command), std::move(setup), std::ref(job));
    } catch (const std::system_error&) {
        m_running = false;
        return false;
    }
    return true;
}

void ToolRunner::cancel()
{
    m_stop = true;
    {
        std::lock_guard<std::mutex> guard(m_processMutex);
        if (m_process)
            m_process->terminate();
    }
    // m_processMutex is already released here: work() needs it to drop the process, so joining
    // while holding it would deadlock.
    std::lock_guard<std::mutex> guard(m_threadMutex);
    if (m_worker.joinable())
        m_worker.join();
}

void ToolRunner::work(ToolCommand command, ToolSetup setup, ToolJob& job)
{
    guarded([&] { job.started(); });
    // Stays ENOENT when nothing is launched: an empty program then ends as NotStarted, a stop
    // before the launch as Cancelled.
    int startError = ENOENT;
    {
        std::lock_guard<std::mutex> guard(m_processMutex);
        if (!m_stop.load() && !command.program.empty()) {
            m_process = std::make_unique<ToolProcess>();
            startError = m_process->start(command.program, command.args, setup);
        }
    }
    const bool launched = startError == 0;
    ExitStatus status;
    if (launched) {
        std::thread reader;
        try {
            reader = std::thread(&ToolRunner::read, this, std::ref(job));
        } catch (const std::system_error&) {
            m_stop = true;
            m_process->terminate();
        }
        status = m_process->wait();
        // Set before the join, so the reader stops waiting and returns at the first read without
        // data, even if another process still holds the pipe open.
        m_ended = true;
        if (reader.joinable())
            reader.join();
    }
    {
        std::lock_guard<std::mutex> guard(m_processMutex);
        m_process.reset();
    }
    ToolOutcome outcome = ToolOutcome::Failed;
    // The stop is tested first, so a program that exits with 0 after a stop request still counts
    // as Cancelled.
    if (m_stop.load())
        outcome = ToolOutcome::Cancelled;
    else if (startError == GuardMissing)
        outcome = ToolOutcome::GuardMissing;
    else if (!launched)
        outcome = ToolOutcome::NotStarted;
    else if (status.success())
        outcome = ToolOutcome::Succeeded;
    guarded([&] { job.ended(outcome, status); });
    m_running = false;
}

void ToolRunner::read(ToolJob& job)
{
    std::string text;
    for (;;) {
        if (m_stop.load()) {
            m_process->terminate();
            return;
        }
        // Once the program has exited, what is left in the pipe is read
        // without waiting.
        bool ended = m_ended.load();
        auto wait = ended ? std::chrono::milliseconds(0) : m_options.pollInterval;
        text.clear();
        ReadResult result = m_process->read(text, m_options.readLimit, wait);
        if (result == ReadResult::Data)
            guarded([&] { job.output(text); });
        else if (result == ReadResult::EndOfOutput || ended)
            return;
    }
}

} // namespace kvplatform
