/*
 * Builds the page that reports how a 1-Click copy ended: a picture of the destination, a title,
 * the number of files, a tip about failures, and the Complete and View buttons. The base class
 * supplies the counts and failures, the outcome says how the copy stopped, and end() merges both
 * into the one verdict that picture, title and tip follow. The constructor creates the widgets and
 * retranslate() fills in their texts, so it must run after they exist. For copies to a device the
 * page also listens for that device leaving. View opens the export folder for copies to the PC and
 * shows a picture tip for the other directions.
 */
#include "transfer/OneClickResultPage.h"

#include "transfer/PrepareData.h"

#include "core/controller/DevStateNotify.h"
#include "core/controller/DeviceFacts.h"
#include "core/settings/ResourceFiles.h"
#include "core/text/TransferTexts.h"
#include "core/usage/StatProbeApi.h"
#include "widgets/Box.h"
#include "widgets/PushButton.h"
#include "widgets/SyncButton.h"
#include "widgets/TipLine.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPixmap>
#include <QToolTip>
#include <QUrl>

namespace {

// One category for the usage actions of both buttons and for the base class's usageCategory, so
// they are recorded together.
const wchar_t* const kUsageCategory = L"1click_trans_transfered";
// The tip's width: a longer sentence (a stop sentence, a German one, file
// names) wraps within it instead of pushing the picture to the page's left
// edge and its links past the right one.
constexpr int kTipWidth = 600;
// The least room left and right of the picture and the texts.
constexpr int kSideMargin = 40;
// Between the last line of the texts and the buttons.
constexpr int kButtonGap = 24;

} // namespace

C1ClickResultPage::C1ClickResultPage(const CKvID& id, int mode, QWidget* parent, const TransferOutcome& outcome)
    : CDrawLineWidget(parent), CTranRltBase(CKvID(id.toInt())), m_mode(mode), m_outcome(outcome)
{
    // Both calls come before the first end() and retranslate(), which ask the base class for its
    // counts and failures.
    addLeftOut(outcome.leftOut);
    setPcSources(outcome.src.paths);
    auto* outer = new CVBox;
    outer->setContentsMargins(kSideMargin, 200, kSideMargin, 45);
    setLayout(outer);

    auto* row = new CHBox;
    row->setSpacing(50);
    row->addSpacer(0, 0);
    // The last part of the id is the destination device. The picture is chosen once, here;
    // retranslate() does not touch it.
    m_pictureFile = destinationPicture(mode, id.last().toInt(), end() == TransferEnd::Completed);
    m_pictureLabel = new QLabel(this);
    m_pictureLabel->setPixmap(QPixmap(resPath(m_pictureFile)));
    row->addWidget(m_pictureLabel, 0, Qt::AlignTop);

    auto* texts = new CVBox;
    texts->setSpacing(8);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("C1ClickResultPageTitleLabel"));
    m_titleLabel->setStyleSheet(
        QStringLiteral("QLabel#C1ClickResultPageTitleLabel{ font-size: 32px;color: #4b434d; }"));
    texts->addWidget(m_titleLabel);
    m_filesLabel = new QLabel(this);
    m_filesLabel->setObjectName(QStringLiteral("C1ClickResultPageFilesLabel"));
    m_filesLabel->setStyleSheet(
        QStringLiteral("QLabel#C1ClickResultPageFilesLabel{ font-size: 16px;color: #4b434d; }"));
    texts->addWidget(m_filesLabel);
    auto* failedBox = new CVBox;
    m_failedLabel = new CTipLine(this);
    m_failedLabel->setFixedWidth(kTipWidth);
    m_failedLabel->setObjectName(QStringLiteral("C1ClickResultFailedLabel"));
    // The selector names the QLabel inside the tip line, since the object name belongs to the
    // CTipLine around it, unlike the two labels above.
    m_failedLabel->setStyleSheet(QStringLiteral("#C1ClickResultFailedLabel QLabel{ font-size: 16px;color: #4b434d; }"));
    connect(m_failedLabel, &CTipLine::linkActivated, this, &C1ClickResultPage::onOpenLink);
    failedBox->addWidget(m_failedLabel);
    failedBox->addSpacer(0, 0);
    texts->addLayout(failedBox);
    texts->addSpacer(0, 0);
    row->addLayout(texts);
    row->addSpacer(0, 0);
    outer->addLayout(row);
    outer->addSpacing(kButtonGap);

    auto* buttons = new CHBox;
    buttons->setSpacing(30);
    buttons->addSpacer(0, 0);
    m_completeButton = new CIdBtn(this);
    m_completeButton->setFixedSize(125, 38);
    buttons->addWidget(m_completeButton);
    m_viewButton = new CClrButton(this);
    m_viewButton->setFixedSize(125, 38);
    buttons->addWidget(m_viewButton);
    buttons->addSpacer(0, 0);
    connect(m_completeButton, &QPushButton::clicked, this, &C1ClickResultPage::onBtnClicked);
    connect(m_viewButton, &QPushButton::clicked, this, &C1ClickResultPage::onBtnClicked);
    // Only a device can leave, so a copy to the PC needs neither the device id nor the signal.
    if (mode != TRANS_DEVICE2PC) {
        m_destination = id.last().toInt();
        // A device that left before this page was created sends no further signal, so its state is
        // first taken from the outcome.
        m_destinationGone = !outcome.des.online;
        connectDevSignal(this, DevOffLine, SLOT(onDevOffline(int)), false);
    }
    updateViewButton();
    outer->addLayout(buttons);
    outer->addSpacer(0, 0);

    retranslate();
    usageCategory = kUsageCategory;
}

