#define KVDOWNLOAD_BUILD
#include "KvDownload.h"

#include "CallLog.h"
#include "FakeSource.h"
#include "HttpGet.h"

#include <atomic>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <unistd.h>
#include <vector>

// A download library: file:// URLs are copied, http:// URLs are fetched over
// the network unless a download root maps them to local files (FakeSource.h). Each call is also appended to the call log named
// by TESSARIN_FAKE_DOWNLOAD_LOG.

namespace {

struct Session
{
    std::atomic<bool> cancelled{false};
    std::atomic<int> percent{0};
};

class Sessions
{
public:
    int open()
    {
        std::lock_guard lock(m_mutex);
        int handle = m_next++;
        m_sessions.emplace(handle, std::make_shared<Session>());
        return handle;
    }

    std::shared_ptr<Session> find(int handle)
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
    std::map<int, std::shared_ptr<Session>> m_sessions;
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

std::filesystem::path widePath(const wchar_t* text)
{
    return std::filesystem::path(widetext::toUtf8(text));
}

// Copies source to target through a temporary file in the target's folder;
// the target appears only complete.
int copyFile(const std::filesystem::path& source, const std::filesystem::path& target, Session& session)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(source, ec))
        return KvdNotFound;
    std::ifstream in(source, std::ios::binary);
    if (!in)
        return KvdNotFound;
    const auto total = std::filesystem::file_size(source, ec);
    const std::filesystem::path partial = target.string() + ".part-" + std::to_string(::getpid());
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out)
        return KvdWriteFailed;

    std::vector<char> buffer(64 * 1024);
    std::uintmax_t done = 0;
    int status = KvdOk;
    while (status == KvdOk) {
        if (session.cancelled.load()) {
            status = KvdCancelled;
            break;
        }
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        std::streamsize got = in.gcount();
        if (got > 0 && !out.write(buffer.data(), got))
            status = KvdWriteFailed;
        done += static_cast<std::uintmax_t>(got);
        if (total > 0)
            session.percent.store(static_cast<int>(done * 100 / total));
        if (in.eof())
            break;
        if (!in)
            status = KvdNotFound;
    }
    out.close();
    if (status == KvdOk && !out)
        status = KvdWriteFailed;
    if (status == KvdOk) {
        std::filesystem::rename(partial, target, ec);
        if (ec)
            status = KvdWriteFailed;
    }
    if (status != KvdOk)
        std::filesystem::remove(partial, ec);
    else
        session.percent.store(100);
    return status;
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
    record("kvd_download", calllog::num(handle), calllog::quoted(url), calllog::quoted(target),
           calllog::num(option1), calllog::num(option2), calllog::num(option3));
    auto session = sessions().find(handle);
    if (!session || !url || !target || !*target)
        return KvdBadArgument;
    auto source = kvdownload::sourceForUrl(widetext::toUtf8(url));
    if (!source.valid)
        return KvdBadArgument;
    const std::string address = widetext::toUtf8(url);
    const bool overNetwork = source.file.empty() && address.compare(0, 7, "http://") == 0;
    if (source.file.empty() && !overNetwork)
        return KvdNotFound;
    session->percent.store(0);
    int status = overNetwork ? kvdownload::httpGet(address, widePath(target), session->cancelled, session->percent)
                             : copyFile(source.file, widePath(target), *session);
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
