/*
 * Runs a transfer in one of three directions, from the tile that picks it to the page that tells
 * how it ended. A tile click opens one wizard as a page above the tile row. The wizard's prepare
 * page and tip pages call onAboutToTransfer with the obstacles left, and when no page is needed
 * for them doTransfer gathers both sides, copies, and shows the result or the nothing-found page.
 * m_transferStarted decides what Back does: while it is set the wizard starts over at a fresh
 * prepare page, otherwise it closes. The copy, its progress page and its result share one
 * operation id sequence.
 */
#include "transfer/OneClickWizard.h"

#include "transfer/DoCopyExec.h"
#include "transfer/LocalBrowse.h"
#include "transfer/OneClickPreparePage.h"
#include "transfer/OneClickProgressPage.h"
#include "transfer/OneClickResultPage.h"
#include "transfer/TipTransPages.h"
#include "transfer/TransWindows.h"
#include "transfer/TranscodeQuestion.h"
#include "transfer/TransferArea.h"
#include "transfer/TransferFileTypes.h"

#include "core/controller/ContentChanges.h"
#include "core/controller/DeviceFacts.h"
#include "core/controller/UIController.h"
#include "core/settings/ResourceFiles.h"
#include "core/settings/TranscodeSetting.h"
#include "core/tasks/OperationIds.h"
#include "core/tasks/SyncExec.h"
#include "core/usage/StatProbeApi.h"
#include "widgets/Box.h"
#include "widgets/DisconnectNotice.h"
#include "widgets/TipBar.h"
#include "widgets/TipWindow.h"

#include "ThreadHandOver.h"

#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPointer>

// The mode settles the PC side first, since that side needs no device id: for TRANS_PC2DEVICE the
// source gives 2 and the destination is judged by its first id.
int sideKindOf(const CPrepareData& side, bool isSource)
{
    if (side.mode == (isSource ? TRANS_PC2DEVICE : TRANS_DEVICE2PC))
        return 2;
    // Without an id there is no device to ask about, so the side counts as kind 0.
    if (side.ids.empty())
        return 0;
    return deviceType(side.ids.front().toInt()) == 1 ? 1 : 0;
}

// A destination passes as soon as hasSource() holds; the checks below it are for sources only.
bool isSideUsable(const CPrepareData& side, bool isSource)
{
    if (!side.hasSource())
        return false;
    if (!isSource)
        return true;
    // A bare device id (or -1) is what the side selection put there when
    // nothing was gathered: there is nothing to copy.
    for (const CKvID& id : side.ids) {
        // Ids are built as device, then category, so CKvID(dev) has one segment and CKvID(dev) +
        // CKvID(DT_Note) has two. A single bare id among several rejects the whole side.
        if (id.segmentCount() < 2)
            return false;
    }
    // A source made of ids alone has passed by here; only a source with paths needs the look at
    // the disk.
    if (side.paths.empty())
        return true;
    const QFileInfo first(side.paths.front());
    return first.exists() && first.isFile();
}

// The mode is stored as the tile's UI id, and mode() reads it back from there. Size and children
// come first because retranslate() at the end uses rect() and m_text.
CTypeselectBtn::CTypeselectBtn(int mode, QWidget* parent)
    : CDrawLineWidget(parent), CUIObject(CKvID(mode)), m_icon(new QLabel), m_text(new QLabel)
{
    if (mode == TRANS_DEVICE2PC)
        setFixedSize(320, 480);
    else
        setFixedSize(280, 480);
    auto* box = new CVBox;
    setLayout(box);
    box->setSpacing(24);
    box->setContentsMargins(20, 0, 20, 0);
    box->addSpacer(0, 0);
    const QString picture = mode == TRANS_PC2DEVICE       ? QStringLiteral("../res/transfer/c2p.png")
                            : mode == TRANS_DEVICE2DEVICE ? QStringLiteral("../res/transfer/p2p.png")
                                                          : QStringLiteral("../res/transfer/p2c.png");
    const QPixmap icon(resPath(picture));
    m_icon->setPixmap(icon);
    box->addWidget(m_icon, 0, Qt::AlignHCenter);
    m_text->setObjectName(QStringLiteral("CTypeselectBtnText"));
    m_text->setWordWrap(true);
    m_text->setMinimumSize(icon.width(), 60);
    m_text->setAlignment(Qt::AlignCenter);
    box->addWidget(m_text);
    box->addSpacer(0, 0);
    setCornerRadius(2, 2);
    // Lets Qt send the HoverMove events that event() relies on to correct m_hovered.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    retranslate();
}

