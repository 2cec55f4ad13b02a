#pragma once

// Outside libraries that the program loads by name when first needed.

#include <QLibrary>
#include <QString>

// Loads the library baseName (no "lib" prefix, no suffix) from the program's
// folder, else through the system's library search. True when it is loaded.
bool loadOutsideLibrary(QLibrary& library, const QString& baseName);
