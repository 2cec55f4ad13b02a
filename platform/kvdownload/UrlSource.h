#pragma once

// Where the download library reads a URL from:
//  file:///path (or file://localhost/path)  -> the local file /path
//  http(s)://host[:port]/path[?query]       -> the network, or, while
//      $TESSARIN_FAKE_DOWNLOAD_ROOT is set, the local file <root>/host/path
// Percent escapes are decoded. A malformed URL, another scheme, or a path
// with "." or ".." segments (which could leave the root) is not valid.

#include <filesystem>
#include <string_view>

namespace kvdownload {

struct SourceMapping
{
    bool valid = false; // the URL is well formed
    std::filesystem::path file; // the local file; empty for a network source
};

SourceMapping sourceForUrl(std::string_view url);

} // namespace kvdownload
