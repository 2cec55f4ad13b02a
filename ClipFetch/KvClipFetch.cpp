#include "KvClipFetch.h"

#include "FdIo.h"
#include "FreeName.h"
#include "LogClient.h"
#include "SafeFileName.h"
#include "ToolGuard.h"
#include "ToolLocator.h"
#include "UniqueFd.h"
#include "WideText.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using kvplatform::UniqueFd;

namespace {

// The files in the staging folder that yt-dlp writes the video's path and
// its title to; no name the downloader makes ("video.%(ext)s" and its side
// files) lacks a dot.
constexpr const char* ReportFile = "downloaded";
constexpr const char* TitleFile = "title";
// yt-dlp saves the video as "video.<ext>" (its subtitles "video.<lang>.<ext>"),
// a name that fits any folder; it takes its title as a name when it is
// published, cut there to what the target folder takes. Neither of yt-dlp's
// own bounds holds a name to 255 bytes: "--trim-filenames" counts
// characters of the whole path, "%(title).<n>B" bytes before its own
// replacements (a "/" becomes a character of three bytes).
constexpr const char* YtDlpTemplate = "video.%(ext)s";
// youtube-dl names its files after the title itself and has neither bound:
// its title is cut at 47 characters, at most 188 bytes, which leaves a
// 255-byte name room for the suffixes it adds (".f137.mp4.part",
// ".en.vtt.part", "-Frag12.part", ...).
constexpr const char* YoutubeDlTemplate = "%(title).47s.%(ext)s";

// The downloader's arguments for one download into folder, a path that
// reaches the staging folder whatever becomes of the target folder's path
// (see DownloadStaging::folder) and holds no "%" of the name template.
// "--" ends the options, so that no address is ever read as one. yt-dlp
// writes the path of the finished video into the report file and its title,
// made a file name as yt-dlp makes them ("%(title)S"), into the title file;
// youtube-dl names the video in its output.
std::vector<std::string> downloaderArguments(DownloaderKind kind, const fs::path& folder, const std::wstring& url)
{
    const bool ytDlp = kind == DownloaderKind::YtDlp;
    std::vector<std::string> args = {"-f",
                                     "best",
                                     "-i",
                                     "--no-playlist",
                                     "--all-subs",
                                     "-o",
                                     (folder / (ytDlp ? YtDlpTemplate : YoutubeDlTemplate)).string()};
    if (ytDlp)
        args.insert(args.end(), {"--print-to-file", "after_move:filepath", (folder / ReportFile).string(),
                                 "--print-to-file", "after_move:%(title)S", (folder / TitleFile).string()});
    args.insert(args.end(), {"--no-playlist", "--", widetext::toUtf8(url)});
    return args;
}

// The last line of one of yt-dlp's report files in the open folder; empty
// when it cannot be read.
std::string reportedLine(int folder, const char* file)
{
    const UniqueFd fd(::openat(folder, file, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct stat st = {};
    std::string text;
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)
        || !kvplatform::readToEnd(fd.get(), text, 64 * 1024))
        return {};
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text.substr(text.find_last_of('\n') + 1);
}

} // namespace

DownloaderKind downloaderKind(const fs::path& program)
{
    return program.filename().string().rfind("yt-dlp", 0) == 0 ? DownloaderKind::YtDlp : DownloaderKind::YoutubeDl;
}

CKvClipFetchPara& CKvClipFetchPara::operator=(const CKvClipFetchPara& other)
{
    callerText = other.callerText;
    url = other.url;
    outDir = other.outDir;
    file = other.file;
    kept = other.kept;
    failure = other.failure;
    progress = other.progress;
    state = other.state;
    progressBlock = other.progressBlock;
    return *this;
}

void CKvClipFetchPara::reset()
{
    url.clear();
    outDir.clear();
    file.clear();
    kept = false;
    failure.clear();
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

CKvClipFetch::CKvClipFetch() : m_runner({std::chrono::milliseconds(40), 3000})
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
    m_report = DownloaderReport();
    if (!m_staging.create(fs::path(widetext::toUtf8(para->outDir)))) {
        setProgress(0, ToolRunFailed, true);
        return 0;
    }
    const fs::path program = findDownloader();
    m_kind = downloaderKind(program);
    kvplatform::ToolCommand command{program, downloaderArguments(m_kind, m_staging.folder(), para->url)};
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
    m_report.feed(text);
    if (std::optional<int> percent = m_parser.feed(text))
        setProgress(*percent, ToolRunProgress, false);
}

// The video the downloader named, when it lies in the staging folder.
std::string CKvClipFetch::downloadedName() const
{
    const fs::path named(m_kind == DownloaderKind::YtDlp ? reportedLine(m_staging.descriptor(), ReportFile)
                                                         : m_report.destination());
    return m_staging.holds(named) ? named.filename().string() : std::string();
}

// The name the video media is to take, by the rule of file names made from
// texts of others (SafeFileName.h), so that it shows: the title yt-dlp
// reported, with the video's extension; else its own (youtube-dl's is its
// title). The target folder cuts it further to what it takes (publish).
std::string CKvClipFetch::wantedName(const std::string& media) const
{
    const std::string title = m_kind == DownloaderKind::YtDlp ? reportedLine(m_staging.descriptor(), TitleFile) : "";
    if (widetext::visibleStem(title).empty())
        return widetext::safeFileName(media, kvplatform::NameMaxBytes);
    const std::string extension = fs::path(media).extension().string();
    return widetext::safeFileName(title, extension.empty() ? extension : extension.substr(1), kvplatform::NameMaxBytes);
}

void CKvClipFetch::ended(kvplatform::ToolOutcome outcome, const kvplatform::ExitStatus&)
{
    if (outcome == kvplatform::ToolOutcome::GuardMissing)
        writeLog(L"CKvClipFetch: the downloader was not started: its guard %ls is missing",
                 widetext::fromUtf8(kvplatform::guardPath().string()).c_str());
    DownloadStaging::Placed published;
    if (outcome == kvplatform::ToolOutcome::Succeeded) {
        const std::string media = downloadedName();
        if (!media.empty())
            published = m_staging.publish(media, wantedName(media));
    }
    m_staging.discard();
    {
        std::lock_guard<std::mutex> guard(m_paraMutex);
        m_para.file = widetext::fromUtf8(published.file.string());
        m_para.kept = published.kept;
        if (published.file.empty())
            m_para.failure = widetext::fromUtf8(m_report.error());
    }
    if (!published.file.empty())
        setProgress(100, ToolRunDone, true);
    else
        setProgress(0, ToolRunFailed, true);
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
