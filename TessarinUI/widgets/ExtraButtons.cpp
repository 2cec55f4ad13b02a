/*
 * Paints three kinds of button by hand and gives two helpers that map images and widget state to
 * icon modes. Each painter draws an antialiased rounded frame first, then the icon, then the text,
 * taking its colours from the current state. A click on the device button goes from onClicked() to
 * menuPoint(), whose offset of 150 has to stay equal to the x of the painted divider for the menu
 * to line up with it.
 */
#include "widgets/ExtraButtons.h"

#include "widgets/RoundRect.h"

#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionButton>

namespace {
const int margin = 10;
const int iconGap = 12;
} // namespace

QIcon makeTwoModeIcon(const QStringList& paths)
{
    // With only one path the Disabled mode has no pixmap of its own, and QIcon then derives a
    // greyed one from the normal image.
    QIcon icon;
    if (paths.size() > 0)
        icon.addPixmap(QPixmap(paths.at(0)), QIcon::Normal, QIcon::Off);
    if (paths.size() > 1)
        icon.addPixmap(QPixmap(paths.at(1)), QIcon::Disabled, QIcon::Off);
    return icon;
}

int iconModeIndex(const QWidget* widget, QStyle::State state)
{
    // The first match wins: a disabled button under the mouse gives 1, and a held button, which
    // usually has the mouse over it too, gives 3 and not 2.
    if (!widget || !widget->isEnabled())
        return 1;
    if (state & QStyle::State_Sunken)
        return 3;
    if (state & QStyle::State_MouseOver)
        return 2;
    return 0;
}

CDeviceViewBtn::CDeviceViewBtn(QWidget* parent) : CIdBtn(parent)
{
    connect(this, &CDeviceViewBtn::clicked, this, &CDeviceViewBtn::onClicked);
}

QPoint CDeviceViewBtn::menuPoint() const
{
    // On a button 74 pixels high this is the local point (150, 73), because QRect's bottom is the
    // last row inside the rectangle.
    return mapToGlobal(rect().bottomLeft() + QPoint(150, 0));
}

void CDeviceViewBtn::onClicked()
{
    // popup() returns at once, so this handler ends while the menu is still open.
    if (dropMenu)
        dropMenu->popup(menuPoint());
}

void CDeviceViewBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isHovered() ? QColor(196, 228, 252) : QColor(223, 240, 253));
    drawRoundRect(&painter, rect(), 6, 6);

    const QRect iconBox(37, 15, 76, 42);
    icon().paint(&painter, iconBox, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawLine(150, 10, 150, height() - 10);
    painter.setPen(QColor(75, 67, 77));
    // At the hinted width of 382 the text gets 382 - 167 - 10 = 205 pixels; longer text ends in an
    // ellipsis.
    const QRect textRect(167, 0, width() - 167 - margin, height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
}

void CIconTextBtn::paintEvent(QPaintEvent*)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // Hover, selection and the enabled flag come back as one mode, so at most one branch below
    // applies, and the same mode picks the pixmap.
    const QIcon::Mode mode = iconMode(option.state);
    QColor frame(221, 221, 221), fill(Qt::white), textColour(75, 67, 77);
    if (mode == QIcon::Active)
        frame = QColor(15, 161, 249);
    if (mode == QIcon::Selected) {
        frame = QColor(0, 139, 223);
        fill = QColor(243, 250, 254);
    }
    if (mode == QIcon::Disabled) {
        fill = QColor(238, 238, 238);
        textColour = QColor(187, 187, 187);
    }

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(frame, 1));
    painter.setBrush(fill);
    // The inset leaves the 1-pixel outline room inside the widget.
    drawRoundRect(&painter, rect().adjusted(1, 1, -1, -1), 3, 3);

    const QPixmap pixmap = option.icon.pixmap(option.iconSize, mode, QIcon::Off);
    const QRect r = rect().adjusted(margin, 0, -margin, 0);
    painter.drawPixmap(r.left(), r.top() + (r.height() - pixmap.height()) / 2, pixmap);
    const QRect textRect = r.adjusted(pixmap.isNull() ? 0 : pixmap.width() + 6, 0, 0, 0);
    painter.setPen(textColour);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(option.text, Qt::ElideRight, textRect.width()));
}

ColorfulIconButton::ColorfulIconButton(const QString& text, bool orange, QWidget* parent)
    : CPushButton(text, parent), orange(orange)
{
    setStyleSheet(QString());
}

QSize ColorfulIconButton::minimumSizeHint() const
{
    // Text of 80 pixels with a 24-pixel icon gives 80 + 24 + 20 + 12 = 136. paintEvent() derives
    // its centring from this sum, so both must change together.
    const int textWidth = fontMetrics().horizontalAdvance(text());
    return QSize(textWidth + iconSize().width() + 2 * margin + iconGap,
                 qMax(iconSize().height(), fontMetrics().height()) + 8);
}

void ColorfulIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect frame = rect().adjusted(1, 1, -1, -1);
    if (orange) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(isDown() ? QColor(235, 120, 20) : QColor(255, 140, 40));
    } else {
        QLinearGradient border(frame.topLeft(), frame.topRight());
        border.setColorAt(0, QColor(88, 201, 255));
        border.setColorAt(1, QColor(155, 106, 255));
        painter.setPen(QPen(QBrush(border), 1));
        painter.setBrush(isDown() ? QColor(243, 250, 254) : QColor(Qt::white));
    }
    drawRoundRect(&painter, frame, 4, 4);

    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QPixmap pixmap = icon().pixmap(iconSize(), mode, QIcon::Off);
    // Without the margins this is icon, gap and text: 136 - 20 = 116, which a button 200 wide
    // starts at x = 42. A button that is too narrow starts at the margin and loses the end of its
    // text.
    const int contentWidth = minimumSizeHint().width() - 2 * margin;
    int x = qMax(margin, (width() - contentWidth) / 2);
    painter.drawPixmap(x, (height() - pixmap.height()) / 2, pixmap);
    // Steps by the nominal icon size, so a smaller pixmap does not shift the text.
    x += iconSize().width() + iconGap;
    painter.setPen(orange ? QColor(Qt::white) : QColor(14, 161, 250));
    painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}
