/*
 * Forwards each call through a function pointer looked up by name. A stub calls its Entry, which
 * goes to resolveEntry only while its pointer is still null, so bound calls take no lock. A 1
 * returned by the library itself would look the same as an unavailable entry point.
 */
#include "core/files/KvDownloadApi.h"

#include "LogClient.h"
#include "core/files/OutsideLibrary.h"

#include <QLibrary>

#include <atomic>
#include <mutex>

namespace kvdownload {

namespace {

constexpr int kUnavailable = 1;

// Resolves an entry point of the library, loading it first when needed.
void* resolveEntry(const char* name)
{
    // One lock covers loading and lookup, because all entries share this QLibrary object.
    static std::mutex mutex;
    static QLibrary library;
    std::lock_guard lock(mutex);
    if (!library.isLoaded() && !loadOutsideLibrary(library, QStringLiteral("KvDownload"))) {
        writeLog(L"KvDownload not loaded: %ls", library.errorString().toStdWString().c_str());
        return nullptr;
    }
    return reinterpret_cast<void*>(library.resolve(name));
}

// One entry point: bound on first success, never cleared.
template <typename Fn>
class Entry
{
public:
    // Being constexpr, it lets the global entries be set up before any dynamic initialization
    // runs.
    explicit constexpr Entry(const char* name) : m_name(name) { }

    template <typename... Args>
    int call(Args... args)
    {
        // Two threads may both find null here and resolve the same name; both then store the same
        // address.
        Fn fn = m_fn.load();
        if (!fn) {
            fn = reinterpret_cast<Fn>(resolveEntry(m_name));
            if (!fn)
                return kUnavailable;
            m_fn.store(fn);
        }
        // Runs outside the lock, so a cancel or progress call is not held up here by a running
        // download.
        return fn(args...);
    }

private:
    const char* m_name;
    std::atomic<Fn> m_fn{nullptr};
};

Entry<kvd_init_fn> g_init{"kvd_init"};
Entry<kvd_download_fn> g_download{"kvd_download"};
Entry<kvd_uninit_fn> g_uninit{"kvd_uninit"};
Entry<kvd_cancel_fn> g_cancel{"kvd_cancel"};
Entry<kvd_get_progress_fn> g_getProgress{"kvd_get_progress"};

} // namespace

int kvd_init(int* handle)
{
    return g_init.call(handle);
}

int kvd_download(int handle, const wchar_t* url, const wchar_t* target, int option1, int option2, int option3)
{
    return g_download.call(handle, url, target, option1, option2, option3);
}

int kvd_uninit(int handle)
{
    return g_uninit.call(handle);
}

int kvd_cancel(int handle)
{
    return g_cancel.call(handle);
}

int kvd_get_progress(int handle, int reserved1, int reserved2)
{
    return g_getProgress.call(handle, reserved1, reserved2);
}

} // namespace kvdownload
