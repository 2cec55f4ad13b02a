#include "DownloadStaging.h"

#include "FolderNames.h"
#include "FreeName.h"
#include "UniqueFd.h"

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;
using kvplatform::UniqueFd;

namespace {

// Leftovers of an unfinished download.
bool isPartFile(const std::string& name)
{
    const std::string ext = fs::path(name).extension().string();
    return ext == ".part" || ext == ".ytdl";
}

// A finished file of the folder: a regular file by its own name (no link),
// no leftover.
bool isFinishedFile(int folder, const std::string& name)
{
    struct stat st {};
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != ".."
        && !isPartFile(name) && ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISREG(st.st_mode);
}

} // namespace

bool DownloadStaging::create(const fs::path& target)
{
    discard();
    std::error_code ec;
    if (target.empty() || !fs::is_directory(target, ec))
        return false;
    std::string pattern = (target / ".ClipFetch-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return false;
    m_target = target;
    m_folder = pattern;
    return true;
}

fs::path DownloadStaging::publish(const std::string& media)
{
    fs::path published;
    const UniqueFd staging(::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const UniqueFd target(::open(m_target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::string placed;
    if (!m_folder.empty() && staging.valid() && target.valid() && isFinishedFile(staging.get(), media)
        && kvplatform::moveToFreeName(staging.get(), media, target.get(), media, placed)) {
        published = m_target / placed;
        // "Name.en.vtt" beside "Name.mp4" follows it to "Name (1).en.vtt".
        const std::string stem = fs::path(media).stem().string() + ".";
        const std::string placedStem = fs::path(placed).stem().string() + ".";
        for (const std::string& name : kvplatform::namesIn(staging.get())) {
            if (name.compare(0, stem.size(), stem) != 0 || !isFinishedFile(staging.get(), name))
                continue;
            std::string sidePlaced;
            kvplatform::moveToFreeName(staging.get(), name, target.get(), placedStem + name.substr(stem.size()),
                                       sidePlaced);
        }
    }
    discard();
    return published;
}

void DownloadStaging::discard()
{
    if (m_folder.empty())
        return;
    std::error_code ec;
    fs::remove_all(m_folder, ec);
    m_folder.clear();
}
