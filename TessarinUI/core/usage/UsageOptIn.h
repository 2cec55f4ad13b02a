#pragma once

// Whether the user joined the user-experience programme: "JOIN" in section
// "UserExperience" of statprobe.ini in the program's folder, "1" for joined.
// The usage-statistics library itself decides what to do with the flag.

#include <QString>

QString usageIniPath();
// False also when the file is missing.
bool isUsageJoined();
// Writes the flag and removes every double-quote character from the file,
// keeping its other sections; false when the file could not be written.
bool setUsageJoined(bool joined);