// Sets the whole look of the tile, not just its text: font, shadow, border and pen all follow from
// lit. The hover, focus and show handlers therefore change their state, if they have one, and call
// this.
void CTypeselectBtn::retranslate()
{
    // A hidden tile keeps the focus when nothing else takes it; it is lit again once shown.
    const bool lit = isVisible() && (m_hovered || hasFocus());
    if (lit) {
        m_text->setStyleSheet(QStringLiteral(
            "QLabel#CTypeselectBtnText { font-size: 24px; font-weight: bold; color: rgba(107, 125, 247, 1);}"));
        setDropShadow(this, 0, 4, 8, QColor(129, 144, 255, 128));
    } else {
        m_text->setStyleSheet(
            QStringLiteral("QLabel#CTypeselectBtnText { font-size: 20px;color: rgba(78, 83, 163, 1); }"));
        hideDropShadow(this);
    }
    m_text->setText(C1ClickProgressPage::modeText(mode()));
    setBorderLines(lit ? AllLines : 0);
    QLinearGradient gradient(rect().topLeft(), rect().topRight());
    gradient.setColorAt(0, QColor(90, 199, 249));
    gradient.setColorAt(1, QColor(124, 128, 255));
    // Width 0 and the cosmetic flag keep the border one pixel wide at any scaling of the painter.
    QPen pen(QBrush(gradient), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setCosmetic(true);
    setPenBrush(pen, QBrush(Qt::white));
    update();
}

void CTypeselectBtn::enterEvent(QEvent* event)
{
    // A disabled tile is not lit by the mouse, so the flag takes isEnabled() rather than true.
    m_hovered = isEnabled();
    retranslate();
    CDrawLineWidget::enterEvent(event);
}

void CTypeselectBtn::leaveEvent(QEvent* event)
{
    m_hovered = false;
    retranslate();
    CDrawLineWidget::leaveEvent(event);
}

void CTypeselectBtn::focusInEvent(QFocusEvent* event)
{
    retranslate();
    CDrawLineWidget::focusInEvent(event);
}

void CTypeselectBtn::focusOutEvent(QFocusEvent* event)
{
    retranslate();
    CDrawLineWidget::focusOutEvent(event);
}

// The constructor's call to retranslate() ran while the tile was hidden and so drew it unlit; a
// tile that already has the focus gets its lit look here.
void CTypeselectBtn::showEvent(QShowEvent* event)
{
    retranslate();
    CDrawLineWidget::showEvent(event);
}

void CTypeselectBtn::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        // Sends the signal a mouse click sends, so onBtnClicked finds the tile through sender() in
        // both cases.
        if (isEnabled())
            emit clicked();
        return;
    }
    CDrawLineWidget::keyPressEvent(event);
}

bool CTypeselectBtn::event(QEvent* event)
{
    // The pointer can stay over the tile while its window loses activation, and then no new enter
    // event need follow. The next HoverMove sets the flag again, and also corrects it when the
    // tile was enabled or disabled under the pointer.
    if (event->type() == QEvent::WindowDeactivate) {
        m_hovered = false;
    } else if (event->type() == QEvent::HoverMove && m_hovered != isEnabled()) {
        m_hovered = isEnabled();
        retranslate();
    }
    return CDrawLineWidget::event(event);
}

CTransTypeSelect::CTransTypeSelect(QWidget* parent) : CTab(parent)
{
    auto* row = new CDrawLineWidget;
    auto* box = new CHBox;
    row->setLayout(box);
    box->setContentsMargins(36, 50, 36, 85);
    box->addSpacer(0, 0);
    box->setSpacing(24);
    // This order is the order on screen from left to right, and openWizard reports the same
    // positions 1, 2 and 3 to the usage record.
    for (int mode : {TRANS_PC2DEVICE, TRANS_DEVICE2PC, TRANS_DEVICE2DEVICE}) {
        auto* tile = new CTypeselectBtn(mode);
        connect(tile, &CDrawLineWidget::clicked, this, &CTransTypeSelect::onBtnClicked);
        box->addWidget(tile);
        m_tiles.append(tile);
    }
    box->addSpacer(0, 0);
    // The tile row becomes tab 0, which is why the searches for a wizard start at index 1.
    addTab(row);
    usageCategory = L"1click_trans_mode_select";
}

