#pragma once

// Every file under res/ that the program names, as path patterns
// ("{a,b}" alternatives, "[00-23]" frame numbers, "%20" a blank).

#include <QStringList>

QStringList programResourcePatterns();

// The patterns expanded into relative paths.
QStringList programResourceNames();
