/*
 * Hosts the driver page and the device page in one frameless window and routes device events,
 * trust questions and the shut-down. Device states arrive at onDevStateChg, which adds or removes
 * devices, while a finished driver installation restarts the device library and picks the page to
 * show. Worker threads reach the window through signals, and the two that open dialogs block the
 * caller until the slot returns. m_closing is the shared switch: once it is set, no new trust
 * question, version notice or update window opens, and the window can really close.
 */
#include "shell/MainWin.h"

#include "LogClient.h"
#include "core/controller/BackupMgr.h"
#include "core/controller/DevInfoExec.h"
#include "core/controller/DevStateNotify.h"
#include "core/controller/UIController.h"
#include "core/device/DeviceGateway.h"
#include "core/settings/ConfigFile.h"
#include "core/settings/ResourceFiles.h"
#include "core/tasks/SyncExec.h"
#include "core/text/DisplayText.h"
#include "core/usage/StatProbeApi.h"
#include "device/DevMgrPage.h"
#include "shell/AppInfo.h"
#include "shell/BackupItemsExec.h"
#include "shell/InstallItunesPage.h"
#include "shell/RatingPrompt.h"
#include "shell/SettingWnd.h"
#include "shell/ShellDialogs.h"
#include "shell/UpdateCheck.h"
#include "shell/UpdateWindows.h"
#include "shell/WinTitle.h"
#include "transfer/OneClickWizard.h"
#include "widgets/Box.h"
#include "widgets/DisconnectNotice.h"
#include "widgets/Tab.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QPainter>
#include <QThread>

namespace {

enum DeviceEvent
{
    Inserted = 0,
    Ready = 1,
    Offline = 2
};
constexpr int kTrustWaitStepMs = 1000;
constexpr int kPollIntervalMs = 80;

void declareCategoryNames()
{
    // QT_TRANSLATE_NOOP leaves each literal unchanged and marks it for lupdate, so the names get
    // into the catalogues; the results of tr() are dropped.
    for (const char* name : {QT_TRANSLATE_NOOP("QObject", "Contact"),
                             QT_TRANSLATE_NOOP("QObject", "Message"),
                             QT_TRANSLATE_NOOP("QObject", "Note"),
                             QT_TRANSLATE_NOOP("QObject", "Voice Mail"),
                             QT_TRANSLATE_NOOP("QObject", "Podcast"),
                             QT_TRANSLATE_NOOP("QObject", "Book"),
                             QT_TRANSLATE_NOOP("QObject", "Camera Roll"),
                             QT_TRANSLATE_NOOP("QObject", "Photo Stream"),
                             QT_TRANSLATE_NOOP("QObject", "Photo Library"),
                             QT_TRANSLATE_NOOP("QObject", "Movie"),
                             QT_TRANSLATE_NOOP("QObject", "Home Video"),
                             QT_TRANSLATE_NOOP("QObject", "TV Show"),
                             QT_TRANSLATE_NOOP("QObject", "Music Video"),
                             QT_TRANSLATE_NOOP("QObject", "Photo Video"),
                             QT_TRANSLATE_NOOP("QObject", "Music"),
                             QT_TRANSLATE_NOOP("QObject", "Ringtone"),
                             QT_TRANSLATE_NOOP("QObject", "Audiobook"),
                             QT_TRANSLATE_NOOP("QObject", "Voice Memo"),
                             QT_TRANSLATE_NOOP("QObject", "Photo"),
                             QT_TRANSLATE_NOOP("QObject", "Picture"),
                             QT_TRANSLATE_NOOP("QObject", "Video"),
                             QT_TRANSLATE_NOOP("QObject", "Audio"),
                             QT_TRANSLATE_NOOP("QObject", "App")})
        (void)QObject::tr(name);
}

} // namespace

