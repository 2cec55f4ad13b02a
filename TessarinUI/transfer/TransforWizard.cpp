/*
 * Drives a category transfer from loading its source to closing with a result. The first show arms
 * a timer that loads the source and then, if the destination is ready, calls doTransfer, which
 * reuses the same timer to poll progress while the copy runs. Pages are made on demand by
 * showPage, and updateButtons decides per page what the two shared buttons say and which of them
 * confirms. Loading and copying let events through, so the window can be closed or deleted in the
 * middle; code after such a call checks a life guard before it touches a member.
 */
#include "transfer/TransforWizard.h"

#include "core/device/DeviceGateway.h"

#include "transfer/DoCopyExec.h"
#include "transfer/GroupTypeView.h"
#include "transfer/SourceListJobs.h"
#include "transfer/TranscodeQuestion.h"
#include "transfer/TransferFileTypes.h"

#include "core/controller/DataCategory.h"
#include "core/controller/DevStateNotify.h"
#include "core/controller/UIController.h"
#include "core/tasks/OperationIds.h"
#include "core/tasks/SyncExec.h"
#include "core/usage/StatProbeApi.h"
#include "widgets/Box.h"
#include "widgets/DisconnectNotice.h"
#include "widgets/LoadingLabel.h"
#include "widgets/MainWindowLink.h"
#include "widgets/PWProtectedContent.h"
#include "widgets/SyncButton.h"
#include "widgets/Tab.h"
#include "widgets/TrustDlg.h"

#include "LogClient.h"
#include "ThreadHandOver.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>

namespace {

// The timer's object name records its current job, and onTimeout branches on it. An empty name
// means that no job is armed, which is also what lets showEvent start a load.
const QString kLoadJob = QStringLiteral("_LOAD_SRC_TIMER_");
const QString kCopyJob = QStringLiteral("_DO_COPY_TIMER_");
// The progress dialog: the bar's text and bar over the Cancel button.
constexpr int kProgressDialogWidth = 550;
constexpr int kProgressDialogHeight = 150;
// A question page (transcoding) shown as a dialog of its own.
constexpr int kQuestionDialogMinWidth = 640;

} // namespace

CTransforWizard::CTransforWizard(bool myDeviceMode, QWidget* parent)
    : CDrawLineWidget(parent), m_myDeviceMode(myDeviceMode), m_mainBox(new CVBox), m_typeView(new CGroupTypeView(this))
{
    m_typeView->hide();
    setLayout(m_mainBox);
    m_mainBox->setContentsMargins(20, 20, 20, 20);
    m_mainBox->setSpacing(10);
    createTab();
    createButtons();
    connect(&m_jobTimer, &QTimer::timeout, this, &CTransforWizard::onTimeout);
    m_typeView->setObjectName(QStringLiteral("CTransforWizardSrcQTreeView"));
    connectDevSignal(this, DevOffLine, SLOT(onDeviceOffline(int)), true);
    setBorderLines(AllLines);
    setPenBrush(QPen(QColor(215, 235, 255, 255)), QBrush());
    setObjectName(QStringLiteral("CTransforWizard"));
    setStyleSheet(QStringLiteral("QWidget#CTransforWizard{background-color: white;} "));
    m_resultWidget = new CTransRlt(myDeviceMode, this);
    if (CMainWindowLink* main = mainWindowLink(window()))
        main->connectAboutToQuit(this, [this] { reject(); });
}

CTransforWizard::~CTransforWizard()
{
    // The category page adopts the result page it shows; one it never took goes with the window.
    if (m_resultWidget && !m_resultWidget->parent())
        delete m_resultWidget;
}

void CTransforWizard::createTab()
{
    m_pageStack = new CTab;
    m_mainBox->addWidget(m_pageStack, 1);
}

