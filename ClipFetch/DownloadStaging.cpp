#include "DownloadStaging.h"

#include <cstdlib>
#include <string>

namespace fs = std::filesystem;

namespace {

// Leftovers of an unfinished download.
bool isPartFile(const fs::path& file)
{
    std::string ext = file.extension().string();
    return ext == ".part" || ext == ".ytdl";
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

bool DownloadStaging::publish()
{
    if (m_folder.empty())
        return false;
    std::error_code ec;
    bool moved = false;
    bool failed = false;
    for (auto it = fs::directory_iterator(m_folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code fileError;
        if (!it->is_regular_file(fileError) || isPartFile(it->path()))
            continue;
        fs::rename(it->path(), m_target / it->path().filename(), fileError);
        if (fileError)
            failed = true;
        else
            moved = true;
    }
    failed = failed || ec;
    discard();
    return moved && !failed;
}

void DownloadStaging::discard()
{
    if (m_folder.empty())
        return;
    std::error_code ec;
    fs::remove_all(m_folder, ec);
    m_folder.clear();
}
