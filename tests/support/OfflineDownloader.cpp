/*
 * Picks a downloader from PATH and takes the proxy variables out of the process's environment; the
 * destructor puts back those that were set.
 */
#include "OfflineDownloader.h"

#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testsupport {

namespace {

fs::path onPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty entry in PATH means the current folder: "/usr/bin::/bin" is tried as
        // "/usr/bin", "." and "/bin".
        const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

} // namespace

OfflineDownloader::OfflineDownloader()
{
    // youtube-dl wins when both are installed.
    m_program = onPath("youtube-dl");
    if (m_program.empty())
        m_program = onPath("yt-dlp");
    for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"}) {
        if (const char* value = std::getenv(name)) {
            // Copied before unsetenv, which may make the pointer from getenv invalid.
            m_clearedProxies.emplace_back(name, value);
            ::unsetenv(name);
        }
    }
}

OfflineDownloader::~OfflineDownloader()
{
    for (const auto& [name, value] : m_clearedProxies)
        ::setenv(name.c_str(), value.c_str(), 1);
}

std::string OfflineDownloader::problem() const
{
    return available() ? std::string() : "neither youtube-dl nor yt-dlp is on PATH (./build.sh installs yt-dlp)";
}

} // namespace testsupport
