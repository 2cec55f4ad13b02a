/*
 * Draws a rounded rectangle whose radii grow with the pen: width 2 and radius 4 give 6; a null
 * painter draws nothing.
 */
#include "widgets/RoundRect.h"

#include <QPainter>
#include <QPainterPath>

void drawRoundRect(QPainter* painter, QRect rect, int xRadius, int yRadius)
{
    if (!painter)
        return;
    const int penWidth = painter->pen().width();
    QPainterPath path;
    path.addRoundedRect(QRectF(rect.x() - 0.5, rect.y() - 0.5, rect.width(), rect.height()), penWidth + xRadius,
                        penWidth + yRadius, Qt::AbsoluteSize);
    painter->drawPath(path);
}
