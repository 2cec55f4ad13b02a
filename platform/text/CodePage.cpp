/*
 * Decodes bytes of uncertain encoding into wide text. The legacy code page comes from the stored
 * language or, failing that, from the process locale; iconv turns such bytes into UTF-8, which is
 * then widened. Undeclared text is first read as UTF-8, and only what does not fit goes through
 * the code page. The decoders drop NUL characters from their results, and undecodable bytes become
 * U+FFFD rather than an error.
 */
#include "CodePage.h"

#include "KvRegistry.h"
#include "StoredLanguage.h"
#include "WideText.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iconv.h>
#include <memory>
#include <string>

namespace widetext {

namespace {

constexpr std::string_view Western = "WINDOWS-1252";

struct LanguagePage
{
    std::string_view language;
    std::string_view codePage;
};

// Windows' code page of each language that has one other than Western
// (Chinese apart: it depends on the territory).
constexpr LanguagePage LanguagePages[] = {
    {"ja", "CP932"},        {"ko", "CP949"},        {"th", "CP874"},        {"cs", "WINDOWS-1250"},
    {"pl", "WINDOWS-1250"}, {"hu", "WINDOWS-1250"}, {"sk", "WINDOWS-1250"}, {"sl", "WINDOWS-1250"},
    {"hr", "WINDOWS-1250"}, {"ro", "WINDOWS-1250"}, {"bs", "WINDOWS-1250"}, {"sq", "WINDOWS-1250"},
    {"ru", "WINDOWS-1251"}, {"uk", "WINDOWS-1251"}, {"be", "WINDOWS-1251"}, {"bg", "WINDOWS-1251"},
    {"mk", "WINDOWS-1251"}, {"sr", "WINDOWS-1251"}, {"kk", "WINDOWS-1251"}, {"mn", "WINDOWS-1251"},
    {"el", "WINDOWS-1253"}, {"tr", "WINDOWS-1254"}, {"az", "WINDOWS-1254"}, {"he", "WINDOWS-1255"},
    {"yi", "WINDOWS-1255"}, {"ar", "WINDOWS-1256"}, {"fa", "WINDOWS-1256"}, {"ur", "WINDOWS-1256"},
    {"lt", "WINDOWS-1257"}, {"lv", "WINDOWS-1257"}, {"et", "WINDOWS-1257"}, {"vi", "WINDOWS-1258"},
};

// The locale the C library takes its character rules from.
std::string_view processLocale()
{
    // The first variable that is set and not empty wins, in the C library's own order of
    // precedence.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return {};
}

struct IconvCloser
{
    void operator()(void* converter) const { iconv_close(static_cast<iconv_t>(converter)); }
};
using Converter = std::unique_ptr<void, IconvCloser>;

Converter openToUtf8(std::string_view codePage)
{
    iconv_t converter = iconv_open("UTF-8", std::string(codePage).c_str());
    // iconv_open reports failure as -1, not null; mapping it to null lets callers test the pointer
    // and keeps iconv_close away from it.
    return Converter(converter == reinterpret_cast<iconv_t>(-1) ? nullptr : converter);
}

// The bytes as UTF-8 through converter, U+FFFD for each byte that starts
// no character.
std::string convert(iconv_t converter, std::string_view bytes)
{
    std::string utf8;
    char buffer[256];
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
        utf8.append(buffer, static_cast<std::size_t>(out - buffer));
        // E2BIG only means that the buffer is full: in and inLeft have advanced, and the next
        // round goes on from there. Other errors mean an invalid or cut-off character, so one byte
        // is replaced and skipped, which also guarantees that the loop ends.
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            utf8 += "\xEF\xBF\xBD";
            ++in;
            --inLeft;
            // Returns the converter to its initial state, so that the bad byte does not affect the
            // next character.
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return utf8;
}

std::wstring withoutNul(std::wstring text)
{
    text.erase(std::remove(text.begin(), text.end(), L'\0'), text.end());
    return text;
}

// bytes in the code page, or in Windows-1252 when only that reads them whole.
std::wstring fromLegacy(std::string_view bytes, std::string_view codePage)
{
    std::wstring text = fromCodePage(bytes, codePage);
    // For example, "caf\xE9" ends in a lead byte without its partner in CP932, which gives U+FFFD,
    // while Windows-1252 reads it whole as "café". If both fail, the result of the requested code
    // page stands.
    if (codePage == Western || text.find(L'\xFFFD') == std::wstring::npos)
        return text;
    std::wstring western = fromCodePage(bytes, Western);
    return western.find(L'\xFFFD') == std::wstring::npos ? western : text;
}

} // namespace

std::string_view codePageOfLanguage(std::string_view locale)
{
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@-"));
    if (language == "zh") {
        // "zh_TW.UTF-8" gives the territory "TW" and so CP950; a plain "zh" has none and gets GBK.
        const std::size_t at = locale.find_first_of("_-");
        const std::string_view territory = at == std::string_view::npos ? std::string_view() : locale.substr(at + 1, 2);
        return territory == "TW" || territory == "HK" || territory == "MO" ? "CP950" : "GBK";
    }
    for (const LanguagePage& row : LanguagePages)
        if (row.language == language)
            return row.codePage;
    return Western;
}

std::string_view legacyCodePage(const kvregistry::Registry& registry)
{
    const int language = kvregistry::storedLanguageId(registry);
    // Id 0 means English as well as no usable choice, so both cases follow the process locale.
    return codePageOfLanguage(language != 0 ? kvregistry::languageOf(language).code : processLocale());
}

std::wstring fromCodePage(std::string_view bytes, std::string_view codePage)
{
    Converter converter = openToUtf8(codePage);
    // A code page unknown to iconv is read as Windows-1252.
    if (!converter)
        converter = openToUtf8(Western);
    if (!converter) { // no iconv tables at all: Latin-1
        std::wstring latin1(bytes.begin(), bytes.end());
        // Where char is signed, the byte 0xE9 widens to a negative value; the mask brings it back
        // to U+00E9.
        std::transform(latin1.begin(), latin1.end(), latin1.begin(), [](wchar_t c) { return c & 0xFF; });
        return withoutNul(std::move(latin1));
    }
    return withoutNul(fromUtf8(convert(static_cast<iconv_t>(converter.get()), bytes)));
}

bool isUtf8(std::string_view bytes)
{
    for (std::size_t at = 0, length = 0; at < bytes.size(); at += length) {
        decodeUtf8At(bytes, at, length);
        // Must be tested before the loop advances: a length of 0 would keep it at the same place
        // forever.
        if (length == 0)
            return false;
    }
    return true;
}

std::wstring fromUndeclared(std::string_view bytes, std::string_view codePage)
{
    // The UTF-8 characters and the runs of stray bytes between them.
    std::string stray;
    std::size_t multiByte = 0;
    std::size_t strayBytes = 0;
    std::wstring mixed;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t length = 0;
        const char32_t c = decodeUtf8At(bytes, at, length);
        if (length == 0) {
            stray += bytes[at++];
            ++strayBytes;
            continue;
        }
        if (!stray.empty()) {
            // A run of stray bytes is decoded as a whole, so that double-byte characters made of
            // such bytes stay together.
            mixed += fromLegacy(stray, codePage);
            stray.clear();
        }
        multiByte += length > 1 ? 1 : 0;
        mixed += static_cast<wchar_t>(c);
        at += length;
    }
    if (strayBytes == 0)
        return withoutNul(std::move(mixed));
    // With more stray bytes than multi-byte characters the text is taken as legacy throughout and
    // decoded again from the start. Decoding by runs would break characters whose second byte is
    // ASCII, such as 0x83 0x5C in CP932. One UTF-8 "é" and one stray byte are a tie, which keeps
    // the mixed reading.
    if (multiByte < strayBytes)
        return fromLegacy(bytes, codePage);
    // Adds the run that reaches the end of the text, which no later character has flushed.
    mixed += fromLegacy(stray, codePage);
    return withoutNul(std::move(mixed));
}

} // namespace widetext
