/*
 * Holds the two replaceable functions through which configuration values and the program folder
 * are read. They live in one object built on first use, starting with the defaults below.
 */
#include "AppEnvironment.h"

#include "AppInfo.h"
#include "LanguageTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace {

QString shippedSetting(const QString& key)
{
    const QSettings config(programDir() + QStringLiteral("/config.ini"), QSettings::IniFormat);
    // The first non-empty value wins: for code "de" and key "versionNo" this tries de/versionNo,
    // main/versionNo, then en/versionNo.
    for (const QString& section : {uiLanguageCode(appLanguageId()), QStringLiteral("main"), QStringLiteral("en")}) {
        // QSettings splits an unquoted INI value at its commas into a list; joining restores the
        // single text.
        const QString value = config.value(section + QLatin1Char('/') + key).toStringList().join(QLatin1Char(','));
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

AppEnvironment& environment()
{
    static AppEnvironment current{shippedSetting, programDir};
    return current;
}

} // namespace

const AppEnvironment& appEnvironment()
{
    return environment();
}

void setAppEnvironment(AppEnvironment replacement)
{
    AppEnvironment& current = environment();
    // An empty function leaves the current reader in place, so one can be replaced alone.
    if (replacement.setting)
        current.setting = std::move(replacement.setting);
    if (replacement.appDir)
        current.appDir = std::move(replacement.appDir);
}

QString programDir()
{
    const QString overridden = qEnvironmentVariable("TESSARIN_APP_DIR");
    return overridden.isEmpty() ? QCoreApplication::applicationDirPath() : QDir::cleanPath(overridden);
}