C1ClickPageWizard* CTransTypeSelect::wizard() const
{
    for (int i = 1; i < count(); ++i) {
        if (auto* w = qobject_cast<C1ClickPageWizard*>(widget(i)))
            return w;
    }
    return nullptr;
}

// Works only as a slot: called directly there is no sender, and nothing opens.
void CTransTypeSelect::onBtnClicked()
{
    auto* tile = qobject_cast<CTypeselectBtn*>(sender());
    if (tile)
        openWizard(tile->mode());
}

void CTransTypeSelect::openWizard(int mode)
{
    const int position = mode == TRANS_PC2DEVICE ? 1 : mode == TRANS_DEVICE2DEVICE ? 3 : 2;
    // Recorded before the checks below, so a choice refused for want of a second device is counted
    // too.
    writeUsageAction(L"1click_trans_mode_select", L"mode", position, 1);
    CUIController* controller = CUIController::instance();
    // With one device or none the tip is shown and no wizard is made. Without a controller the
    // count cannot be asked and the check is passed over.
    if (mode == TRANS_DEVICE2DEVICE && controller && controller->getDevList(-1).size() <= 1) {
        TipWindow tip(QObject::tr("Please connect 2 devices at least."), this);
        tip.exec();
        return;
    }
    // One wizard at a time: a second request while one is open changes nothing.
    if (wizard())
        return;
    auto* page = new C1ClickPageWizard(mode);
    connect(page, &C1ClickPageWizard::sigBack, this, &CTransTypeSelect::onDestroy1Click);
    connect(page, &C1ClickPageWizard::sigEanbleBack, this, &CTransTypeSelect::sigEanbleBack);
    addTab(page);
    setCurrentIndex(count() - 1, true);
    emit sigHideToolbar(true);
}

// Back reaches the wizard only while it is the page shown; over the tiles it does nothing.
void CTransTypeSelect::onBack()
{
    if (C1ClickPageWizard* page = wizard(); page && currentWidget() == page)
        page->onBack();
}

// Answers sigBack in one of two ways. A wizard whose transfer has started stays open and returns
// to a fresh prepare page; one that has not started, or already shows its result, is removed and
// the toolbar comes back.
void CTransTypeSelect::onDestroy1Click()
{
    // Pages are collected first and removed after the loop, because a removal inside it would
    // shift the indexes still to be visited. The pointers are guarded since the listeners of
    // sigHideToolbar run in between.
    QList<QPointer<QWidget>> leaving;
    for (int i = 1; i < count(); ++i) {
        auto* page = qobject_cast<C1ClickPageWizard*>(widget(i));
        if (!page)
            continue;
        if (page->isTransferStarted()) {
            page->onNoItemBack();
        } else {
            // A load still running ends here, not once the wizard is deleted.
            page->stopTasks();
            emit sigHideToolbar(false);
            leaving.append(page);
        }
    }
    for (const QPointer<QWidget>& page : qAsConst(leaving))
        removeTab(indexOf(page));
}

void CTransTypeSelect::close1Click()
{
    // Emits the signal itself instead of calling onBack(), so no "back" action is written for a
    // step the person did not take.
    if (auto* page = qobject_cast<C1ClickPageWizard*>(widget(1)))
        emit page->sigBack();
}

C1ClickPageWizard::C1ClickPageWizard(int mode, QWidget* parent)
    : CDrawLineWidget(parent), m_mode(mode), m_operationIds(std::make_shared<COperationIdSequence>())
{
    registerTransferMetaTypes();
    auto* box = new CVBox;
    setLayout(box);
    m_lowVersionBar = new CLowVersionTipBar(nullptr);
    box->addWidget(m_lowVersionBar, 0);
    m_lowVersionBar->hide();
    m_tab = new CTab;
    box->addWidget(m_tab, 1);
    // Must follow the creation of m_tab and m_lowVersionBar, as the prepare page is added to the
    // one and connected to the other.
    createPreparePage();
    // Stays set until onAboutToTransfer clears it; onBack writes its "back" action under it only
    // while it is not empty.
    usageCategory = L"1click_trans_confirm";
}

C1ClickPageWizard::~C1ClickPageWizard()
{
    stopTasks();
}

