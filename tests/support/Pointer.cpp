#include "Pointer.h"

#include <QCursor>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

// The point in the widget's top-level window, with the pointer moved there
// (the window system's own pointer follows a person's hand).
QPoint windowPoint(QWidget* widget, QPoint local)
{
    if (local == QPoint(-1, -1))
        local = widget->rect().center();
    const QPoint inWindow = widget->mapTo(widget->window(), local);
    QCursor::setPos(widget->mapToGlobal(local));
    return inWindow;
}

QWindow* windowOf(QWidget* widget)
{
    QWindow* window = widget ? widget->window()->windowHandle() : nullptr;
    EXPECT_TRUE(window) << "the widget's window is not shown";
    return window;
}

} // namespace

void pointAt(QWidget* widget, QPoint local)
{
    if (QWindow* window = windowOf(widget))
        QTest::mouseMove(window, windowPoint(widget, local));
}

void clickAt(QWidget* widget, QPoint local)
{
    QWindow* window = windowOf(widget);
    if (!window)
        return;
    const QPoint at = windowPoint(widget, local);
    QTest::mouseMove(window, at);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace testsupport
