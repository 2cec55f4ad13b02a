/*
 * Moves chosen device items to another device or into a PC folder, page by page. A confirm on the
 * source page goes through continueFromSource(), which picks the iCloud, trust or decrypt page or
 * starts the copy; the subclasses supply the destination and their own run(). The steps share
 * m_src and m_des, so the source items and a destination device must be set before run(). Steps
 * that wait for a task hold a LifeGuard and return at once if the window went away meanwhile.
 */
#include "transfer/TransWindows.h"

#include "transfer/ICloudJobs.h"

#include "content/jobs/BackupExecs.h"
#include "content/views/ToolBarOp.h"
#include "core/controller/BackupSyncQueries.h"
#include "core/controller/UIController.h"
#include "core/files/DefaultDirDialog.h"
#include "core/tasks/CoreMetaTypes.h"
#include "core/tasks/SyncExec.h"
#include "core/usage/StatProbeApi.h"
#include "widgets/PWProtectedContent.h"
#include "widgets/TipWindow.h"
#include "widgets/TrustDlg.h"

#include "ItunesUtil/KvItunesRunEnvConfig.h"
#include "ThreadHandOver.h"

#include <QDesktopServices>
#include <QUrl>

#include <set>

QString exportFolderPath(const QString& folder)
{
    // An empty folder must stay empty, or the result would start at "/". Otherwise "D:/Out" and
    // the name "X" give "D:/Out/X".
    if (folder.isEmpty())
        return QString();
    const std::wstring name = CKvItunesRunEnvConfig::instance().getDefaultExportFolderName(folder.toStdWString());
    return folder + QLatin1Char('/') + QString::fromStdWString(name);
}

bool isDestinationUsable(int device)
{
    CUIController* controller = CUIController::instance();
    if (!controller)
        return false;
    return controller->isDevReady(device) || controller->askTrust(device);
}

CTransFromDevice::CTransFromDevice(int mode, bool myDeviceMode, QWidget* parent)
    : CTransWin<CKvID>(mode, myDeviceMode, parent)
{
}

bool CTransFromDevice::setSrcItems(const std::list<CKvID>& items)
{
    m_src.ids = items;
    return items.empty();
}

bool CTransFromDevice::destinationReady() const
{
    // Looks without asking the user, unlike isDestinationUsable(). No destination id, as in an
    // export to the PC, counts as ready; with one the controller must exist, which
    // CTransDeviceToDevice::run() checks first.
    return m_des.ids.empty() || CUIController::instance()->isDevReady(m_des.ids.front().toInt());
}

bool CTransFromDevice::run()
{
    if (!m_des.ids.empty() && !isDestinationUsable(m_des.ids.front().toInt())) {
        done(0);
        return false;
    }
    showPage(SourcePage);
    return exec() == 1;
}

QVariantList CTransFromDevice::sourceList()
{
    // While the destination is not ready the page stays and the list is empty; onLoadFinished()
    // then lists the items itself.
    if (!destinationReady())
        return {};
    showPage(ProgressPage);
    QVariantList list;
    for (const CKvID& id : m_src.ids)
        list << QVariant::fromValue(id);
    return list;
}

void CTransFromDevice::addSrcItems(const QVariantList& list)
{
    if (!isVisible())
        return;
    std::set<int> seen;
    QList<CKvID> batch;
    for (const QVariant& element : list) {
        const CKvID id = element.value<CKvID>();
        const int type = typeOfId(id);
        // The controller knows of a removal before its notice reaches the window.
        if (anySideLost(m_src, CPrepareData()))
            break;
        // The first item of a new type closes the batch before it: types 1, 1, 2 give one
        // addItems() call with two ids and one with a single id. Items of one type must stand
        // together, as a batch goes in under the type of its first id.
        if (seen.insert(type).second && !batch.isEmpty()) {
            addItems(typeOfId(batch.first()), batch);
            batch.clear();
        }
        batch << id;
    }
    // No new type follows the last batch to close it, so it is added here, also when the loop
    // stopped at a lost device.
    if (!batch.isEmpty())
        addItems(typeOfId(batch.first()), batch);
}

void CTransFromDevice::onLoadFinished()
{
    // A window that waits for its destination lists what it will transfer,
    // so that Transfer leads on to the trust question.
    if (!destinationReady() && selectedCount() == 0) {
        QVariantList list;
        for (const CKvID& id : m_src.ids)
            list << QVariant::fromValue(id);
        const LifeGuard alive = lifeGuard();
        addSrcItems(list);
        if (!alive)
            return;
        refreshTypeTexts();
    }
    CTransWin<CKvID>::onLoadFinished();
}

