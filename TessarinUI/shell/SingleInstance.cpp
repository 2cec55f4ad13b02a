/*
 * Keeps the program to one running instance by a named lock, and lets a later start reach the
 * first one's window over an activation channel of the same name. The instance that gets the lock
 * keeps it in a global and then listens; one that fails asks for the window to be raised, or shows
 * a message.
 */
#include "shell/SingleInstance.h"

#include "ActivationChannel.h"
#include "InstanceLock.h"
#include "LogClient.h"
#include "shell/AppInfo.h"
#include "shell/MainWin.h"
#include "shell/ShellDialogs.h"
#include "shell/WinTitle.h"

#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

const char kInstanceName[] = "Korvane_Tessarin";
constexpr int kActivationTimeoutMs = 1000;

std::unique_ptr<kvplatform::InstanceLock> g_instanceLock;
std::unique_ptr<kvplatform::ActivationServer> g_activation;

} // namespace

bool createInstanceMutex()
{
    auto lock = std::make_unique<kvplatform::InstanceLock>(kInstanceName);
    if (!lock->acquire())
        return true;
    g_instanceLock = std::move(lock);
    return false;
}

void closeInstanceMutex()
{
    // The channel goes first, so this process no longer answers requests once the lock is free for
    // another instance.
    g_activation.reset();
    g_instanceLock.reset();
}

bool ensureSingleInstance()
{
    if (!createInstanceMutex())
        return false;
    const QString name = CAppInfo::instance().aboutName();
    const QString channel = QString::fromLatin1(kInstanceName);
    // The second request is sent only if the first fails; each is given 1000 ms.
    const bool raised = kvplatform::requestActivation(channel, name, kActivationTimeoutMs)
                        || kvplatform::requestActivation(channel, name, kActivationTimeoutMs);
    writeLog(L"another instance runs; its window %ls", raised ? L"was raised" : L"is not visible");
    if (!raised)
        CShellDialogs::current().runMessage(QObject::tr("%1 is running.").arg(name), nullptr);
    return true;
}

void listenForActivation(CMainWin* mainWindow)
{
    if (!g_instanceLock)
        return;
    using Request = kvplatform::ActivationServer::Request;
    QPointer<CMainWin> window(mainWindow);
    g_activation = std::make_unique<kvplatform::ActivationServer>([window](Request request, const QString& title) {
        // Refuses when the window is destroyed, hidden, closing or titled differently; the
        // QPointer turns null on destruction, so a late request cannot reach a dead window.
        if (!window || !window->isVisible() || window->isClosing() || window->windowTitle() != title)
            return false;
        if (request == Request::Close) {
            // After the answer has gone out: the close ends the event loop.
            QTimer::singleShot(0, window.data(), [window] { runMainWindowCommand(window, TitleClose); });
            writeLog(L"closed on request");
            return true;
        }
        // Comes first because raising and activating do not restore a minimized window.
        window->showNormal();
        window->raise();
        window->activateWindow();
        writeLog(L"raised by a second start");
        return true;
    });
    if (!g_activation->listen(QString::fromLatin1(kInstanceName)))
        writeLog(L"activation channel not available");
}
