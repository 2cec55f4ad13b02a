#include "KvClipFetch.h"

#include "ToolLocator.h"
#include "WideText.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

// The downloader's arguments for one download into folder. "--" ends the
// options, so that no address is ever read as one.
std::vector<std::string> downloaderArguments(const fs::path& folder, const std::wstring& url)
{
    return {"-f", "best", "-i", "--no-playlist", "--all-subs",
            "-o", (folder / "%(title)s.%(ext)s").string(),
            "--no-playlist", "--", widetext::toUtf8(url)};
}

} // namespace

CKvClipFetchPara& CKvClipFetchPara::operator=(const CKvClipFetchPara& other)
{
    callerText = other.callerText;
    url = other.url;
    outDir = other.outDir;
    progress = other.progress;
    state = other.state;
    progressBlock = other.progressBlock;
    return *this;
}

void CKvClipFetchPara::reset()
{
    url.clear();
    outDir.clear();
    progress = 0;
    state = ToolRunNone;
    progressBlock = nullptr;
}

fs::path findDownloader()
{
    if (const char* chosen = std::getenv("KV_CLIPFETCH_DOWNLOADER"); chosen && *chosen)
        return kvplatform::findTool(chosen);
    fs::path program = kvplatform::findTool("youtube-dl");
    return program.empty() ? kvplatform::findTool("yt-dlp") : program;
}

CKvClipFetch::CKvClipFetch()
    : m_runner({std::chrono::milliseconds(40), 3000})
{
}

CKvClipFetch::~CKvClipFetch()
{
    m_runner.cancel();
}

int CKvClipFetch::StartDownload(CKvClipFetchPara* para)
{
    try {
        return startDownload(para);
    } catch (...) {
        return 0;
    }
}

int CKvClipFetch::startDownload(CKvClipFetchPara* para)
{
    if (!para)
        return 0;
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_runner.isRunning())
        return 0;
    {
        std::lock_guard<std::mutex> paraGuard(m_paraMutex);
        m_para.reset();
        m_para = *para;
    }
    m_parser = DownloadProgressParser();
    if (!m_staging.create(fs::path(widetext::toUtf8(para->outDir)))) {
        setProgress(0, ToolRunFailed, true);
        return 0;
    }
    kvplatform::ToolCommand command{findDownloader(), downloaderArguments(m_staging.folder(), para->url)};
    if (!m_runner.start(std::move(command), *this)) {
        m_staging.discard();
        setProgress(0, ToolRunFailed, true);
        return 0;
    }
    return 1;
}

bool CKvClipFetch::IsDownloading()
{
    return m_runner.isRunning();
}

CKvClipFetchPara* CKvClipFetch::GetDownloadPara(CKvClipFetchPara* out)
{
    if (out) {
        std::lock_guard<std::mutex> guard(m_paraMutex);
        *out = m_para;
    }
    return out;
}

void CKvClipFetch::CancelDownload()
{
    m_runner.cancel();
}

void CKvClipFetch::started()
{
    setProgress(0, ToolRunStarted, false);
}

void CKvClipFetch::output(std::string_view text)
{
    if (std::optional<int> percent = m_parser.feed(text))
        setProgress(*percent, ToolRunProgress, false);
}

void CKvClipFetch::ended(kvplatform::ToolOutcome outcome)
{
    if (outcome == kvplatform::ToolOutcome::Succeeded && m_staging.publish())
        setProgress(100, ToolRunDone, true);
    else {
        m_staging.discard();
        setProgress(0, ToolRunFailed, true);
    }
}

void CKvClipFetch::setProgress(int progress, ToolRunState state, bool finished)
{
    TaskProgressBlock* block = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_paraMutex);
        m_para.progress = progress;
        m_para.state = state;
        block = m_para.progressBlock;
    }
    kvplatform::reportToolProgress(block, progress, finished);
}
