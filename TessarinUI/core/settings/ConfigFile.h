#pragma once

// Settings over two INI files: the shipped, read-only config.ini in the
// program's folder and the user's "tsdata" in the data folder, which receives
// every setting the program writes. Nothing is cached: each call opens its
// file afresh (QSettings INI format, no codec: non-ASCII text is escaped).

#include "DevBridgeTypes.h"

#include <QString>

class CConfigFile
{
public:
    // The first non-empty value, in this order:
    //   1. tsdata, section group (or "en"),
    //   2. config.ini, section group (or the current language code),
    //   3. config.ini, section "main",
    //   4. config.ini, section "en".
    // Empty when none holds one; every caller has its own default.
    static QString value(const QString& key, const QString& group = QString());
    // Writes tsdata, section group (or "en"); false when the file could not be written.
    static bool setValue(const QString& key, const QString& value, const QString& group = QString());

    // One key of any INI file; a list value comes back joined with ",".
    static QString readIni(const QString& group, const QString& key, const QString& iniPath);
    // Sets a key and writes the file before returning; false when it could not be written.
    static bool writeIni(const QString& group, const QString& key, const QString& value, const QString& iniPath);

    static QString appDir();
    static QString appFilePath(const QString& name);
    static QString userFilePath(const QString& name);
    static QString currentLanguageCode();
};

// The program's data folder: $TESSARIN_DATA_DIR, else the user's XDG data
// folder followed by "/KVT". Created when missing, on every call; a folder
// that others could write to loses that right.
QString dataDir();
QString dataFilePath(const QString& name);

// Creates a folder with all its missing parents: 0 after the creation pass
// (folders that could not be made show up in later file operations), or
// StatusBadFolderPath for a null or empty path or one of 259 or more characters.
DevBridgeStatus makePath(const wchar_t* path);

// Access grants are a Windows matter: the data folder belongs to the user
// who runs the program, so there is nothing to grant. Succeeds (1).
int grantFullControl(const QString& path, const QString& trustee);
// The command-line form of the same grant (0 for success, as
// runHiddenAndWait): for the same reason nothing to do. Succeeds (0).
int grantFullControlByCacls(const QString& path);

bool dirExists(const QString& path);

// "needRate" = "YES" or "NO" in tsdata: whether the rating prompt is due.
void setNeedRate(bool due);