void CTransforWizard::createButtons()
{
    // The row is placed in the window, so the buttons a page shows are
    // never windows of their own.
    m_buttonBox = new CHBox;
    m_mainBox->addLayout(m_buttonBox);
    m_buttonBox->setSpacing(20);
    m_buttonBox->setContentsMargins(0, 0, 0, 0);
    m_buttonBox->addSpacer(0, 0);
    const auto addButton = [this](const QString& text, const QString& name) {
        auto* button = new CSyncButton(text, nullptr);
        m_buttonBox->addWidget(button, 0, Qt::AlignRight | Qt::AlignVCenter);
        connect(button, &QPushButton::clicked, this, &CTransforWizard::onButtonClicked);
        button->setObjectName(name);
        button->setFixedHeight(40);
        button->setMinimumWidth(120);
        button->hide();
        return button;
    };
    m_leftButton = addButton(QObject::tr("Cancel"), QStringLiteral("BtnCancel"));
    m_rightButton = addButton(QObject::tr("OK"), QStringLiteral("BtnOK"));
    m_confirmButton = m_rightButton;
}

int CTransforWizard::countOfType(int)
{
    return 0;
}

QString CTransforWizard::destinationName() const
{
    return m_des.deviceName;
}

QVector<int> CTransforWizard::sourceTypes() const
{
    return {};
}

bool CTransforWizard::chooseSources(bool)
{
    return true;
}

int CTransforWizard::pageKind() const
{
    const auto* page = qobject_cast<CTransPage*>(m_pageStack->currentWidget());
    // The cast gives null both for an empty stack and for a widget that is no CTransPage, so
    // either case reports NoPage.
    return page ? page->kind() : NoPage;
}

void CTransforWizard::refreshTypeTexts()
{
}

QString CTransforWizard::password() const
{
    return m_passwordPanel ? m_passwordPanel->password() : QString();
}

QLayout* CTransforWizard::createTrustLayout(int device)
{
    return ::createTrustLayout(device);
}

void CTransforWizard::showEvent(QShowEvent* event)
{
    CDrawLineWidget::showEvent(event);
    // The window is shown again when it turns into a dialog. The name is still set then, as
    // stopping the load timer does not clear it, so such a show does not load the source a second
    // time.
    if (m_jobTimer.objectName().isEmpty())
        armLoadJob();
}

void CTransforWizard::armLoadJob()
{
    m_jobTimer.setInterval(LoadDelayMs);
    m_jobTimer.start();
    m_jobTimer.setObjectName(kLoadJob);
}

void CTransforWizard::onTimeout()
{
    if (m_jobTimer.objectName() == kLoadJob) {
        // The timer repeats, so it is stopped before the load: events run while loading, and a
        // further tick after 10 ms would enter this branch again.
        m_jobTimer.stop();
        const LifeGuard alive = lifeGuard();
        beginLoading();
        loadSource();
        if (!alive)
            return;
        onLoadFinished();
        // A destination device that is not ready keeps the window on its
        // page, whose buttons lead to the trust question or out.
        if (!m_des.ids.empty() && !CUIController::instance()->isDevReady(m_des.ids.front().toInt()))
            return;
        // The window may have been closed while the source loaded; no copy may start then.
        if (!isRunning())
            return;
        // The window can be gone when this returns, so nothing after it touches a member.
        doTransfer();
        return;
    }
    // A tick can still arrive when no copy runs; there is no progress to ask for then.
    if (!m_copying)
        return;
    TaskProgressRecord record;
    record.reset();
    gateway::progress(operationId(), &record);
    updateProgress(record);
}

void CTransforWizard::beginLoading()
{
    if (pageKind() == SourcePage)
        m_leftButton->setEnabled(false);
    m_typeView->setEnabled(false);
    if (m_statusLabel)
        m_statusLabel->setText(QObject::tr("Loading, please wait..."));
    if (m_busyLabel)
        m_busyLabel->show();
}

