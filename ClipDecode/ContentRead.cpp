/*
 * Reads a file's content on a detached thread, so that the caller can stop waiting for it.
 * readContentBounded starts the thread and sleeps on a condition variable, while readOnThread
 * builds an answer and publishes it under the mutex of a SharedRead that both sides own. A caller
 * that gives up only sets a flag there, and the thread ends later without touching anything of the
 * caller's. runningReads counts the threads, so that stalled ones cannot pile up.
 */
#include "ContentRead.h"

#include "MediaErrors.h"
#include "MediaInfoReader.h"
#include "UniqueFd.h"
#include "WideText.h"

#include <atomic>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace {

constexpr std::chrono::milliseconds StopPollInterval{50};
constexpr std::wstring_view OwnFdPrefix = L"/proc/self/fd/";

// Reads that have not ended, abandoned ones among them.
std::atomic<int> runningReads{0};

// What the caller and the reading thread share; the thread's own once the
// caller stops waiting.
struct SharedRead
{
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    ContentAnswer answer;
    std::atomic<bool> abandoned{false};
};

// A descriptor of the file "/proc/self/fd/N" names, duplicated (which reads
// nothing of it); invalid for another path.
kvplatform::UniqueFd duplicatedOwnFd(const std::wstring& path)
{
    if (path.compare(0, OwnFdPrefix.size(), OwnFdPrefix) != 0)
        return {};
    try {
        std::size_t used = 0;
        const int fd = std::stoi(path.substr(OwnFdPrefix.size()), &used);
        // The number must fill the rest of the path: of "7/x" stoi uses one character out of
        // three, so that path is left to openRegular.
        if (used != path.size() - OwnFdPrefix.size())
            return {};
        return kvplatform::UniqueFd(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    } catch (...) {
        return {};
    }
}

kvplatform::UniqueFd openRegular(const std::wstring& path)
{
    // O_NONBLOCK keeps a FIFO without a writer from holding up the open; the fstat below then
    // refuses it.
    kvplatform::UniqueFd fd(::open(widetext::toUtf8(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st = {};
    if (fd.valid() && (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)))
        fd.reset();
    return fd;
}

void readOnThread(const std::shared_ptr<SharedRead>& shared, const std::shared_ptr<CKvLibav>& libav,
                  kvplatform::UniqueFd fd, const std::wstring& path, std::chrono::steady_clock::time_point deadline)
{
    ContentAnswer answer;
    if (!fd.valid())
        fd = openRegular(path);
    if (!fd.valid()) {
        answer.error = L"no regular file that can be read";
    } else {
        MediaInfoReader reader(*libav, {});
        reader.setDeadline(deadline, [&shared] { return shared->abandoned.load(); });
        try {
            answer.read = reader.content("/proc/self/fd/" + std::to_string(fd.get()), answer.content);
        } catch (...) {
        }
        if (!answer.read) {
            answer.error = mediaErrorText(reader.errorCode());
            answer.content.stalled = reader.errorCode() == MediaTimedOut;
        }
    }
    std::lock_guard<std::mutex> guard(shared->mutex);
    shared->answer = std::move(answer);
    shared->done = true;
    shared->ended.notify_all();
}

} // namespace

ContentAnswer readContentBounded(std::shared_ptr<CKvLibav> libav, const std::wstring& path,
                                 std::chrono::milliseconds bound, const std::function<bool()>& stopped)
{
    ContentAnswer answer;
    // Counted before the check, so that two callers cannot both take the last place: with 16
    // running the next one gets 16 back, undoes its count and is refused.
    if (runningReads.fetch_add(1) >= MaxStalledReads) {
        runningReads.fetch_sub(1);
        answer.error = L"reads of files stall: earlier ones have not ended";
        answer.content.stalled = true;
        return answer;
    }
    const auto shared = std::make_shared<SharedRead>();
    const auto deadline = std::chrono::steady_clock::now() + bound;
    try {
        // The capture duplicates the descriptor on the caller's thread, so the caller may close
        // its own once this function returns.
        std::thread([shared, libav, fd = duplicatedOwnFd(path), path, deadline]() mutable {
            readOnThread(shared, libav, std::move(fd), path, deadline);
            runningReads.fetch_sub(1);
        }).detach();
    } catch (...) {
        runningReads.fetch_sub(1);
        answer.error = L"no thread to read the file";
        return answer;
    }
    std::unique_lock<std::mutex> lock(shared->mutex);
    while (!shared->done) {
        if (std::chrono::steady_clock::now() >= deadline || (stopped && stopped())) {
            shared->abandoned = true;
            // A stop asked for as the deadline passes counts as a stop, not as a stall.
            const bool stop = stopped && stopped();
            answer.error = stop ? L"the read was stopped" : mediaErrorText(MediaTimedOut);
            answer.content.stalled = !stop;
            return answer;
        }
        // Waiting releases the mutex, which the thread needs to publish its answer. With 20 ms
        // left the wait is 20 ms, not 50.
        shared->ended.wait_for(lock, std::min<std::chrono::steady_clock::duration>(
                                         StopPollInterval, deadline - std::chrono::steady_clock::now()));
    }
    return std::move(shared->answer);
}
