/*
 * Maps a file, http or https URL to a local path without touching the file system. sourceForUrl
 * picks the branch by scheme, and both branches decode the path first and check its segments
 * afterwards.
 */
#include "UrlSource.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

namespace kvdownload {

namespace {

// The prefix must be given in lower case; only text is folded.
bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<std::string> percentDecoded(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return std::nullopt;
        int hi = hexValue(text[i + 1]);
        int lo = hexValue(text[i + 2]);
        // %41 gives 4 * 16 + 1 = 65, the letter A. %00 is refused, as a zero byte would cut the
        // path short in system calls.
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0))
            return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

// An absolute path made only of plain segments.
bool isPlainAbsolutePath(const std::string& path)
{
    // A trailing slash names a folder and not a file. Callers pass the decoded path, so "%2e%2e"
    // is seen here as "..".
    if (path.empty() || path.front() != '/' || path.back() == '/')
        return false;
    std::size_t start = 1;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string_view segment(path.data() + start, end - start);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::string_view hostOf(std::string_view authority)
{
    if (auto at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        // An unclosed bracket gives an empty host, which webUrl refuses.
        return close == std::string_view::npos ? std::string_view{} : authority.substr(1, close - 1);
    }
    return authority.substr(0, authority.find(':'));
}

SourceMapping fileUrl(std::string_view rest)
{
    // Nine of the ten characters go, keeping the slash: "localhost/tmp/a" becomes "/tmp/a".
    // Another host leaves no leading slash and fails the check below.
    if (startsWithNoCase(rest, "localhost/"))
        rest.remove_prefix(9);
    auto path = percentDecoded(rest);
    if (!path || !isPlainAbsolutePath(*path))
        return {};
    return {true, std::filesystem::path(*path)};
}

SourceMapping webUrl(std::string_view rest)
{
    std::size_t slash = rest.find('/');
    std::string host(hostOf(rest.substr(0, slash)));
    if (host.empty() || slash == std::string_view::npos)
        return {};
    for (char& c : host)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (host == "." || host == ".." || host.find('%') != std::string::npos)
        return {};
    std::string_view pathPart = rest.substr(slash);
    // Cut before decoding, so an escaped %3F stays part of the file name.
    pathPart = pathPart.substr(0, pathPart.find_first_of("?#"));
    auto path = percentDecoded(pathPart);
    if (!path || !isPlainAbsolutePath(*path))
        return {};
    const char* root = std::getenv("TESSARIN_FAKE_DOWNLOAD_ROOT");
    if (!root || !*root)
        return {true, {}};
    return {true, std::filesystem::path(root) / host / path->substr(1)};
}

} // namespace

SourceMapping sourceForUrl(std::string_view url)
{
    if (startsWithNoCase(url, "file://"))
        return fileUrl(url.substr(7));
    if (startsWithNoCase(url, "http://"))
        return webUrl(url.substr(7));
    if (startsWithNoCase(url, "https://"))
        return webUrl(url.substr(8));
    return {};
}

} // namespace kvdownload
