#pragma once

// Update check: downloads the update description (an INI file naming the
// newest version and its release page) through KvDownload and compares its
// version with the running one, as a work object on the task pool.

#include "core/tasks/BaseExec.h"
#include "core/tasks/RunningWork.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

enum
{
    CHECK_FAILED = 0,
    CHECK_NEWER = 1,
    CHECK_LATEST = 2
};

struct NewVersionInfo
{
    QString url;
    QString version;
    int state = CHECK_FAILED;
};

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

// One check, run on a worker by startNewVersionCheck. Counted as running
// (ticket) until run() has ended.
class NewVersionProductChecker : public CBaseExecClass
{
public:
    explicit NewVersionProductChecker(CRunningWork::Ticket ticket = {});

    // Downloads and reads the description; the state (CHECK_*), the whole
    // answer in info().
    quint64 run();
    // Abandons the check: the download ends early. Any thread.
    void cancel() override;
    // Valid once run() has returned.
    const NewVersionInfo& info() const { return result; }

private:
    std::mutex iniMutex;
    CUpdateIni* ini = nullptr;
    NewVersionInfo result;
    CRunningWork::Ticket ticket;
};

class CThreadOwerObj;

// Starts a check as a task of owner; checkEnd gets the answer on the GUI
// thread, unless the owner has stopped its tasks or gone by then (the check
// is cancelled then). running, when given, counts the check until its work
// has ended. GUI thread.
void startNewVersionCheck(CThreadOwerObj* owner, std::function<void(const NewVersionInfo&)> checkEnd,
                          const std::shared_ptr<CRunningWork>& running = nullptr);
