/*
 * Holds back a category until the device's backup has been checked, and moves the page stack
 * between password, progress, empty and item pages by the answer. checkBeforeShow() picks the
 * page; onWhereHasItemsChanged() answers the backup page with a short timer, whose timeout asks
 * the shared CBackupMgr for the backup. The manager's signals carry a device number, and the
 * handlers drop those of other devices. The page can be destroyed while DO_EXEC waits, so a
 * QPointer is tested before members are touched again.
 */
#include "content/pages/NeedBackupDetailPage.h"

#include "content/jobs/BackupExecs.h"
#include "content/models/ItemModel.h"
#include "content/views/ItemToolBar.h"
#include "content/views/ToolBarOp.h"
#include "core/controller/BackupMgr.h"
#include "core/controller/DataCategory.h"
#include "core/controller/UIController.h"
#include "core/tasks/SyncExec.h"
#include "core/usage/StatProbeApi.h"
#include "editors/Editors.h"
#include "widgets/Box.h"
#include "widgets/IDTab.h"
#include "widgets/PWProtectedContent.h"
#include "widgets/Progress.h"
#include "widgets/SyncButton.h"

#include <QPointer>

#include <algorithm>

CNeedBackupDetailPage::CNeedBackupDetailPage(const CKvID& id, QWidget* parent) : CViewDetailPage(id, parent)
{
    // Connected once, here: a page built while there is no manager gets no backup signals later.
    if (CBackupMgr* backups = CBackupMgr::instance()) {
        connect(backups, &CBackupMgr::startBackup, this, &CNeedBackupDetailPage::onStartBackup);
        connect(backups, &CBackupMgr::backupProgress, this, &CNeedBackupDetailPage::onBackupProgress);
        connect(backups, &CBackupMgr::backupFinished, this, &CNeedBackupDetailPage::onBackupFinished);
    }
}

int CNeedBackupDetailPage::deviceNumber() const
{
    return getID().toInt();
}

int CNeedBackupDetailPage::backupMask()
{
    int mask = toolBarMask(DT_Message, true);
    maskDisable(&mask, TBO_REFRESH);
    return mask;
}

// Rounds down, so 100 appears only when done has reached total: 1 of 3 gives 33, 999 of 1000 gives
// 99. With a total of 0, a done of 0 gives 0 and a done of 5 gives 100.
int CNeedBackupDetailPage::percentOf(const TaskProgressRecord& record)
{
    const int64_t total = std::max<int64_t>(record.total, 1);
    const int64_t done = std::max<int64_t>(record.done, 0);
    if (done >= total)
        return 100;
    // Widened, so that done * 100 cannot overflow.
    return static_cast<int>(static_cast<__int128>(done) * 100 / total);
}

// True does not only mean that a backup is needed. It is also returned when a check is already
// running, when the page was destroyed or hidden meanwhile, and when the check gave no result; the
// page stack and the mask are then left alone.
bool CNeedBackupDetailPage::checkBeforeShow()
{
    if (m_checking)
        return true;
    auto exec = std::make_unique<CCheckNeedBackupExec>();
    CCheckNeedBackupResult result;
    // Must be connected before exec is moved into DO_EXEC, which leaves the pointer null. The
    // receiver is a local that outlives the call.
    connect(exec.get(), &CCheckNeedBackupExec::sigEmitResult, &result, &CCheckNeedBackupResult::onGetResult);
    auto* owner = dynamic_cast<CThreadOwerObj*>(window());

    const CBackupMgr* backups = CBackupMgr::instance();
    const bool backupRunning = backups && backups->hasJob(deviceNumber());

    const QPointer<CNeedBackupDetailPage> alive(this);
    // Set before the wait, during which another show can arrive and must not start a second check.
    m_checking = true;
    emit sigSyncStateChg(true);
    const quint64 status = DO_EXEC(nullptr, owner, std::move(exec), &CCheckNeedBackupExec::run, getID(), backupRunning);
    // The page may have gone, or been hidden, while the check ran.
    if (!alive)
        return true;
    // Undone before the visibility test, so that an early return does not leave the page marked as
    // checking.
    m_checking = false;
    emit sigSyncStateChg(false);
    if (!isVisible() || status == ExecNoResult)
        return true;

    const bool needBackup = status == 1;
    if (pageTab()) {
        // The order matters: encryption wins even when a backup is needed too, and the item count
        // is looked at last. Status 0 with 12 items and no encryption gives ViewsPage, with 0
        // items NoItemPage.
        const int index = result.encrypted()   ? PasswordPage
                          : needBackup         ? BackupPage
                          : result.count() < 1 ? NoItemPage
                                               : ViewsPage;
        pageTab()->setCurrentIndex(index, true);
    }
    if (toolBar())
        toolBar()->setMask(needBackup ? backupMask() : toolBarMask(typeOfId(getID()), true));
    return needBackup;
}

QWidget* CNeedBackupDetailPage::createPasswordPage()
{
    auto* page = new CDrawLineWidget;
    auto* row = new CHBox;
    page->setLayout(row);
    row->addSpacer(0, 0);
    m_passwordPanel = new CPWProtectedContent(true);
    row->addLayout(m_passwordPanel);
    row->addSpacer(0, 0);
    // Each edit is copied to m_password, which is where onOK() takes the password from.
    connect(m_passwordPanel, &CPWProtectedContent::sigTextChanged, this, &CNeedBackupDetailPage::onPasswordChanged);
    connect(m_passwordPanel, &CPWProtectedContent::sigDecrypt, this, &CNeedBackupDetailPage::onOK);
    return page;
}

