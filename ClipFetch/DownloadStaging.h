#pragma once

#include "HeldEntry.h"
#include "UniqueFd.h"

#include <filesystem>
#include <string>

// A private folder inside the target folder where the downloader writes.
// Only a finished download's files move into the target folder, never over
// a file there; whatever a failed or stopped download leaves behind goes
// with the staging folder. Both folders are held open from the start, so a
// target folder renamed or moved meanwhile still receives the download.
// The staging folder is a held entry (HeldEntry.h): what a download killed
// part-way left in the target folder is removed when the next download
// there starts.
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

    // Removes the staging folders that downloads killed part-way left in
    // target, then makes this one; false when target cannot take it.
    bool create(const std::filesystem::path& target);
    // The open staging folder; -1 when there is none.
    int descriptor() const { return m_staging.descriptor(); }
    // The path by which the downloader (and any program it starts) reaches
    // the staging folder as it was opened, whatever becomes of the target
    // folder's path meanwhile: "/proc/<pid>/fd/<n>", which holds no "%"
    // either. Empty when there is none.
    std::filesystem::path folder() const;
    // Whether path, as the downloader names a file, lies in folder().
    bool holds(const std::filesystem::path& path) const;

    // Moves the video media (a file name of the staging folder) into the
    // target folder under the name wanted, or the first free "Name (1).ext",
    // ..., with the side files that share its name ("Name.en.vtt", renamed
    // to follow it), then removes the staging folder with everything else.
    // A name too long for the target folder loses the end of its stem, at a
    // whole UTF-8 character, so that the side files' names fit as well.
    // When the video cannot take a name there, it is kept with its side
    // files in the staging folder, under the name wanted as far as it can
    // take it, and the folder is made visible as "ClipFetch-XXXXXX" where
    // the target folder allows it; only the leftovers go.
    Placed publish(const std::string& media, const std::string& wanted);

    // Removes the staging folder with everything in it.
    void discard();

private:
    // Keeps the staging folder with the video and its side files only; the
    // video's path.
    std::filesystem::path keep(const std::string& media, const std::string& wanted);
    // The target folder's path now, or as it was given when that cannot be told.
    std::filesystem::path targetPath() const;

    kvplatform::UniqueFd m_target; // the target folder, as opened by create()
    kvplatform::HeldEntry m_staging;
    std::filesystem::path m_given; // the target folder's path as given
};
