/*
 * Draws a slim scroll bar through a proxy style that belongs to the bar itself. The style takes
 * over the painting of scroll bars, suppresses that of combo boxes and leaves other controls to
 * the base style. Positions still come from the base style, so the painted parts match the areas
 * that react to the mouse.
 */
#include "widgets/ScrollBar.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionSlider>

void CCustomStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                      const QWidget* widget) const
{
    if (control == CC_ComboBox)
        return;
    if (control == CC_ScrollBar) {
        if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            // With equal limits there is nothing to scroll and nothing is painted; the return
            // below still keeps the base style from drawing its own bar.
            if (slider->minimum != slider->maximum)
                drawScrollBar(slider, painter, widget);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void CCustomStyle::drawScrollBar(const QStyleOptionSlider* option, QPainter* painter, const QWidget* widget) const
{
    const QRect addLine = subControlRect(CC_ScrollBar, option, SC_ScrollBarAddLine, widget);
    const QRect subLine = subControlRect(CC_ScrollBar, option, SC_ScrollBarSubLine, widget);
    const QRect groove = subControlRect(CC_ScrollBar, option, SC_ScrollBarGroove, widget);
    const QRect slider = subControlRect(CC_ScrollBar, option, SC_ScrollBarSlider, widget);

    // The caller's painter is handed back unchanged, without the antialiasing and pen set here.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    for (const QRect& area : {addLine, subLine, groove})
        painter->fillRect(area, Qt::white);

    painter->setPen(QPen(Qt::gray, 0.5));
    const QPointF centre = QRectF(slider).center();
    if (option->orientation == Qt::Horizontal)
        painter->drawLine(QPointF(groove.left(), centre.y()), QPointF(groove.right(), centre.y()));
    else
        painter->drawLine(QPointF(centre.x(), groove.top()), QPointF(centre.x(), groove.bottom()));

    QPainterPath path;
    path.addRoundedRect(QRectF(slider), 4, 4);
    painter->fillPath(path, Qt::darkGray);
    // The same path is filled again over the dark grey, which remains visible just at the
    // antialiased edges. An active slider gets the darker of the two greys.
    painter->fillPath(path, option->activeSubControls & SC_ScrollBarSlider ? Qt::gray : Qt::lightGray);
    painter->restore();
}

CScrollBar::CScrollBar(QWidget* parent) : QScrollBar(parent), customStyle(new CCustomStyle)
{
    setStyle(customStyle);
}

CScrollBar::CScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent), customStyle(new CCustomStyle)
{
    setStyle(customStyle);
}

CScrollBar::~CScrollBar()
{
    // setStyle() does not take ownership, so the bar must dispose of the style. Deferring the
    // deletion keeps it alive while the base class destructors, which may still use it, run.
    customStyle->deleteLater();
}

QSize CScrollBar::sizeHint() const
{
    QSize hint = QScrollBar::sizeHint();
    // Only the thickness is fixed at 12; the length stays as the base class suggests.
    if (orientation() == Qt::Vertical)
        hint.setWidth(12);
    else
        hint.setHeight(12);
    return hint;
}
