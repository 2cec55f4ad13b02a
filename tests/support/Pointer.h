#pragma once

// The mouse as a person moves it: events go to the widget's top-level
// window through the window system, so Qt delivers them as it delivers a
// real pointer's (enter and leave, hover, the widget under the pointer as
// the last receiver, a press passed on to the parent). QTest's widget
// overloads send a press straight to one widget and skip all of that.

#include <QPoint>

class QWidget;

namespace testsupport {

// Moves the pointer over the widget (to local, its centre by default).
void pointAt(QWidget* widget, QPoint local = QPoint(-1, -1));
// Moves there, then presses and releases the left button.
void clickAt(QWidget* widget, QPoint local = QPoint(-1, -1));

} // namespace testsupport