CMainWin::CMainWin(QWidget* parent) : CDrawLineWidget(parent)
{
    setWindowIcon(appIcon());
    setMinimumSize(1000, 700);
    auto* layout = new CVBox;
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 1);
    setLayout(layout);

    m_title = new CWinTitle(this);
    connect(m_title, &CWinTitle::closeWindow, this, &CMainWin::onCloseWindow);
    // A blocking connection deadlocks if the emitter runs on the receiver's own thread, which is
    // why notifyLowiTunesVersion() looks at the thread first.
    connect(this, &CMainWin::sigLowiTunesVersion, this, &CMainWin::onLowiTunesVersion, Qt::BlockingQueuedConnection);
    layout->addWidget(m_title, 0, Qt::AlignTop);

    const QString name = CAppInfo::instance().aboutName();
    setWindowTitle(name);
    setWindowFlags(Qt::FramelessWindowHint);

    m_tab = new CTab;
    layout->addWidget(m_tab, 1);
    m_driverPage = new CInstallItunesPage;
    // The order of the two addTab calls fixes the indices that showPage() uses: 0 for the driver
    // page, 1 for the devices.
    m_tab->addTab(m_driverPage);
    connect(m_driverPage, &CInstallItunesPage::sigInstallFinished, this, &CMainWin::onInstallItunesFinished);
    // A widget of another class becomes null in the cast, and runMainWindowCommand() ignores null.
    setMainWindowCommand(
        [](QWidget* window, int command) { runMainWindowCommand(qobject_cast<CMainWin*>(window), command); });
    m_devMgrPage = new CDevMgrPage(this);
    m_tab->addTab(m_devMgrPage);
    connect(m_devMgrPage, &CDevMgrPage::sigShowTitleIcon, this, &CMainWin::sigShowTitleIcon);
    // The 1-Click wizard answers Back and enables it.
    connect(this, &CMainWin::sigBack, m_devMgrPage->oneClickPage(), &CTransTypeSelect::onBack);
    connect(m_devMgrPage->oneClickPage(), &CTransTypeSelect::sigEanbleBack, this, &CMainWin::onEanbleBack);
    m_devMgrPage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // The controller (and with it the device signals) exists before anyone subscribes.
    CUIController::instance();
    // The slot text must hold "int,int" without a blank to get the two-argument signals.
    // clang-format off
    connectDevSignals(this, SLOT(onDevStateChg(int,int)), false);
    // clang-format on

    connect(this, &CMainWin::sigRefreshCategoryCnt, this, &CMainWin::onRefreshCategoryCnt);
    connect(this, &CMainWin::sigShowTitleIcon, this, &CMainWin::onShowTitleIcon);
    connect(m_title, &CWinTitle::sigBack, this, &CMainWin::onBack);
    // The signal passes a reference to a bool on the asking thread's stack; blocking until the
    // slot returns keeps it valid.
    connect(this, &CMainWin::sigTrustDev, this, &CMainWin::onTrustDev, Qt::BlockingQueuedConnection);
    connect(&m_pollTimer, &QTimer::timeout, this, &CMainWin::onTimeout);
    // One backup holds the messages and the voice mail of a device: once it
    // is made, both are counted, also the category whose page was not opened.
    if (CBackupMgr* backups = CBackupMgr::instance()) {
        connect(
            backups, &CBackupMgr::backupFinished, this,
            [this](int device, bool success) {
                if (success && !m_closing.load())
                    refreshBackupItems(device);
            },
            Qt::QueuedConnection);
    }
    declareCategoryNames();

    m_rating = std::make_unique<CRatingLibrary>();
}

CMainWin::~CMainWin()
{
    // Closing is set before the wake-up in setTrustable(), so threads held in askTrust() see it
    // and give up instead of waiting on. The update check is ended while this window, which its
    // callback uses, still exists.
    m_closing.store(true);
    setTrustable(false);
    m_pollTimer.stop();
    endUpdateCheck();
    CUIController::instance()->forgetDelegate(this);
}

void CMainWin::showPage(bool driverMissing)
{
    if (m_tab)
        m_tab->setCurrentIndex(driverMissing ? 0 : 1, true);
}

void CMainWin::runCommand(int command)
{
    if (m_title)
        m_title->execCommand(command);
}

