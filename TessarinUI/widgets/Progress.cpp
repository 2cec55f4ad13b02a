/*
 * Provides a rounded gradient progress bar and a widget that sets it above a row with a
 * description and a percentage. The look comes from one style sheet that is regenerated for a
 * given corner radius, and the widget derives that radius from the bar height.
 */
#include "widgets/Progress.h"

#include "widgets/Box.h"

#include <QLabel>

void applyProgressStyle(QWidget* widget, int radius)
{
    if (!widget)
        return;
    widget->setStyleSheet(
        QStringLiteral("QProgressBar{border:none;border-radius:%1px;background:rgb(232,238,245);} "
                       "QProgressBar::chunk {border-radius:%1px;background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                       "stop:0 rgb(88,201,255), stop: 0.5 rgb(155,106,255));}")
            .arg(radius));
}

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent)
{
    applyProgressStyle(this, 3);
}

ProgressBar::ProgressBar(bool textVisible, QWidget* parent) : ProgressBar(parent)
{
    setTextVisible(textVisible);
}

void ProgressBar::setRadius(int px)
{
    applyProgressStyle(this, px);
}

void ProgressBar::setValue(int value)
{
    // In a range of 0 to 100, 130 becomes 100 and -5 becomes 0. The inner qMax keeps the upper
    // bound from falling below the lower one.
    QProgressBar::setValue(qBound(minimum(), value, qMax(minimum(), maximum())));
}

CProgressWidget::CProgressWidget(QWidget* parent)
    : CDrawLineWidget(parent), bar(new ProgressBar(this)), textLabel(new QLabel(this)), percentLabel(new QLabel(this)),
      labelRow(new CHBox)
{
    auto* column = new CVBox;
    setLayout(column);
    column->addSpacer(0, 0);
    bar->setValue(0);
    column->addWidget(bar, 0);
    labelRow->addWidget(textLabel);
    labelRow->addSpacer(0, 0);
    labelRow->addWidget(percentLabel);
    column->addLayout(labelRow);
    column->addSpacer(0, 0);
}

void CProgressWidget::setBarHeight(int px)
{
    bar->setFixedHeight(px);
    // Height 8 gives radius 4. Height 1 halves to 0, and the bar then keeps its previous radius.
    if (px / 2 > 0)
        bar->setRadius(px / 2);
}

void CProgressWidget::setTexts(const QString& text, const QString& percentText, int which)
{
    if (which & DescriptionText) {
        // A 300-pixel bar and a 40-pixel percent label leave 240 pixels for the description. The
        // widths are taken at the time of the call, so a later resize does not elide the text
        // again.
        const int width = bar->width() - percentLabel->width() - 20;
        textLabel->setText(QFontMetrics(textLabel->font()).elidedText(text, Qt::ElideRight, width, 0));
    }
    if (which & PercentText)
        percentLabel->setText(QStringLiteral("<font color=#3224ff>%1</font>").arg(percentText));
}

void CProgressWidget::setTextVisible(bool visible)
{
    bar->setTextVisible(visible);
}
