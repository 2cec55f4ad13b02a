/*
 * Starts the running executable again without arguments and collects its exit code and standard
 * error.
 */
#include "support/SelfRun.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

namespace testsupport {

SelfRun runSelf(const char* variable, const char* value, int timeoutMs)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(variable), QString::fromLatin1(value));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    SelfRun run;
    // False on a timeout too: the child then still runs until QProcess's destructor kills it, and
    // exitCode tells nothing.
    run.finished = child.waitForFinished(timeoutMs);
    run.exitCode = child.exitCode();
    run.standardError = QString::fromLocal8Bit(child.readAllStandardError());
    return run;
}

} // namespace testsupport
