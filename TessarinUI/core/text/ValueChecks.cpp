/*
 * Computes a percentage, tests whether a point lies in a rectangle and matches e-mail addresses
 * against a pattern.
 */
#include "core/text/ValueChecks.h"

#include <QRegularExpression>

int percentOf(qint64 part, qint64 total)
{
    if (total == 0)
        return 0;
    // The cast cuts the fraction off: 2 of 3 gives 66. A part above total gives more than 100.
    return static_cast<int>(static_cast<double>(part) * 100.0 / static_cast<double>(total));
}

bool isPointInRect(const QPoint& point, const QRect& rect)
{
    return rect.left() <= point.x() && point.x() < rect.right() && rect.top() <= point.y() && point.y() < rect.bottom();
}

bool isValidEmail(const QString& text)
{
    static const QRegularExpression kPattern(
        QStringLiteral("\\A[A-Z0-9._%+-]+@[A-Z0-9-]+(\\.[A-Z0-9-]+)*\\.[A-Z]{2,}\\z"),
        QRegularExpression::CaseInsensitiveOption);
    return kPattern.match(text).hasMatch();
}
