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
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        else
            QThread::msleep(1);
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
    }
    // A change made outside the event handling of the waiting thread ends its sleep.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(app->thread()))
            dispatcher->wakeUp();
    }
}

bool CEvtLoop::isRunning() const
{
    return state() == Running;
}
