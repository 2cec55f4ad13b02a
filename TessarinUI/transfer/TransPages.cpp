/*
 * Provides the pages, the background, the progress area and the result page of a transfer window.
 * The progress area turns each record it is given into a text and a percentage and keeps nothing
 * between records. The result page is filled once by build(), which copies the window's outcome,
 * passes the left-out files and sources to its base and then shows either the lost-device view or
 * the normal one. Whichever view is shown emits a tip signal while it is built, so receivers must
 * be connected before build() is called. Its texts come from small functions that retranslate()
 * calls again.
 */
#include "transfer/TransPages.h"

#include "transfer/DoCopyExec.h"
#include "transfer/GroupTypeView.h"
#include "transfer/TransforWizard.h"

#include "core/controller/DataCategory.h"
#include "core/settings/ResourceFiles.h"
#include "core/text/TransferTexts.h"
#include "core/usage/StatProbeApi.h"
#include "widgets/Box.h"
#include "widgets/Progress.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QLabel* pictureLabel(const char* resource)
{
    // Created without a parent; the layout it is added to gives it one.
    auto* label = new QLabel;
    label->setPixmap(QPixmap(resPath(QString::fromLatin1(resource))));
    return label;
}

QLabel* wrappedLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    // Keeps the wrapped text from being squeezed into a very narrow column.
    label->setMinimumWidth(265);
    return label;
}

} // namespace

CTransPage::CTransPage(int kind) : m_kind(kind)
{
}

CTransBgWidget::CTransBgWidget() = default;

void CTransBgWidget::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before the base handler runs, as a widget can have
        // only one active painter at a time.
        QPainter painter(this);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(250, 250, 250, 255));
        painter.drawRect(rect());
    }
    QWidget::paintEvent(event);
}

CTransProgressWidget::CTransProgressWidget(bool /*myDeviceMode*/, int mode, QWidget* parent)
    : CDrawLineWidget(parent), m_bar(new CProgressWidget), m_mode(mode)
{
    auto* layout = new CVBox;
    setLayout(layout);
    auto* row = new CHBox;
    layout->addLayout(row);
    m_bar->setBarHeight(8);
    row->addWidget(m_bar);
    m_bar->setTextVisible(false);
    // Shown until the first record arrives; there is no percentage yet, so only the description is
    // switched on.
    m_bar->setTexts(QObject::tr("Initializing device, please wait..."), QString(), CProgressWidget::DescriptionText);
}

QString CTransProgressWidget::progressText(const TaskProgressRecord& record)
{
    // The name is a fixed-size array that may be full and have no terminator, so the search stops
    // at its end and then takes the whole array.
    const size_t length = std::find(record.name, record.name + std::size(record.name), u'\0') - record.name;
    const QString name = QString::fromUtf16(record.name, static_cast<int>(length));
    switch (record.phase) {
    case PhaseTranscoding:
        return QObject::tr("Transcoding:%1").arg(name);
    case PhasePreparing:
        return QObject::tr("Preparing...");
    case PhaseInitial:
        return name.isEmpty() ? QObject::tr("Preparing...") : QObject::tr("Preparing:%1").arg(name);
    // Any other phase value is taken as a data type, whose display name stands in for a missing
    // file name. Item 3 of 10 named a.jpg gives "Transferring(3/10):a.jpg".
    default:
        return QObject::tr("Transferring(%1/%2):%3")
            .arg(record.itemIndex)
            .arg(record.itemCount)
            .arg(name.isEmpty() ? fileTypeInfoByType(record.phase).displayName : name);
    }
}

int CTransProgressWidget::progressPercent(const TaskProgressRecord& record)
{
    // A total of 0 becomes 100, which passes done through as the percentage: 40 of 0 gives 40. It
    // also avoids a division by zero.
    const double total = record.total == 0 ? 100.0 : static_cast<double>(record.total);
    // Cut off rather than rounded, so 999 of 1000 shows 99 and 100 appears only once done reaches
    // total. Computing in double keeps large amounts from overflowing in the multiplication.
    const double percent = std::trunc(static_cast<double>(record.done) * 100.0 / total);
    // A library that reports more done than total (or a negative amount)
    // must not push the bar or the text outside 0-100.
    return static_cast<int>(std::clamp(percent, 0.0, 100.0));
}