// Gives the wizard a new start: the flag is cleared, and the plan and m_preparePage move to the
// new page. Pages of an earlier round must be out of the tab already, as onNoItemBack sees to.
void C1ClickPageWizard::createPreparePage()
{
    m_transferStarted = false;
    auto* page = new C1ClickPreparePage(m_mode);
    CSrcSelect* sides = page->srcSelect();
    m_plan = C1ClickPlan(page);
    m_preparePage = page;
    connect(page, &C1ClickPreparePage::sigAboutToTransfer, this, &C1ClickPageWizard::onAboutToTransfer);
    // Queued: the list that lost its device is not under a restart's deletion.
    connect(sides, &CSrcSelect::sigChosenLeft, this, &C1ClickPageWizard::onChosenDeviceLeft, Qt::QueuedConnection);
    connect(page->transferArea(), &CTransferArea::sigDisableBack, this, &C1ClickPageWizard::onDisableBack);
    connect(sides, &CSrcSelect::sigShowLowTipBar, m_lowVersionBar, &QWidget::setVisible);
    m_tab->addTab(page);
    // Comes last so that signals sent during init() find their connections made.
    page->init();
}

void C1ClickPageWizard::showPage(QWidget* page)
{
    m_tab->addTab(page);
    m_tab->setCurrentIndex(m_tab->count() - 1, true);
}

// Entered once from the prepare page and again from each tip page, with the obstacles still left.
// For ContactsInICloud | BackupEncrypted the iCloud page comes first; if it continues with
// BackupEncrypted alone, the password page follows, made with mask 0, and a continue with 0 starts
// the copy.
void C1ClickPageWizard::onAboutToTransfer(int mask)
{
    usageCategory.clear();
    m_transferStarted = true;
    QWidget* page = nullptr;
    if (mask & (ContactsInICloud | NotesInICloud))
        page = createiCloudPage(mask);
    else if (mask & BackupEncrypted)
        page = createPWProtectedPage(mask & ~BackupEncrypted);
    // Null when no obstacle is left and also when createPWProtectedPage declined to make a page;
    // both lead straight to the copy.
    auto* tip = qobject_cast<CTipTransPageBase*>(page);
    if (!tip) {
        doTransfer();
        return;
    }
    // Queued, so that the tip page's own handler has returned before the next page is made or
    // doTransfer begins its long wait.
    connect(tip, &CTipTransPageBase::sigContinue, this, &C1ClickPageWizard::onAboutToTransfer, Qt::QueuedConnection);
    connect(tip, &CTipTransPageBase::sigDoCheck, this, &C1ClickPageWizard::onDisableBack);
    m_tip = tip;
    showPage(tip);
    onDisableBack(false);
}

QWidget* C1ClickPageWizard::createiCloudPage(int mask)
{
    const QVector<CKvID> found = m_plan.iCloudCategories();
    // The device number is read from the first category found; -1 stands in when the plan names
    // none.
    const int dev = found.isEmpty() ? -1 : found.first().toInt();
    QVector<CKvID> categories;
    if (mask & ContactsInICloud)
        categories.append(CKvID(dev) + CKvID(DT_Contact));
    if (mask & NotesInICloud)
        categories.append(CKvID(dev) + CKvID(DT_Note));
    auto* page = new CiCloudSwitchOnTransPage(m_mode, mask);
    page->setCategories(categories);
    return page;
}

// Returns null unless the transfer exports from a known device to the PC, and the caller then
// copies without asking.
QWidget* C1ClickPageWizard::createPWProtectedPage(int mask)
{
    if (m_mode != TRANS_DEVICE2PC)
        return nullptr;
    const int dev = m_plan.sourceDevice();
    if (dev == -1)
        return nullptr;
    auto* page = new CPWProtectedTransPage(m_mode, mask);
    page->setID(CKvID(dev));
    return page;
}

