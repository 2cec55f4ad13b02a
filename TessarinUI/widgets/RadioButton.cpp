/*
 * Implements two radio buttons: one that pairs a styled QRadioButton with a separate wrapping
 * label, and one that paints its picture and text itself. In the first, clicks on the label are
 * turned into a state change of the inner button, whose toggled signal is then passed on, so both
 * ways of clicking report through the same path. The second uses the same state picture for its
 * size and its painting.
 */
#include "widgets/RadioButton.h"

#include "core/settings/ResourceFiles.h"
#include "widgets/Box.h"
#include "widgets/ClickLabels.h"

#include <QPainter>
#include <QResizeEvent>

CRadioButton::CRadioButton(QWidget* parent) : CDrawLineWidget(parent)
{
    auto* box = new CHBox;
    setLayout(box);
    // Button and label are created without a parent; adding them to the installed layout makes
    // this widget their owner.
    radio = new QRadioButton;
    box->addWidget(radio, 0);
    label = new IMClickLabel;
    box->addWidget(label, 0);
    connect(radio, &QRadioButton::toggled, this, &CRadioButton::onRadioToggled);

    radio->setObjectName(QStringLiteral("CRadioButton"));
    radio->setIconSize(QSize(15, 15));
    radio->setStyleSheet(resolveStyleSheet(QStringLiteral(
        "QRadioButton#CRadioButton::indicator:checked {  image: url(../res/widgets/radiobtn_sel.png);} "
        "QRadioButton#CRadioButton::indicator:unchecked {  image: url(../res/widgets/radiobtn_unsel.png);}")));
    label->setObjectName(QStringLiteral("CRadioButtonLabel"));
    label->setStyleSheet(QStringLiteral("QLabel#CRadioButtonLabel{ font-size: 14px; color:#4b434d; }"));
    connect(label, &IMClickLabel::clicked, this, &CRadioButton::onLabelClicked);
}

CRadioButton::CRadioButton(const QString& text, QWidget* parent) : CRadioButton(parent)
{
    setText(text);
}

void CRadioButton::setText(const QString& text)
{
    if (label)
        label->setText(text);
}

bool CRadioButton::isChecked() const
{
    return radio && radio->isChecked();
}

void CRadioButton::toggle()
{
    if (radio)
        radio->toggle();
}

void CRadioButton::setCheckable()
{
    if (radio)
        radio->setCheckable(true);
}

// The inner button emits toggled only on a real change, so a refused uncheck sends nothing through
// onRadioToggled().
void CRadioButton::onLabelClicked()
{
    // In an exclusive group, unchecking the checked button is refused by Qt.
    if (radio)
        radio->setChecked(!radio->isChecked());
}

void CRadioButton::onRadioToggled(bool checked)
{
    emit toggled(checked);
}

void CRadioButton::resizeEvent(QResizeEvent* event)
{
    if (event && label && radio) {
        // The label takes the room beside the button as the style draws it
        // (its indicator and the spacing after it), so that its text wraps
        // inside this widget.
        label->setFixedWidth(event->size().width() - radio->sizeHint().width());
        // At a width of 200 with a button hint of 20, the label is fixed at 180 and wraps its text
        // there.
        label->setWordWrap(true);
    }
    QWidget::resizeEvent(event);
}

CustomRadioBtn::CustomRadioBtn(QWidget* parent) : QRadioButton(parent)
{
}

CustomRadioBtn::CustomRadioBtn(const QString& text, QWidget* parent) : QRadioButton(text, parent)
{
}

QPixmap CustomRadioBtn::statePicture() const
{
    return QPixmap(
        resPath(isChecked() ? QStringLiteral("../res/radiobtn_sel.png") : QStringLiteral("../res/radiobtn_unsel.png")));
}

QSize CustomRadioBtn::sizeHint() const
{
    const QPixmap picture = statePicture();
    const QFontMetrics metrics(font());
    // A 16-pixel picture and 50 pixels of text ask for 76 pixels, the 10 being the gap between
    // them.
    return QSize(picture.width() + metrics.horizontalAdvance(text()) + 10, qMax(picture.height(), metrics.height()));
}

void CustomRadioBtn::paintEvent(QPaintEvent*)
{
    const QPixmap picture = statePicture();
    const QRect r = rect();
    // Centres the picture vertically: 16 pixels high in a height of 30, it starts 7 below the top.
    const QRect pictureRect(r.left(), r.top() + (r.height() - picture.height()) / 2, picture.width(), picture.height());
    QPainter painter(this);
    painter.drawPixmap(pictureRect, picture);
    // right() is the picture's last column, so a 16-pixel picture at 0 puts the text at 15 + 10 =
    // 25. In the hinted width of 76 that leaves 51 pixels for 50 of text.
    const QRect textRect(QPoint(pictureRect.right() + 10, r.top()), r.bottomRight());
    painter.drawText(textRect, text(), QTextOption());
}
