#include "IOSInfoParser/PageCharset.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <initializer_list>
#include <strings.h>

namespace kvrecords::html {

namespace {

constexpr std::size_t PrescanBytes = 1024;
constexpr std::string_view Utf8 = "UTF-8";
constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Where text holds word from position from on, without regard to case.
std::size_t findWord(std::string_view text, std::string_view word, std::size_t from)
{
    const auto at = std::search(text.begin() + static_cast<std::ptrdiff_t>(std::min(from, text.size())), text.end(),
                                word.begin(), word.end(), [](char a, char b) { return lower(a) == lower(b); });
    return at == text.end() ? std::string_view::npos : static_cast<std::size_t>(at - text.begin());
}

// The label after "charset" (spaces, "=", spaces, an optional quote) in the
// text of one tag; "" when there is none.
std::string charsetIn(std::string_view tag)
{
    for (std::size_t at = findWord(tag, "charset", 0); at != std::string_view::npos;
         at = findWord(tag, "charset", at + 1)) {
        std::size_t i = at + 7;
        while (i < tag.size() && isSpace(tag[i]))
            ++i;
        if (i >= tag.size() || tag[i] != '=')
            continue;
        ++i;
        while (i < tag.size() && isSpace(tag[i]))
            ++i;
        if (i < tag.size() && (tag[i] == '"' || tag[i] == '\''))
            ++i;
        std::string label;
        for (; i < tag.size() && !isSpace(tag[i]) && tag[i] != '"' && tag[i] != '\'' && tag[i] != ';'; ++i)
            label.push_back(lower(tag[i]));
        if (!label.empty())
            return label;
    }
    return {};
}

bool isOneOf(const std::string& label, std::initializer_list<std::string_view> labels)
{
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

// The name iconv knows a declared label by; browsers read Latin-1 and ASCII
// as Windows-1252, GB2312 as GBK, and a page that calls itself UTF-16 in
// its own (byte) text as UTF-8. "" for a label no character set can have.
std::string decoderName(const std::string& label)
{
    const bool plain = std::all_of(label.begin(), label.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == ':';
    });
    if (!plain)
        return {};
    if (isOneOf(label, {"utf-8", "utf8", "unicode-1-1-utf-8", "utf-16", "utf-16le", "utf-16be"}))
        return std::string(Utf8);
    if (isOneOf(label, {"iso-8859-1", "iso8859-1", "iso_8859-1", "latin1", "l1", "ascii", "us-ascii", "cp819", "ibm819",
                        "cp1252", "windows-1252", "x-cp1252"}))
        return "WINDOWS-1252";
    if (isOneOf(label, {"gb2312", "gbk", "x-gbk", "chinese", "csgb2312"}))
        return "GB18030";
    return label;
}

// The bytes in the named character set as UTF-8; false when iconv does not
// know the set.
bool convert(std::string_view bytes, const std::string& from, std::string& out)
{
    iconv_t converter = ::iconv_open("UTF-8", from.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return false;
    out.clear();
    out.reserve(bytes.size() + bytes.size() / 2);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char buffer[16384];
    while (inLeft > 0) {
        char* to = buffer;
        std::size_t toLeft = sizeof buffer;
        const std::size_t done = ::iconv(converter, &in, &inLeft, &to, &toLeft);
        out.append(buffer, static_cast<std::size_t>(to - buffer));
        if (done != static_cast<std::size_t>(-1) || errno == E2BIG)
            continue;
        // A sequence that does not decode (or is cut at the end): one
        // replacement character, then on after its first byte.
        out += ReplacementCharacter;
        ++in;
        --inLeft;
    }
    ::iconv_close(converter);
    return true;
}

} // namespace

std::string declaredCharset(std::string_view page)
{
    const std::string_view head = page.substr(0, PrescanBytes);
    for (std::size_t at = findWord(head, "<meta", 0); at != std::string_view::npos;
         at = findWord(head, "<meta", at + 5)) {
        const std::size_t end = head.find('>', at);
        const std::string label = charsetIn(head.substr(at + 5, end == std::string_view::npos ? end : end - at - 5));
        if (!label.empty())
            return label;
    }
    return {};
}

bool pageToUtf8(std::string& page)
{
    std::string_view bytes = page;
    std::string from;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        page.erase(0, 3);
        return true;
    }
    if (bytes.substr(0, 2) == "\xFF\xFE") {
        from = "UTF-16LE";
        bytes.remove_prefix(2);
    } else if (bytes.substr(0, 2) == "\xFE\xFF") {
        from = "UTF-16BE";
        bytes.remove_prefix(2);
    } else {
        const std::string label = declaredCharset(bytes);
        from = label.empty() ? std::string(Utf8) : decoderName(label);
    }
    if (from.empty())
        return false;
    if (::strcasecmp(from.c_str(), "UTF-8") == 0)
        return true;
    std::string utf8;
    if (!convert(bytes, from, utf8))
        return false;
    page = std::move(utf8);
    return true;
}

} // namespace kvrecords::html
