#pragma once

// The system's video downloader (youtube-dl, or yt-dlp that Debian ships in
// its place), as the video download library finds it on PATH, prepared for
// downloads from a local server without the internet: proxy settings are
// cleared for this process while the object lives.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class OfflineDownloader
{
public:
    OfflineDownloader();
    ~OfflineDownloader();
    OfflineDownloader(const OfflineDownloader&) = delete;
    OfflineDownloader& operator=(const OfflineDownloader&) = delete;

    bool available() const { return !m_program.empty(); }
    const std::filesystem::path& program() const { return m_program; }
    // Why it is not available.
    std::string problem() const;

private:
    std::filesystem::path m_program;
    std::vector<std::pair<std::string, std::string>> m_clearedProxies;
};

} // namespace testsupport
