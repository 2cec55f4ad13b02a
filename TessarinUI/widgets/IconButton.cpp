/*
 * Paints a button from its icon's modes: iconMode() reduces the enabled flag, hover and selection
 * to one mode, and paintEvent() draws that pixmap, at the left beside a text or centred without
 * one.
 */
#include "widgets/IconButton.h"

#include "core/settings/ResourceFiles.h"

#include <QPainter>
#include <QStyleOptionButton>

CIconButton::CIconButton(QWidget* parent) : CIdBtn(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

CIconButton::CIconButton(const QString& text, QWidget* parent) : CIdBtn(text, parent)
{
    setFocusPolicy(Qt::NoFocus);
}

CIconButton::CIconButton(const QStringList& imagePaths, QWidget* parent) : CIdBtn(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setIcon(makeStateIcon(imagePaths));
}

void CIconButton::setSelected(bool on)
{
    selected = on;
    update();
}

void CIconButton::mouseDoubleClickEvent(QMouseEvent*)
{
    if (doubleClickEnabled)
        emit doubleClicked();
}

QIcon::Mode CIconButton::iconMode(QStyle::State state) const
{
    // Later tests overwrite earlier ones, so their order is the priority.
    QIcon::Mode mode = QIcon::Normal;
    if (state & QStyle::State_MouseOver)
        mode = QIcon::Active;
    if ((state & QStyle::State_Selected) || selected)
        mode = QIcon::Selected;
    if (!isEnabled())
        mode = QIcon::Disabled;
    return mode;
}

void CIconButton::paintEvent(QPaintEvent*)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // QIcon does not enlarge a pixmap-based icon, so this huge request yields the image at its own
    // size, whatever iconSize() says.
    const QPixmap pixmap = option.icon.pixmap(QSize(65535, 65535), iconMode(option.state), QIcon::Off);
    const QRect& r = option.rect;

    QPainter painter(this);
    if (!option.text.isEmpty()) {
        painter.setFont(font());
        painter.drawPixmap(r.left(), r.top() + (r.height() - pixmap.height()) / 2, pixmap);
        // drawText() with a point takes y as the baseline, so the 16 does not follow the button's
        // height.
        painter.drawText(QPoint(r.left() + pixmap.width() + 6, r.top() + 16), option.text);
    } else {
        painter.drawPixmap(r.left() + (r.width() - pixmap.width()) / 2, r.top() + (r.height() - pixmap.height()) / 2,
                           pixmap);
    }
}
