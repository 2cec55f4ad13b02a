/*
 * Turns an overrunning wait into a test failure through a QTimer, which needs the creating
 * thread's event loop; destroying the Deadline earlier cancels it.
 */
#include "Deadline.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace testsupport {

Deadline::Deadline(std::string what, int timeoutMs, std::function<void()> release) : m_timer(std::make_unique<QTimer>())
{
    m_timer->setSingleShot(true);
    QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(),
                     [this, what = std::move(what), timeoutMs, release = std::move(release)] {
                         // Set before release runs, so code that release lets go already sees
                         // expired().
                         m_expired = true;
                         ADD_FAILURE() << what << " did not end within " << timeoutMs << " ms";
                         release();
                     });
    m_timer->start(timeoutMs);
}

Deadline::~Deadline() = default;

} // namespace testsupport
