#pragma once

// Drives GUI code that waits in loops of its own (in-window editors, modal
// popups): every 10 ms the next step runs once its condition holds, from
// inside whatever loop runs then. A step must return before the next can
// run (a timer does not fire again while its slot runs): a step that opens
// a waiting loop starts it with a single-shot timer of its own.

#include <QTimer>

#include <cstddef>
#include <functional>
#include <vector>

namespace testsupport {

class StepScript
{
public:
    struct Step
    {
        std::function<bool()> ready;
        std::function<void()> act;
    };

    explicit StepScript(std::vector<Step> steps);
    bool done() const { return m_next == m_steps.size(); }

private:
    std::vector<Step> m_steps;
    size_t m_next = 0;
    QTimer m_timer;
};

} // namespace testsupport