// These titles are for a completed copy only; retranslate() takes the title of any other end from
// transferTitlePlainText().
QString C1ClickResultPage::titleText(int mode)
{
    switch (mode) {
    case TRANS_PC2DEVICE:
        return QObject::tr("Import Completed");
    case TRANS_DEVICE2DEVICE:
        return QObject::tr("Copy Completed");
    case TRANS_DEVICE2PC:
        return QObject::tr("Transfer Completed");
    default:
        return {};
    }
}

QString C1ClickResultPage::destinationPicture(int mode, int destinationDevice, bool completed)
{
    // Decided before the device type is looked up, because a copy to the PC has no destination
    // device to ask about.
    if (mode == TRANS_DEVICE2PC)
        return completed ? QStringLiteral("../res/transfer/pc_complete.png")
                         : QStringLiteral("../res/transfer/pc_stopped.png");
    // Type 1 selects the iPad pictures; every other type gets the iPhone ones.
    if (deviceType(destinationDevice) == 1)
        return completed ? QStringLiteral("../res/transfer/ipad_complete.png")
                         : QStringLiteral("../res/transfer/ipad_stopped.png");
    return completed ? QStringLiteral("../res/transfer/iphone_complete.png")
                     : QStringLiteral("../res/transfer/iphone_stopped.png");
}

void C1ClickResultPage::retranslate()
{
    m_completeButton->setText(QObject::tr("Complete"));
    m_viewButton->setText(QObject::tr("View"));
    m_titleLabel->setText(end() == TransferEnd::Completed ? titleText(m_mode) : transferTitlePlainText(end()));
    // The number is wrapped in its own markup and then put into the translated sentence, so
    // translators place it with %1 and never see the styling.
    const QString count = QStringLiteral("<a  style=\"color: rgb(107, 125, 247);font-size: 32px\">    %1</a>")
                              .arg(totalCount());
    m_filesLabel->setText(QObject::tr("Transferred files:%1").arg(count));
    const QString failed = failedText();
    m_failedLabel->setText(failed);
    // Hidden when there is nothing to tell, so that an empty tip takes no room in the layout.
    m_failedLabel->setVisible(!failed.isEmpty());
}

