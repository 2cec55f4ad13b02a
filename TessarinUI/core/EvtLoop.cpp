/*
 * Keeps the GUI alive while code waits: exec() alternates between handling events and a short
 * pause on one process-wide Wake until the state is no longer Running. The state has its own
 * mutex, so other threads may call quit().
 */
#include "EvtLoop.h"

#include <QCoreApplication>

#include <chrono>
#include <condition_variable>

namespace {

// One wake-up for all spinning loops: a pause ends after 1 ms or as soon as
// a worker reports a result.
struct Wake
{
    std::mutex mutex;
    std::condition_variable condition;
    // Remembers a signal sent while no loop was pausing, so the next pause returns at once.
    bool pending = false;

    void pause()
    {
        std::unique_lock lock(mutex);
        condition.wait_for(lock, std::chrono::milliseconds(1), [this] { return pending; });
        pending = false;
    }

    void signal()
    {
        std::lock_guard lock(mutex);
        pending = true;
        condition.notify_all();
    }
};

Wake& wake()
{
    static Wake instance;
    return instance;
}

} // namespace

CEvtLoop::~CEvtLoop()
{
    quit();
}

void CEvtLoop::exec()
{
    while (isRunning()) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        // A handled event may have called quit(); this skips the pause then.
        if (!isRunning())
            break;
        wake().pause();
    }
}

void CEvtLoop::quit()
{
    setState(Quit);
}

int CEvtLoop::state() const
{
    std::lock_guard lock(m_mutex);
    return m_state;
}

void CEvtLoop::setState(int state)
{
    std::lock_guard lock(m_mutex);
    m_state = state;
}

bool CEvtLoop::isRunning() const
{
    return state() == Running;
}

void CEvtLoop::wakeAll()
{
    wake().signal();
}
