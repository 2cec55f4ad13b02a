/*
 * Passes the report folder to installCrashWriter with native separators and returns its answer.
 */
#include "shell/CrashHandler.h"

#include "CrashWriter.h"

#include <QDir>

QString crashReportFolder()
{
    return QDir::tempPath() + QStringLiteral("/Tessarin");
}

bool installCrashHandler()
{
    return kvplatform::installCrashWriter(QDir::toNativeSeparators(crashReportFolder()).toStdString());
}