void CTransProgressWidget::setProgress(TaskProgressRecord record)
{
    // Emitted for every record, not just on a change, so receivers must cope with repeated values.
    emit sigTranscoding(record.phase == PhaseTranscoding);
    const int percent = progressPercent(record);
    m_bar->setTexts(progressText(record), QStringLiteral("%1%").arg(percent),
                    CProgressWidget::DescriptionText | CProgressWidget::PercentText);
    m_bar->progressBar()->setValue(percent);
}

// m_hasWindow remembers that there was a window even after m_window, a guarded pointer, has become
// null with the window's destruction. Without a window the operation id is -1.
CTransRlt::CTransRlt(bool myDeviceMode, CTransforWizard* window)
    : CTranRltBase(window ? window->operationId() : CKvID(-1)), m_mainLayout(new CVBox), m_hasWindow(window != nullptr),
      m_window(window), m_myDeviceMode(myDeviceMode)
{
    setLayout(m_mainLayout);
}

void CTransRlt::build()
{
    if (m_built)
        return;
    m_built = true;
    // Copied before either view asks for results, since the left-out files and the sources shape
    // what a fetch yields. From here on the page no longer needs the window.
    if (m_window) {
        m_outcome = m_window->outcome();
        addLeftOut(m_outcome.leftOut);
        setPcSources(m_outcome.src.paths);
    }
    // Returns false also for a lost side when neither device has a name; the normal view is then
    // built instead.
    if (buildLostView())
        return;
    m_mainLayout->setSpacing(10);
    buildNormalView();
    m_mainLayout->addSpacer(0, 0);
}

bool CTransRlt::buildLostView()
{
    bool shown = false;
    const CPrepareData& src = m_outcome.src;
    const CPrepareData& des = m_outcome.des;
    if (m_hasWindow && m_outcome.sideLost) {
        m_mainLayout->addSpacer(0, 0);
        if (!src.deviceName.isEmpty() || !des.deviceName.isEmpty()) {
            shown = true;
            m_mainLayout->setSpacing(50);
            auto* row = new CHBox;
            m_mainLayout->addLayout(row);
            row->addSpacer(0, 0);
            row->addWidget(pictureLabel("../res/widgets/alert.png"));
            row->setSpacing(20);
            m_lostName = m_outcome.lostDeviceName();
            const bool destinationLost = m_outcome.end() == TransferEnd::DestinationLost;
            m_disconnectedLabel = wrappedLabel(disconnectedText());
            row->addWidget(m_disconnectedLabel);
            row->addSpacer(0, 0);
            // Level 1 means a device was lost, and it rises to 2 below if something had arrived by
            // then.
            m_anomalyLevel = 1;
            if (hasResults()) {
                m_anomalyLevel = 2;
                auto* row2 = new CHBox;
                m_mainLayout->addLayout(row2);
                m_mainLayout->setSpacing(50);
                m_mainLayout->setContentsMargins(8, 0, 0, 0);
                row2->setSpacing(15);
                // Centred like the row above it.
                row2->addSpacer(0, 0);
                row2->addWidget(pictureLabel("../res/widgets/info.png"));
                QString target = des.deviceName;
                // A copy to the PC names the first destination folder instead of a device. With no
                // path the target stays empty and the sentence is left out, though the picture
                // remains.
                if (des.mode == TRANS_DEVICE2PC)
                    target = des.paths.empty() ? QString() : des.paths.front();
                if (!target.isEmpty()) {
                    m_partialTarget = target;
                    m_partialLabel = wrappedLabel(partialText());
                    row2->addWidget(m_partialLabel);
                }
                row2->addSpacer(0, 0);
            }
            // What the lost destination holds of the copy, as the library
            // counted it from what the device kept; a lost source ends as cancelled.
            if (destinationLost)
                emit sigShowLostTip(m_lostName, totalCount(), failedCount());
            else
                emit sigShowTip(TipCancelled | (hasFailed() ? TipFailedLinks : 0), {}, namedFailures());
        }
    }
    m_mainLayout->addSpacer(0, 0);
    return shown;
}

