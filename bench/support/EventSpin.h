#pragma once

// Handling a Qt program's events from a benchmark until a condition holds.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace benchevents {

// Handles events until done() holds, checking every 50 microseconds; objects
// closed with deleteLater go as under a running event loop. A condition that
// does not hold within limitMs ends the benchmark with what on stderr.
template <typename Done>
void spin(Done done, const char* what, int limitMs = 300000)
{
    QElapsedTimer limit;
    limit.start();
    while (!done()) {
        if (limit.elapsed() > limitMs) {
            std::fprintf(stderr, "run stopped: %s\n", what);
            std::exit(1);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::usleep(50);
    }
}

} // namespace benchevents
