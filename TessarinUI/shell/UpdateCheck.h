#pragma once

// Update check: downloads the update description (an INI file naming the
// newest version and its release page) through KvDownload and compares its
// version with the running one, on a thread of its own.

#include <QMetaType>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <mutex>

enum { CHECK_FAILED = 0, CHECK_NEWER = 1, CHECK_LATEST = 2 };

struct NewVersionInfo
{
    QString url;
    QString version;
    int state = CHECK_FAILED;
};
Q_DECLARE_METATYPE(NewVersionInfo)

// A fresh path in the data folder for one check's description file, so two
// checks at the same time never share a file.
QString updateIniPath();

// The downloaded description of one check; its destructor deletes the file.
class CUpdateIni
{
public:
    explicit CUpdateIni(const QString& path = updateIniPath());
    ~CUpdateIni();
    CUpdateIni(const CUpdateIni&) = delete;
    CUpdateIni& operator=(const CUpdateIni&) = delete;

    bool fetch(const char* url);
    bool isNewerThan(const char* runningVersion) const;
    QString url() const;
    QString version() const { return newVersion; }
    // Ends a running or coming download; safe from any thread.
    void cancel();

    // a.b.c.d as a * 1000000 + b * 10000 + c * 100 + d; missing parts count 0.
    static int64_t versionNumber(const char* text);

private:
    bool fetchFile(const char* url);
    bool download(const char* url);
    bool readVersion();
    // The key from the current language's section, else from [VERSION].
    QString readKey(const QString& key) const;
    void removeFiles() const;
    // Description files left by checks of processes that no longer run.
    void removeAbandonedFiles() const;

    QString path;
    QString newVersion;
    std::mutex handleMutex;
    int handle = 0;
    bool cancelled = false;
};

// One check per thread run. sigCheckEnd is emitted once at the end of run(),
// on the checker thread, unless the check was cancelled.
class NewVersionProductChecker : public QThread
{
    Q_OBJECT
public:
    explicit NewVersionProductChecker(QObject* parent = nullptr);
    // Only once the thread has finished.
    ~NewVersionProductChecker() override;

    // Abandons the check: the download ends early and no result is sent.
    // The thread still finishes on its own.
    void cancel();
    bool isCancelled() const { return cancelled.load(); }

signals:
    void sigCheckEnd(const NewVersionInfo& info);

protected:
    void run() override;

private:
    std::mutex iniMutex;
    CUpdateIni* ini = nullptr;
    std::atomic<bool> cancelled{false};
};
