#include "core/settings/ProgramPaths.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex g_mutex;
QString g_override;

} // namespace

QString programDir()
{
    {
        QMutexLocker lock(&g_mutex);
        if (!g_override.isEmpty())
            return g_override;
    }
    return QCoreApplication::applicationDirPath();
}

void overrideProgramDir(const QString& folder)
{
    QMutexLocker lock(&g_mutex);
    g_override = folder;
}