void runMainWindowCommand(CMainWin* window, int command)
{
    if (window)
        window->runCommand(command);
}

// Asks on behalf of a worker or, with direct set, on the GUI thread. A worker waits until the
// window can show a question or is closing; a direct caller gets false at once if it cannot. The
// emit returns only after onTrustDev() has written the reply. Each false answer raises usage value
// 5507, also when nothing was asked.
bool CMainWin::askTrust(int device, bool direct)
{
    bool reply; // written under m_trustMutex, here and by onTrustDev on the GUI thread
    bool asked;
    {
        std::unique_lock lock(m_trustMutex);
        // A GUI-thread caller cannot wait for the window it would have to show.
        while (!m_trustable && !m_closing.load() && !direct)
            m_trustWake.wait_for(lock, std::chrono::milliseconds(kTrustWaitStepMs));
        asked = m_trustable && !m_closing.load();
        // The lock ends with this block because onTrustDev() takes the same mutex for its answer;
        // holding it across the question would deadlock.
        reply = asked;
    }
    if (asked) {
        if (direct)
            onTrustDev(device, reply);
        else
            emit sigTrustDev(device, reply);
    }
    bool answer;
    {
        std::lock_guard lock(m_trustMutex);
        answer = reply;
    }
    if (!answer)
        incrementUsageValue(5507, 1);
    return answer;
}

void CMainWin::notifyLowiTunesVersion(int device)
{
    if (QThread::currentThread() == thread())
        onLowiTunesVersion(device);
    else
        emit sigLowiTunesVersion(device);
}

void CMainWin::refreshCategoryCount(int devID, int id, int iCheckedItems, int iItems)
{
    // Emitting instead of calling the page lets a worker use this method: the default connection
    // then queues the slot onto the window's thread.
    emit sigRefreshCategoryCnt(devID, id, iCheckedItems, iItems);
}

int64_t CMainWin::refreshBackupItems(int device)
{
    return static_cast<qint64>(
        DO_EXEC(nullptr, this, std::make_unique<CRefreshBackupItemsExec>(), &CRefreshBackupItemsExec::work, device));
}

void CMainWin::startPollTimer()
{
    // A QTimer has to be started from the thread it lives in; invokeMethod runs the lambda at once
    // there and queues it from other threads.
    QMetaObject::invokeMethod(this, [this] { m_pollTimer.start(kPollIntervalMs); });
}

void CMainWin::stopPollTimer()
{
    if (QThread::currentThread() == thread())
        m_pollTimer.stop();
    else
        QMetaObject::invokeMethod(this, [this] { m_pollTimer.stop(); });
}

QMetaObject::Connection CMainWin::connectAboutToQuit(QObject* receiver, std::function<void()> slot)
{
    return connect(this, &CMainWin::sigAboutToQuit, receiver, std::move(slot));
}

void CMainWin::onTimeout()
{
    CUIController::instance()->onTimer();
}

void CMainWin::onEanbleBack(bool enable)
{
    if (m_title)
        m_title->setBackEnabled(enable);
}

void CMainWin::onShowTitleIcon(bool show)
{
    if (m_title)
        m_title->showBackButton(!show);
}

void CMainWin::onBack()
{
    emit sigBack();
}

void CMainWin::onRefreshCategoryCnt(int devID, int id, int iCheckedItems, int iItems)
{
    m_devMgrPage->refreshCategoryCount(devID, id, iCheckedItems, iItems);
}

void CMainWin::onTrustDev(int id, bool& bTrust)
{
    // The dialog runs before the lock is taken: its event loop can deliver show and hide events,
    // whose setTrustable() needs the same mutex on this thread.
    const bool trusted = runTrustDialog(id);
    // The asking thread reads the answer under the same lock.
    std::lock_guard lock(m_trustMutex);
    bTrust = trusted;
}