// Back is disabled from here on, and each way out that leaves the wizard in place enables it
// again. The steps keep their order: gather the sides, settle conversions, which may shorten src,
// and only then judge whether anything is left to copy.
void C1ClickPageWizard::doTransfer()
{
    emit sigEanbleBack(false);
    CPrepareData src;
    CPrepareData des;
    // The guard is tested after prepare() and again after settleConversions(), whose question runs
    // its own event loop. Once it has lapsed, no member may be touched.
    const LifeGuard prepared = lifeGuard();
    m_plan.prepare(&src, &des);
    if (!prepared)
        return;
    const QVector<LeftOutFile> notConverted = m_mode == TRANS_PC2DEVICE ? settleConversions(&src)
                                                                        : QVector<LeftOutFile>();
    if (!prepared)
        return;
    const QVector<LeftOutFile> leftOut = m_plan.notTaken() + notConverted;
    const int destination = des.ids.empty() ? 0 : des.ids.front().toInt();
    if (m_mode == TRANS_PC2DEVICE && !isSideUsable(src, true) && !leftOut.isEmpty() && isSideUsable(des, false)) {
        // Every file found was left out: the result names them, nothing is copied.
        m_operationIds = std::make_shared<COperationIdSequence>();
        TransferOutcome outcome;
        outcome.leftOut = leftOut;
        showResult(destination, QString(), outcome, true);
        emit sigEanbleBack(true);
        return;
    }
    if (!isSideUsable(src, true) || !isSideUsable(des, false)) {
        showNoItemPage(src, des);
        emit sigEanbleBack(true);
        return;
    }
    QPointer<C1ClickProgressPage> progress = new C1ClickProgressPage(m_mode);
    progress->setSelectedGroups(m_plan.selectedGroups());
    progress->setSideKinds(sideKindOf(src, true), sideKindOf(des, false));
    m_operationIds = std::make_shared<COperationIdSequence>();
    // The lambda holds the sequence itself, not the wizard, so the progress page keeps reading the
    // ids of its own copy even if m_operationIds is replaced or the wizard is deleted.
    progress->setOperationSource([ids = m_operationIds] { return ids->current(); });
    showPage(progress);

    // Named now: a device that leaves during the copy is no longer known after it.
    nameSideDevices(&src, &des);
    auto exec = std::make_unique<CDoCopyExec>(false, m_notDecrypt);
    // The copy draws its ids from the sequence the progress page reads; with separate ones the
    // page would follow a different operation.
    exec->setOperationIds(m_operationIds);
    // The folder the export goes to, where View will look.
    const QString folder = exportFolderPath(des.paths.empty() ? defaultTransferFolder(false) : des.paths.front());
    QPointer<C1ClickPageWizard> alive(this);
    const quint64 status = DO_EXEC(nullptr, this, std::move(exec), &CDoCopyExec::doCopy, src, des);
    // The destination's pages show what arrived, also when the copy stopped part-way.
    CContentChanges::instance().announce(destination);
    if (!alive)
        return;
    // The flow started again meanwhile (the last device left): the progress
    // page is gone, or left the tab while its deletion waits for the event
    // loop; the fresh prepare page stays and no result lands on it.
    if (!progress || !m_tab->contains(progress)) {
        emit sigEanbleBack(true);
        return;
    }
    TransferOutcome outcome = TransferOutcome::afterCopy(status, src, des);
    // Added after afterCopy() has built the outcome, which is given only the status and the two
    // sides.
    outcome.leftOut = leftOut;
    // A copy that failed as a whole shows its result also when it names nothing.
    if (!showResult(destination, folder, outcome, status != 0))
        showNoItemPage(src, des);
    emit sigEanbleBack(true);
    // The copy reports a device lost while it runs; a removal that reaches
    // the window only after the copy ended on it is reported here. The
    // notice shows once, for whichever comes first.
    for (int device : outcome.lostDevices()) {
        // Tested for each device, since announcing one may let the wizard be deleted before the
        // next. The outcome is a local and outlives it.
        if (!alive)
            return;
        announceDeviceDisconnect(device, this);
    }
}

bool C1ClickPageWizard::showResult(int destination, const QString& exportFolder, const TransferOutcome& outcome,
                                   bool evenEmpty)
{
    // The page is built before it is known to be wanted, because it is what reads the counts. With
    // 0 failed and 0 in total it is dropped unless evenEmpty; 2 failed and 0 in total is shown.
    auto* result = new C1ClickResultPage(operationId() + CKvID(destination), m_mode, nullptr, outcome);
    if (!evenEmpty && result->failedCount() + result->totalCount() == 0) {
        result->deleteLater();
        return false;
    }
    // From here Complete and Back close the wizard instead of starting it over.
    m_transferStarted = false;
    result->setExportFolder(exportFolder);
    connect(result, &C1ClickResultPage::sigComplete, this, &C1ClickPageWizard::onBack);
    showPage(result);
    return true;
}

