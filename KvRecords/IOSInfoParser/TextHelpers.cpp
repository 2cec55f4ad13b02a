#include "IOSInfoParser/TextHelpers.h"

#include "FdIo.h"
#include "UniqueFd.h"
#include "WideText.h"

#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

using kvplatform::UniqueFd;

namespace {

template <typename Char>
std::basic_string_view<Char> upToNul(const std::basic_string<Char>& text)
{
    return std::basic_string_view<Char>(text.c_str());
}

template <typename Text>
void replaceEvery(Text& text, const Text& find, const Text& replacement)
{
    if (find.empty())
        return;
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
    std::string out = wStringToUtf8(text);
    if (escape) {
        replaceAll(out, "&", "&amp;");
        replaceAll(out, ">", "&gt;");
        replaceAll(out, "<", "&lt;");
        replaceAll(out, "\"", "&quot;");
        replaceAll(out, "'", "&#39;");
        replaceAll(out, "\r", "&#13;");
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
    return readOpenFile(UniqueFd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)).get(), text, maxBytes);
}

bool readFileBelow(int folder, const std::string& name, std::string& text, std::size_t maxBytes)
{
    text.clear();
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return false;
    return readOpenFile(UniqueFd(::openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC)).get(),
                        text, maxBytes);
}

bool readOpenFile(int fd, std::string& text, std::size_t maxBytes)
{
    struct stat st {};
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
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (!fd.valid())
        return false;
    return kvplatform::writeAll(fd.get(), text.data(), text.size());
}
