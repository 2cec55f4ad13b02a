/*
 * Answers the program's folder from a mutex-guarded override, or from Qt's application path, asked
 * outside the lock, while that is empty.
 */
#include "core/settings/ProgramPaths.h"

#include <QCoreApplication>

#include <mutex>

namespace {

std::mutex g_mutex;
QString g_override;

} // namespace

QString programDir()
{
    {
        std::lock_guard lock(g_mutex);
        if (!g_override.isEmpty())
            return g_override;
    }
    return QCoreApplication::applicationDirPath();
}

void overrideProgramDir(const QString& folder)
{
    std::lock_guard lock(g_mutex);
    g_override = folder;
}
