/*
 * Stores the opt-in flag as 1 or 0 in an ini file and reads it back; after a successful write the
 * file is read again and its double quotes are stripped.
 */
#include "core/usage/UsageOptIn.h"

#include "LogClient.h"
#include "core/settings/ConfigFile.h"

#include <QFile>

namespace {

const QString kSection = QStringLiteral("UserExperience");
const QString kJoinKey = QStringLiteral("JOIN");

bool removeQuotes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray contents = file.readAll();
    if (!contents.contains('"'))
        return true;
    contents.replace("\"", "");
    // Reading left the position at the end, hence the seek. The text has shrunk, so the rest is
    // cut off: JOIN="1" has 8 bytes, JOIN=1 has 6, and 2 old bytes would remain.
    return file.seek(0) && file.write(contents) == contents.size() && file.resize(contents.size());
}

} // namespace

QString usageIniPath()
{
    return CConfigFile::appFilePath(QStringLiteral("statprobe.ini"));
}

bool isUsageJoined()
{
    return CConfigFile::readIni(kSection, kJoinKey, usageIniPath()) == QLatin1String("1");
}

bool setUsageJoined(bool joined)
{
    const QString path = usageIniPath();
    if (!CConfigFile::writeIni(kSection, kJoinKey, joined ? QStringLiteral("1") : QStringLiteral("0"), path))
        return false;
    if (removeQuotes(path))
        return true;
    writeLog(L"setUsageJoined: cannot clean %ls", path.toStdWString().c_str());
    return false;
}
