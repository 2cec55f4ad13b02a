#pragma once

#include <filesystem>

// A private folder inside the target folder where the downloader writes.
// Only a finished download's files move into the target folder; whatever a
// failed or stopped download leaves behind goes with the staging folder.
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

    // Moves every finished file into the target folder and removes the
    // staging folder. False when there was none or one could not be moved;
    // then nothing stays behind in the staging folder either.
    bool publish();

    // Removes the staging folder with everything in it.
    void discard();

private:
    std::filesystem::path m_target;
    std::filesystem::path m_folder;
};
