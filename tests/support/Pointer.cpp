/*
 * Turns a place in a widget into a point of its top-level window and sends mouse events to that
 * window. For links in a label it lays the label's HTML out again in a document of its own and
 * computes where the link's middle falls; the result is in the label's coordinates, so it can be
 * passed on to pointAt or clickAt.
 */
#include "Pointer.h"

#include <QAbstractTextDocumentLayout>
#include <QCursor>
#include <QLabel>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

// The point in the widget's top-level window, with the pointer moved there
// (the window system's own pointer follows a person's hand).
QPoint windowPoint(QWidget* widget, QPoint local)
{
    // (-1, -1) is the header's default argument and stands for the centre.
    if (local == QPoint(-1, -1))
        local = widget->rect().center();
    const QPoint inWindow = widget->mapTo(widget->window(), local);
    QCursor::setPos(widget->mapToGlobal(local));
    return inWindow;
}

QWindow* windowOf(QWidget* widget)
{
    QWindow* window = widget ? widget->window()->windowHandle() : nullptr;
    // Records a test failure but does not end the test, so callers must handle the null window.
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
    // The move comes first so that the widget gets its enter and hover events before the press.
    QTest::mouseMove(window, at);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
}

QPoint linkPlace(const QLabel* label, const QString& href)
{
    QTextDocument document;
    document.setDefaultFont(label->font());
    document.setDocumentMargin(0);
    document.setHtml(label->text());
    const QRect inside = label->contentsRect();
    // Without word wrap the text keeps its natural width and must not be broken at the label's
    // edge.
    if (label->wordWrap())
        document.setTextWidth(inside.width());
    const QSizeF size = document.documentLayout()->documentSize();
    // The label centres its text vertically unless told otherwise.
    const int top = label->alignment() & Qt::AlignTop      ? 0
                    : label->alignment() & Qt::AlignBottom ? inside.height() - qRound(size.height())
                                                           : (inside.height() - qRound(size.height())) / 2;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isAnchor() || fragment.charFormat().anchorHref() != href)
                continue;
            // Fragment positions count from the start of the document, those of a layout from its
            // block: a fragment at 26 of length 4 in a block at 20 has its middle at 8.
            const int at = fragment.position() - block.position() + fragment.length() / 2;
            const QTextLine line = block.layout()->lineForTextPosition(at);
            const QPointF blockAt = document.documentLayout()->blockBoundingRect(block).topLeft();
            return inside.topLeft()
                   + QPoint(qRound(blockAt.x() + line.cursorToX(at)),
                            top + qRound(blockAt.y() + line.y() + line.height() / 2));
        }
    }
    ADD_FAILURE() << "no link to " << href.toStdString() << " in " << label->text().toStdString();
    return {};
}

} // namespace testsupport
