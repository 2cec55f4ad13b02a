#include "SafeFileName.h"

#include "VisibleText.h"

#include <algorithm>

namespace widetext {

namespace {

// Longest text after the last dot that counts as an extension.
constexpr std::size_t MaxExtensionBytes = 16;

// text with separators, control characters and characters Windows refuses
// in names turned into '_', and characters that show nothing dropped.
std::string cleanedCharacters(std::string_view text)
{
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        const char32_t c = decodeUtf8At(text, at, length);
        if (length == 0) {
            out.push_back('_'); // a byte of no character
            ++at;
            continue;
        }
        const std::string_view character = text.substr(at, length);
        at += length;
        if (isInvisible(c))
            continue;
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?'
            || c == '"' || c == '<' || c == '>' || c == '|')
            out.push_back('_');
        else
            out += character;
    }
    return out;
}

// Drops the blanks and dots a name ends in.
void trimEnd(std::string& text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '.'))
        text.pop_back();
}

// Drops the dots a name starts with (a leading dot hides a file) and the
// blanks among them.
void trimStart(std::string& text)
{
    text.erase(0, std::min(text.find_first_not_of(". "), text.size()));
}

} // namespace

std::string visibleStem(std::string_view stem)
{
    std::string out = cleanedCharacters(stem);
    trimStart(out);
    return out;
}

std::string safeFileName(std::string_view stem, std::string_view extension, std::size_t maxBytes)
{
    std::string ext = cleanedCharacters(extension);
    trimEnd(ext);
    std::string out = cleanedCharacters(stem);
    if (ext.empty())
        trimEnd(out);
    trimStart(out);
    if (out.empty())
        out = StandInFileName;
    const std::size_t room = ext.empty() ? maxBytes : maxBytes > ext.size() + 1 ? maxBytes - ext.size() - 1 : 0;
    out = std::string(cutAtVisibleCharacter(out, room));
    return ext.empty() ? out : out + "." + ext;
}

std::string safeFileName(std::string_view name, std::size_t maxBytes)
{
    if (const std::size_t dot = name.rfind('.');
        dot != std::string_view::npos && name.size() - dot - 1 <= MaxExtensionBytes)
        return safeFileName(name.substr(0, dot), name.substr(dot + 1), maxBytes);
    return safeFileName(name, std::string_view(), maxBytes);
}

} // namespace widetext
