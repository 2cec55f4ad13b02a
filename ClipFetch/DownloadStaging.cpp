#include "DownloadStaging.h"

#include "FolderAt.h"
#include "FolderNames.h"
#include "FreeName.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;
using kvplatform::UniqueFd;

namespace {

// The staging folder's name: a dot hides it while the download runs.
constexpr const char* StagingPrefix = ".ClipFetch-";
// Tries at a free random staging name before the target folder counts as full.
constexpr int StagingNameTries = 100;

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
    struct stat st = {};
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != ".." && !isPartFile(name)
           && ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

// A side file of the video media: "Name.en.vtt" beside "Name.mp4".
bool isSideFile(int folder, const std::string& name, const std::string& media)
{
    const std::string stem = fs::path(media).stem().string() + ".";
    return name != media && name.compare(0, stem.size(), stem) == 0 && isFinishedFile(folder, name);
}

// Six random letters and digits.
std::string randomSuffix()
{
    static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
    std::string suffix(6, ' ');
    for (char& c : suffix)
        c = Letters[pick(random)];
    return suffix;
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

} // namespace

bool DownloadStaging::create(const fs::path& target)
{
    discard();
    if (target.empty())
        return false;
    UniqueFd folder(::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        return false;
    for (int i = 0; i < StagingNameTries; ++i) {
        const std::string name = StagingPrefix + randomSuffix();
        if (::mkdirat(folder.get(), name.c_str(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        m_staging.reset(::openat(folder.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!m_staging.valid()) {
            ::unlinkat(folder.get(), name.c_str(), AT_REMOVEDIR);
            return false;
        }
        m_target = std::move(folder);
        m_name = name;
        m_folder = target / name;
        return true;
    }
    return false;
}

DownloadStaging::Placed DownloadStaging::publish(const std::string& media)
{
    Placed placed;
    if (m_name.empty() || !isFinishedFile(m_staging.get(), media)) {
        discard();
        return placed;
    }
    std::string name;
    if (!kvplatform::moveToFreeName(m_staging.get(), media, m_target.get(), media, name)) {
        placed.file = keep(media);
        placed.kept = !placed.file.empty();
        return placed;
    }
    placed.file = targetPath() / name;
    // "Name.en.vtt" beside "Name.mp4" follows it to "Name (1).en.vtt".
    const std::string stem = fs::path(media).stem().string() + ".";
    const std::string placedStem = fs::path(name).stem().string() + ".";
    for (const std::string& side : kvplatform::namesIn(m_staging.get())) {
        if (!isSideFile(m_staging.get(), side, media))
            continue;
        std::string sidePlaced;
        kvplatform::moveToFreeName(m_staging.get(), side, m_target.get(), placedStem + side.substr(stem.size()),
                                   sidePlaced);
    }
    discard();
    return placed;
}

fs::path DownloadStaging::keep(const std::string& media)
{
    for (const std::string& name : kvplatform::namesIn(m_staging.get()))
        if (name != media && !isSideFile(m_staging.get(), name, media))
            kvplatform::removeTreeAt(m_staging.get(), name);
    const std::string visible = m_name.substr(1);
    const std::string name = renameFolderToFreeName(m_target.get(), m_name, visible) ? visible : m_name;
    const fs::path kept = targetPath() / name / media;
    m_staging.reset();
    m_target.reset();
    m_name.clear();
    m_folder.clear();
    return kept;
}

fs::path DownloadStaging::targetPath() const
{
    const std::string now = kvplatform::currentPath(m_target.get());
    return now.empty() ? m_folder.parent_path() : fs::path(now);
}

void DownloadStaging::discard()
{
    if (!m_name.empty())
        kvplatform::removeTreeAt(m_target.get(), m_name);
    m_staging.reset();
    m_target.reset();
    m_name.clear();
    m_folder.clear();
}
