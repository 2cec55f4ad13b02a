/*
 * Reports counts and transfer results around a detail page and animates its editor panel. The
 * status line and the result bar keep the values they were last given and build their text from
 * them. Both ways of reporting a transfer meet in onShowTip(), which stores the result, lets
 * updateTip() compose the text and shows the bar. The panel's width follows a timer that slideIn()
 * starts and that the last step or a hide stops.
 */
#include "content/pages/DetailPageBars.h"

#include "core/text/DisplayText.h"
#include "core/text/TransferTexts.h"
#include "widgets/Box.h"

#include <QLabel>

CStatusBar::CStatusBar(QWidget* parent) : CDrawLineWidget(parent), m_label(new QLabel(this))
{
    auto* layout = new CHBox;
    layout->setContentsMargins(0, 0, 12, 0);
    layout->addSpacer(0, 0);
    layout->addWidget(m_label);
    setLayout(layout);
    m_label->setFixedHeight(25);
    setBorderLines(LineTop);
    setFixedHeight(34);
    setPenBrush(QPen(QColor(215, 235, 255)), QBrush(QColor(249, 252, 255)));
}

void CStatusBar::setCounts(int checked, int total, qint64 size)
{
    // Stored before the early return, so that retranslate() can repeat the call with the same
    // values, unknown counts included.
    m_checked = checked;
    m_total = total;
    m_size = size;
    if (checked == -1 || total == -1) {
        m_label->clear();
        return;
    }
    const QString sizePart = size != 0 ? QStringLiteral("(%1)").arg(sizeText(static_cast<quint64>(size))) : QString();
    // Each arg() fills the lowest marker left, so the order must stay checked, total, size.
    m_label->setText(QObject::tr("Selected: %1/%2 item(s)%3.").arg(checked).arg(total).arg(sizePart));
}

QString CStatusBar::text() const
{
    return m_label->text();
}

void CStatusBar::retranslate()
{
    setCounts(m_checked, m_total, m_size);
}

CDetailPageTipBar::CDetailPageTipBar(const CKvID& id, QWidget* parent) : CTipBar(true, parent), CUIObject(id)
{
}

void CDetailPageTipBar::onShowTip(int iMask, const QStringList& skippedVideos, const QVector<NamedFailure>& failures)
{
    m_mask = iMask;
    m_skippedVideos = skippedVideos;
    m_failures = failures;
    updateTip();
    show();
}

void CDetailPageTipBar::onShowLostTip(QString device, int onDevice, int failed)
{
    m_lostDevice = device;
    m_onDevice = onDevice;
    m_failed = failed;
    // The lost-device fields above must be set first, because updateTip() reads them during this
    // call. Two failed files give the mask 0x2 | 0x10 | 0x4 = 0x16, none gives 0x12.
    onShowTip(TransferCancelled | DeviceLost | (failed > 0 ? FilesFailed : 0));
}

void CDetailPageTipBar::onHide()
{
    hide();
    emit sigHide(getID());
}

// isHidden() reads the bar's own flag. A result that arrived while the page was off screen is
// closed too, although isVisible() would be false for it.
void CDetailPageTipBar::dismiss()
{
    // Shown, though maybe on a page that is hidden now.
    if (!isHidden())
        onHide();
}

void CDetailPageTipBar::updateTip()
{
    // A lost device outranks the other bits; its text already covers the failures.
    if (m_mask & DeviceLost) {
        setTip(transferLostTipText(m_lostDevice, m_onDevice, m_failed), 1);
        return;
    }
    // Failed wins over Cancelled: 0x42 reads as failed. Without either bit the transfer counts as
    // completed, even if some files failed.
    const TransferEnd end = (m_mask & TransferFailed)      ? TransferEnd::Failed
                            : (m_mask & TransferCancelled) ? TransferEnd::Cancelled
                                                           : TransferEnd::Completed;
    QString text = transferTitleText(end);
    // Names can contain characters such as < or &, which must not be taken for markup in the tip.
    if (m_mask & VideosSkipped)
        text += QLatin1Char(' ') + transferSkippedText(m_skippedVideos).toHtmlEscaped();
    if (m_mask & (FilesFailed | FilesLeftOut))
        text += transferFailTipText(m_failures, (m_mask & FilesFailed) != 0);
    // 1 marks a warning. A mask of 0x4 alone keeps 0, as the transfer completed; 0x8 alone gives
    // 1.
    setTip(text, end != TransferEnd::Completed || (m_mask & VideosSkipped) ? 1 : 0);
}

COperatorWidget::COperatorWidget(QWidget* parent) : CTab(parent)
{
    m_timer.setInterval(StepMs);
    connect(&m_timer, &QTimer::timeout, this, &COperatorWidget::onTimeout);
}

COperatorWidget::~COperatorWidget()
{
    m_timer.stop();
}

void COperatorWidget::slideIn()
{
    // Does not show the panel itself: the first timer step does, once it has set the narrow width.
    m_timer.start();
    m_step = 0;
}

void COperatorWidget::hideEvent(QHideEvent* event)
{
    m_timer.stop();
    m_step = 0;
    CTab::hideEvent(event);
}

void COperatorWidget::onTimeout()
{
    ++m_step;
    // Multiplying first keeps the division exact: 24 pixels at step 1, 360 at step 15. The fixed
    // width also replaces the minimum width that the page set.
    setFixedWidth(m_step * FullWidth / Steps);
    if (m_step >= Steps) {
        m_step = 0;
        m_timer.stop();
    }
    show();
}
