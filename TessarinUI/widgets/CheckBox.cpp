/*
 * Paints a check box itself and toggles it on the press instead of leaving either to QCheckBox.
 * Changing image mode or full text asks for a repaint; paintEvent then sets out the state picture,
 * an optional icon and the text from left to right, with the text coming from paintedText.
 */
#include "widgets/CheckBox.h"

#include "core/settings/ResourceFiles.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

CCheckBox::CCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
}

void CCheckBox::setImageMode(bool on)
{
    imageMode = on;
    update();
}

void CCheckBox::setFullText(bool on)
{
    fullText = on;
    update();
}

void CCheckBox::mousePressEvent(QMouseEvent* event)
{
    // The base handler is not called, so QCheckBox does not toggle a second time on release. Other
    // buttons, and left presses with toggling off, stay accepted and end here.
    if (event->button() == Qt::LeftButton && pressToggles) {
        setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        event->ignore();
    }
}

QString CCheckBox::paintedText(int width) const
{
    if (fullText)
        return text();
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, width, 0);
}

void CCheckBox::paintEvent(QPaintEvent*)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    QRect r = option.rect.marginsRemoved(QMargins(2, 0, 2, 0));

    QIcon::Mode mode = QIcon::Normal;
    if (option.state & QStyle::State_MouseOver)
        mode = QIcon::Active;
    if (option.state & QStyle::State_Selected)
        mode = QIcon::Selected;
    // Tested last, so a disabled box looks disabled even under the mouse.
    if (!isEnabled())
        mode = QIcon::Disabled;

    QPainter painter(this);
    auto paintIcon = [&](const QIcon& icon, QSize size) {
        const QRect box(r.left(), r.top() + (r.height() - size.height()) / 2, size.width(), size.height());
        icon.paint(&painter, box, Qt::AlignCenter, mode, QIcon::Off);
        // Uses up the picture's width and a gap of 5: after a 16 wide picture at 2, the next item
        // starts at 23.
        r.setLeft(r.left() + size.width() + 5);
    };
    if (imageMode) {
        const QPixmap state = checkStatePixmap(static_cast<int>(checkState()), !isEnabled());
        paintIcon(QIcon(state), state.size());
    } else {
        QStyleOptionButton indicator = option;
        const int side = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this);
        indicator.rect = QRect(r.left(), r.top() + (r.height() - side) / 2, side, side);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &indicator, &painter, this);
        r.setLeft(r.left() + side + 5);
    }
    if (!option.icon.isNull())
        paintIcon(option.icon, option.iconSize);

    QRect textRect = r;
    // Widened so that full text is not cut at the space the pictures left over.
    if (fullText)
        textRect.setWidth(65535);
    painter.drawText(QRectF(textRect), Qt::AlignLeft | Qt::AlignVCenter, paintedText(r.width()));
}
