/*
 * Converts between wide text and UTF-8, escapes text for HTML, and reads or appends files through
 * raw descriptors. The conversions cut their input at the first NUL before widetext sees it, and
 * the HTML escaping works on the bytes they return. readFileText and readFileBelow only open a
 * descriptor and leave checking and reading to readOpenFile. readFileStart has its own loop
 * because it must accept files larger than its limit.
 */
#include "IOSInfoParser/TextHelpers.h"

#include "FdIo.h"
#include "UniqueFd.h"
#include "WideText.h"

#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

using kvplatform::UniqueFd;

namespace {

// The view points into the buffer of text, so text must outlive it. L"ab\0cd" gives a view of two
// characters, because the length is counted from c_str().
template <typename Char>
std::basic_string_view<Char> upToNul(const std::basic_string<Char>& text)
{
    return std::basic_string_view<Char>(text.c_str());
}

template <typename Text>
void replaceEvery(Text& text, const Text& find, const Text& replacement)
{
    // An empty find matches at every position, so the loop below would never reach npos.
    if (find.empty())
        return;
    // Replacing "a" by "aa" in "aba": the match at 0 gives "aaba", the search resumes at 2 and
    // finds 3, giving "aabaa", and from 5 nothing is left.
    for (auto pos = text.find(find); pos != Text::npos; pos = text.find(find, pos + replacement.size()))
        text.replace(pos, find.size(), replacement);
}

} // namespace

std::string wStringToUtf8(const std::wstring& text)
{
    return widetext::toUtf8(upToNul(text));
}

std::wstring utf8ToWString(const std::string& text)
{
    return widetext::fromUtf8(upToNul(text));
}

std::string wStringToMultiByte(const std::wstring& text)
{
    return wStringToUtf8(text);
}

std::string toHtmlText(const std::wstring& text, bool escape)
{
    std::string utf8 = wStringToUtf8(text);
    if (!escape)
        return utf8;
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        switch (byte) {
        case '&':
            out += "&amp;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        case '\t':
        case '\n':
            out.push_back(static_cast<char>(byte));
            break;
        default:
            // A carriage return becomes "&#13;". NUL does not get here, since the conversion
            // stopped before it.
            if (byte < 0x20 || byte == 0x7F) {
                out += "&#" + std::to_string(byte) + ";";
            } else if (byte == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
                // U+0085 is C2 85: neither byte is written, and this step passes the second.
                // U+00A0 is C2 A0, above the range, and is kept.
                ++i; // a C1 control: no page form reads back as it
            } else {
                out.push_back(static_cast<char>(byte));
            }
        }
    }
    return out;
}

void replaceAll(std::string& text, const std::string& find, const std::string& replacement)
{
    replaceEvery(text, find, replacement);
}

void replaceAll(std::wstring& text, const std::wstring& find, const std::wstring& replacement)
{
    replaceEvery(text, find, replacement);
}

std::wstring intToWString(int value)
{
    return std::to_wstring(value);
}

bool readFileText(const std::string& path, std::string& text, std::size_t maxBytes)
{
    text.clear();
    // The UniqueFd temporary lives until the whole expression ends, so the descriptor is still
    // held while readOpenFile uses it. A failed open arrives there as a negative number and is
    // refused.
    return readOpenFile(UniqueFd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)).get(), text, maxBytes);
}

bool readFileStart(const std::string& path, std::string& text, std::size_t bytes)
{
    text.clear();
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st = {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // The full size is allocated whatever the file holds, so bytes should be modest. With 1024
    // asked of a 300-byte file, the loop stops at end of file and the text shrinks to 300.
    text.resize(bytes);
    std::size_t done = 0;
    while (done < bytes) {
        const ssize_t n = ::read(fd.get(), text.data() + done, bytes - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            text.clear();
            return false;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    text.resize(done);
    return true;
}

bool readFileBelow(int folder, const std::string& name, std::string& text, std::size_t maxBytes)
{
    text.clear();
    // O_NOFOLLOW below covers only the last part of a path, so a name with a slash could still
    // pass through a linked folder.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return false;
    return readOpenFile(UniqueFd(::openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC)).get(),
                        text, maxBytes);
}

bool readOpenFile(int fd, std::string& text, std::size_t maxBytes)
{
    struct stat st = {};
    // This refuses an oversized file before reading; maxBytes is passed on to readToEnd as well
    // because the size may change afterwards.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > maxBytes)
        return false;
    // Read to the end: the file may have grown since fstat.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    if (!kvplatform::readToEnd(fd, bytes, maxBytes))
        return false;
    text = std::move(bytes);
    return true;
}

bool appendFileText(const std::string& path, const std::string& text)
{
    // With O_APPEND each write lands at the current end of the file, even if another process has
    // extended it meanwhile. The mode matters only when the file is created, and the umask narrows
    // it.
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (!fd.valid())
        return false;
    return kvplatform::writeAll(fd.get(), text.data(), text.size());
}
