/*
 * Paints a widget with an optional rounded fill and border lines chosen by a bit mask, and reports
 * left-button releases as clicked(). The first paint also ties it to the main window when its
 * window has such a link, so that a widget still visible as the program is about to quit writes
 * its usage action.
 */
#include "widgets/DrawLineWidget.h"

#include "core/usage/StatProbeApi.h"
#include "widgets/MainWindowLink.h"
#include "widgets/RoundRect.h"

#include <QMouseEvent>
#include <QPainter>

CDrawLineWidget::CDrawLineWidget(QWidget* parent) : QWidget(parent, Qt::WindowFlags())
{
}

void CDrawLineWidget::setBorderLines(int mask)
{
    borderLines = mask;
    update();
}

void CDrawLineWidget::setPenBrush(const QPen& pen, const QBrush& brush)
{
    linePen = pen;
    backgroundBrush = brush;
    update();
}

void CDrawLineWidget::setCornerRadius(int x, int y)
{
    xRadius = x;
    yRadius = y;
}

void CDrawLineWidget::writeCloseAction()
{
    // An empty category turns the recording off for this widget.
    if (isVisible() && !usageCategory.empty())
        writeUsageAction(usageCategory.c_str(), usageAction.c_str(), static_cast<uint64_t>(usageValue), 1);
}

void CDrawLineWidget::onAboutToQuit()
{
    writeCloseAction();
}

void CDrawLineWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Consumed for every button: releases never reach the parent.
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void CDrawLineWidget::followMainWindowQuit()
{
    if (CMainWindowLink* main = mainWindowLink(window()))
        main->connectAboutToQuit(this, [this] { onAboutToQuit(); });
    // Decided once: a widget first painted in a popup never follows the main window.
    quitConnected = true;
}

void CDrawLineWidget::paintEvent(QPaintEvent* event)
{
    // Done here rather than in the constructor, since a widget made without a parent is its own
    // window until it is placed in another.
    if (!quitConnected)
        followMainWindowQuit();

    QPainter painter(this);
    QRect r = rect();
    if (backgroundBrush.style() != Qt::NoBrush) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(backgroundBrush);
        painter.drawRoundedRect(r, xRadius, yRadius, Qt::AbsoluteSize);
    }
    QWidget::paintEvent(event);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(linePen);
    // The rounded outline needs the full mask and a radius; it replaces the straight lines below,
    // which would square the corners again.
    if (borderLines == AllLines && xRadius + yRadius > 0) {
        drawRoundRect(&painter, r.marginsRemoved(QMargins(1, 1, 0, 0)), xRadius, yRadius);
        return;
    }
    if (borderLines & LineLeft)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    // QRect's right and bottom are the last pixels inside: for a width of 100 the line runs at x
    // 99.
    if (borderLines & LineRight)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (borderLines & LineTop)
        painter.drawLine(r.topLeft(), r.topRight());
    if (borderLines & LineBottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}
