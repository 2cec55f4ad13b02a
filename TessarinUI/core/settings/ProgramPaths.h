#pragma once

// The folder of the running program. Settings, resources and the outside
// libraries are found relative to it.

#include <QString>

// The executable's folder, or the folder set by overrideProgramDir.
QString programDir();

// Makes programDir answer folder (empty: the executable's folder again).
// Tests use it to give the program a private folder with its own config.ini,
// statprobe.ini, libraries and, in its parent, res.
void overrideProgramDir(const QString& folder);
