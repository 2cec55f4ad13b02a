/*
 * Looks settings up through a chain of INI sections, writes changes to the user's file and
 * prepares the folder which holds that file. Reads go from value() to readIni(), writes from
 * setValue() through writeIni() to writeSetting(), each with its own QSettings object. Both
 * directions reach the user's file through dataDir(), which checks the folder on each call, so
 * even a lookup touches the disk and may create the folder. The section for shipped texts depends
 * on the current language id.
 */
#include "core/settings/ConfigFile.h"

#include "LogClient.h"
#include "core/settings/ProgramPaths.h"
#include "core/settings/UiLanguage.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>
#include <cwchar>
#include <mutex>
#include <sys/stat.h>

namespace {

const QString kUserFile = QStringLiteral("tsdata");
const QString kConfigFile = QStringLiteral("config.ini");
const QString kDefaultSection = QStringLiteral("en");

// Lengths from this value up are refused, so the longest accepted path has 258 characters.
constexpr std::size_t kMaxPathChars = 259;

std::wstring wide(const QString& text)
{
    return text.toStdWString();
}

void logUnusable(const wchar_t* what, const QSettings& settings)
{
    // The temporary made by wide() lives until the end of this full expression, which keeps its
    // c_str() valid during the call.
    writeLog(L"CConfigFile::%ls: %ls is %ls", what, wide(settings.fileName()).c_str(),
             settings.status() == QSettings::FormatError ? L"damaged" : L"not accessible");
}

bool writeSetting(const QString& iniPath, const QString& key, const QString& value)
{
    QSettings settings(iniPath, QSettings::IniFormat);
    // A value the file holds already is not written again: a write locks the
    // file, replaces it and waits for both on the disk (a transfer's start
    // marks the rating prompt as due each time).
    if (settings.status() == QSettings::NoError && settings.value(key) == QVariant(value))
        return true;
    // setValue changes just the copy in memory. The file is written by sync(), so status() says
    // whether the write worked only after it.
    settings.setValue(key, value);
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    logUnusable(L"write", settings);
    return false;
}

QString defaultDataDir()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/KVT");
}

// Others must not be able to plant settings or downloads in the data folder.
void removeWriteForOthers(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat info = {};
    // Returning when the bit is already clear avoids a chmod and a log line on each dataDir()
    // call.
    if (::stat(path.constData(), &info) != 0 || !(info.st_mode & S_IWOTH))
        return;
    // The mask 07777 drops the file type but keeps the special bits. Group write access stays:
    // 0777 becomes 0775.
    const mode_t mode = info.st_mode & 07777 & ~static_cast<mode_t>(S_IWOTH);
    if (::chmod(path.constData(), mode) != 0)
        writeLog(L"dataDir: %ls is writable by others and cannot be changed (errno %d)", wide(folder).c_str(), errno);
    else
        writeLog(L"dataDir: removed write access for all users from %ls", wide(folder).c_str());
}

} // namespace

