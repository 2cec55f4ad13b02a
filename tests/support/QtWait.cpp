/*
 * Both waits poll a condition on the calling thread: waitUntil blocks and handles events itself,
 * while whenReady returns at once and leaves a timer that some running event loop must drive.
 */
#include "QtWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace testsupport {

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // One last look, since done() may have come true after the loop's own check.
        if (clock.elapsed() > timeoutMs)
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // As a running event loop would: objects closed with deleteLater go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

void whenReady(QObject* context, std::function<bool()> ready, std::function<void()> action, int timeoutMs)
{
    auto* poll = new QTimer(context);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(poll, &QTimer::timeout, poll,
                     [poll, clock, timeoutMs, ready = std::move(ready), action = std::move(action)] {
                         const bool now = ready();
                         if (!now && clock.elapsed() <= timeoutMs)
                             return;
                         if (!now)
                             ADD_FAILURE() << "not ready within " << timeoutMs << " ms";
                         // Stopped before action runs, because action may handle events itself and
                         // another tick would run it a second time. deleteLater keeps the timer,
                         // and this lambda with it, alive until the call is over.
                         poll->stop();
                         poll->deleteLater();
                         action();
                     });
    poll->start(5);
}

} // namespace testsupport
