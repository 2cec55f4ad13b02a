#pragma once

// Where the stand-in download library reads a URL from:
//  file:///path (or file://localhost/path)  -> /path
//  http(s)://host[:port]/path[?query]       -> $TESSARIN_FAKE_DOWNLOAD_ROOT/host/path
// Percent escapes are decoded. A malformed URL, another scheme, or a path
// with "." or ".." segments (which could leave the root) yields nothing.

#include <filesystem>
#include <string_view>

namespace kvdownload {

struct SourceMapping
{
    bool valid = false;                // the URL is well formed
    std::filesystem::path file;        // empty when no download root is set
};

SourceMapping sourceForUrl(std::string_view url);

} // namespace kvdownload