QString CTransRlt::disconnectedText() const
{
    return deviceDisconnectedText(m_lostName);
}

QString CTransRlt::partialText() const
{
    // The bold tags make the label read this as rich text, so the name is escaped; a "<" or "&" in
    // it would otherwise be taken as markup.
    return QObject::tr("Some files have been successfully transferred to \"%1\" already.")
        .arg(QStringLiteral("<b>") + m_partialTarget.toHtmlEscaped() + QStringLiteral("</b>"));
}

void CTransRlt::buildNormalView()
{
    auto* outer = new CVBox;
    m_mainLayout->addLayout(outer);
    auto* row = new CHBox;
    outer->addLayout(row);
    // Decides the picture and the failure line, not the title: 5 items moved and 2 failed gives
    // the alert picture under a "completed" title.
    const bool success = hasResults() && !hasFailed() && !(m_hasWindow && m_outcome.transcodeSkipped);
    row->addWidget(pictureLabel(success ? "../res/widgets/complete.png" : "../res/widgets/alert.png"), 0,
                   Qt::AlignLeft | Qt::AlignTop);
    row->setSpacing(20);
    auto* text = new CVBox;
    row->addLayout(text);
    text->setContentsMargins(0, 8, 0, 0);
    // Videos left out instead of converted cancel nothing else: the
    // transfer completed when anything arrived, and the page says what was left out.
    const bool skipped = m_hasWindow && m_outcome.transcodeSkipped;
    const bool cancelled = m_hasWindow && m_outcome.copyResult == DevStatusCancelled;
    // A cancelled copy is never called failed, even if nothing arrived. Both flags must be set
    // before titleText() is called below, because it reads them.
    m_failed = m_hasWindow && !cancelled && nothingStored();
    // Without a window the page counts as completed. With one, it does not if the copy was
    // cancelled, if it failed as a whole, or if videos were skipped and nothing else arrived.
    m_completed = !(m_hasWindow && ((skipped && !hasResults()) || cancelled || m_failed));
    m_titleLabel = new QLabel(titleText());
    text->addWidget(m_titleLabel, 0, Qt::AlignLeft | Qt::AlignTop);
    if (skipped) {
        m_skippedLabel = new QLabel(transferSkippedText(m_outcome.skippedVideos));
        // Video names are shown as they are; plain text keeps characters in them from being read
        // as markup.
        m_skippedLabel->setTextFormat(Qt::PlainText);
        m_skippedLabel->setWordWrap(true);
        text->addWidget(m_skippedLabel, 0, Qt::AlignLeft | Qt::AlignTop);
    }
    bool linksShown = false;
    if ((m_hasWindow && m_outcome.copyResult == DevStatusCancelled) || !success) {
        text->addLayout(failLine(&linksShown));
        text->setSpacing(15);
    }
    text->addSpacer(0, 0);
    row->addSpacer(0, 0);
    // Built before the width is set, because the failure label may be wide only when the list of
    // types stands below it.
    QLayout* tree = buildResultTree();
    if (m_failLabel)
        m_failLabel->setMinimumWidth(tree ? 620 : 280);
    if (tree)
        m_mainLayout->addLayout(tree, 1);
    // Files left out only as the person chose are named under Details, but did not fail.
    const int links = !linksShown ? 0 : othersFailed() ? TipFailedLinks : TipLeftOutLinks;
    // Exactly one of the three end bits is set, and the others are added to it. A completed
    // transfer with skipped videos and a real failure gives 1 + 4 + 8 = 13; with skipped videos
    // alone left out it gives 1 + 32 + 8 = 41.
    const int end = m_failed ? TipFailed : m_completed ? TipCompleted : TipCancelled;
    emit sigShowTip(end | links | (skipped ? TipVideosSkipped : 0), m_outcome.skippedVideos, namedFailures());
}

QLayout* CTransRlt::failLine(bool* linksShown)
{
    auto* row = new CHBox;
    row->setSpacing(6);
    // If nothing moved and nothing failed there is nothing to explain: the row stays empty and
    // linksShown keeps the caller's value. The row is returned either way, so the caller can add
    // it without a test.
    if (m_hasWindow && (hasResults() || hasFailed())) {
        const QString text = failText();
        *linksShown = true;
        if (m_outcome.copyResult == DevStatusCancelled)
            row->addWidget(pictureLabel("../res/widgets/warnning.png"), 0, Qt::AlignTop);
        m_failLabel = new QLabel(text);
        row->addWidget(m_failLabel);
        m_failLabel->setWordWrap(true);
        connect(m_failLabel, &QLabel::linkActivated, this, &CTransRlt::onOpenLink);
    }
    return row;
}

