#pragma once

// Work objects of one owner whose run has not ended yet, for an owner that
// must not go on before they have (shut-down of the backups, the end of the
// main window's update check) and cannot handle events meanwhile. Each work
// object holds a Ticket from its construction; the ticket leaves the count
// at the end of the run (end()) or, for work that never ran, when it goes.
//
//   m_running = std::make_shared<CRunningWork>();     // owner
//   CBackupExec(..., m_running->ticket())              // work object
//   stopTasks(); m_running->waitUntilNone();           // owner's end

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class CRunningWork : public std::enable_shared_from_this<CRunningWork>
{
public:
    class Ticket
    {
    public:
        Ticket() = default; // counts nothing
        ~Ticket() { end(); }
        Ticket(Ticket&& other) noexcept : m_count(std::move(other.m_count)) { }
        Ticket& operator=(Ticket&&) = delete;
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;

        // Leaves the count; later calls do nothing. On the worker, at the end of the run.
        void end();

    private:
        friend class CRunningWork;
        explicit Ticket(std::shared_ptr<CRunningWork> count) : m_count(std::move(count)) { }
        std::shared_ptr<CRunningWork> m_count;
    };

    // Enters the count. The owner holds the object by std::shared_ptr.
    Ticket ticket();
    // Blocks until every ticket has ended; any thread.
    void waitUntilNone();
    int count() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_none;
    int m_count = 0;
};

// Runs part on a thread of the task pool, for a work object whose run fans
// out into parts that run side by side; group counts the part until it has
// returned, so the run joins its parts with group.waitUntilNone() before it
// returns. Any thread. (Defined beside the pool, SyncBase.cpp.)
void startPoolPart(CRunningWork& group, std::function<void()> part);

// Calls part(begin, end) for ranges that together cover [0, count), each
// of at least grain items, side by side: one on the calling thread, the
// others as pool parts, as many as the machine has cores. Returns once
// every range is done. Any thread; part must not wait for the GUI thread.
void runInParts(int count, int grain, const std::function<void(int begin, int end)>& part);
