/*
 * Tries both names on the caller's QLibrary, which after failure keeps the bare name and the last
 * error.
 */
#include "core/files/OutsideLibrary.h"

#include "core/settings/ProgramPaths.h"

bool loadOutsideLibrary(QLibrary& library, const QString& baseName)
{
    for (const QString& candidate : {programDir() + QLatin1Char('/') + baseName, baseName}) {
        library.setFileName(candidate);
        if (library.load())
            return true;
    }
    return false;
}
