#include "DownloadStaging.h"

#include "FolderAt.h"
#include "FolderNames.h"
#include "FreeName.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using kvplatform::UniqueFd;

namespace {

// The staging folder's name, ".ClipFetch-XXXXXX": a dot hides it while the download runs.
constexpr kvplatform::HeldNameForm StagingForm{kvplatform::HeldNameForm::Kind::Folder, ".ClipFetch-"};

// Leftovers of an unfinished download: "Name.mp4.part", "Name.mp4.part-Frag3", "Name.mp4.ytdl".
bool isPartFile(const std::string& name)
{
    const std::string ext = fs::path(name).extension().string();
    return ext.rfind(".part", 0) == 0 || ext == ".ytdl";
}

// A finished file of the folder: a regular file by its own name (no link),
// no leftover.
bool isFinishedFile(int folder, const std::string& name)
{
    struct stat st = {};
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != ".." && !isPartFile(name)
           && ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

// Whether name begins as a side file of the video media ("Name.en.vtt" of
// "Name.mp4" or of its part file "Name.mp4.part").
bool sharesStem(const std::string& name, const std::string& media)
{
    const std::string video = isPartFile(media) ? fs::path(media).stem().string() : media;
    const std::string stem = fs::path(video).stem().string() + ".";
    return name != media && name.compare(0, stem.size(), stem) == 0;
}

// A side file of the video media: "Name.en.vtt" beside "Name.mp4".
bool isSideFile(int folder, const std::string& name, const std::string& media)
{
    return sharesStem(name, media) && isFinishedFile(folder, name);
}

// Whether the staging folder holds a finished video: a finished file that
// is no side file of another. A download killed part-way leaves none; a
// kept video whose folder could not be shown is one.
bool holdsFinishedVideo(int folder)
{
    const std::vector<std::string> names = kvplatform::namesIn(folder);
    return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
        return isFinishedFile(folder, name) && std::none_of(names.begin(), names.end(), [&](const std::string& other) {
                   return sharesStem(name, other);
               });
    });
}

// Renames the folder from of dir to the free name to, never over a folder
// with anything in it: where the file system has no no-replace rename, to
// an empty folder made here first.
bool renameFolderToFreeName(int dir, const std::string& from, const std::string& to)
{
    if (::renameat2(dir, from.c_str(), dir, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A folder takes the place of an empty folder only.
    return ::mkdirat(dir, to.c_str(), 0700) == 0 && ::renameat(dir, from.c_str(), dir, to.c_str()) == 0;
}

// How a file of the staging folder takes a name: the file, the name
// wanted and the bytes to leave spare in it; the name taken, empty when it
// took none.
using NameTaker = std::function<std::string(const std::string& file, const std::string& wanted, std::size_t spare)>;

// Gives the video media of the folder the name wanted, shortened where the
// names there are too short for it with the longest suffix of its side
// files ("Name.en.vtt" beside "Name.mp4"), which follow its new name
// ("Name (1).en.vtt"). The video's new name; empty when it took none.
std::string nameVideo(int folder, const std::string& media, const std::string& wanted, const NameTaker& take)
{
    std::vector<std::string> sides;
    std::size_t spare = 0;
    for (const std::string& name : kvplatform::namesIn(folder)) {
        if (!isSideFile(folder, name, media))
            continue;
        sides.push_back(name);
        spare = std::max(spare, name.size() > media.size() ? name.size() - media.size() : 0);
    }
    const std::string placed = take(media, wanted, spare);
    if (placed.empty())
        return {};
    const std::string stem = fs::path(media).stem().string() + ".";
    const std::string placedStem = fs::path(placed).stem().string() + ".";
    for (const std::string& side : sides)
        take(side, placedStem + side.substr(stem.size()), 0);
    return placed;
}

// Renames file of the private folder to wanted, as far as the folder's
// names take it, when no other file has that name.
std::string renameWithin(int folder, const std::string& file, const std::string& wanted, std::size_t spare)
{
    const std::size_t longest = kvplatform::longestNameIn(folder);
    const std::string name = kvplatform::numberedName(wanted, 0, spare < longest ? longest - spare : 1);
    struct stat st = {};
    if (name == file)
        return name;
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
        return {};
    return ::renameat(folder, file.c_str(), folder, name.c_str()) == 0 ? name : std::string();
}

} // namespace

bool DownloadStaging::create(const fs::path& target)
{
    discard();
    if (target.empty())
        return false;
    UniqueFd folder(::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        return false;
    kvplatform::removeLeftovers(folder.get(), StagingForm, holdsFinishedVideo);
    if (!m_staging.create(folder.get(), StagingForm))
        return false;
    m_target = std::move(folder);
    m_given = target;
    return true;
}

fs::path DownloadStaging::folder() const
{
    if (!m_staging.held())
        return {};
    return fs::path("/proc") / std::to_string(::getpid()) / "fd" / std::to_string(m_staging.descriptor());
}

bool DownloadStaging::holds(const fs::path& path) const
{
    return m_staging.held() && path.parent_path() == folder();
}

DownloadStaging::Placed DownloadStaging::publish(const std::string& media, const std::string& wanted)
{
    Placed placed;
    if (!m_staging.held() || !isFinishedFile(m_staging.descriptor(), media)) {
        discard();
        return placed;
    }
    const int staging = m_staging.descriptor();
    const int target = m_target.get();
    const std::string name = nameVideo(
        staging, media, wanted, [&](const std::string& file, const std::string& to, std::size_t spare) {
            std::string placed;
            return kvplatform::moveToFreeName(staging, file, target, to, placed, spare) ? placed : std::string();
        });
    if (name.empty()) {
        placed.file = keep(media, wanted);
        placed.kept = !placed.file.empty();
        return placed;
    }
    placed.file = targetPath() / name;
    discard();
    return placed;
}

fs::path DownloadStaging::keep(const std::string& media, const std::string& wanted)
{
    const int staging = m_staging.descriptor();
    for (const std::string& name : kvplatform::namesIn(staging))
        if (name != media && !isSideFile(staging, name, media))
            kvplatform::removeTreeAt(staging, name);
    // Nothing but this download writes into its staging folder: a free name there stays free.
    const std::string named = nameVideo(staging, media, wanted,
                                        [&](const std::string& file, const std::string& to, std::size_t spare) {
                                            return renameWithin(staging, file, to, spare);
                                        });
    const std::string video = named.empty() ? media : named;
    const std::string& hidden = m_staging.name();
    const std::string visible = hidden.substr(1);
    const std::string name = renameFolderToFreeName(m_target.get(), hidden, visible) ? visible : hidden;
    const fs::path kept = targetPath() / name / video;
    m_staging.release();
    m_target.reset();
    return kept;
}

fs::path DownloadStaging::targetPath() const
{
    const std::string now = kvplatform::currentPath(m_target.get());
    return now.empty() ? m_given : fs::path(now);
}

void DownloadStaging::discard()
{
    if (m_staging.held())
        kvplatform::removeTreeAt(m_target.get(), m_staging.name());
    m_staging.release();
    m_target.reset();
}