QString CConfigFile::value(const QString& key, const QString& group)
{
    const QString config = appFilePath(kConfigFile);
    // For key "type" in group "TRANSCODING" the sections are TRANSCODING in tsdata, then
    // TRANSCODING, main and en in config.ini. Without a group and with German as the language they
    // are en in tsdata, then de, main and en.
    const QString steps[][2] = {
        {group.isEmpty() ? kDefaultSection : group, userFilePath(kUserFile)},
        {group.isEmpty() ? currentLanguageCode() : group, config},
        {QStringLiteral("main"), config},
        {kDefaultSection, config},
    };
    for (const auto& step : steps) {
        // An empty text counts as not set, so an empty user value cannot hide a shipped one.
        QString text = readIni(step[0], key, step[1]);
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

bool CConfigFile::setValue(const QString& key, const QString& value, const QString& group)
{
    // This is the place value() looks at first, so a non-empty value wins on the next lookup with
    // the same group.
    return writeIni(group.isEmpty() ? kDefaultSection : group, key, value, userFilePath(kUserFile));
}

QString CConfigFile::readIni(const QString& group, const QString& key, const QString& iniPath)
{
    QSettings settings(iniPath, QSettings::IniFormat);
    const QVariant stored = settings.value(group + QLatin1Char('/') + key);
    if (settings.status() != QSettings::NoError)
        logUnusable(L"readIni", settings);
    if (!stored.isValid())
        return QString();
    // QSettings splits an INI value at unquoted commas. Joining restores the text, so 1-1,2-0 does
    // not come back as two items.
    if (stored.type() == QVariant::StringList)
        return stored.toStringList().join(QLatin1Char(','));
    if (!stored.canConvert<QString>()) {
        writeLog(L"CConfigFile::readIni: %ls/%ls in %ls is not text", wide(group).c_str(), wide(key).c_str(),
                 wide(iniPath).c_str());
        return QString();
    }
    return stored.toString();
}

bool CConfigFile::writeIni(const QString& group, const QString& key, const QString& value, const QString& iniPath)
{
    return writeSetting(iniPath, group + QLatin1Char('/') + key, value);
}

QString CConfigFile::appDir()
{
    return programDir();
}

QString CConfigFile::appFilePath(const QString& name)
{
    return appDir() + QLatin1Char('/') + name;
}

QString CConfigFile::userFilePath(const QString& name)
{
    return dataFilePath(name);
}

QString CConfigFile::currentLanguageCode()
{
    return languageCode(appLanguageId());
}

QString dataDir()
{
    QString folder = qEnvironmentVariable("TESSARIN_DATA_DIR");
    // "/data//" becomes "/data", while "/" alone is kept by the size check.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    if (folder.isEmpty())
        folder = defaultDataDir();

    if (!dirExists(folder)) {
        makePath(wide(folder).c_str());
        if (!dirExists(folder))
            writeLog(L"dataDir: cannot create %ls", wide(folder).c_str());
    }
    // Repeated on each call, because the folder's mode can change while the program runs.
    removeWriteForOthers(folder);
    static std::once_flag granted;
    // Runs once per process, for the first folder returned; a later change of the environment
    // variable does not repeat it.
    std::call_once(granted, [&folder] { grantFullControl(folder, QStringLiteral("everyone")); });
    return folder;
}

QString dataFilePath(const QString& name)
{
    return dataDir() + QLatin1Char('/') + name;
}

DevBridgeStatus makePath(const wchar_t* path)
{
    if (!path)
        return StatusBadFolderPath;
    const std::size_t length = std::wcslen(path);
    if (length == 0 || length >= kMaxPathChars)
        return StatusBadFolderPath;

    QByteArray bytes = QFile::encodeName(QString::fromWCharArray(path, static_cast<int>(length)));
    // The added separator lets the loop treat the last level like the others.
    bytes.append('/');
    // Each prefix that ends before a separator is one level; the empty prefix
    // in front of a leading separator is not.
    for (int i = 1; i < bytes.size(); ++i) {
        if (bytes[i] != '/')
            continue;
        // Ending the string here for a moment gives mkdir one prefix: "/a/b" makes "/a", then
        // "/a/b". A level that exists already makes mkdir fail, which is ignored so that the pass
        // goes on to the next one.
        bytes[i] = '\0';
        ::mkdir(bytes.constData(), 0777);
        bytes[i] = '/';
    }
    return 0;
}

int grantFullControl(const QString&, const QString&)
{
    return 1;
}

int grantFullControlByCacls(const QString&)
{
    return 0;
}

bool dirExists(const QString& path)
{
    return QDir(path).exists();
}

void setNeedRate(bool due)
{
    // The result is dropped; writeSetting has already logged a failed write.
    CConfigFile::setValue(QStringLiteral("needRate"), due ? QStringLiteral("YES") : QStringLiteral("NO"));
}
