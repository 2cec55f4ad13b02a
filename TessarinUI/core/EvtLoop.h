#pragma once

// CEvtLoop: the wait of GUI code that must not return yet. exec() keeps the
// application handling events, pausing up to 1 ms between rounds, until
// quit() (or setState) leaves the running state. No nested QEventLoop.

#include <mutex>

class CEvtLoop
{
public:
    enum State { Idle = 0, Running = 1, Quit = 2 };

    CEvtLoop() = default;
    CEvtLoop(const CEvtLoop&) = delete;
    CEvtLoop& operator=(const CEvtLoop&) = delete;
    virtual ~CEvtLoop();

    // Spins while the state is Running (set it first).
    void exec();
    void quit();
    int state() const;
    void setState(int state);
    bool isRunning() const;

    // Ends the current pause of every spinning loop at once; called by a
    // thread that has just posted a result to the GUI thread.
    static void wakeAll();

private:
    mutable std::mutex m_mutex;
    int m_state = Idle;
};
