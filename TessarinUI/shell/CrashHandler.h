#pragma once

#include <QString>

// Installs the crash writer: a crash leaves one report in the folder
// "Tessarin" of the user's temporary folder.
bool installCrashHandler();

// <temporary folder>/Tessarin
QString crashReportFolder();