// Runs a trust dialog in a nested event loop and returns whether it was accepted. Further
// questions can arrive inside that loop, so calls may nest: with device 3 being asked and a
// question for device 5 arriving, the first dialog is rejected, the second runs to its end, and
// only then does the first call resume.
bool CMainWin::runTrustDialog(int id)
{
    if (!isVisible() || m_closing.load())
        return false;
    // A newer question replaces the older one; the older dialog is deleted by
    // its own request once its loop has returned.
    if (m_trustDlg)
        m_trustDlg->reject();
    CShellDialogs& dialogs = CShellDialogs::current();
    std::unique_ptr<QDialog> dialog(dialogs.createTrustDialog(id, this));
    // The dialog is created with this window as parent and may be deleted during exec(); the guard
    // then turns null and the unique_ptr has to let go, or the dialog would be deleted twice.
    QPointer<QDialog> guard(dialog.get());
    m_trustDlg = dialog.get();
    m_trustDevice = id;
    const int result = dialog->exec();
    if (!guard) {
        (void)dialog.release(); // destroyed with the window meanwhile
        return false;
    }
    const bool trusted = result == QDialog::Accepted;
    // Has to be read while the dialog still exists; the notice opens only after the dialog is
    // gone.
    const bool tooOld = dialogs.isAppleSoftwareTooOld(dialog.get());
    // A call whose dialog was replaced finds another value or null here and must leave the newer
    // record alone.
    if (m_trustDlg == dialog.get()) {
        m_trustDlg = nullptr;
        m_trustDevice = -1;
    }
    dialog.reset();
    if (!trusted && tooOld && !m_closing.load())
        dialogs.runLowiTunesVersion(this);
    return trusted;
}

void CMainWin::onLowiTunesVersion(int)
{
    // Once closing, no popup holds up the shut-down.
    if (!m_closing.load())
        CShellDialogs::current().runLowiTunesVersion(this);
}

bool CMainWin::getDevInfo(int id)
{
    auto* owner = dynamic_cast<CThreadOwerObj*>(window());
    return refreshDevInfoSync(owner, id).isIOS8OrLater;
}

void CMainWin::onDevStateChg(int id, int state)
{
    switch (state) {
    case Inserted:
        m_insertTime.start();
        m_devMgrPage->showConnecting(id);
        break;
    case Ready: {
        // The window may be gone when the refresh returns; the guard tells so, and no member may
        // be touched after that.
        const auto alive = lifeGuard();
        getDevInfo(id);
        if (!alive)
            return;
        armDisconnectNotice(id);
        m_devMgrPage->addDevice(id);
        // Whole seconds since the last insert or ready event: 2750 ms gives 2, and a timer that
        // was never started gives 0.
        const qint64 seconds = m_insertTime.isValid() ? m_insertTime.elapsed() / 1000 : 0;
        setUsageValue(5506, std::to_wstring(seconds));
        m_insertTime.start();
        // Dropped meanwhile: no longer in the ready list.
        const std::vector<int> ready = CUIController::instance()->getDevList(-1);
        if (std::find(ready.begin(), ready.end(), id) == ready.end())
            m_devMgrPage->removeDevice(id);
        break;
    }
    case Offline:
        // Work of this device cancels itself (device-bound work objects);
        // other devices' work goes on.
        if (m_trustDlg && m_trustDevice == id)
            m_trustDlg->reject();
        m_devMgrPage->removeDevice(id);
        break;
    default:
        break;
    }
}

void CMainWin::onInstallItunesFinished(bool)
{
    // The installer's word is not taken as proof: the library is stopped and started again, and
    // its status decides which page shows.
    gateway::stop();
    const DevBridgeStatus status = gateway::start(CUIController::instance());
    writeLog(L"device library started again after the driver installation: 0x%x", static_cast<unsigned>(status));
    showPage(status == DevStatusStillMissing);
    // The installer said it succeeded, yet the driver is still missing.
    if (status == DevStatusStillMissing)
        m_driverPage->reportDriverStillMissing();
}

