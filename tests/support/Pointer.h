#pragma once

// The mouse as a person moves it: events go to the widget's top-level
// window through the window system, so Qt delivers them as it delivers a
// real pointer's (enter and leave, hover, the widget under the pointer as
// the last receiver, a press passed on to the parent). QTest's widget
// overloads send a press straight to one widget and skip all of that.

#include <QPoint>

class QLabel;
class QString;
class QWidget;

namespace testsupport {

// Moves the pointer over the widget (to local, its centre by default).
void pointAt(QWidget* widget, QPoint local = QPoint(-1, -1));
// Moves there, then presses and releases the left button.
void clickAt(QWidget* widget, QPoint local = QPoint(-1, -1));
// The middle of the label's link to href, where the label draws it (which may
// lie outside the label, or its window, when they are too small); a failure
// when the label has no such link.
QPoint linkPlace(const QLabel* label, const QString& href);

} // namespace testsupport
