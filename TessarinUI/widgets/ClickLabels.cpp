/*
 * Turns mouse events on labels into clicked() signals and shortens label texts to a given width.
 */
#include "widgets/ClickLabels.h"

#include <QFontMetrics>
#include <QMouseEvent>

void IMClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

ClickableQLabel::ClickableQLabel(QWidget* parent) : QLabel(parent)
{
}

void ClickableQLabel::mousePressEvent(QMouseEvent*)
{
    // A label holding only text has a null pixmap, so its presses emit nothing.
    if (!pixmap(Qt::ReturnByValue).isNull())
        emit clicked();
}

void setElidedText(QLabel* label, const QString& text, Qt::TextElideMode mode, int width)
{
    if (!label)
        return;
    // Measured with the font the label has now, so a later font change needs a new call.
    const QString shown = QFontMetrics(label->font()).elidedText(text, mode, width, 0);
    label->setToolTip(shown == text ? QString() : text);
    label->setText(shown);
}
