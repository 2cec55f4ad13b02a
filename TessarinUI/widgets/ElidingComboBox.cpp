#include "widgets/ElidingComboBox.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolTip>

namespace {

constexpr int IconTextGap = 4; // what the styles leave between icon and text
// Characters shown before the first one that tells an entry apart, so that
// a person sees where in the name the difference lies.
constexpr int ContextBeforeDifference = 3;
// A width wide enough for any entry, to measure what the style takes besides the text.
constexpr int MeasuringWidth = 10000;

const QChar Ellipsis(0x2026);

int commonStart(const QString& a, const QString& b)
{
    const int length = qMin(a.size(), b.size());
    int i = 0;
    while (i < length && a.at(i) == b.at(i))
        ++i;
    return i;
}

} // namespace

CElidingComboBox::CElidingComboBox(QWidget* parent) : QComboBox(parent)
{
    // The size hint follows every change of the entries.
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    view()->setTextElideMode(Qt::ElideMiddle);
}

void CElidingComboBox::setWidthRange(int minimum, int maximum)
{
    setMinimumWidth(minimum);
    setMaximumWidth(maximum);
    setSizePolicy(QSizePolicy::Fixed, sizePolicy().verticalPolicy());
}

QSize CElidingComboBox::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    int widest = 0;
    for (int i = 0; i < count(); ++i) {
        int width = metrics.horizontalAdvance(itemText(i));
        if (!itemIcon(i).isNull())
            width += iconSize().width() + IconTextGap;
        widest = qMax(widest, width);
    }
    return QSize(qBound(minimumWidth(), widest + frameWidth(), maximumWidth()), QComboBox::sizeHint().height());
}

int CElidingComboBox::frameWidth() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.rect.setWidth(MeasuringWidth);
    return MeasuringWidth
           - style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this).width();
}

int CElidingComboBox::sharedStart() const
{
    const QString text = currentText();
    int shared = 0;
    for (int i = 0; i < count(); ++i) {
        if (i != currentIndex())
            shared = qMax(shared, commonStart(text, itemText(i)));
    }
    return shared;
}

QString CElidingComboBox::shownText() const
{
    const QString text = currentText();
    const QFontMetrics metrics = fontMetrics();
    const int room = textWidth();
    if (metrics.horizontalAdvance(text) <= room)
        return text;
    // The shown text keeps the first character that tells the entry apart,
    // or its end when the whole entry starts another.
    const int shared = sharedStart();
    const QString cutAtEnd = metrics.elidedText(text, Qt::ElideRight, room);
    if (cutAtEnd.indexOf(Ellipsis) > shared)
        return cutAtEnd;
    const QString cutInMiddle = metrics.elidedText(text, Qt::ElideMiddle, room);
    const int keptEnd = cutInMiddle.size() - cutInMiddle.indexOf(Ellipsis) - 1;
    if (text.size() - keptEnd <= shared)
        return cutInMiddle;
    const int from = qMax(0, shared - ContextBeforeDifference);
    return Ellipsis + metrics.elidedText(text.mid(from), Qt::ElideRight, room - metrics.horizontalAdvance(Ellipsis));
}

int CElidingComboBox::textWidth() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    int width = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this).width();
    if (!option.currentIcon.isNull())
        width -= option.iconSize.width() + IconTextGap;
    return qMax(0, width);
}

bool CElidingComboBox::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && shownText() != currentText()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), currentText(), this);
        return true;
    }
    return QComboBox::event(event);
}

void CElidingComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = shownText();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
