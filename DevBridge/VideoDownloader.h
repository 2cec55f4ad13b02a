#pragma once

// The video download library (libClipFetch.so of the bin folder,
// SiblingLoader.h), loaded on first use. It runs one download at a time;
// callers take turns through run().

#include "Operation.h"

#include <cstdint>
#include <mutex>
#include <string>

class IKvClipFetchInterface;

namespace devbridge {

class VideoDownloader
{
public:
    // Kept: downloaded, but the video could not take a name in the folder;
    // it lies in a folder of its own there.
    enum class Outcome
    {
        Done,
        Kept,
        Failed,
        Cancelled,
        Missing
    };

    static VideoDownloader& instance();
    bool available();

    // Downloads url into folder, waiting for its turn; op receives the
    // progress (phase downloading, percent) and may cancel. file receives
    // the path of the downloaded video, as the download library names it;
    // failure, of a failed download, why the downloader said it failed.
    Outcome run(const std::wstring& url, const std::wstring& folder, Operation& op, std::string& file,
                std::wstring& failure);

private:
    VideoDownloader() = default;
    IKvClipFetchInterface* load();

    std::mutex m_loadMutex;
    bool m_loaded = false;
    IKvClipFetchInterface* m_fetch = nullptr;
    std::mutex m_turn;
};

} // namespace devbridge
