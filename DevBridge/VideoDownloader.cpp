/*
 * Fetches a video by driving a download library one job at a time. run() gets the library from
 * load(), waits for m_turn, starts the download, copies its progress into the operation between
 * short sleeps and turns the library's final state into an Outcome. The turn is held until run()
 * returns, so the result read at the end belongs to this caller's download.
 */
#include "VideoDownloader.h"

#include "ClipFetchInterface.h"
#include "LogClient.h"
#include "SiblingLoader.h"
#include "Text.h"

namespace devbridge {

VideoDownloader& VideoDownloader::instance()
{
    static VideoDownloader downloader;
    return downloader;
}

IKvClipFetchInterface* VideoDownloader::load()
{
    std::lock_guard lock(m_loadMutex);
    if (m_loaded)
        return m_fetch;
    // Set before the attempt, so a failed load is remembered too: later calls return null without
    // trying or logging again.
    m_loaded = true;
    const kvcore::SiblingSymbol factory = kvcore::loadSiblingSymbol("libClipFetch.so", "FP_GetDownloadInstance");
    if (!factory.address) {
        writeLog(L"DevBridge: %ls", fromUtf8(factory.failure).c_str());
        return nullptr;
    }
    using Factory = IKvClipFetchInterface* (*)();
    m_fetch = reinterpret_cast<Factory>(factory.address)();
    return m_fetch;
}

bool VideoDownloader::available()
{
    return load() != nullptr;
}

VideoDownloader::Outcome VideoDownloader::run(const std::wstring& url, const std::wstring& folder, Operation& op,
                                              std::string& file, std::wstring& failure)
{
    IKvClipFetchInterface* fetch = load();
    if (!fetch)
        return Outcome::Missing;
    op.update([](TaskProgressRecord& r) {
        r.phase = PhaseDownloading;
        r.total = 100;
        r.done = 0;
    });
    std::unique_lock turn(m_turn, std::defer_lock);
    // Polling with try_lock keeps the wait cancellable; a plain lock() would hold a cancelled
    // operation until the running download ends.
    while (!turn.try_lock())
        if (op.sleepUnlessCancelled(50))
            return Outcome::Cancelled;
    TaskProgressBlock block;
    CKvClipFetchPara para;
    para.url = url;
    para.outDir = folder;
    para.progressBlock = &block;
    if (!fetch->StartDownload(&para)) {
        fetch->GetDownloadPara(&para);
        failure = para.failure;
        return Outcome::Failed;
    }
    while (fetch->IsDownloading()) {
        const TaskProgressRecord now = block.snapshot();
        op.update([&](TaskProgressRecord& r) {
            r.total = 100;
            r.done = now.done;
        });
        // After a cancel the loop goes on until the library reports that it has stopped, since the
        // library was given a pointer to the local block.
        if (op.sleepUnlessCancelled(50))
            fetch->CancelDownload();
    }
    CKvClipFetchPara result;
    fetch->GetDownloadPara(&result);
    if (op.cancelled())
        return Outcome::Cancelled;
    if (result.state != ToolRunDone) {
        failure = result.failure;
        return Outcome::Failed;
    }
    op.update([](TaskProgressRecord& r) { r.done = 100; });
    file = toUtf8(result.file);
    return file.empty() ? Outcome::Failed : result.kept ? Outcome::Kept : Outcome::Done;
}

} // namespace devbridge
