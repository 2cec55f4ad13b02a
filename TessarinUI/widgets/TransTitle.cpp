/*
 * Shows two centred lines, one above the other, in labels of the same fixed width. setTitle() and
 * setSubTitle() hand their label and its shortening flag to setLineText(), which picks between one
 * shortened line and the full text, wrapped. Links from both labels arrive in one slot, which
 * passes them on as the signal of their line.
 */
#include "widgets/TransTitle.h"

#include "widgets/Box.h"
#include "widgets/ClickLabels.h"

#include <QLabel>

namespace {
// Both the labels' width and the limit for shortening, which have to match.
const int lineWidth = 950;
}

CTransTitle::CTransTitle(QWidget* parent)
    : CDrawLineWidget(parent), titleLabel(new QLabel(this)), subTitleLabel(new QLabel(this))
{
    auto* column = new CVBox;
    column->setSpacing(24);
    column->setContentsMargins(0, 64, 0, 0);
    setLayout(column);

    titleLabel->setObjectName(QStringLiteral("CTipTransPageBaseTitle"));
    titleLabel->setFixedHeight(43);
    titleLabel->setFixedWidth(lineWidth);
    titleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    titleLabel->setStyleSheet(
        QStringLiteral("QLabel#CTipTransPageBaseTitle{ font-size: 32px;font-weight: 300;color: #4b434d; }"));
    connect(titleLabel, &QLabel::linkActivated, this, &CTransTitle::onLinkActivate);
    column->addWidget(titleLabel, 0, Qt::AlignHCenter);

    subTitleLabel->setObjectName(QStringLiteral("CTipTransPageBaseSubTitle"));
    subTitleLabel->setFixedWidth(lineWidth);
    subTitleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    subTitleLabel->setStyleSheet(QStringLiteral(
        "QLabel#CTipTransPageBaseSubTitle{ font-size: 18px;font-weight: 300;color: #4b434d;line-height: 1.67;}"));
    connect(subTitleLabel, &QLabel::linkActivated, this, &CTransTitle::onLinkActivate);
    column->addWidget(subTitleLabel, 0, Qt::AlignHCenter);

    column->addSpacer(0, 0);
}

void CTransTitle::setText(const QString& title, const QString& subTitle)
{
    setTitle(title);
    setSubTitle(subTitle);
}

void CTransTitle::setTitle(const QString& text)
{
    setLineText(titleLabel, titleElide, text);
}

void CTransTitle::setSubTitle(const QString& text)
{
    setLineText(subTitleLabel, subTitleElide, text);
}

// Stores the flags for the next text set; a line already shown stays as it is. The subtitle comes
// first here, unlike in setText().
void CTransTitle::setElide(bool subTitle, bool title)
{
    subTitleElide = subTitle;
    titleElide = title;
}

void CTransTitle::setLineText(QLabel* label, bool& elide, const QString& text)
{
    // Cutting out the middle could break the link's markup. elide refers to the member flag, so
    // later plain texts of this line stay unshortened too, until setElide() sets the flag again.
    if (text.contains(QLatin1String("href=")))
        elide = false;
    if (elide) {
        label->setWordWrap(false);
        setElidedText(label, text, Qt::ElideMiddle, lineWidth);
    } else {
        label->setWordWrap(true);
        label->setToolTip(QString());
        label->setText(text);
    }
}

void CTransTitle::onLinkActivate(const QString& link)
{
    // sender() is null when the slot is called directly and not by a signal; nothing is reported
    // then.
    auto* label = qobject_cast<QLabel*>(sender());
    if (!label)
        return;
    if (label == subTitleLabel)
        emit sigSubTitleActivate(link);
    else
        emit sigTitleActivate(link);
}