QString CTransRlt::failText()
{
    // Worked out anew at each call, so that retranslate() gets it in the current language.
    return transferFailTipText(namedFailures(), othersFailed());
}

QLayout* CTransRlt::buildResultTree()
{
    if (!m_hasWindow || !hasResults())
        return nullptr;
    auto* box = new CVBox;
    auto* gap = new QLabel;
    gap->setFixedHeight(0);
    box->addWidget(gap);
    box->setSpacing(10);
    auto* view = new CGroupTypeView;
    view->setObjectName(QStringLiteral("CTransRltQTreeView"));
    // The list only reports what was moved, so the controls for adding and selecting are hidden.
    view->setAddVisible(false);
    view->setSelectAllVisible(false);
    box->addWidget(view, 1);
    const QMap<int, int> counts = typeCounts();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        view->addType(it.key(), false, it.value());
    view->refreshTexts();
    return box;
}

QString CTransRlt::titleText() const
{
    // Built as before also when failed, for the usage state it records.
    const QString title = titleText(!m_completed, m_myDeviceMode ? 2 : 1);
    // A failed page also has m_completed false, so without this choice it would be titled as
    // cancelled.
    return m_failed ? transferTitleText(TransferEnd::Failed) : title;
}

QString CTransRlt::titleText(bool cancelled, int anomaly)
{
    // The tens digit is the mode and the ones digit the end, 1 for completed and 2 for not: mode 2
    // cancelled gives 22. An anomaly of 0 records nothing.
    if (anomaly != 0)
        writeUsageAction(L"trans_anomaly", L"state", static_cast<uint64_t>(anomaly * 10 + (cancelled ? 2 : 1)));
    return transferTitleText(cancelled);
}

void CTransRlt::onOpenLink(const QString& str)
{
    // Same coding as in titleText(), so clicks and page states can be matched: 11 or 12 normally,
    // 21 or 22 in my-device mode.
    const uint64_t value = (m_myDeviceMode ? 20 : 10) + 1 + (m_completed ? 0 : 1);
    if (str == QLatin1String("Detail"))
        writeUsageAction(L"trans_anomaly", L"detail_trigger", value);
    else if (str == QLatin1String("Solution"))
        writeUsageAction(L"trans_anomaly", L"solution_trigger", value);
    // Other links are passed on too, but the base does nothing with them.
    onLinkActivated(str, this);
}

void CTransRlt::onClose(CKvID id)
{
    const CKvID own = getID();
    // Both the number and the data type must match, so closing one category leaves the result page
    // of another open.
    if (id.toInt() != own.toInt() || typeOfId(id) != typeOfId(own))
        return;
    hide();
    // With a parent, the parent owns the page and it is just hidden. Deletion is deferred because
    // this slot may run while the page is still handling an event.
    if (!parent())
        deleteLater();
}

void CTransRlt::setID(const CKvID& id)
{
    // Both bases hold an id of their own: onClose() compares this one, while the results are
    // fetched by the other. Set them together, or the page would answer for a different transfer
    // than it shows.
    CUIObject::setID(id);
    setOperationId(id);
}

void CTransRlt::retranslate()
{
    if (!m_hasWindow)
        return;
    // Each label exists only if the view that was built needed it, hence the null tests. The texts
    // are made from the outcome and flags stored by build(), so a language change does not alter
    // what the page says happened.
    if (m_failLabel)
        m_failLabel->setText(failText());
    if (m_partialLabel)
        m_partialLabel->setText(partialText());
    if (m_skippedLabel)
        m_skippedLabel->setText(transferSkippedText(m_outcome.skippedVideos));
    if (m_disconnectedLabel)
        m_disconnectedLabel->setText(disconnectedText());
    if (m_titleLabel)
        m_titleLabel->setText(titleText());
}
