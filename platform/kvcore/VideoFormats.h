#pragma once

// Video files by extension (lower case, without the dot): which the library
// takes as videos, and which of them the device cannot play, so that an
// import converts them to MP4 first (or leaves them out when converting is
// off). The device library and the import window ask the same table.

#include <algorithm>
#include <array>
#include <string_view>

namespace kvcore {

inline bool isVideoExtension(std::string_view ext)
{
    constexpr std::array<std::string_view, 13> videos = {"mp4", "m4v",  "mov", "avi", "mkv", "wmv", "flv",
                                                         "webm", "mpg", "mpeg", "3gp", "rm", "rmvb"};
    return std::find(videos.begin(), videos.end(), ext) != videos.end();
}

inline bool needsTranscoding(std::string_view ext)
{
    return isVideoExtension(ext) && ext != "mp4" && ext != "m4v" && ext != "mov";
}

} // namespace kvcore