// Turns a copy that ran to its end but stored nothing into a failure. With Completed in the
// outcome and nothingStored() true, the page shows the stopped picture, the failure title and the
// stop tip. Other ends pass through unchanged, so the page's methods should ask here and not read
// m_outcome directly.
TransferEnd C1ClickResultPage::end()
{
    const TransferEnd end = m_outcome.end();
    return end == TransferEnd::Completed && nothingStored() ? TransferEnd::Failed : end;
}

// A stopped or failed copy always gets the stop sentence, built from the lost device's name, the
// count and the failures. A completed one gets a tip only if something failed. The tip is trimmed
// so that one made of blanks counts as empty and retranslate() hides the label.
QString C1ClickResultPage::failedText()
{
    if (end() != TransferEnd::Completed)
        return transferStopTipText(end(), m_outcome.lostDeviceName(), totalCount(), namedFailures(), failedCount());
    bool linksShown = false;
    return hasFailed() ? failTip(&linksShown).trimmed() : QString();
}

void C1ClickResultPage::onBtnClicked()
{
    // sender() is null when the slot is called directly and not through a signal, in which case
    // nothing happens.
    auto* button = qobject_cast<CPushButton*>(sender());
    if (!button)
        return;
    if (button == m_completeButton) {
        writeUsageAction(kUsageCategory, L"complete", 1);
        emit sigComplete();
        return;
    }
    onView(button);
}

void C1ClickResultPage::onDevOffline(int device)
{
    // Ignores other devices and repeated signals, so the button is refreshed once at most.
    if (device != m_destination || m_destinationGone)
        return;
    m_destinationGone = true;
    updateViewButton();
}

void C1ClickResultPage::updateViewButton()
{
    m_viewButton->setButtonEnabled(totalCount() <= 0 || m_destinationGone);
    // The shadow the button drops lies outside it.
    update();
}

// The folder known to the base class wins; the page's own m_exportFolder is used only when that
// one is empty.
QString C1ClickResultPage::exportFolder()
{
    const QString made = CTranRltBase::exportFolder();
    return made.isEmpty() ? m_exportFolder : made;
}

void C1ClickResultPage::onView(QWidget* anchor)
{
    writeUsageAction(kUsageCategory, L"view", 1);
    // fromLocalFile() makes a proper file URL, so a Windows drive letter is not taken for a URL
    // scheme. The CRltTypeView can be a temporary because QToolTip keeps the tip on screen by
    // itself.
    if (m_mode == TRANS_DEVICE2PC)
        QDesktopServices::openUrl(QUrl::fromLocalFile(exportFolder()));
    else
        CRltTypeView(m_mode).showTip(anchor);
}

void C1ClickResultPage::onOpenLink(const QString& href)
{
    onLinkActivated(href, this);
}

// --- CRltTypeView

QString CRltTypeView::tipPicture(int mode)
{
    // Only device to device has its own picture; any other mode gets the second one.
    return resPath(mode == TRANS_DEVICE2DEVICE ? QStringLiteral("../res/transfer/transTypeTip-p2p.png")
                                               : QStringLiteral("../res/transfer/transTypeTipc2p.png"));
}

// Works out a global position above the anchor. For a button 38 high and a picture of 200, y is 0
// - 200 - 38 = -238 relative to the button, so the picture would end one button height above its
// top. Without an anchor the result is the screen origin.
QPoint CRltTypeView::tipPosition(const QWidget* anchor, int pictureHeight)
{
    if (!anchor)
        return {};
    const QRect r = anchor->rect();
    return anchor->mapToGlobal(QPoint(r.x(), r.y() - pictureHeight - anchor->height()));
}

void CRltTypeView::showTip(QWidget* anchor) const
{
    const QString picture = tipPicture(m_mode);
    // A picture that does not load has no height.
    const int height = QPixmap(picture).height();
    // The picture is passed as rich text, since a tooltip takes only text; its height therefore
    // has to be read from the file beforehand. No widget is given, so the tip is not tied to an
    // area of the button.
    QToolTip::showText(tipPosition(anchor, height), QStringLiteral("<img src=\"%1\"/>").arg(picture), nullptr);
}
