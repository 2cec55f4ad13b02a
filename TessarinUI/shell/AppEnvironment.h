#pragma once

// What the application information and the style sheet read from the rest
// of the program: configuration values and the program folder. The defaults
// read config.ini next to the program (sections: UI language, "main", "en");
// the settings layer installs its own reader at start-up.

#include <QString>

#include <functional>

struct AppEnvironment
{
    std::function<QString(const QString& key)> setting;
    std::function<QString()> appDir;
};

const AppEnvironment& appEnvironment();
void setAppEnvironment(AppEnvironment environment);

// The program folder: $TESSARIN_APP_DIR when set (tests), else the folder of
// the executable.
QString programDir();
