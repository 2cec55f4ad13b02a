#include "core/tasks/EvtLoop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

CEvtLoop::~CEvtLoop()
{
    quit();
}

void CEvtLoop::exec()
{
    while (isRunning()) {
        if (QCoreApplication::instance()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        } else {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_state != Running; });
        }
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
    {
        std::lock_guard lock(m_mutex);
        m_state = state;
        // Under the lock: a woken waiter may destroy the loop as soon as it runs.
        m_changed.notify_all();
    }
    // A change from another thread ends the waiting thread's sleep. On the
    // waiting thread itself it is made inside the event handling, after
    // which exec() looks at the state again.
    if (QCoreApplication* app = QCoreApplication::instance(); app && QThread::currentThread() != app->thread()) {
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(app->thread()))
            dispatcher->wakeUp();
    }
}

bool CEvtLoop::isRunning() const
{
    return state() == Running;
}