void CTransforWizard::loadSource()
{
    // Only an import from the PC to a device of a record file type needs the worker; the other
    // transfers go straight on to onLoadFinished.
    if (m_src.mode != TRANS_PC2DEVICE || m_des.ids.empty() || !isRecordFileType(typeOfId(m_des.ids.front())))
        return;
    m_loading = true;
    const int device = m_src.ids.empty() ? -1 : m_src.ids.front().toInt();
    auto exec = std::make_unique<CInitItemsExec>(device);
    connect(this, &CTransforWizard::sigDevOffline, exec.get(), &CInitItemsExec::onCancel);
    // Blocking, because the worker passes a pointer to its own list and must wait until the slot
    // on the GUI thread has filled or read it. The signals must come from another thread, since a
    // blocking connection within one thread would deadlock.
    connect(exec.get(), &CInitItemsExec::sigGetSrcList, this, &CTransforWizard::onGetSrcList,
            Qt::BlockingQueuedConnection);
    connect(exec.get(), &CInitItemsExec::sigAddItems, this, &CTransforWizard::onAddItems, Qt::BlockingQueuedConnection);
    const LifeGuard alive = lifeGuard();
    DO_EXEC(nullptr, this, std::move(exec), &CInitItemsExec::run);
    if (!alive)
        return;
    m_loading = false;
    m_typeView->setEnabled(true);
}

void CTransforWizard::onLoadFinished()
{
    if (m_busyLabel) {
        m_busyLabel->stop();
        m_busyLabel->hide();
    }
    if (pageKind() == SourcePage)
        m_leftButton->setEnabled(true);
    m_typeView->setEnabled(true);
    updateSelection();
}

CKvID CTransforWizard::operationId() const
{
    constexpr int NoOperation = 4130;
    return m_operationIds ? m_operationIds->current() : CKvID(NoOperation);
}

void CTransforWizard::onSetLoading(bool loading)
{
    m_loading = loading;
}

void CTransforWizard::onGetSrcList(QList<QVariant>* list)
{
    if (!list)
        return;
    *list = sourceList();
    // The filled list is handed over last, as the worker goes on with it as soon as this slot
    // returns.
    handOver(list);
}

void CTransforWizard::onAddItems(QList<QVariant>* list)
{
    // Taking over comes before the items are read and handing over after their last use; keep
    // addSrcItems between the two.
    takeOver(list);
    addSrcItems(*list);
    handOver(list);
    refreshTypeTexts();
}

void CTransforWizard::updateProgress(TaskProgressRecord record)
{
    if (!m_progressWidget)
        return;
    const int sources = static_cast<int>(std::max(m_src.ids.size(), m_src.paths.size()));
    // Raises the count to at least the number of chosen sources, whichever of ids and paths is
    // longer. With 3 ids and no paths, a fresh record of 0 shows 3, while a reported 10 stays 10.
    record.itemCount = std::max(record.itemCount, sources);
    m_progressWidget->setProgress(record);
}

// Starts the copy and returns only when it has ended, with events running meanwhile. It gives 0
// without starting anything when a side is not set, StatusClosedDuringCopy when the window was
// closed or deleted on the way, and otherwise the copy's own status.
quint64 CTransforWizard::doTransfer()
{
    nameSideDevices(&m_src, &m_des);
    if (!m_src.hasSource() || !m_des.hasSource() || !m_leftButton)
        return 0;
    // The load timer becomes the progress poll. Its new name also keeps showEvent from arming a
    // load while the window changes into a dialog.
    m_jobTimer.setInterval(ProgressIntervalMs);
    m_jobTimer.start();
    m_jobTimer.setObjectName(kCopyJob);
    m_copying = true;
    auto exec = std::make_unique<CDoCopyExec>(m_myDeviceMode, password().isEmpty());
    // Taken before the engine is moved into DO_EXEC. The guarded pointer turns null once the
    // engine is deleted, so a late cancelRunningCopy does nothing.
    m_copyExec = exec.get();
    connect(this, &CTransforWizard::sigDevOffline, exec.get(), &CDoCopyExec::onDevOffline);
    // A fresh sequence for each copy, shared by window and engine: the poll and the result page
    // ask operationId() for the current id and so follow the engine.
    m_operationIds = std::make_shared<COperationIdSequence>();
    exec->setOperationIds(m_operationIds);
    connect(exec.get(), &CDoCopyExec::sigSetLoading, this, &CTransforWizard::onSetLoading,
            Qt::BlockingQueuedConnection);
    showPage(ProgressPage);
    // 0 means no copy yet, 1 a copy started; ensureResultPage later sets 2 for a result without
    // anomaly or 3 for one with.
    m_resultState = 1;
    const LifeGuard alive = lifeGuard();
    const quint64 status = DO_EXEC(m_leftButton->syncUI(), this, std::move(exec), &CDoCopyExec::doCopy, m_src, m_des);
    // A deleted window must not store the status, so this returns before any member is written.
    if (!alive)
        return StatusClosedDuringCopy;
    m_copyResult = status;
    writeLog(L"Transfer window: copy of operation %d ended with 0x%llx", operationId().toInt(),
             static_cast<unsigned long long>(status));
    m_copying = false;
    m_jobTimer.stop();
    m_jobTimer.setObjectName(QString());
    if (!isRunning()) {
        // Closed during the copy (device lost, application quitting): the
        // category page still shows what was moved until then.
        ensureResultPage();
        return StatusClosedDuringCopy;
    }
    showPage(ResultPage);
    return m_copyResult;
}

