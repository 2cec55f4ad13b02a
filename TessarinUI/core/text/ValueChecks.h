#pragma once

// Small checks and ratios on plain values.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QtGlobal>

// part * 100 / total in floating point, truncated; 0 when total is 0.
int percentOf(qint64 part, qint64 total);
// left <= x < rect.right() and top <= y < rect.bottom() (QRect's last
// column and row are outside).
bool isPointInRect(const QPoint& point, const QRect& rect);
// The whole text, case-insensitively, is an e-mail address (name@domain.tld).
bool isValidEmail(const QString& text);
