#pragma once

#include "ClipFetchInterface.h"
#include "DownloadProgressParser.h"
#include "DownloadStaging.h"
#include "ToolRunner.h"

#include <mutex>

// The library's download object: runs youtube-dl (or yt-dlp) for one
// download at a time and reports its percentage.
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
    void ended(kvplatform::ToolOutcome outcome) override;

    void setProgress(int progress, ToolRunState state, bool finished);

    std::mutex m_lock;                  // serialises StartDownload
    mutable std::mutex m_paraMutex;     // m_para, written by the run's threads
    CKvClipFetchPara m_para;
    DownloadProgressParser m_parser;    // reader thread only while a run goes
    DownloadStaging m_staging;
    kvplatform::ToolRunner m_runner;    // last: stops the run before the rest goes
};

// The downloader program: the one named by KV_CLIPFETCH_DOWNLOADER when set,
// else youtube-dl, else yt-dlp; each looked for beside the library first,
// then on PATH. Empty when not found.
std::filesystem::path findDownloader();