QWidget* CNeedBackupDetailPage::createBackupPage()
{
    auto* page = new CDrawLineWidget(this);
    page->setBorderLines(0);
    auto* row = new CHBox;
    row->setContentsMargins(250, 20, 250, 20);
    page->setLayout(row);
    m_progress = new CProgressWidget;
    m_progress->setBorderLines(0);
    m_progress->setBarHeight(8);
    m_progress->setTextVisible(false);
    row->addWidget(m_progress, 1);
    m_backupTimer.setSingleShot(true);
    m_backupTimer.setInterval(BackupDelayMs);
    connect(&m_backupTimer, &QTimer::timeout, this, &CNeedBackupDetailPage::onTimeout);
    return page;
}

// A started backup makes the page count as empty, even if the model still holds rows from before.
bool CNeedBackupDetailPage::hasItems()
{
    CBackupMgr* backups = CBackupMgr::instance();
    if (!backups || backups->isStarted(deviceNumber()))
        return false;
    return CViewDetailPage::hasItems();
}

QWidget* CNeedBackupDetailPage::createItemEditor(const CKvID& item, bool create)
{
    // onViewItem() takes null as nothing to open, so a voice mail's row opens no editor.
    if (create || typeOfId(item) != DT_Message)
        return nullptr;
    return new MessageDetailDialog(item, this);
}

void CNeedBackupDetailPage::onWhereHasItemsChanged(int index)
{
    if (index == BackupPage) {
        // Starting a running timer begins its interval again, so several switches within 80 ms
        // lead to one request.
        m_backupTimer.start();
    } else {
        CBackupMgr* backups = CBackupMgr::instance();
        if (!backups)
            return;
        // With no backup running, another page keeps its tool-bar mask and gets just the
        // empty-page picture.
        if (!backups->isStarted(deviceNumber()) || !pageTab()) {
            setNoItemPixmap();
            return;
        }
        // While the device's backup runs, the page shows its progress.
        pageTab()->setCurrentIndex(BackupPage, true);
        emit sigRemoveOperater();
    }
    if (toolBar())
        toolBar()->setMask(backupMask());
    setNoItemPixmap();
}

void CNeedBackupDetailPage::onOK()
{
    writeUsageAction(L"itunes_backup", L"decrypt", 21, 1);
    if (!m_passwordPanel || !m_passwordPanel->decryptButton())
        return;
    CClrButton* button = m_passwordPanel->decryptButton();
    // Disabled until the answer is in, so a second click cannot start another check.
    button->setEnabled(false);
    m_passwordPanel->setState(CPWProtectedContent::Verifying);
    auto* owner = dynamic_cast<CThreadOwerObj*>(window());
    const QPointer<CNeedBackupDetailPage> alive(this);
    const quint64 status = DO_EXEC(button->syncUI(), owner, std::make_unique<CCheckPasswordExec>(),
                                   &CCheckPasswordExec::run, getID(), m_password);
    if (!alive)
        return;
    // Here 0 is success, while in checkBeforeShow() a status of 1 means that a backup is needed.
    // Other values are shown as a wrong password.
    const bool ok = status == 0;
    m_passwordPanel->setState(ok ? CPWProtectedContent::Idle : CPWProtectedContent::WrongPassword);
    button->setEnabled(true);
    if (ok && pageTab())
        pageTab()->setCurrentIndex(BackupPage, true);
}

void CNeedBackupDetailPage::onPasswordChanged(const QString& text)
{
    m_password = text;
}

void CNeedBackupDetailPage::onTimeout()
{
    if (CBackupMgr* backups = CBackupMgr::instance())
        backups->addBackup(deviceNumber(), typeOfId(getID()));
}

void CNeedBackupDetailPage::onStartBackup(int devId)
{
    // Matched by device, not by category, so the messages page and the voice-mail page of one
    // device both switch to the progress.
    if (devId != deviceNumber())
        return;
    if (pageTab())
        pageTab()->setCurrentIndex(BackupPage, true);
    // Nothing is known of either category until the backup is made.
    for (int type : messageVoiceMailTypes())
        CUIController::instance()->refreshCategoryCount(devId, type, 0, -1);
}

void CNeedBackupDetailPage::onBackupProgress(int devId, int done, int total)
{
    if (devId != deviceNumber())
        return;
    TaskProgressRecord record;
    record.reset();
    record.total = total;
    record.done = done;
    showProgress(record);
}

void CNeedBackupDetailPage::showProgress(const TaskProgressRecord& record)
{
    if (!m_progress)
        return;
    // Worked out once, so text and bar agree. In "%1%" just the first part is a placeholder: 42
    // gives "42%".
    const int percent = percentOf(record);
    m_progress->setTexts(QObject::tr("Loading database, please wait..."), QStringLiteral("%1%").arg(percent),
                         CProgressWidget::DescriptionText | CProgressWidget::PercentText);
    m_progress->progressBar()->setValue(percent);
}

void CNeedBackupDetailPage::onBackupFinished(int devId, bool ok)
{
    if (devId != deviceNumber())
        return;
    if (!ok) {
        if (pageTab())
            pageTab()->setCurrentIndex(NoItemPage, true);
        return;
    }
    CItemModel* items = model();
    if (!items)
        return;
    // Chosen from the rows the model holds now, before the category is listed again by the request
    // below.
    if (pageTab())
        pageTab()->setCurrentIndex(items->rowCount() < 1 ? NoItemPage : ViewsPage, true);
    emit sigDetailOperate(RelistAfterBackup, getID());
}
