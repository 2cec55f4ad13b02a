#pragma once

#include <QRect>

class QPainter;

// Rounded outline shared by painted widgets: the rectangle moved half a pixel up
// and left, radii grown by the pen width, drawn with the painter's pen and brush.
void drawRoundRect(QPainter* painter, QRect rect, int xRadius, int yRadius);
