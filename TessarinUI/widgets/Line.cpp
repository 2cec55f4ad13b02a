/*
 * Fixes the thickness at one pixel and lets the layout stretch the length.
 */
#include "widgets/Line.h"

#include <QPainter>

CLine::CLine(bool horizontal)
{
    if (horizontal) {
        setFixedHeight(1);
        setMaximumHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    } else {
        setFixedWidth(1);
        setMaximumWidth(1);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    }
}

void CLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // With a pen, drawRect() would reach one pixel past the right and bottom edges.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(Qt::gray, Qt::SolidPattern));
    painter.drawRect(rect());
}
