#include "EvtLoop.h"

#include <QCoreApplication>
#include <QWaitCondition>

namespace {

// One wake-up for all spinning loops: a pause ends after 1 ms or as soon as
// a worker reports a result.
struct Wake
{
    QMutex mutex;
    QWaitCondition condition;
    bool pending = false;

    void pause()
    {
        QMutexLocker lock(&mutex);
        if (!pending)
            condition.wait(&mutex, 1);
        pending = false;
    }

    void signal()
    {
        QMutexLocker lock(&mutex);
        pending = true;
        condition.wakeAll();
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
    QMutexLocker lock(&m_mutex);
    return m_state;
}

void CEvtLoop::setState(int state)
{
    QMutexLocker lock(&m_mutex);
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
