/*
 * Asks the user to accept the trust prompt, then tries to open the device until that succeeds.
 * work() runs a CDoTrustExec through DO_EXEC; its loop of opening and pausing ends on success, on
 * software that is too old or on cancel(). run() and cancel() share a mutex and a condition
 * variable, so a cancel cuts a pause short. Abort and the device's removal both close the dialog
 * through onCancel().
 */
#include "widgets/TrustDlg.h"

#include "core/controller/DevStateNotify.h"
#include "core/controller/DeviceFacts.h"
#include "core/controller/UIController.h"
#include "core/settings/ConfigFile.h"
#include "core/settings/ResourceFiles.h"
#include "core/tasks/SyncExec.h"
#include "core/usage/StatProbeApi.h"
#include "widgets/Box.h"
#include "widgets/SyncButton.h"

#include <QAbstractButton>
#include <QLabel>

#include <chrono>

namespace {

QLabel* instructionLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setMinimumWidth(425);
    return label;
}

} // namespace

QLayout* createTrustLayout(int device)
{
    auto* box = new CVBox;
    box->setContentsMargins(0, 4, 0, 0);
    box->addSpacer(0, 0);
    auto* picture = new QLabel;
    picture->setPixmap(
        QPixmap(resPath(QStringLiteral("../res/main/trust_%1.png").arg(CConfigFile::currentLanguageCode()))));
    box->addWidget(picture, 0, Qt::AlignHCenter);
    box->setSpacing(20);
    const QString name = deviceName(device);
    box->addWidget(instructionLabel(
                       QObject::tr("Please tap the \"Trust\" pop-up on %1's device. And then click \"OK\"").arg(name)),
                   0, Qt::AlignHCenter);
    box->addWidget(instructionLabel(QObject::tr("Please reconnect your iOS device if \"Trust This Computer\" does not "
                                                "pop up on %1's device.")
                                        .arg(name)),
                   0, Qt::AlignHCenter);
    box->addSpacer(0, 0);
    return box;
}

CDoTrustExec::CDoTrustExec(const CKvID& device) : CDeviceBaseExec(device)
{
}

quint64 CDoTrustExec::run(int device)
{
    setID(CKvID(device));
    CUIController* controller = CUIController::instance();
    while (!isCanceled()) {
        const DevBridgeStatus status = controller->openDevice(device);
        if (status == 0) {
            DevInfo facts;
            // The call's result is not checked: the device is open, so the task reports 0 whatever
            // comes of reading the facts.
            controller->devInfo(device, &facts, true);
            return 0;
        }
        if (statusCode(status) == DevCodeSoftwareTooOld)
            return TRUST_E_APPLE_SOFTWARE_TOO_OLD;
        if (!pause())
            break;
    }
    return 1;
}

void CDoTrustExec::cancel()
{
    {
        // Cancelling under the mutex keeps it from falling between pause()'s check and its sleep,
        // where the wake-up would be lost and the full 300 ms would pass.
        std::lock_guard lock(pauseMutex);
        CDeviceBaseExec::cancel();
    }
    wake.notify_all();
}

bool CDoTrustExec::pause()
{
    std::unique_lock lock(pauseMutex);
    // wait_for returns the condition's value, so true means cancelled, hence the negation.
    return !wake.wait_for(lock, std::chrono::milliseconds(RetryPauseMs), [this] { return isCanceled(); });
}

CTrustDlg::CTrustDlg(const CKvID& device, QWidget* parent) : CSyncDlg(parent), CIDObj(device)
{
    hook();
    createButtons();
    cancelButton->setEnabled(true);
    cancelButton->setText(QObject::tr("Abort"));
    cancelButton->setStylePreset(true);
    okButton->setEnabled(true);
    okButton->setText(QObject::tr("OK"));
    // SLOT() is matched as text at run time, so a new name or parameter type for onDevOffline has
    // to be repeated here.
    connectDevSignal(this, DevOffLine, SLOT(onDevOffline(int)), true);
}

void CTrustDlg::hook()
{
    textColumn->addLayout(createTrustLayout(getID().toInt()));
    textColumn->addSpacer(0, 0);
}

quint64 CTrustDlg::work()
{
    const LifeGuard alive = lifeGuard();
    const int device = getID().toInt();
    const quint64 result = DO_EXEC(okButton->syncUI(), this, std::make_unique<CDoTrustExec>(getID()),
                                   &CDoTrustExec::run, device);
    // The dialog may be gone when DO_EXEC returns, so the member is written only while the guard
    // holds; result is a local and stays usable.
    if (alive)
        appleSoftwareTooOld = statusCode(static_cast<DevBridgeStatus>(result)) == DevCodeSoftwareTooOld;
    // Keeps the low 32 bits: 0x100000001 would come back as 1.
    return result & 0xFFFFFFFFu;
}

void CTrustDlg::onOk()
{
    writeUsageAction(L"trust_device", L"ok", 1);
    CSyncDlg::onOk();
}

void CTrustDlg::onCancel()
{
    writeUsageAction(L"trust_device", L"abort", 1);
    // After a click on Abort the sender is that button, and disabling it stops a second click.
    // When the sender is no button, the cast gives null.
    if (auto* button = qobject_cast<QAbstractButton*>(sender()))
        button->setEnabled(false);
    enableCloseButton(false);
    done(Rejected);
}

void CTrustDlg::onClose()
{
    writeUsageAction(L"trust_device", L"close", 1);
    done(-1);
}

void CTrustDlg::onDevOffline(int device)
{
    // A finished dialog has nothing to abort (and records nothing).
    if (device == getID().toInt() && isVisible())
        onCancel();
}
