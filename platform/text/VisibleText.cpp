#include "VisibleText.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <memory>

namespace widetext {

bool isInvisible(char32_t c)
{
    return c == 0x00AD || c == 0x034F || c == 0x061C || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5
           || c == 0x180E || c == 0x2028 || c == 0x2029 || c == 0x2800 || c == 0x3164 || c == 0xFFA0
           || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064)
           || (c >= 0x2066 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB)
           || (c >= 0xE0000 && c <= 0xE007F);
}

namespace {

// The start of text up to the last UTF-8 character that ends within maxBytes.
std::string_view cutAtCodePoint(std::string_view text, std::size_t maxBytes)
{
    while (maxBytes > 0 && (static_cast<unsigned char>(text[maxBytes]) & 0xC0) == 0x80)
        --maxBytes;
    return text.substr(0, maxBytes);
}

struct TextCloser
{
    void operator()(UText* text) const { utext_close(text); }
};
struct BreakCloser
{
    void operator()(UBreakIterator* breaks) const { ubrk_close(breaks); }
};

} // namespace

std::string_view cutAtVisibleCharacter(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // ICU looks for boundaries from the start of a code point.
    const std::string_view whole = cutAtCodePoint(text, maxBytes);
    // Whether the cut is a boundary depends on the character that starts
    // there, at most 4 bytes; nothing after it counts.
    const std::string_view window = text.substr(0, whole.size() + 4);
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UText, TextCloser> utf8(
        utext_openUTF8(nullptr, window.data(), static_cast<int64_t>(window.size()), &status));
    const std::unique_ptr<UBreakIterator, BreakCloser> breaks(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status));
    if (U_SUCCESS(status))
        ubrk_setUText(breaks.get(), utf8.get(), &status);
    if (U_FAILURE(status)) // no break rules: whole code points at least
        return whole;
    const auto at = static_cast<int32_t>(whole.size());
    const int32_t end = ubrk_isBoundary(breaks.get(), at) ? at : ubrk_preceding(breaks.get(), at);
    return text.substr(0, end > 0 ? static_cast<std::size_t>(end) : 0);
}

} // namespace widetext
