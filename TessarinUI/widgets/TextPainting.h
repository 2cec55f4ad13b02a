#pragma once

// Painting one line of text into a rectangle, elided when it does not fit.
// The text is laid out once (QFontMetrics::elidedText followed by
// QPainter::drawText lays it out twice), which counts in views that paint
// many cells while they scroll.

#include <QRect>
#include <QString>
#include <Qt>

class QPainter;

// Draws text with the painter's font and pen, aligned in rect by alignment
// (horizontal and vertical flags), elided with mode when wider than rect.
void drawElidedText(QPainter* painter, const QRect& rect, int alignment, const QString& text,
                    Qt::TextElideMode mode);
