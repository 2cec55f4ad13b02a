#include "widgets/TextPainting.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

void drawElidedText(QPainter* painter, const QRect& rect, int alignment, const QString& text,
                    Qt::TextElideMode mode)
{
    if (!painter || text.isEmpty() || rect.width() <= 0)
        return;
    QTextLayout layout(text, painter->font(), painter->device());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return;
    if (line.naturalTextWidth() > rect.width()) {
        const QFontMetrics metrics(painter->font(), painter->device());
        painter->drawText(rect, alignment, metrics.elidedText(text, mode, rect.width()));
        return;
    }
    qreal x = rect.left();
    if (alignment & Qt::AlignHCenter)
        x += (rect.width() - line.naturalTextWidth()) / 2;
    else if (alignment & Qt::AlignRight)
        x += rect.width() - line.naturalTextWidth();
    qreal y = rect.top();
    if (alignment & Qt::AlignVCenter)
        y += (rect.height() - line.height()) / 2;
    else if (alignment & Qt::AlignBottom)
        y += rect.height() - line.height();
    layout.draw(painter, QPointF(x, y));
}
