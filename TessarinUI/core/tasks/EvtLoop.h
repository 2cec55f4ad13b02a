#pragma once

// CEvtLoop: the wait of GUI code that must not return yet. exec() keeps the
// application handling every kind of event until quit() (or setState)
// leaves the running state; between events the thread sleeps until the
// next one arrives, so a wait costs no processor time. Without an application
// the thread sleeps until the state changes. No nested QEventLoop.

#include <condition_variable>
#include <mutex>

class CEvtLoop
{
public:
    enum State
    {
        Idle = 0,
        Running = 1,
        Quit = 2
    };

    CEvtLoop() = default;
    CEvtLoop(const CEvtLoop&) = delete;
    CEvtLoop& operator=(const CEvtLoop&) = delete;
    virtual ~CEvtLoop();

    // Spins while the state is Running (set it first).
    void exec();
    void quit();
    int state() const;
    // Any thread may change the state; a spinning exec() notices at once.
    void setState(int state);
    bool isRunning() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed; // every setState, for a wait without application
    int m_state = Idle;
};
