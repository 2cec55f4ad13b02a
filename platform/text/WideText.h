#pragma once

// The three wide-text forms of the suite and the conversions between them:
//  - QString inside Qt code,
//  - std::wstring (UTF-32 on Linux) across C++ interfaces between our libraries,
//  - char16_t / std::u16string (UTF-16) wherever a byte layout is fixed.

#include <string>
#include <string_view>

namespace widetext {

inline std::u16string toU16(std::wstring_view w)
{
    std::u16string out;
    out.reserve(w.size());
    for (wchar_t wc : w) {
        auto c = static_cast<char32_t>(wc);
        if (c >= 0x10000 && c <= 0x10FFFF) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else if (c > 0x10FFFF) {
            out.push_back(u'\xFFFD');
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

inline std::wstring toWide(std::u16string_view s)
{
    std::wstring out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        out.push_back(static_cast<wchar_t>(c));
    }
    return out;
}

// Length of a zero-terminated UTF-16 text bounded by max units.
inline std::size_t u16len(const char16_t* s, std::size_t max = std::u16string::npos)
{
    std::size_t n = 0;
    while (n < max && s[n])
        ++n;
    return n;
}

// Copies text into a fixed UTF-16 field, truncating and always terminating.
template <std::size_t N>
void copyToField(char16_t (&field)[N], std::u16string_view text)
{
    std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    text.copy(field, n);
    field[n] = 0;
}

} // namespace widetext

#ifdef QT_CORE_LIB
#include <QString>

namespace widetext {

inline std::u16string toU16(const QString& s)
{
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size()));
}

inline QString toQString(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<int>(s.size()));
}

inline QString toQString(std::wstring_view w)
{
    return QString::fromWCharArray(w.data(), static_cast<int>(w.size()));
}

} // namespace widetext
#endif

// UTF-8 conversions, header-only.
namespace widetext {

inline std::string toUtf8(std::wstring_view w)
{
    std::string out;
    out.reserve(w.size());
    for (wchar_t wc : w) {
        auto c = static_cast<char32_t>(wc);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// The code point of the UTF-8 sequence at text[at] and its length; length 0
// for a byte that starts no valid sequence: a stray continuation byte, a
// sequence cut short, an overlong form ("C0 80" for NUL), a surrogate or a
// code point beyond U+10FFFF.
inline char32_t decodeUtf8At(std::string_view text, std::size_t at, std::size_t& length)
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

// UTF-8 text as wide text. What is not valid UTF-8 (see decodeUtf8At)
// becomes one U+FFFD for its first byte and the continuation bytes after it.
inline std::wstring fromUtf8(std::string_view s)
{
    std::wstring out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t length = 0;
        const char32_t c = decodeUtf8At(s, i, length);
        if (length == 0) {
            out.push_back(L'\xFFFD');
            for (++i; i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; ++i) {
            }
            continue;
        }
        out.push_back(static_cast<wchar_t>(c));
        i += length;
    }
    return out;
}

} // namespace widetext
