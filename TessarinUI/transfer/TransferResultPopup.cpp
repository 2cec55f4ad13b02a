/*
 * Builds a dialog that reports how a transfer ended, from a finished outcome and the id of the
 * copy behind it. The constructor does the work once: it hands the left-out files to the result
 * base, then turns the base's counts and the outcome's end into wrapped labels beside a picture.
 * showAway is the gate in front of it: it builds a popup only when a side was lost and a main
 * window exists, sizes it, centres it and shows it without blocking. Links in the stop line go
 * back to the result base.
 */
#include "transfer/TransferResultPopup.h"

#include "core/settings/ResourceFiles.h"
#include "core/text/TransferTexts.h"
#include "widgets/Box.h"
#include "widgets/MainWindowLink.h"
#include "widgets/SyncButton.h"
#include "widgets/TipLine.h"

#include <QLabel>
#include <QLayout>

#include <algorithm>

namespace {

QLabel* textLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("QLabel { font-size: 14px; color: #4b434d; }"));
    return label;
}

} // namespace

CTransferResultPopup::CTransferResultPopup(const TransferOutcome& outcome, const CKvID& operationId, QWidget* parent)
    : PopupWindow(parent), CTranRltBase(operationId), m_outcome(outcome)
{
    // Comes before any text is built: the labels below read the counts and names once, here, and
    // nothing in this class refreshes them later.
    addLeftOut(outcome.leftOut);
    setTitle(productDisplayName());
    setFixedWidth(560);
    contentLayout->setContentsMargins(36, 24, 24, 20);
    contentLayout->setSpacing(24);

    auto* row = new CHBox;
    row->setSpacing(20);
    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap(resPath(QStringLiteral("../res/widgets/alert.png"))));
    row->addWidget(picture, 0, Qt::AlignTop);
    auto* texts = new CVBox;
    texts->setSpacing(10);
    m_titleLabel = new QLabel(transferTitleText(end() != TransferEnd::Completed), this);
    m_titleLabel->setStyleSheet(QStringLiteral("QLabel { font-size: 18px; color: #4b434d; }"));
    texts->addWidget(m_titleLabel);
    m_stopLine = new CTipLine(this);
    m_stopLine->setText(
        transferStopTipText(end(), m_outcome.lostDeviceName(), totalCount(), namedFailures(), failedCount()));
    connect(m_stopLine, &CTipLine::linkActivated, this, &CTransferResultPopup::onOpenLink);
    texts->addWidget(m_stopLine);
    // The count is put into the bold markup first and the result into the translated sentence, so
    // a total of 12 gives "Transferred files: <b>12</b>".
    m_filesLabel = textLabel(QObject::tr("Transferred files:%1").arg(QStringLiteral(" <b>%1</b>").arg(totalCount())),
                             this);
    texts->addWidget(m_filesLabel);
    // The destination device, or the folder the export made and wrote into.
    const QString place = m_outcome.des.mode == TRANS_DEVICE2PC ? exportFolder() : m_outcome.des.deviceName;
    // With no results or no known place the label is never created and arrivedLabel() stays null.
    // The name is escaped because the label reads its text as markup: a device called "A<B" would
    // otherwise lose part of its name.
    if (hasResults() && !place.isEmpty()) {
        m_arrivedLabel = textLabel(QObject::tr("Some files have been successfully transferred to \"%1\" already.")
                                       .arg(QStringLiteral("<b>") + place.toHtmlEscaped() + QStringLiteral("</b>")),
                                   this);
        texts->addWidget(m_arrivedLabel);
    }
    row->addLayout(texts, 1);
    contentLayout->addLayout(row, 1);

    auto* buttons = new CHBox;
    buttons->addSpacer(0, 0);
    auto* ok = new CSyncButton(QObject::tr("OK"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setStylePreset(false);
    ok->setMinimumWidth(90);
    ok->setFixedHeight(32);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(ok);
    contentLayout->addLayout(buttons);
}

void CTransferResultPopup::showAway(const TransferOutcome& outcome, const CKvID& operationId)
{
    QWidget* main = programMainWindow();
    if (!outcome.sideLost || !main)
        return;
    auto* popup = new CTransferResultPopup(outcome, operationId, main);
    // Nobody waits for the popup, so finishing it is what frees it; if the main window goes first,
    // it takes the popup along as its child.
    connect(popup, &QDialog::finished, popup, &QObject::deleteLater);
    // The height must be final before the move, which subtracts half the popup's size from the
    // main window's centre.
    popup->fitHeight();
    popup->move(main->frameGeometry().center() - popup->rect().center());
    popup->show();
}

void CTransferResultPopup::fitHeight()
{
    // The wrapped texts at the popup's fixed width, each line of them shown.
    ensurePolished();
    layout()->activate();
    // A layout without height-for-width gives 0 here, so the maximum below falls back to the plain
    // size hint.
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : 0;
    resize(width(), std::max(height, layout()->totalSizeHint().height()));
}

void CTransferResultPopup::onOpenLink(const QString& href)
{
    onLinkActivated(href, this);
}
