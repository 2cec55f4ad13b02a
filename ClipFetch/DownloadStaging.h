#pragma once

#include <filesystem>
#include <string>

// A private folder inside the target folder where the downloader writes.
// Only a finished download's files move into the target folder, never over
// a file there; whatever a failed or stopped download leaves behind goes
// with the staging folder.
class DownloadStaging
{
public:
    DownloadStaging() = default;
    ~DownloadStaging() { discard(); }
    DownloadStaging(const DownloadStaging&) = delete;
    DownloadStaging& operator=(const DownloadStaging&) = delete;

    // Makes the staging folder in target; false when target cannot take it.
    bool create(const std::filesystem::path& target);
    const std::filesystem::path& folder() const { return m_folder; }

    // Moves the video media (a file name of the staging folder) into the
    // target folder under its name, or the first free "Name (1).ext" ...,
    // with the side files that share its name ("Name.en.vtt", renamed to
    // follow it), then removes the staging folder with everything else.
    // The video's path in the target folder; empty when it is no finished
    // file of the staging folder or could not be moved.
    std::filesystem::path publish(const std::string& media);

    // Removes the staging folder with everything in it.
    void discard();

private:
    std::filesystem::path m_target;
    std::filesystem::path m_folder;
};