bool CTransforWizard::hasPage(int kind) const
{
    for (int i = 0; i < m_pageStack->count(); ++i) {
        const auto* page = qobject_cast<CTransPage*>(m_pageStack->widget(i));
        if (page && page->kind() == kind)
            return true;
    }
    return false;
}

void CTransforWizard::showPage(int kind)
{
    QWidget* page = nullptr;
    // A page of this kind that is already on the stack is shown again, so each kind is built at
    // most once here.
    for (int i = 0; i < m_pageStack->count() && !page; ++i) {
        auto* candidate = qobject_cast<CTransPage*>(m_pageStack->widget(i));
        if (candidate && candidate->kind() == kind)
            page = candidate;
    }
    if (!page) {
        page = createPage(kind);
        // No page means the window ends here: with 1 for status 0 and nothing left out, else with
        // 0. When a side was lost neither is called, because onDeviceOffline ends the window
        // through reject() after its notice.
        if (!page) {
            // Files left out before the copy are named by the result page, which the category page then shows.
            if (m_copyResult == 0 && m_leftOut.isEmpty())
                done(1);
            else if (!anySideLost(m_src, m_des))
                done(0);
            return;
        }
        m_pageStack->addTab(page);
    }
    m_pageStack->setCurrentWidget(page, true);
    show();
    updateButtons(kind);
}

QWidget* CTransforWizard::createPage(int kind)
{
    // In this mode the result is prepared but not shown in the window; the null return makes
    // showPage close it.
    if (kind == ResultPage && m_myDeviceMode) {
        ensureResultPage();
        return nullptr;
    }
    auto* page = new CTransPage(kind);
    auto* layout = new CVBox;
    page->setLayout(layout);
    switch (kind) {
    case SourcePage:
        buildSourceArea(layout);
        break;
    case ProgressPage: {
        auto* inner = new CVBox;
        layout->addLayout(inner);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->addWidget(new CDrawLineWidget, 0, Qt::AlignHCenter);
        m_progressWidget = new CTransProgressWidget(m_myDeviceMode, m_src.mode, nullptr);
        connect(m_progressWidget, &CTransProgressWidget::sigTranscoding, this, &CTransforWizard::onTranscoding);
        inner->addWidget(m_progressWidget);
        break;
    }
    case ResultPage:
        ensureResultPage();
        break;
    case DecryptPage:
        m_passwordPanel = new CPWProtectedContent;
        connect(m_passwordPanel, &CPWProtectedContent::sigTextChanged, this, &CTransforWizard::onTextChanged);
        connect(m_passwordPanel, &CPWProtectedContent::sigDecrypt, this, &CTransforWizard::onDecrypt);
        layout->addLayout(m_passwordPanel);
        break;
    case TrustPage:
        if (!m_des.ids.empty()) {
            if (QLayout* trust = createTrustLayout(m_des.ids.front().toInt()))
                layout->addLayout(trust);
        }
        break;
    case TranscodePage:
        layout->addLayout(transcodeTipLayout());
        break;
    default:
        break;
    }
    // The kind is passed along because the new page is not on the stack yet, so pageKind() would
    // still name the page before it.
    updateButtons(kind);
    return page;
}

