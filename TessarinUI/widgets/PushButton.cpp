/*
 * Implements a push button styled by generated style sheets, and a subclass that tracks whether
 * the pointer is over it. Look, radius and object name are combined into one sheet, and setting
 * the look or the radius rebuilds it from scratch. The font size is appended to the existing
 * sheet, so it has to be set after those two.
 */
#include "widgets/PushButton.h"

#include <QEvent>

namespace {

const char* const whiteLookSheet =
    "QPushButton%1{border-color: #0fa1f9;border-width: 1px;border-style: solid;border-radius:%2px;"
    "color:#0ea1fa;background:#ffffff;}QPushButton%1:hover{background:#f3fafe;}"
    "QPushButton%1:pressed{ border-color: #008bdf;}"
    "QPushButton%1:!enabled{ background:#eeeeee;color:#bbbbbb;border:0px}";

const char* const blueLookSheet = "QPushButton%1{border-radius:%2px;color:white;background:#7679fb;border:0px}"
                                  "QPushButton%1:hover{background:#9193fb;}QPushButton%1:pressed{ background:#6071d5}"
                                  "QPushButton%1:!enabled{ background:#eeeeee;color:#bbbbbb;}";

} // namespace

CPushButton::CPushButton(QWidget* parent) : QPushButton(parent)
{
    setStylePreset(true);
}

CPushButton::CPushButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    setStylePreset(true);
}

QString CPushButton::selector() const
{
    return objectName().isEmpty() ? QString() : QLatin1Char('#') + objectName();
}

void CPushButton::setStylePreset(bool white)
{
    whiteLook = white;
    const QString sheet = QString::fromLatin1(white ? whiteLookSheet : blueLookSheet);
    // The selector fills %1 and the radius %2: a button named ok with radius 2 gets rules for
    // QPushButton#ok.
    setStyleSheet(sheet.arg(selector()).arg(cornerRadius));
}

void CPushButton::setRadius(int radius)
{
    cornerRadius = radius;
    setStylePreset(whiteLook);
    update();
}

void CPushButton::setFontPixelSize(int px)
{
    QString sheet = styleSheet();
    if (sheet.isEmpty()) {
        QFont f = font();
        f.setPixelSize(px);
        setFont(f);
        return;
    }
    // Rules written before the button had a name are bound to it now, so QPushButton:hover becomes
    // QPushButton#ok:hover. A sheet that already contains a named rule is left alone.
    if (!objectName().isEmpty() && !sheet.contains(QLatin1String("QPushButton#")))
        sheet.replace(QLatin1String("QPushButton"), QLatin1String("QPushButton#") + objectName());
    sheet += QStringLiteral("QPushButton%1{font-size:%2px}").arg(selector()).arg(px);
    setStyleSheet(sheet);
}

void CPushButton::setVisible(bool visible)
{
    // Without a parent the button would open as a window of its own, so the request is dropped.
    if (parentWidget())
        QWidget::setVisible(visible);
}

CIdBtn::CIdBtn(QWidget* parent) : CPushButton(parent)
{
}

CIdBtn::CIdBtn(const QString& text, QWidget* parent) : CPushButton(text, parent)
{
}

bool CIdBtn::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate) {
        hovered = false;
    } else if (event->type() == QEvent::HoverMove) {
        // A button enabled while the pointer already rests on it gets no new enter event; the next
        // move sets the flag. A disabled button never counts as hovered.
        hovered = isEnabled();
        update();
    }
    return QPushButton::event(event);
}

void CIdBtn::enterEvent(QEvent* event)
{
    hovered = isEnabled();
    update();
    QPushButton::enterEvent(event);
}

void CIdBtn::leaveEvent(QEvent* event)
{
    hovered = false;
    update();
    QPushButton::leaveEvent(event);
}
