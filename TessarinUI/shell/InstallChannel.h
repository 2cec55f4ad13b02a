#pragma once

// The two worker threads of the driver installation: the progress channel
// reader and the installer's waiter.

#include <QString>
#include <QThread>

#include <atomic>
#include <mutex>
#include <sys/types.h>

// Serves the progress socket: accepts one installer and emits each message
// it sends ("Phase:NN", at most 511 bytes) until it disconnects.
class CCreateInstallPipe : public QThread
{
    Q_OBJECT
public:
    explicit CCreateInstallPipe(QObject* parent = nullptr);
    // Stops the reader: its waits are interrupted, then the thread is joined.
    ~CCreateInstallPipe() override;

    // Creates the socket and starts the reader; false when the socket cannot be made.
    bool startPipe();

signals:
    void sigInstallPro(QString percent);

protected:
    void run() override;

private:
    // Shuts down (without closing) the sockets the reader may wait on.
    void interrupt();
    void closeSocket(int& fd);

    std::mutex fdMutex;
    int m_pipe = -1; // listening socket
    int m_client = -1; // the connected installer
    std::atomic<bool> m_running{true};
};

// Starts <program folder>/downloader.exe (through pkexec when the setting
// "elevateInstaller" is "YES") and waits for it. sigExitCode: 0 installed,
// 1 failed; sigNotStarted when the elevation was declined.
class CCreateInstallProcess : public QThread
{
    Q_OBJECT
public:
    explicit CCreateInstallProcess(QObject* parent = nullptr);
    ~CCreateInstallProcess() override;

    bool startProcess();
    // Kills the running installer; value non-zero suppresses its result. The
    // waiter reaps it.
    void terminate(int value);
    static QString programPath();

signals:
    void sigExitCode(int failed);
    void sigNotStarted();

protected:
    void run() override;

private:
    std::mutex pidMutex;
    pid_t m_process = 0;
    bool m_elevated = false;
    std::atomic<int> m_cancelled{0};
};