void CTransforWizard::buildSourceArea(QBoxLayout* layout)
{
    auto* row = new CHBox;
    layout->addLayout(row);
    layout->setSpacing(12);
    m_statusLabel = new QLabel(QObject::tr("Loading, please wait..."));
    row->addWidget(m_statusLabel);
    m_busyLabel = new CLoadingLabel;
    m_busyLabel->start();
    row->addWidget(m_busyLabel);
    row->setSpacing(5);
    row->addSpacer(0, 0);
    layout->addWidget(m_typeView, 1);
    m_typeView->show();
    // Unique connections keep one click from being handled twice should the source area be built
    // again around the same type view.
    connect(m_typeView, &CGroupTypeView::sigSelChanged, this, &CTransforWizard::onSelChanged, Qt::UniqueConnection);
    connect(m_typeView, &CGroupTypeView::sigAdd, this, &CTransforWizard::onAddClicked, Qt::UniqueConnection);
    layout->addWidget(new CTransBgWidget);
}

void CTransforWizard::ensureResultPage()
{
    if (!m_resultWidget)
        m_resultWidget = new CTransRlt(m_myDeviceMode, this);
    // Only the low 16 bits are compared, so 0x80000011 matches as well as 0x11, both giving 17.
    // Once set, the flag stays set whatever a later result says.
    m_transcodeSkipped = m_transcodeSkipped || (m_copyResult & 0xFFFF) == 17;
    // The id has to be set before build(), and it must be that of the copy just run.
    m_resultWidget->setID(operationId());
    m_resultWidget->build();
    m_resultState = m_resultWidget->anomalyState() != 0 ? 3 : 2;
}

TransferOutcome CTransforWizard::outcome() const
{
    TransferOutcome result = TransferOutcome::afterCopy(m_copyResult, m_src, m_des);
    result.transcodeSkipped = m_transcodeSkipped;
    result.skippedVideos = m_skippedVideos;
    result.leftOut = m_leftOut;
    return result;
}

void CTransforWizard::updateButtons(int kind)
{
    if (!m_leftButton || !m_rightButton || !m_confirmButton)
        return;
    const auto set = [](CSyncButton* button, const QString& text, bool enable) {
        button->setText(text);
        // False leaves the button's state alone rather than disabling it. A Transfer button
        // switched off during loading therefore stays off when only its text is renewed.
        if (enable)
            button->setEnabled(true);
        button->show();
    };
    // The confirming button changes sides: left on the source and transcoding pages, right on the
    // trust page. The iCloud and decrypt pages keep whichever was set before.
    switch (kind) {
    case SourcePage:
        set(m_leftButton, QObject::tr("Transfer"), false);
        set(m_rightButton, QObject::tr("Cancel"), true);
        m_confirmButton = m_leftButton;
        break;
    case ProgressPage:
        // The copy can be cancelled; the right-hand button confirms nothing here.
        set(m_leftButton, QObject::tr("Cancel"), true);
        m_rightButton->hide();
        // onButtonClicked treats every button but m_confirmButton as cancel. Pointing it at the
        // hidden button is what makes a click on the left one cancel the copy.
        m_confirmButton = m_rightButton;
        if (m_myDeviceMode)
            becomeProgressDialog();
        break;
    case ICloudPage:
        set(m_leftButton, QObject::tr("Back"), false);
        set(m_rightButton, QObject::tr("Next"), true);
        break;
    case DecryptPage:
        set(m_leftButton, QObject::tr("Back"), false);
        set(m_rightButton, password().isEmpty() ? QObject::tr("Not Decrypt") : QObject::tr("Decrypt"), true);
        break;
    case TrustPage:
        set(m_leftButton, QObject::tr("Abort"), true);
        set(m_rightButton, QObject::tr("OK"), false);
        m_confirmButton = m_rightButton;
        break;
    case TranscodePage:
        set(m_leftButton, QObject::tr("Transcode"), true);
        set(m_rightButton, QObject::tr("Skip"), true);
        m_confirmButton = m_leftButton;
        if (m_myDeviceMode)
            becomeQuestionDialog();
        // The keys answer it (keyPressEvent) once the window has the focus.
        activateWindow();
        m_confirmButton->setFocus();
        break;
    default:
        return;
    }
    m_confirmButton->setStylePreset(false);
    (m_confirmButton == m_leftButton ? m_rightButton : m_leftButton)->setStylePreset(true);
}

