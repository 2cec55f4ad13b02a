/*
 * Runs the steps from a timer, at most one per tick; done() turns true only after the last act
 * returns.
 */
#include "support/StepScript.h"

namespace testsupport {

StepScript::StepScript(std::vector<Step> steps) : m_steps(std::move(steps))
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (m_next < m_steps.size() && m_steps[m_next].ready()) {
            m_steps[m_next].act();
            ++m_next;
        }
    });
    m_timer.start(10);
}

} // namespace testsupport
