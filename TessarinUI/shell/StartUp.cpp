#include "shell/StartUp.h"

#include "LogClient.h"
#include "core/controller/UIController.h"
#include "core/files/VideoLibraryPreload.h"
#include "core/tasks/AsyncExec.h"
#include "core/tasks/BaseExec.h"
#include "core/tasks/SyncExec.h"
#include "core/usage/StatProbeApi.h"
#include "shell/App.h"
#include "shell/AppInfo.h"
#include "shell/CloseRequest.h"
#include "shell/CrashHandler.h"
#include "shell/InitThread.h"
#include "shell/MainWin.h"
#include "shell/SingleInstance.h"
#include "shell/SplashWindow.h"
#include "shell/StyleSheet.h"

#include <climits>
#include <cstdlib>
#include <malloc.h>
#include <string>
#include <unistd.h>

namespace {

// Sends the collected usage data.
class CSendUEExec : public QObject, public CBaseExecClass
{
public:
    quint64 send() { return static_cast<quint64>(CStatProbeApi::instance()->send(0)); }
};

// Writes one message of Qt into the program's log; a fatal one still ends
// the program (Qt aborts after the handler).
void writeQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    const wchar_t* kind = L"debug";
    switch (type) {
    case QtDebugMsg:
        break;
    case QtInfoMsg:
        kind = L"info";
        break;
    case QtWarningMsg:
        kind = L"warning";
        break;
    case QtCriticalMsg:
        kind = L"critical";
        break;
    case QtFatalMsg:
        kind = L"fatal";
        break;
    }
    writeLog(L"Qt %ls: %ls", kind, message.toStdWString().c_str());
}

} // namespace

void prepareProcessEnvironment()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0) {
        std::string folder(path, static_cast<size_t>(length));
        const auto slash = folder.rfind('/');
        if (slash != std::string::npos && ::chdir(folder.substr(0, slash ? slash : 1).c_str()) != 0)
            writeLog(L"working folder unchanged");
    }
    ::setenv("QT_AUTO_SCREEN_SCALE_FACTOR", "1", 1);
}

void logQtMessages()
{
    qInstallMessageHandler(&writeQtMessage);
}

void limitAllocatorArenas()
{
    // The task pool's workers come and go (idle ones expire), and every new
    // thread used to get an arena of its own, up to eight per core: memory
    // freed there stayed scattered over them, and resident memory crept up
    // round after round of a long session while the heap in use stayed flat.
    // A worker that loads and lists a category frees tens of megabytes that
    // the GUI thread needs next, for the rows of a view of a million items:
    // in an arena of the worker's own, the GUI thread took fresh pages from
    // the kernel instead, each zeroed first (about half a second for a list
    // of a million). The workers mostly wait on the device library; one
    // arena serves them all.
    constexpr int MaxArenas = 1;
    mallopt(M_ARENA_MAX, MaxArenas);
}

bool isDriverReady(quint32 status)
{
    const quint32 low = status & 0xFFFF;
    return low != 0x150 && low != 0x151;
}

quint32 startDeviceLayer(CMainWin& window)
{
    auto splash = std::make_unique<SplashWindow>();
    auto init = std::make_unique<InitThread>(&window);
    QObject::connect(init.get(), &InitThread::resultReady, splash.get(), &SplashWindow::initEnd);
    DO_EXEC_ASYNC(&window, std::move(init), &InitThread::run, [](quint64) {});
    splash->exec();
    const auto status = static_cast<quint32>(splash->result64());
    splash.reset();
    writeLog(L"device library started: 0x%x", static_cast<unsigned>(status));
    return status;
}

void shutDown(CMainWin& window)
{
    closeInstanceMutex();
    CUIController* controller = CUIController::instance();
    incrementUsageValue(5501, static_cast<int>(controller->getDevList(-1).size()));
    DO_EXEC(nullptr, &window, std::make_unique<CSendUEExec>(), &CSendUEExec::send);
    CStatProbeApi::instance()->process();
    // The controller lets go of the window (its delegate) before the window goes.
    controller->uninit();
}

std::unique_ptr<CMainWin> openMainWindow()
{
    applyStyleSheet();
    auto window = std::make_unique<CMainWin>();
    const quint32 status = startDeviceLayer(*window);
    window->showPage(!isDriverReady(status));
    window->show();
    startVideoLibraryPreload(window.get());
    return window;
}

int runTessarinUI(CApp& app)
{
    useAppInfoAsLanguageSource();
    if (ensureSingleInstance())
        return 0;
    installCrashHandler();
    CStatProbeApi::instance()->load();
    writeUsageAction(L"start_user", nullptr, 1, 1);

    std::unique_ptr<CMainWin> window = openMainWindow();
    listenForActivation(window.get());
    closeOnTerminationRequest(window.get());
    const int exitCode = app.exec();

    shutDown(*window);
    window.reset();
    return exitCode;
}
