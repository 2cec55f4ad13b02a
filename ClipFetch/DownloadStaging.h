#pragma once

#include "UniqueFd.h"

#include <filesystem>
#include <string>

// A private folder inside the target folder where the downloader writes.
// Only a finished download's files move into the target folder, never over
// a file there; whatever a failed or stopped download leaves behind goes
// with the staging folder. Both folders are held open from the start, so a
// target folder renamed or moved meanwhile still receives the download.
class DownloadStaging
{
public:
    // Where publish() put the video.
    struct Placed
    {
        std::filesystem::path file; // empty when there is no finished video
        bool kept = false; // it could not take a name in the target folder (see publish)
    };

    DownloadStaging() = default;
    ~DownloadStaging() { discard(); }
    DownloadStaging(const DownloadStaging&) = delete;
    DownloadStaging& operator=(const DownloadStaging&) = delete;

    // Makes the staging folder in target; false when target cannot take it.
    bool create(const std::filesystem::path& target);
    // The staging folder's path when it was made, for the downloader.
    const std::filesystem::path& folder() const { return m_folder; }
    // The open staging folder; -1 when there is none.
    int descriptor() const { return m_staging.get(); }

    // Moves the video media (a file name of the staging folder) into the
    // target folder under its name, or the first free "Name (1).ext", ...,
    // with the side files that share its name ("Name.en.vtt", renamed to
    // follow it), then removes the staging folder with everything else.
    // When the video cannot take a name there, it is kept with its side
    // files in the staging folder, made visible as "ClipFetch-XXXXXX"
    // where the target folder allows it; only the leftovers go.
    Placed publish(const std::string& media);

    // Removes the staging folder with everything in it.
    void discard();

private:
    // Keeps the staging folder with the video and its side files only; the
    // video's path.
    std::filesystem::path keep(const std::string& media);
    // The target folder's path now, or as it was given when that cannot be told.
    std::filesystem::path targetPath() const;

    kvplatform::UniqueFd m_target; // the target folder, as opened by create()
    kvplatform::UniqueFd m_staging;
    std::string m_name; // the staging folder's name in the target folder
    std::filesystem::path m_folder;
};