// Edits src->paths in place and returns what it took out. Of five paths with two needing
// conversion, skipping leaves three and returns two entries. An empty return means nothing needed
// converting or the person chose Transcode, and the paths are then untouched.
QVector<LeftOutFile> C1ClickPageWizard::settleConversions(CPrepareData* src)
{
    bool songsAmong = false;
    bool any = false;
    for (const QString& path : src->paths) {
        any = any || convertedOnImport(path);
        songsAmong = songsAmong || isSongConvertedOnImport(path, src->soundAlone.value(path));
    }
    if (!any)
        return {};
    LeftOutReason reason = LeftOutReason::ConversionsOff;
    // The setting goes before the question: when it leaves conversions out, no dialog appears and
    // the reason stays ConversionsOff.
    if (!importsLeaveConversionsOut()) {
        // Asked as the category pages ask; only Transcode converts.
        CTranscodeQuestion question(songsAmong, this);
        const int answer = question.exec();
        // The window the question was over is the active one again, as the
        // notices of the copy expect, also where no window manager sees to it.
        window()->activateWindow();
        if (answer == QDialog::Accepted)
            return {};
        // Any answer but Accepted counts as skipping, closing the dialog included.
        reason = LeftOutReason::ConversionSkipped;
    }
    QVector<LeftOutFile> leftOut;
    src->paths.remove_if([&](const QString& path) {
        if (!convertedOnImport(path))
            return false;
        leftOut.append({path, fileTypeOfPath(path, src->soundAlone.value(path)).dataType, reason});
        return true;
    });
    return leftOut;
}

// m_transferStarted stays set here, so Back from this page leads to a fresh prepare page, just as
// its own continue does.
void C1ClickPageWizard::showNoItemPage(const CPrepareData& src, const CPrepareData&)
{
    emit sigEanbleBack(true);
    auto* page = new CNoItemTransPage(m_mode);
    connect(page, &CTipTransPageBase::sigContinue, this, &C1ClickPageWizard::onNoItemBack, Qt::QueuedConnection);
    QString name;
    if (m_mode == TRANS_PC2DEVICE) {
        if (!src.paths.empty())
            name = src.paths.front();
    } else if (!src.ids.empty()) {
        // For a device source the first id is enough, as every id of the side starts with its
        // device.
        name = deviceName(src.ids.front().toInt());
    }
    page->setName(name);
    showPage(page);
}

// Tasks are stopped before the pages they serve are removed, and the tab is emptied before the new
// prepare page goes in.
void C1ClickPageWizard::onNoItemBack()
{
    // What the pages were running belongs to the flow being left.
    stopTasks();
    m_tab->removeAllTabs();
    createPreparePage();
    emit sigEanbleBack(true);
}

void C1ClickPageWizard::onBack()
{
    stopTasks();
    // Category and tip keys are copied before sigBack, because its receivers may remove this
    // wizard or its pages. After the signal only these locals are read.
    const std::wstring category = usageCategory;
    QString tipCategory;
    QString tipAction;
    if (m_tip)
        m_tip->onGetUEKeyData(tipCategory, tipAction);
    emit sigBack();
    if (!category.empty())
        writeUsageAction(category.c_str(), L"back", 1, 1);
    if (!tipCategory.isEmpty() && !tipAction.isEmpty())
        writeUsageAction(tipCategory.toStdWString().c_str(), tipAction.toStdWString().c_str(), 2, 1);
}

// Three cases: a prepare page still waiting for the choice gets only the notice, a started prepare
// page or a tip page also starts over, and any later page ignores the loss.
void C1ClickPageWizard::onChosenDeviceLeft(int device)
{
    // The copy, its result and the nothing-found page are past the choice.
    QWidget* shown = m_tab->currentWidget();
    const bool choosing = shown && shown == m_preparePage && !m_preparePage->isStarted();
    // shown is tested first, so that an empty tab is not taken for a match with a null m_tip.
    const bool underWay = shown && ((shown == m_preparePage && !choosing) || shown == m_tip);
    if (!choosing && !underWay)
        return;
    if (underWay)
        onNoItemBack();
    // The restart comes before the notice, so the person reads it over the fresh page and nothing
    // of the old flow is still running.
    announceDeviceDisconnect(device, this);
}

// Turns the sense round: the pages say whether to disable Back, the main window is told whether to
// enable it.
void C1ClickPageWizard::onDisableBack(bool disable)
{
    emit sigEanbleBack(!disable);
}
