#pragma once

#include "ClipFetchInterface.h"
#include "DownloadProgressParser.h"
#include "DownloadStaging.h"
#include "DownloaderReport.h"
#include "ToolRunner.h"

#include <mutex>

// How the downloader names the video it saved: youtube-dl in its output,
// yt-dlp in a file it is asked to write the path to.
enum class DownloaderKind
{
    YoutubeDl,
    YtDlp
};

// The library's download object: runs youtube-dl (or yt-dlp) for one
// download at a time and reports its percentage. The download is the video
// the downloader names; it takes a free name in the target folder, its
// title, cut to what the folder takes.
class CKvClipFetch final : public IKvClipFetchInterface, private kvplatform::ToolJob
{
public:
    CKvClipFetch();
    ~CKvClipFetch();

    int StartDownload(CKvClipFetchPara* para) override;
    bool IsDownloading() override;
    CKvClipFetchPara* GetDownloadPara(CKvClipFetchPara* out) override;
    void CancelDownload() override;

private:
    int startDownload(CKvClipFetchPara* para);

    void started() override;
    void output(std::string_view text) override;
    void ended(kvplatform::ToolOutcome outcome, const kvplatform::ExitStatus& status) override;

    void setProgress(int progress, ToolRunState state, bool finished);
    std::string downloadedName() const;
    std::string wantedName(const std::string& media) const;

    std::mutex m_lock; // serialises StartDownload
    mutable std::mutex m_paraMutex; // m_para, written by the run's threads
    CKvClipFetchPara m_para;
    DownloadProgressParser m_parser; // reader thread only while a run goes
    DownloaderReport m_report; // the same
    DownloaderKind m_kind = DownloaderKind::YoutubeDl;
    DownloadStaging m_staging;
    kvplatform::ToolRunner m_runner; // last: stops the run before the rest goes
};

// The downloader program: the one named by KV_CLIPFETCH_DOWNLOADER when set,
// else youtube-dl, else yt-dlp; each looked for beside the library first,
// then on PATH. Empty when not found.
std::filesystem::path findDownloader();
// The kind of a downloader program, by its name ("yt-dlp..." or else).
DownloaderKind downloaderKind(const std::filesystem::path& program);
