/*
 * Carries a signal into the Qt event loop: the handler writes one byte to a socket pair, and a
 * notifier on the other end closes the window.
 */
#include "shell/CloseRequest.h"

#include "shell/MainWin.h"

#include <QPointer>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_requestPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    // A signal handler may call only async-signal-safe functions; write() is one, Qt calls are
    // not.
    const char byte = 1;
    const ssize_t written = ::write(g_requestPipe[1], &byte, 1);
    (void)written;
}

} // namespace

void closeOnTerminationRequest(CMainWin* window)
{
    // A second call finds the pair open and returns, so there is one notifier.
    if (g_requestPipe[0] >= 0
        || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_requestPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_requestPipe[0], QSocketNotifier::Read, window);
    QPointer<CMainWin> target(window);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [target] {
        char bytes[16];
        // The socket does not block, so this ends once it is empty; several pending signals become
        // one close.
        while (::read(g_requestPipe[0], bytes, sizeof bytes) > 0) {
        }
        if (target && !target->isClosing())
            target->onCloseWindow();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}
