/*
 * Fetches an INI description of the newest version and decides whether it is newer than the
 * running program. startNewVersionCheck hands a checker to the task pool; its run() makes a
 * CUpdateIni, which downloads to a path of its own, reads the version and deletes the file when it
 * goes out of scope. Cancelling comes from another thread and passes from the checker to the
 * CUpdateIni to the download session. Each of these two steps has a mutex, guarding the pointer or
 * handle that exists only for part of the run.
 */
#include "shell/UpdateCheck.h"

#include "core/files/KvDownloadApi.h"
#include "core/settings/ConfigFile.h"
#include "core/tasks/AsyncExec.h"
#include "core/text/DisplayText.h"
#include "shell/AppInfo.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <signal.h>
#include <unistd.h>

namespace {

QAtomicInt checkSerial;

void removePath(const QString& path)
{
    std::remove(path.toUtf8().constData());
}

} // namespace

QString updateIniPath()
{
    // The process id separates running programs, the counter separates checks within one. Only the
    // uniqueness of the number matters, so relaxed ordering is enough.
    return dataFilePath(QStringLiteral("update-%1-%2.ini")
                            .arg(QCoreApplication::applicationPid())
                            .arg(checkSerial.fetchAndAddRelaxed(1)));
}

CUpdateIni::CUpdateIni(const QString& path) : path(path)
{
}

CUpdateIni::~CUpdateIni()
{
    removeFiles();
}

void CUpdateIni::removeFiles() const
{
    removePath(path);
    removePath(path + QStringLiteral(".kvd"));
}

void CUpdateIni::removeAbandonedFiles() const
{
    static const QRegularExpression owned(QStringLiteral("^update-(\\d+)-\\d+\\.ini(\\.kvd)?$"));
    const QDir folder = QFileInfo(path).dir();
    for (const QString& name : folder.entryList({QStringLiteral("update-*")}, QDir::Files)) {
        const QRegularExpressionMatch match = owned.match(name);
        // The id comes from the file name: update-1234-0.ini.kvd gives 1234. No match, or a number
        // too large for int, gives 0, which must not reach kill because 0 addresses the caller's
        // own process group.
        const pid_t owner = match.hasMatch() ? match.captured(1).toInt() : 0;
        // Signal 0 sends nothing and only tests whether the process exists. Just ESRCH proves it
        // gone; a failure with EPERM means it runs under another user, so its files stay.
        if (owner > 0 && owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH)
            removePath(folder.filePath(name));
    }
}

bool CUpdateIni::fetch(const char* url)
{
    return url && fetchFile(url);
}

bool CUpdateIni::fetchFile(const char* url)
{
    // Old files go first, so the existence test in readVersion can't be met by an earlier
    // download.
    removeFiles();
    removeAbandonedFiles();
    return download(url) && readVersion();
}

bool CUpdateIni::download(const char* url)
{
    const std::wstring address = multiByteToWString(url);
    const std::wstring target = path.toStdWString();
    int session = 0;
    const int initStatus = kvdownload::kvd_init(&session);
    {
        std::lock_guard lock(handleMutex);
        handle = session;
        // Passes on a cancel() that came before there was a handle. Since flag and handle change
        // under one lock, either cancel() finds the handle or this line finds the flag.
        if (cancelled && session != 0)
            kvdownload::kvd_cancel(session);
    }
    int downloadStatus = 1;
    if (initStatus == 0)
        downloadStatus = kvdownload::kvd_download(session, address.c_str(), target.c_str(), 0, 0, 1);
    if (session != 0) {
        std::lock_guard lock(handleMutex);
        // Cleared under the lock before the session is released, so cancel() can't reach a session
        // that has ended.
        handle = 0;
        kvdownload::kvd_uninit(session);
    }
    return initStatus == 0 && downloadStatus == 0;
}

void CUpdateIni::cancel()
{
    std::lock_guard lock(handleMutex);
    // The flag is not reset, so a later fetch on this object is cancelled too.
    cancelled = true;
    if (handle != 0)
        kvdownload::kvd_cancel(handle);
}

bool CUpdateIni::readVersion()
{
    newVersion.clear();
    if (!QFileInfo::exists(path))
        return false;
    newVersion = readKey(QStringLiteral("Product Version"));
    return true;
}

QString CUpdateIni::readKey(const QString& key) const
{
    const QString value = CConfigFile::readIni(CConfigFile::currentLanguageCode(), key, path);
    return value.isEmpty() ? CConfigFile::readIni(QStringLiteral("VERSION"), key, path) : value;
}

QString CUpdateIni::url() const
{
    return readKey(QStringLiteral("URL"));
}

bool CUpdateIni::isNewerThan(const char* runningVersion) const
{
    return versionNumber(runningVersion) < versionNumber(newVersion.toLatin1().constData());
}

int64_t CUpdateIni::versionNumber(const char* text)
{
    static constexpr int64_t weights[] = {1000000, 10000, 100, 1};
    int64_t number = 0;
    const char* part = text;
    for (int64_t weight : weights) {
        if (!part)
            break;
        number += std::atoi(part) * weight;
        part = std::strchr(part, '.');
        if (part)
            ++part;
    }
    return number;
}

NewVersionProductChecker::NewVersionProductChecker(CRunningWork::Ticket ticket) : ticket(std::move(ticket))
{
    CAppInfo::instance(); // built here, on the creating thread, not by run()
}

void NewVersionProductChecker::cancel()
{
    CBaseExecClass::cancel();
    std::lock_guard lock(iniMutex);
    if (ini)
        ini->cancel();
}

quint64 NewVersionProductChecker::run()
{
    const QByteArray address = CConfigFile::value(QStringLiteral("checkNewVersionUrl")).toLatin1();
    const QByteArray running = CAppInfo::instance().versionNo().toLatin1();
    {
        CUpdateIni description;
        {
            std::lock_guard lock(iniMutex);
            ini = &description;
            // Covers a cancel() that ran before ini was set and so found no description to stop.
            if (isCanceled())
                description.cancel();
        }
        if (description.fetch(address.constData())) {
            if (description.isNewerThan(running.constData())) {
                result.url = description.url();
                // A newer version without a release page leaves the state at CHECK_FAILED, as
                // there would be nowhere to send the user.
                if (!result.url.isEmpty()) {
                    result.version = description.version();
                    result.state = CHECK_NEWER;
                }
            } else {
                result.state = CHECK_LATEST;
            }
        }
        // The pointer is withdrawn while description still exists; the lock is released before
        // description is destroyed, and the ticket ends only after its files are removed.
        std::lock_guard lock(iniMutex);
        ini = nullptr;
    }
    ticket.end();
    return static_cast<quint64>(result.state);
}

void startNewVersionCheck(CThreadOwerObj* owner, std::function<void(const NewVersionInfo&)> checkEnd,
                          const std::shared_ptr<CRunningWork>& running)
{
    auto checker = std::make_unique<NewVersionProductChecker>(running ? running->ticket() : CRunningWork::Ticket());
    DO_EXEC_ASYNC(owner, std::move(checker), &NewVersionProductChecker::run,
                  [checkEnd = std::move(checkEnd)](NewVersionProductChecker& done, quint64) { checkEnd(done.info()); });
}