bool CTransFromDevice::isContainer(const CKvID& item) const
{
    return item.isCategory();
}

CKvID CTransFromDevice::categoryId(int type) const
{
    CKvID id(m_srcDevice);
    id.append(CKvID(type));
    return id;
}

bool CTransFromDevice::isSyncedType(int type) const
{
    return isNoteOrContactType(type) && isDataSyncOn(categoryId(type));
}

bool CTransFromDevice::hasSyncedSourceTypes() const
{
    // sourceTypes() is empty outside my-device mode, so there neither this nor needsDecrypt()
    // holds, and continueFromSource() passes over the iCloud and decrypt pages.
    for (int type : sourceTypes()) {
        if (isSyncedType(type))
            return true;
    }
    return false;
}

bool CTransFromDevice::needsDecrypt() const
{
    if (mode() == TRANS_DEVICE2DEVICE)
        return false;
    for (int type : sourceTypes()) {
        if (!isMessageOrVoiceMailType(type))
            continue;
        int count = 0;
        // Data that is ready needs no password, even from an encrypted backup.
        if (!isBackupDataReady(categoryId(type), &count) && isBackupEncrypted(categoryId(type)))
            return true;
    }
    return false;
}

void CTransFromDevice::continueFromSource(bool askICloud)
{
    // askICloud is false when refreshSyncedTypes() calls, or a type that is still synced would
    // bring the iCloud page back after every confirm. Trust comes before decrypt, so the
    // destination is settled before a password is asked for.
    if (askICloud && hasSyncedSourceTypes())
        showPage(ICloudPage);
    else if (!destinationReady())
        showPage(TrustPage);
    else if (needsDecrypt())
        showPage(DecryptPage);
    else
        startTransfer();
}

void CTransFromDevice::onConfirm()
{
    switch (pageKind()) {
    case SourcePage:
        setConfirmButton(rightButton());
        continueFromSource(true);
        break;
    case ProgressPage:
        startTransfer();
        break;
    case ResultPage:
        // The qualified call bypasses the overrides, so confirming an export's result does not
        // open the folder as CTransExportToPCWin::onCancelClicked() can.
        CTransforWizard::onCancelClicked();
        break;
    case ICloudPage:
        refreshSyncedTypes();
        break;
    case DecryptPage:
        decryptAndTransfer();
        break;
    // The trust page ends up here without effect; CTransDeviceToDevice::onConfirm() handles it
    // before it would call this.
    default:
        break;
    }
}

void CTransFromDevice::startTransfer()
{
    leftButton()->setEnabled(false);
    showPage(ProgressPage);
    transferWithButtonDisabled(leftButton());
}

void CTransFromDevice::decryptAndTransfer()
{
    // Without a password the user chose to go on without the backup's data.
    if (rightButton() && !password().isEmpty()) {
        rightButton()->setEnabled(false);
        passwordPanel()->setState(CPWProtectedContent::Verifying);
        const LifeGuard alive = lifeGuard();
        // Status 0 accepts the password; another value marks it wrong and keeps the page, with the
        // button enabled for a new try. The window may be gone when this returns, so no member is
        // touched before the guard is checked.
        const quint64 status = DO_EXEC(rightButton()->syncUI(), this, std::make_unique<CCheckPasswordExec>(),
                                       &CCheckPasswordExec::run, CKvID(m_srcDevice), password());
        if (!alive)
            return;
        passwordPanel()->setState(status != 0 ? CPWProtectedContent::WrongPassword : CPWProtectedContent::Idle);
        rightButton()->setEnabled(true);
        if (status != 0)
            return;
    }
    startTransfer();
}

void CTransFromDevice::refreshSyncedTypes()
{
    writeUsageAction(L"icloud", L"next", 1, 1);
    auto exec = std::make_unique<CRefreshiCloudTypeExec>();
    CRefreshiCloudTypeResult result;
    // Both connections must be made before exec is moved into DO_EXEC, which leaves the pointer
    // null.
    connect(exec.get(), &CRefreshiCloudTypeExec::sigEmitResult, &result, &CRefreshiCloudTypeResult::onGetResult);
    // The blocking connection holds the task until the window has removed the type, so removals
    // are done before the new items are added below. The signal must come from a thread other than
    // the window's, or Qt would deadlock.
    connect(exec.get(), &CRefreshiCloudTypeExec::sigRemoveType, this, &CTransFromDevice::onRemoveType,
            Qt::BlockingQueuedConnection);
    const LifeGuard alive = lifeGuard();
    DO_EXEC(nullptr, this, std::move(exec), &CRefreshiCloudTypeExec::run, m_srcDevice, sourceTypes());
    if (!alive)
        return;
    addSrcItems(result.items);
    updateSelection();
    continueFromSource(false);
}

