#pragma once

// Answers the modal popups a GUI test opens: finds each popup as it opens,
// records its class and texts, and answers it as the test asked (presses a
// button, Esc, a close request, or runs a function).
//
//   testsupport::PopupAnswerer answerer;
//   answerer.answerNext(testsupport::PopupAnswer::press("OK"));
//   page.deleteSelected();             // opens a TipWindow and waits in exec()
//   ASSERT_EQ(answerer.count(), 1);
//   EXPECT_EQ(answerer.seen()[0].className, "TipWindow");

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <vector>

namespace testsupport {

// One popup as it was found, before it was answered.
struct SeenPopup
{
    QString className; // the most derived class with a meta-object ("TipWindow")
    QString title; // the label named "PopupWindowTitle", else the window title
    QString text; // the other visible labels with text, one per line
    QStringList buttons; // the visible buttons: text, or object name when without text
    QRect frame; // where it was on the screen, frame included
};

class PopupAnswer
{
public:
    // Clicks the visible button with this object name, else with this text
    // ("&" ignored); a missing button fails the test and rejects the popup.
    static PopupAnswer press(const QString& button);
    static PopupAnswer escape();
    // The window system's close request.
    static PopupAnswer closeRequest();
    // Runs action with the popup; it may wait (handling events) and must end the popup.
    static PopupAnswer run(std::function<void(QWidget* popup)> action);

    void apply(QWidget* popup) const;

private:
    explicit PopupAnswer(std::function<void(QWidget*)> action) : m_action(std::move(action)) { }
    std::function<void(QWidget*)> m_action;
};

// Looks for a new modal popup every few milliseconds while the GUI thread
// handles events (in nested loops too). Each popup is answered once each
// time it is shown: with the queued answers in order, then with the fallback.
class PopupAnswerer : public QObject
{
public:
    explicit PopupAnswerer(PopupAnswer fallback = PopupAnswer::escape());

    void answerNext(PopupAnswer answer);
    // Modal windows for which this holds are not popups to answer (a
    // progress dialog that ends by itself); they are neither answered nor seen.
    void passOver(std::function<bool(QWidget*)> notAPopup) { m_passOver = std::move(notAPopup); }
    std::vector<SeenPopup> seen() const { return m_seen; }
    int count() const { return static_cast<int>(m_seen.size()); }

    // The popup's class, title, label texts and buttons as they are now.
    static SeenPopup describe(QWidget* popup);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void poll();

    PopupAnswer m_fallback;
    std::function<bool(QWidget*)> m_passOver;
    std::deque<PopupAnswer> m_answers;
    std::vector<SeenPopup> m_seen;
    std::vector<QPointer<QWidget>> m_answered;
    QTimer m_timer;
};

} // namespace testsupport
