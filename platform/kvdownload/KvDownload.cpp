/*
 * Exposes downloads as a C interface of numbered sessions. kvd_init creates a session and
 * kvd_download blocks its calling thread until the transfer ends; meanwhile kvd_cancel and
 * kvd_get_progress, called from other threads, reach the running transfer through the two atomics
 * of its shared state.
 */
#define KVDOWNLOAD_BUILD
#include "KvDownload.h"

#include "CallLog.h"
#include "UrlSource.h"

#include "Transfer.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

// Each call is also appended to the call log named by TESSARIN_FAKE_DOWNLOAD_LOG.

namespace {

using kvdownload::TransferState;

class Sessions
{
public:
    int open()
    {
        std::lock_guard lock(m_mutex);
        int handle = m_next++;
        m_sessions.emplace(handle, std::make_shared<TransferState>());
        return handle;
    }

    // Hands out shared ownership, so a transfer in progress keeps its state when kvd_uninit erases
    // the session. The lock covers only the lookup, which lets cancel and progress calls through
    // during a download.
    std::shared_ptr<TransferState> find(int handle)
    {
        std::lock_guard lock(m_mutex);
        auto it = m_sessions.find(handle);
        return it == m_sessions.end() ? nullptr : it->second;
    }

    bool close(int handle)
    {
        std::lock_guard lock(m_mutex);
        return m_sessions.erase(handle) > 0;
    }

private:
    std::mutex m_mutex;
    std::map<int, std::shared_ptr<TransferState>> m_sessions;
    int m_next = 1;
};

Sessions& sessions()
{
    static Sessions instance;
    return instance;
}

template <typename... Parts>
void record(const char* name, const Parts&... parts)
{
    calllog::append("TESSARIN_FAKE_DOWNLOAD_LOG", name, parts...);
}

} // namespace

extern "C" {

int kvd_init(int* handle)
{
    record("kvd_init");
    if (!handle)
        return KvdBadArgument;
    *handle = sessions().open();
    return KvdOk;
}

int kvd_download(int handle, const wchar_t* url, const wchar_t* target, int option1, int option2, int option3)
{
    record("kvd_download", calllog::num(handle), calllog::quoted(url), calllog::quoted(target), calllog::num(option1),
           calllog::num(option2), calllog::num(option3));
    auto session = sessions().find(handle);
    if (!session || !url || !target || !*target)
        return KvdBadArgument;
    const std::string address = widetext::toUtf8(url);
    auto source = kvdownload::sourceForUrl(address);
    if (!source.valid)
        return KvdBadArgument;
    session->percent.store(0);
    const std::filesystem::path targetPath(widetext::toUtf8(target));
    const std::chrono::milliseconds stallLimit(option1 > 0 ? option1 : KvdDefaultStallLimitMs);
    // An empty file in a valid mapping means no download root is set, so the URL is fetched from
    // the web; otherwise the mapped file is copied and the stall limit plays no part.
    int status = source.file.empty() ? kvdownload::fetchWebUrl(address, targetPath, *session, stallLimit)
                                     : kvdownload::copyLocalFile(source.file, targetPath, *session);
    // Cleared after the transfer and not before it, so that a cancel raised while the session is
    // idle still ends the next download.
    session->cancelled.store(false);
    return status;
}

int kvd_uninit(int handle)
{
    record("kvd_uninit", calllog::num(handle));
    return sessions().close(handle) ? KvdOk : KvdBadArgument;
}

int kvd_cancel(int handle)
{
    record("kvd_cancel", calllog::num(handle));
    auto session = sessions().find(handle);
    if (!session)
        return KvdBadArgument;
    session->cancelled.store(true);
    return KvdOk;
}

int kvd_get_progress(int handle, int reserved1, int reserved2)
{
    auto session = sessions().find(handle);
    return session ? session->percent.load() : -1;
}

} // extern "C"
