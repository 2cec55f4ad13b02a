#include "Text.h"

#include <algorithm>

namespace devbridge {

namespace {

constexpr std::size_t MaxNameBytes = 200;
// The name of a file whose own name leaves nothing to show.
constexpr std::string_view StandInName = "Untitled";
// Longest text after the last dot that counts as an extension.
constexpr std::size_t MaxExtensionBytes = 16;

// Characters that show nothing or turn the text around them: bidi marks,
// embeddings, overrides and isolates, zero-width spaces and joiners, the
// soft hyphen, word joiners, invisible operators, the byte order mark and
// tag characters; the fillers that draw an empty cell (Hangul fillers,
// the blank Braille pattern, Khmer inherent vowels, the grapheme joiner)
// and the line and paragraph separators, which break the name's line. A
// file name made of them would read other than it is.
bool isInvisible(char32_t c)
{
    return c == 0x00AD || c == 0x034F || c == 0x061C || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5
           || c == 0x180E || c == 0x2028 || c == 0x2029 || c == 0x2800 || c == 0x3164 || c == 0xFFA0
           || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064)
           || (c >= 0x2066 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB)
           || (c >= 0xE0000 && c <= 0xE007F);
}

// The code point of the UTF-8 sequence at text[at] and its length; length
// 0 for a byte that starts no valid sequence.
char32_t decodeAt(std::string_view text, std::size_t at, std::size_t& length)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    length = 0;
    if (lead < 0x80) {
        length = 1;
        return lead;
    }
    const std::size_t size = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (size == 0 || at + size > text.size())
        return 0;
    char32_t c = lead & (0x7F >> size);
    for (std::size_t i = 1; i < size; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[size] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    length = size;
    return c;
}

// text cut to at most bytes, at a character's start.
std::string_view cutAtCharacter(std::string_view text, std::size_t bytes)
{
    if (text.size() <= bytes)
        return text;
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
        --bytes;
    return text.substr(0, bytes);
}

// text with separators, control characters and characters Windows
// refuses in names turned into '_', and characters that show nothing dropped.
std::string cleanedCharacters(std::string_view text)
{
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        const char32_t c = decodeAt(text, at, length);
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

} // namespace

std::string safeFileName(std::string_view name)
{
    // The extension is cleaned apart from the stem and added after it, so a
    // stem that leaves nothing ("...", only invisible characters) still
    // keeps it: "Untitled.mp3", never "mp3".
    std::string_view stem = name;
    std::string extension;
    if (const std::size_t dot = name.rfind('.');
        dot != std::string_view::npos && name.size() - dot - 1 <= MaxExtensionBytes) {
        stem = name.substr(0, dot);
        extension = cleanedCharacters(name.substr(dot + 1));
        trimEnd(extension);
    }
    std::string out = cleanedCharacters(stem);
    if (extension.empty())
        trimEnd(out);
    const std::size_t undotted = out.find_first_not_of('.'); // a leading dot hides a file
    out.erase(0, undotted == std::string::npos ? out.size() : undotted);
    if (out.find_first_not_of(' ') == std::string::npos)
        out = StandInName;
    // The stem is cut; the extension stays.
    const std::size_t room = MaxNameBytes - (extension.empty() ? 0 : extension.size() + 1);
    out = std::string(cutAtCharacter(out, room));
    return extension.empty() ? out : out + "." + extension;
}

bool isContainedRelativePath(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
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