void CTransforWizard::becomeProgressDialog()
{
    becomeDialog(QSize(kProgressDialogWidth, kProgressDialogHeight));
}

void CTransforWizard::becomeQuestionDialog()
{
    // The page at the size its texts and buttons ask for, wrapped texts at the label's width.
    m_mainBox->activate();
    const QSize hint = m_mainBox->totalSizeHint();
    // A hint of 500 is widened to 640, and the height is then asked for at 640, where wrapped
    // texts may need fewer lines.
    const int width = std::max(hint.width(), kQuestionDialogMinWidth);
    const int height = m_mainBox->hasHeightForWidth() ? m_mainBox->totalHeightForWidth(width) : hint.height();
    becomeDialog(QSize(width, std::max(height, hint.height())));
}

void CTransforWizard::becomeDialog(const QSize& size)
{
    setFixedSize(size);
    // Done once, while the window is still part of the page. Changing the flags hides a widget,
    // which is why show() follows at the end, and modality takes effect only on a window that is
    // shown after it is set.
    if (!windowFlags().testFlag(Qt::FramelessWindowHint)) {
        setWindowFlags(QDialog().windowFlags() | Qt::FramelessWindowHint);
        setWindowModality(Qt::WindowModal);
    }
    // A window that was a part of the page keeps no size change to centre it by.
    centreOnMainWindow();
    show();
}

void CTransforWizard::centreOnMainWindow()
{
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner)
        return;
    const QRect area = owner->geometry();
    // Centres on the owner's area without its frame: an owner at x 100 and 1200 wide puts a dialog
    // 550 wide at 100 + 325 = 425.
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void CTransforWizard::onButtonClicked()
{
    if (sender() == m_confirmButton)
        onConfirm();
    else
        onCancelClicked();
}

void CTransforWizard::onConfirm()
{
    // transferWithButtonDisabled disables the button for the length of the copy, so a second
    // confirm during it ends here.
    if (!m_confirmButton || !m_confirmButton->isEnabled())
        return;
    transferWithButtonDisabled(m_confirmButton);
}

void CTransforWizard::transferWithButtonDisabled(CSyncButton* button)
{
    QPointer<CSyncButton> guarded = button;
    button->setEnabled(false);
    m_copying = true;
    const LifeGuard alive = lifeGuard();
    doTransfer();
    if (!alive)
        return;
    // doTransfer returns early when a side is missing and then leaves the flag alone, so it is
    // cleared here too.
    m_copying = false;
    if (guarded)
        guarded->setEnabled(true);
}

void CTransforWizard::onCancelClicked()
{
    // During a copy the window is not closed: the engine is asked to stop, and doTransfer closes
    // the window when the copy comes back.
    if (pageKind() == ProgressPage && m_copying) {
        cancelRunningCopy();
        return;
    }
    cancelWindow();
}

void CTransforWizard::cancelWindow()
{
    stopTasks();
    hide();
    // Only state 2, a result without anomaly, counts as accepted; no copy, an unfinished one or
    // state 3 gives 0.
    done(m_resultState == 2 ? 1 : 0);
}

void CTransforWizard::cancelRunningCopy()
{
    if (m_copyExec)
        m_copyExec->cancel();
}

void CTransforWizard::reject()
{
    // Cancelling does not wait for the engine. After done(0) the window no longer runs, which
    // doTransfer notices when the copy returns, and it then prepares the result page without
    // showing it.
    cancelRunningCopy();
    hide();
    done(0);
}

void CTransforWizard::done(int r)
{
    // Sent on every end of the window, a successful one included, so a receiver cannot take it as
    // a sign of cancelling.
    emit sigCancel();
    CFakeDlgObj::done(r);
}

