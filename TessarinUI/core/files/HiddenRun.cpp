/*
 * Runs one child process to its end on the calling thread, which stays blocked meanwhile; the
 * child's exit code is not passed on.
 */
#include "core/files/HiddenRun.h"

#include "LogClient.h"

#include <QProcess>

int runHiddenAndWait(const QString& program, const QStringList& arguments, int waitMs)
{
    QProcess process;
    // With the null device on all three channels, the child reads end-of-file at once and its
    // output is never buffered here.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments, QIODevice::NotOpen);
    if (!process.waitForStarted()) {
        writeLog(L"runHiddenAndWait: %ls failed to start (%ls)", program.toStdWString().c_str(),
                 process.errorString().toStdWString().c_str());
        return 1;
    }
    if (!process.waitForFinished(waitMs)) {
        writeLog(L"runHiddenAndWait: %ls still running after %d ms, ended", program.toStdWString().c_str(), waitMs);
        process.kill();
        // Collects the killed child before process is destroyed.
        process.waitForFinished();
    }
    return 0;
}
