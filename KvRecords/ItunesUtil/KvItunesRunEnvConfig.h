#pragma once

// CKvItunesRunEnvConfig: the program's English names and groups of the data
// types, the name of the folder an export to the PC creates, and the set-up
// of the Apple run environment (folders, PATH and the Apple function tables).
// One object for the process.

#include <mutex>
#include <string>

class CKvItunesRunEnvConfig
{
public:
    static CKvItunesRunEnvConfig& instance();
    ~CKvItunesRunEnvConfig();
    CKvItunesRunEnvConfig(const CKvItunesRunEnvConfig&) = delete;
    CKvItunesRunEnvConfig& operator=(const CKvItunesRunEnvConfig&) = delete;

    // The name (not the path) of the folder to create inside folder for an
    // export made today: "Exported by Tessarin YYYYMMDD", followed by "(n)"
    // when the folder holds entries of that name, n one more than the largest
    // number found (the plain name counting as 0).
    std::wstring getDefaultExportFolderName(const std::wstring& folder) const;
    // The same for an export made on the given date.
    static std::wstring exportFolderNameOn(const std::wstring& folder, int year, int month, int day);

    // fallback when it is not empty, else the English name of the data type,
    // else "Unknow".
    std::wstring getTypeName(int type, const std::wstring& fallback = {}) const;
    // "Audio", "Video", "Picture" or "Other"; empty for an unknown type.
    std::wstring getTypeGroup(int type) const;

    // The current local time; month 1-12.
    static void getLocalTime(int& year, int& month, int& day, int& hour, int& minute, int& second);

    // Finds the Apple folders, extends PATH and binds the three Apple
    // function tables. False when the software is missing or a table does
    // not bind (the tables bound before stay bound).
    bool init();
    // Unbinds the CoreFoundation and AirTrafficHost tables; MobileDevice stays
    // bound until the process ends. Always true.
    bool uninit();
    // Reads the Apple Application Support and AirTrafficHost folders; false
    // unless the Apple support is present and both are known.
    bool findAppleFolders();
    // Appends both Apple folders to PATH (each call appends them again).
    bool extendPath();

    std::wstring appSupportDir() const;
    std::wstring airTrafficHostDir() const;
    // The Apple folder holding both, up to and including "/Apple/" (or
    // "\Apple\"); empty when neither folder holds it.
    std::wstring appleRootFolder() const;

private:
    CKvItunesRunEnvConfig();

    mutable std::mutex m_mutex;
    std::wstring m_appSupportDir;
    std::wstring m_airTrafficHostDir;
};
