/*
 * Judges a relative path by its text alone, part by part, without asking the file system, so
 * symbolic links are not followed.
 */
#include "Text.h"

#include <algorithm>

namespace devbridge {

bool isContainedRelativePath(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // Running up to size() itself lets a trailing slash ("a/") yield an empty last part, which is
    // refused.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace devbridge
