/*
 * Polls every 10 ms for an open popup menu, answers the first visible one and then stops, so one
 * object serves one menu.
 */
#include "support/MenuAnswer.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace testsupport {

MenuAnswer::MenuAnswer(QString choice) : m_choice(std::move(choice))
{
    connect(&m_timer, &QTimer::timeout, this, &MenuAnswer::poll);
    m_timer.start(10);
}

void MenuAnswer::poll()
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible())
        return;
    // Stopped before the action runs: a slot with its own event loop would otherwise let the timer
    // poll again.
    m_timer.stop();
    m_answered = true;
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        m_entries << action->text();
        if (action->text() == m_choice && !chosen)
            chosen = action;
    }
    if (chosen) {
        menu->setActiveAction(chosen);
        menu->hide();
        chosen->trigger();
    } else {
        menu->close();
    }
}

} // namespace testsupport