void CTransFromDevice::onRemoveType(int type)
{
    removeType(type);
}

void CTransFromDevice::onCancelClicked()
{
    const int kind = pageKind();
    if (kind == ICloudPage)
        writeUsageAction(L"icloud", L"back", 1, 1);
    // Back on the source page, the next confirm starts the checks anew, the iCloud question
    // included.
    if (kind == ICloudPage || kind == DecryptPage)
        showPage(SourcePage);
    else
        CTransforWizard::onCancelClicked();
}

CTransDeviceToDevice::CTransDeviceToDevice(bool myDeviceMode, QWidget* parent)
    : CTransFromDevice(TRANS_DEVICE2DEVICE, myDeviceMode, parent)
{
}

void CTransDeviceToDevice::addDstDevice(int device)
{
    // The readiness checks and the trust task read the first id, so the device added first
    // decides.
    m_des.ids.push_back(CKvID(device));
}

bool CTransDeviceToDevice::run()
{
    CUIController* controller = CUIController::instance();
    if (!controller || controller->getDevList(m_srcDevice).empty()) {
        TipWindow(QObject::tr("Please connect 2 devices at least."), parentWidget()).exec();
        return false;
    }
    m_src.mode = TRANS_DEVICE2DEVICE;
    m_des.mode = TRANS_DEVICE2DEVICE;
    return CTransFromDevice::run();
}

void CTransDeviceToDevice::onConfirm()
{
    if (pageKind() != TrustPage) {
        CTransFromDevice::onConfirm();
        return;
    }
    const int device = m_des.ids.empty() ? -1 : m_des.ids.front().toInt();
    rightButton()->setEnabled(false);
    const LifeGuard alive = lifeGuard();
    const quint64 status = DO_EXEC(rightButton()->syncUI(), this, std::make_unique<CDoTrustExec>(CKvID(device)),
                                   &CDoTrustExec::run, device);
    if (!alive)
        return;
    rightButton()->setEnabled(true);
    // A failed trust request keeps the page, with its button enabled again for another try.
    if (status != 0)
        return;
    // needsDecrypt() is false for device to device, so the copy can follow the trust page
    // directly.
    showPage(ProgressPage);
    doTransfer();
}

void CTransDeviceToDevice::onCancelClicked()
{
    // From the trust page, or without a destination, cancel does not lead back to the source page:
    // the tasks are stopped, then the window ends with 0.
    if (pageKind() != TrustPage && !m_des.ids.empty()) {
        CTransFromDevice::onCancelClicked();
        return;
    }
    stopTasks();
    done(0);
}

CTransExportToPCWin::CTransExportToPCWin(bool myDeviceMode, QWidget* parent)
    : CTransFromDevice(TRANS_DEVICE2PC, myDeviceMode, parent)
{
}

bool CTransExportToPCWin::run()
{
    m_src.mode = TRANS_DEVICE2PC;
    m_des.mode = TRANS_DEVICE2PC;
    CDefaultDirDialog& dialog = CDefaultDirDialog::instance();
    dialog.setDirKind(1);
    const QString folder = dialog.getExistingDirectory(nullptr, QString(), QString(), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return false;
    m_des.paths.push_back(folder);
    // The limit applies to the folder the export will make, not to the one picked: 259 characters
    // pass, 260 are refused. A picked folder of 250 leaves room for a name of 8 (250 + 1 + 8 =
    // 259).
    if (exportFolderPath(folder).size() >= 260) {
        TipWindow(QObject::tr("Cannot export to the target directory, please select another directory and try again."),
                  parentWidget())
            .exec();
        return false;
    }
    // The window opens on the progress page, without the source page of CTransFromDevice::run().
    // The answer is false on each path, whatever exec() returned.
    showPage(ProgressPage);
    show();
    exec();
    return false;
}

void CTransExportToPCWin::onCancelClicked()
{
    if (pageKind() != ResultPage) {
        CTransFromDevice::onCancelClicked();
        return;
    }
    if (!m_exportPath.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_exportPath));
    done(1);
}

void CTransExportToPCWin::onConfirm()
{
    CTransFromDevice::onConfirm();
}

void CTransExportToPCWin::reject()
{
    // Dismissing the result page ends the dialog with 1, as its cancel button does, since the
    // export is over by then.
    if (pageKind() == ResultPage) {
        done(1);
        return;
    }
    CTransFromDevice::reject();
}