void CMainWin::recordCloseUsage()
{
    const int device = m_devMgrPage->currentCategoryDevice();
    if (device < 0)
        return;
    DevInfo info;
    if (!CUIController::instance()->devInfo(device, &info, false))
        return;
    const QString summary = QString::fromStdWString(info.deviceName) + QLatin1Char(' ')
                            + QString::fromStdWString(info.generalType) + QLatin1Char(' ')
                            + sizeText(static_cast<quint64>(info.totalDataCapacity));
    setUsageValue(5502, summary.toStdWString());
    setUsageValue(5504, info.productVersion);
}

void CMainWin::onCloseWindow()
{
    // The exchange lets only the first request through; later ones, also from nested event loops,
    // return at once. The flag is raised before everything else because close() further down ends
    // in closeEvent(), which lets the window go only when it is set.
    if (m_closing.exchange(true))
        return;
    setTrustable(false);
    recordCloseUsage();
    if (CBackupMgr* backups = CBackupMgr::instance()) {
        for (int device : CUIController::instance()->getDevList(-1))
            backups->stopBackup(device);
    }
    if (m_trustDlg)
        m_trustDlg->reject();
    endUpdateCheck();
    emit sigAboutToQuit();
    hide();
    m_rating->showRatingPrompt(static_cast<uintptr_t>(winId()));
    CThreadOwerObj::stopAllTasks();
    close();
    // The window is already hidden here, so the end of the program is requested explicitly, unless
    // another top-level window is visible or the application is set not to quit with its last
    // window.
    if (QApplication::quitOnLastWindowClosed()) {
        bool othersVisible = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            othersVisible = othersVisible || (w != this && w->isVisible());
        if (!othersVisible)
            QCoreApplication::quit();
    }
}

void CMainWin::setTrustable(bool visible)
{
    {
        std::lock_guard lock(m_trustMutex);
        // A show event during the shut-down cannot open the way for questions again.
        m_trustable = visible && !m_closing.load();
    }
    m_trustWake.notify_all();
}

void CMainWin::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QPixmap background(resPath(QStringLiteral("../res/main/DeviceBg.png")));
    if (!background.isNull()) {
        // Stretches the picture in width only and sets it on the bottom edge: a picture 200 high
        // in a window 700 high starts at y 500.
        const QPixmap scaled = background.scaled(width(), background.height(), Qt::IgnoreAspectRatio,
                                                 Qt::FastTransformation);
        painter.drawPixmap(0, height() - scaled.height(), scaled);
    }
}

void CMainWin::showEvent(QShowEvent* event)
{
    CDrawLineWidget::showEvent(event);
    setNeedRate(false);
    transcodeType(true);
    // Later show events skip the update check but still make trust questions possible again.
    if (!m_shown) {
        m_shown = true;
        writeLog(L"main window shown");
        startUpdateCheck();
    }
    setTrustable(true);
}

void CMainWin::startUpdateCheck()
{
    startNewVersionCheck(
        &m_updateCheck, [this](const NewVersionInfo& info) { onCheckupdateEnd(info); }, m_updateCheckWork);
}

// Abandons a running start-up check and waits for its work, so that no
// download is left running when the window (or the program) goes away.
void CMainWin::endUpdateCheck()
{
    m_updateCheck.stopTasks();
    m_updateCheckWork->waitUntilNone();
}

void CMainWin::onCheckupdateEnd(const NewVersionInfo& info)
{
    if (info.state == CHECK_NEWER && !m_closing.load())
        showNewVersionWindow(this, info);
}

void CMainWin::closeEvent(QCloseEvent* event)
{
    // A close from the system arrives with m_closing false: it is refused and onCloseWindow() is
    // queued, whose own close() then comes with the flag set and goes on to the base class.
    if (!m_closing.load()) {
        // Outside this close, so that the sequence's own close takes effect.
        event->ignore();
        QMetaObject::invokeMethod(this, &CMainWin::onCloseWindow, Qt::QueuedConnection);
        return;
    }
    CDrawLineWidget::closeEvent(event);
}

void CMainWin::hideEvent(QHideEvent* event)
{
    // While hidden the window takes no questions; a worker in askTrust() waits until it is shown
    // again or closes.
    setTrustable(false);
    CDrawLineWidget::hideEvent(event);
}
