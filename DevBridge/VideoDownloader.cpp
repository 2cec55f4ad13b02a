#include "VideoDownloader.h"

#include "ClipFetchInterface.h"
#include "SiblingLibrary.h"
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
    m_loaded = true;
    using Factory = IKvClipFetchInterface* (*)();
    auto factory = reinterpret_cast<Factory>(loadSiblingSymbol("libClipFetch.so", "FP_GetDownloadInstance"));
    m_fetch = factory ? factory() : nullptr;
    return m_fetch;
}

bool VideoDownloader::available()
{
    return load() != nullptr;
}

VideoDownloader::Outcome VideoDownloader::run(const std::wstring& url, const std::wstring& folder, Operation& op,
                                              std::string& file)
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
    while (!turn.try_lock())
        if (op.sleepUnlessCancelled(50))
            return Outcome::Cancelled;
    TaskProgressBlock block;
    CKvClipFetchPara para;
    para.url = url;
    para.outDir = folder;
    para.progressBlock = &block;
    if (!fetch->StartDownload(&para))
        return Outcome::Failed;
    while (fetch->IsDownloading()) {
        const TaskProgressRecord now = block.snapshot();
        op.update([&](TaskProgressRecord& r) {
            r.total = 100;
            r.done = now.done;
        });
        if (op.sleepUnlessCancelled(50))
            fetch->CancelDownload();
    }
    CKvClipFetchPara result;
    fetch->GetDownloadPara(&result);
    if (op.cancelled())
        return Outcome::Cancelled;
    if (result.state != ToolRunDone)
        return Outcome::Failed;
    op.update([](TaskProgressRecord& r) { r.done = 100; });
    file = toUtf8(result.file);
    return file.empty() ? Outcome::Failed : result.kept ? Outcome::Kept : Outcome::Done;
}

} // namespace devbridge