void CTransforWizard::onDeviceOffline(int device)
{
    bool lost = false;
    // Only the first id of each side is compared, the source first; the loss of any other device
    // leaves the transfer alone.
    if (!m_src.ids.empty() && device == m_src.ids.front().toInt()) {
        m_src.online = false;
        lost = true;
    } else if (!m_des.ids.empty() && device == m_des.ids.front().toInt()) {
        m_des.online = false;
        lost = true;
    }
    if (!lost)
        return;
    const LifeGuard alive = lifeGuard();
    // The workers are told before the notice appears, so they can stop while it is shown. The
    // window may be deleted during either call, hence the guard before reject().
    emit sigDevOffline(device);
    announceDeviceDisconnect(device, this);
    if (alive)
        reject();
}

void CTransforWizard::onAddClicked()
{
    auto* button = qobject_cast<QWidget*>(sender());
    // A click from a button that is no longer visible is dropped; a call without a sending widget
    // passes.
    if (button && !button->isVisible())
        return;
    if (chooseSources(true))
        armLoadJob();
}

void CTransforWizard::onSelChanged(int)
{
    // While a load runs the selection is still changing, so only the status text is renewed;
    // onLoadFinished updates the selection at the end.
    if (!m_loading)
        updateSelection();
    else if (m_statusLabel)
        m_statusLabel->setText(QObject::tr("Loading, please wait..."));
}

void CTransforWizard::onTextChanged(const QString&)
{
    if (m_rightButton)
        m_rightButton->setText(password().isEmpty() ? QObject::tr("Not Decrypt") : QObject::tr("Decrypt"));
}

void CTransforWizard::onDecrypt()
{
    writeUsageAction(L"itunes_backup", L"decrypt", 11);
}

void CTransforWizard::onTranscoding(bool)
{
    // The progress dialog shows the conversion in its text line only.
}

void CTransforWizard::writeCloseAction()
{
    const wchar_t* category = nullptr;
    switch (pageKind()) {
    case SourcePage:
        category = L"1click_trans_confirm";
        break;
    case ResultPage:
        category = L"1click_trans_transfered";
        break;
    case ICloudPage:
        category = L"icloud";
        break;
    case DecryptPage:
        category = L"itunes_backup";
        break;
    // The progress, trust and transcoding pages have no category, so closing on them records
    // nothing, just as closing a hidden window does.
    default:
        break;
    }
    if (category && isVisible())
        writeUsageAction(category, L"close", 1);
}

void CTransforWizard::retranslate()
{
    if (m_transcodeTipLabel)
        m_transcodeTipLabel->setText(transcodeQuestionText(m_convertsSongs, true));
    // These are defaults for pages that updateButtons does not know; for the others it overwrites
    // them right away.
    m_leftButton->setText(QObject::tr("Cancel"));
    m_rightButton->setText(QObject::tr("OK"));
    updateButtons(pageKind());
    if (m_copying) {
        TaskProgressRecord record;
        record.reset();
        gateway::progress(operationId(), &record);
        updateProgress(record);
    }
    // Emitted by hand so that onSelChanged writes the selection texts again in the new language;
    // the type view's selection itself does not change.
    emit m_typeView->sigSelChanged(0);
}

void CTransforWizard::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // The transcoding question is answered from the keyboard too: Return
    // and Enter transcode, Esc skips. Elsewhere Esc leaves the window alone.
    if (pageKind() == TranscodePage && m_confirmButton && m_leftButton && m_rightButton) {
        // Skip is whichever button does not confirm. The keys click the real buttons, so they take
        // the same way through onButtonClicked as the mouse, and a disabled button ignores them.
        CSyncButton* skip = m_confirmButton == m_leftButton ? m_rightButton : m_leftButton;
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            event->accept();
            (key == Qt::Key_Escape ? skip : m_confirmButton)->click();
            return;
        }
    }
    if (key == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    // Accepting keeps the other keys from travelling on to the page behind the window.
    event->accept();
}

void CTransforWizard::resizeEvent(QResizeEvent* event)
{
    CDrawLineWidget::resizeEvent(event);
    // Until it is a window of its own, the page's layout places it, and moving it here would work
    // against that.
    if (m_myDeviceMode && isWindow())
        centreOnMainWindow();
}

QLayout* CTransforWizard::transcodeTipLayout()
{
    // The label's address is passed so that retranslate can later renew the text in place without
    // building the page again.
    return transcodeQuestionLayout(transcodeQuestionText(m_convertsSongs), &m_transcodeTipLabel);
}
