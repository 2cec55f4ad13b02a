#pragma once

#include <functional>
#include <memory>
#include <string>

class QTimer;

namespace testsupport {

// Bounds a blocking wait of the code under test during which the GUI thread
// handles events (DO_EXEC, a dialog's loop): when the scope has not ended
// within timeoutMs, the test fails naming what did not end, and release
// runs, which must let that wait end (cancel the work, let held calls go),
// so that a fault fails the test instead of hanging it.
class Deadline
{
public:
    Deadline(std::string what, int timeoutMs, std::function<void()> release);
    ~Deadline();
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    bool expired() const { return m_expired; }

private:
    std::unique_ptr<QTimer> m_timer;
    bool m_expired = false;
};

} // namespace testsupport
