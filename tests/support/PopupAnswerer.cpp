/*
 * Polls every 5 ms for the active modal widget, records what it shows and then answers it with the
 * next queued answer, or with the fallback when the queue is empty. An answer is a function
 * applied to the popup. Popups already answered are remembered until they hide, so that each
 * showing is answered once although the timer keeps running.
 */
#include "PopupAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace testsupport {

PopupAnswer PopupAnswer::press(const QString& button)
{
    return PopupAnswer([button](QWidget* popup) {
        QAbstractButton* found = nullptr;
        for (QAbstractButton* candidate : popup->findChildren<QAbstractButton*>()) {
            if (!candidate->isVisibleTo(popup))
                continue;
            // An object name beats a text: the search ends at a matching name, while a match by
            // text is only kept until a later button's name matches.
            if (candidate->objectName() == button) {
                found = candidate;
                break;
            }
            // The "&" that marks a shortcut is dropped, so "&Save" is found as "Save".
            if (!found && QString(candidate->text()).remove(QLatin1Char('&')) == button)
                found = candidate;
        }
        if (!found) {
            ADD_FAILURE() << "no button \"" << button.toStdString() << "\" in the popup";
            // Closed all the same, since a popup left open would keep the test waiting in its
            // event loop.
            popup->close();
            return;
        }
        found->click();
    });
}

PopupAnswer PopupAnswer::escape()
{
    return PopupAnswer([](QWidget* popup) { QTest::keyClick(popup, Qt::Key_Escape); });
}

PopupAnswer PopupAnswer::closeRequest()
{
    return PopupAnswer([](QWidget* popup) { popup->close(); });
}

PopupAnswer PopupAnswer::run(std::function<void(QWidget*)> action)
{
    return PopupAnswer(std::move(action));
}

void PopupAnswer::apply(QWidget* popup) const
{
    m_action(popup);
}

PopupAnswerer::PopupAnswerer(PopupAnswer fallback) : m_fallback(std::move(fallback))
{
    connect(&m_timer, &QTimer::timeout, this, &PopupAnswerer::poll);
    m_timer.start(5);
}

void PopupAnswerer::answerNext(PopupAnswer answer)
{
    m_answers.push_back(std::move(answer));
}

SeenPopup PopupAnswerer::describe(QWidget* popup)
{
    SeenPopup seen;
    seen.className = QString::fromLatin1(popup->metaObject()->className());
    seen.title = popup->windowTitle();
    QStringList lines;
    for (QLabel* label : popup->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(popup) || label->text().isEmpty())
            continue;
        // A label of this name serves as the title, in place of the window's own, and stays out of
        // the text.
        if (label->objectName() == QLatin1String("PopupWindowTitle"))
            seen.title = label->text();
        else
            lines << label->text();
    }
    seen.text = lines.join(QLatin1Char('\n'));
    seen.frame = popup->frameGeometry();
    for (QAbstractButton* button : popup->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(popup))
            continue;
        // A button without text, such as one with only an icon, is listed by its object name.
        const QString name = button->text().isEmpty() ? button->objectName() : button->text();
        if (!name.isEmpty())
            seen.buttons << name;
    }
    return seen;
}

bool PopupAnswerer::eventFilter(QObject* watched, QEvent* event)
{
    // Hidden after its answer: answered again when it is shown again.
    if (event->type() == QEvent::Hide) {
        watched->removeEventFilter(this);
        // Entries whose popup has been destroyed are null by now and are dropped in the same pass.
        m_answered.erase(std::remove_if(m_answered.begin(), m_answered.end(),
                                        [watched](const QPointer<QWidget>& p) { return !p || p == watched; }),
                         m_answered.end());
    }
    return QObject::eventFilter(watched, event);
}

void PopupAnswerer::poll()
{
    QWidget* popup = QApplication::activeModalWidget();
    // A popup passed over is neither recorded nor uses up an answer, and is looked at again at the
    // next poll.
    if (!popup || !popup->isVisible() || std::find(m_answered.begin(), m_answered.end(), popup) != m_answered.end()
        || (m_passOver && m_passOver(popup)))
        return;
    // Remembered before the answer runs, because the popup may still be visible at the next poll.
    m_answered.emplace_back(popup);
    popup->installEventFilter(this);
    // Described first, as the answer may change, close or destroy the popup.
    m_seen.push_back(describe(popup));
    // Copied, not moved, so that the fallback can serve any number of popups.
    PopupAnswer answer = m_fallback;
    if (!m_answers.empty()) {
        answer = std::move(m_answers.front());
        m_answers.pop_front();
    }
    // Answered from an event of its own, so popups the answer opens are found too.
    QPointer<QWidget> target(popup);
    // The popup may be destroyed before this event comes; the QPointer is then null and the answer
    // is dropped.
    QTimer::singleShot(0, this, [target, answer] {
        if (target)
            answer.apply(target);
    });
}

} // namespace testsupport
