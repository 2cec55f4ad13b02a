/*
 * Runs the driver installer as a child process and carries its progress messages back over a local
 * socket, each side with a thread of its own. The reader takes one connection and turns its
 * packets into signals; the waiter blocks until the child ends and turns the exit status into a
 * signal. The page starts the reader before the child, so the socket is already there when the
 * installer connects. Descriptors and the process id are shared between threads and change only
 * under their mutexes.
 */
#include "shell/InstallChannel.h"

#include "core/settings/ConfigFile.h"
#include "shell/InstallProgressPath.h"

#include <QByteArray>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kMessageBuffer = 512;

// Exit codes of pkexec when the user dismissed or failed the authentication.
constexpr int kPkexecDismissed = 126;
constexpr int kPkexecRefused = 127;

} // namespace

CCreateInstallPipe::CCreateInstallPipe(QObject* parent) : QThread(parent)
{
}

CCreateInstallPipe::~CCreateInstallPipe()
{
    // The flag goes down before the sockets are shut, so a reader woken from accept or recvmsg
    // finds it false and leaves its loop.
    m_running.store(false);
    interrupt();
    wait();
    closeSocket(m_pipe);
}

void CCreateInstallPipe::interrupt()
{
    // shutdown wakes a blocked call but keeps the descriptor number taken, so the reader cannot
    // end up waiting on an unrelated file that reused the number.
    std::lock_guard lock(fdMutex);
    if (m_pipe >= 0)
        ::shutdown(m_pipe, SHUT_RDWR);
    if (m_client >= 0)
        ::shutdown(m_client, SHUT_RDWR);
}

void CCreateInstallPipe::closeSocket(int& fd)
{
    std::lock_guard lock(fdMutex);
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool CCreateInstallPipe::startPipe()
{
    const std::string path = installProgressSocketPath();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The name must fit together with its closing zero: where sun_path has 108 bytes, 107
    // characters pass and 108 are turned down.
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ::unlink(path.c_str());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 1) != 0) {
        ::close(fd);
        return false;
    }
    {
        std::lock_guard lock(fdMutex);
        m_pipe = fd;
    }
    start(QThread::InheritPriority);
    return true;
}

void CCreateInstallPipe::run()
{
    int listener;
    {
        std::lock_guard lock(fdMutex);
        listener = m_pipe;
    }
    if (listener < 0)
        return;
    int client = m_running.load() ? ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC) : -1;
    if (client >= 0) {
        std::lock_guard lock(fdMutex);
        m_client = client;
        // If interrupt() ran between accept4 and this lock, it saw m_client as -1; this second
        // look at the flag ends the connection here.
        if (!m_running.load())
            ::shutdown(client, SHUT_RDWR);
    }
    while (client >= 0 && m_running.load()) {
        char buffer[kMessageBuffer];
        iovec part{buffer, sizeof buffer};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        const ssize_t got = ::recvmsg(client, &message, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || (message.msg_flags & MSG_TRUNC))
            break;
        QThread::msleep(5);
        const char* end = static_cast<const char*>(std::memchr(buffer, 0, static_cast<size_t>(got)));
        // A packet may carry its closing zero: "Downloading:40" plus the zero is 15 bytes and
        // gives length 14. Without a zero the whole packet counts.
        const int length = end ? static_cast<int>(end - buffer) : static_cast<int>(got);
        emit sigInstallPro(QString::fromUtf8(buffer, length));
    }
    closeSocket(m_client);
    closeSocket(m_pipe);
    ::unlink(installProgressSocketPath().c_str());
}

CCreateInstallProcess::CCreateInstallProcess(QObject* parent) : QThread(parent)
{
}

CCreateInstallProcess::~CCreateInstallProcess()
{
    terminate(1);
    wait();
}

QString CCreateInstallProcess::programPath()
{
    return CConfigFile::appDir() + QStringLiteral("/downloader.exe");
}

bool CCreateInstallProcess::startProcess()
{
    if (isRunning())
        return false;
    const QByteArray program = programPath().toLocal8Bit();
    if (!QFileInfo(programPath()).isExecutable())
        return false;
    const bool elevated = CConfigFile::value(QStringLiteral("elevateInstaller")) == QLatin1String("YES");
    char pkexec[] = "pkexec";
    QByteArray programArg = program;
    char* elevatedArgs[] = {pkexec, programArg.data(), nullptr};
    char* plainArgs[] = {programArg.data(), nullptr};
    pid_t pid = 0;
    const int status = elevated ? ::posix_spawnp(&pid, pkexec, nullptr, nullptr, elevatedArgs, environ)
                                : ::posix_spawn(&pid, program.constData(), nullptr, nullptr, plainArgs, environ);
    if (status != 0)
        return false;
    {
        // The pid is stored before start(), because run() reads it once at its beginning and
        // returns when it is not positive.
        std::lock_guard lock(pidMutex);
        m_process = pid;
        m_elevated = elevated;
    }
    m_cancelled.store(0);
    start(QThread::InheritPriority);
    return true;
}

void CCreateInstallProcess::terminate(int value)
{
    m_cancelled.store(value);
    std::lock_guard lock(pidMutex);
    if (m_process > 0)
        ::kill(m_process, SIGKILL);
}

void CCreateInstallProcess::run()
{
    pid_t pid;
    bool elevated;
    {
        std::lock_guard lock(pidMutex);
        pid = m_process;
        elevated = m_elevated;
    }
    if (pid <= 0)
        return;
    // Wait without reaping, so that terminate() can never hit a recycled pid.
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    int status = 0;
    // Stays 2 when the child died from a signal, which is then reported as failure 1.
    int exitCode = 2;
    {
        // Reaping and clearing the pid form one step under the lock, so terminate() sees either a
        // pid the child still holds or 0.
        std::lock_guard lock(pidMutex);
        if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            exitCode = WEXITSTATUS(status);
        m_process = 0;
    }
    if (m_cancelled.load())
        return;
    if (elevated && (exitCode == kPkexecDismissed || exitCode == kPkexecRefused))
        emit sigNotStarted();
    else
        emit sigExitCode(exitCode == 0 ? 0 : 1);
}
