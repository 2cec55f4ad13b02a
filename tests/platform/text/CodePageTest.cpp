// Text that declares no character set is UTF-8 when it reads as UTF-8 and
// else in the person's legacy code page, chosen by the UI language or, while
// that is English, by the locale; one stray byte never turns UTF-8 text into
// another script, and no NUL comes out.

#include "CodePage.h"
#include "KvRegistry.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::ScopedVariable;

namespace {

// Escapes bytes that do not print, so a failure message shows exactly which bytes were read.
std::string printable(const std::string& bytes)
{
    return testing::PrintToString(bytes);
}

} // namespace

TEST(TagText, UndeclaredTextIsUtf8ElseInTheLegacyCodePage)
{
    // Where a hex escape is followed by a letter from a to f, the literal is split in two, as in
    // "\xC9" "dith"; otherwise the escape would swallow the d as another digit.
    struct Case
    {
        // A std::string, because two cases hold a NUL in the middle and pass their length:
        // "nul\0inside" is 3 + 1 + 6 = 10 bytes.
        std::string bytes;
        // Asked only when the bytes are not UTF-8, and dropped again when they do not fit it. In
        // GBK the F6 of "Bj\xF6rk" pairs with the r after it and gives one Han character, but the
        // E9 that ends "Caf\xE9" has no second byte, so that text is read as Windows-1252.
        const char* codePage;
        std::wstring expected;
    };
    // clang-format off
    const Case cases[] = {
        {"plain ascii",                              "WINDOWS-1252", L"plain ascii"},
        {"\xE6\xA0\x87\xE9\xA2\x98",                 "GBK",          L"标题"},          // UTF-8
        {"\xE6\xA0\x87\xE9\xA2\x98",                 "WINDOWS-1252", L"标题"},
        {"smile \xF0\x9F\x98\x80",                   "WINDOWS-1252", L"smile \U0001F600"},
        {"Bj\xF6rk",                                 "WINDOWS-1252", L"Björk"},         // Latin-1
        {"\xC9" "dith Piaf",                         "WINDOWS-1252", L"Édith Piaf"},
        {"\xDC" "ber den Wolken",                    "WINDOWS-1252", L"Über den Wolken"},
        {"Sigur R\xF3s",                             "WINDOWS-1252", L"Sigur Rós"},
        {"\x93Quoted\x94 \x80 5",                    "WINDOWS-1252", L"“Quoted” € 5"},
        {"Bj\xF6rk",                                 "GBK",          L"Bj鰎k"},         // the person's code page is GBK
        {"Caf\xE9",                                  "GBK",          L"Café"},          // no GBK, but Windows-1252
        {"\xB1\xEA\xCC\xE2",                         "GBK",          L"标题"},          // GBK
        {"\xB1\xEA\xCC\xE2",                         "WINDOWS-1252", L"±êÌâ"},
        {"\xD3\xA6\xD3\xC3",                         "GBK",          L"应用"},          // one pair reads as UTF-8
        {"\xA4\xA4\xA4\xE5",                         "CP950",        L"中文"},          // Big5
        {"\x93\xFA\x96\x7B",                         "CP932",        L"日本"},          // Shift_JIS
        {"\x85Gran d\xC3\xAD" "a",                   "WINDOWS-1252", L"…Gran día"},     // one stray byte
        {"\x85Gran d\xC3\xAD" "a",                   "GBK",          L"…Gran día"},
        {"Caf\xC3\xA9 na\xEFve",                     "WINDOWS-1252", L"Café naïve"},
        {"Over\xC0\x80long",                         "WINDOWS-1252", L"OverÀ€long"},    // overlong NUL
        {"Over\xE0\x80\x80long",                     "WINDOWS-1252", L"Overà€€long"},
        {"\xED\xA0\x80 surrogate",                   "WINDOWS-1252", L"í\u00A0€ surrogate"},
        {"cut \xE6\xA0",                             "WINDOWS-1252", L"cut æ\u00A0"},
        {std::string("nul\0inside", 10),             "WINDOWS-1252", L"nulinside"},
        {std::string("B\xF6\0rk", 5),                "WINDOWS-1252", L"Börk"},
        {"tab\tand\nline",                           "WINDOWS-1252", L"tab\tand\nline"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(widetext::fromUndeclared(c.bytes, c.codePage), c.expected) << printable(c.bytes) << " " << c.codePage;
}

TEST(TagText, OnlyWellFormedUtf8IsUtf8)
{
    // Empty text counts as UTF-8. The refused cases lie just past a limit: F4 8F BF BF is the last
    // code point and passes, F4 90 is the first beyond it; C1 BF spells in two bytes what fits in
    // one; C3 is a lead byte that needs a continuation, and "(" is none.
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"plain ascii", true},
        {"\xE6\xA0\x87\xE9\xA2\x98", true},
        {"smile \xF0\x9F\x98\x80", true},
        {"\xF4\x8F\xBF\xBF", true}, // U+10FFFF
        {"cut \xE6\xA0", false},
        {"\xB1\xEA\xCC\xE2", false},
        {"\x80 lone continuation", false},
        {"\xC0\x80", false}, // overlong NUL
        {"\xC1\xBF", false},
        {"\xE0\x80\x80", false},
        {"\xF0\x80\x80\x80", false},
        {"\xED\xA0\x80", false}, // surrogate
        {"\xF4\x90\x80\x80", false}, // beyond U+10FFFF
        {"\xF8\x88\x80\x80\x80", false},
        {"\xC3(", false},
    };
    for (const auto& [bytes, utf8] : cases)
        EXPECT_EQ(widetext::isUtf8(bytes), utf8) << printable(bytes);
}

TEST(TagText, ACodePageReadsWhatItCanAndReplacesTheRest)
{
    // FF starts no GBK character, so it alone becomes U+FFFD and reading goes on at the b. Unlike
    // fromUndeclared, this call stays with the code page it was given and does not turn to
    // Windows-1252 for bytes that do not fit.
    EXPECT_EQ(widetext::fromCodePage("a\xFF"
                                     "b",
                                     "GBK"),
              L"a\uFFFDb");
    EXPECT_EQ(widetext::fromCodePage("\xC0\xE1", "WINDOWS-1251"), L"Аб");
    EXPECT_EQ(widetext::fromCodePage("\xE9t\xE9", "NO-SUCH-CODE-PAGE"), L"été") << "Windows-1252 instead";
    // The length is passed because the literal taken alone would end at its NUL; the NUL is
    // dropped here too.
    EXPECT_EQ(widetext::fromCodePage(std::string("a\0b", 3), "GBK"), L"ab");
}

TEST(LegacyCodePage, OfALanguageOrLocale)
{
    // For Chinese the region decides: TW and HK give CP950, while CN, SG and no region give GBK.
    // The character set after the dot has no say, so zh_CN.UTF-8 and zh_CN.GBK agree. Names that
    // tell no language, such as C, POSIX or an empty one, end at WINDOWS-1252.
    const std::pair<const char*, const char*> cases[] = {
        {"zh_CN.UTF-8", "GBK"},
        {"zh_CN.GBK", "GBK"},
        {"zh_SG", "GBK"},
        {"zh", "GBK"},
        {"zh_TW", "CP950"},
        {"zh_TW.UTF-8", "CP950"},
        {"zh_HK.Big5-HKSCS", "CP950"},
        {"ja", "CP932"},
        {"ja_JP.UTF-8", "CP932"},
        {"ko_KR.UTF-8", "CP949"},
        {"ru_RU.UTF-8", "WINDOWS-1251"},
        {"pl_PL.UTF-8", "WINDOWS-1250"},
        {"el_GR", "WINDOWS-1253"},
        {"tr_TR.UTF-8@euro", "WINDOWS-1254"},
        {"de", "WINDOWS-1252"},
        {"pt_BR.UTF-8", "WINDOWS-1252"},
        {"en_US.UTF-8", "WINDOWS-1252"},
        {"C.UTF-8", "WINDOWS-1252"},
        {"POSIX", "WINDOWS-1252"},
        {"", "WINDOWS-1252"},
    };
    for (const auto& [locale, codePage] : cases)
        EXPECT_EQ(widetext::codePageOfLanguage(locale), codePage) << locale;
}

// The UI language chosen tells the code page; English leaves it to the
// locale the C library reads (LC_ALL, else LC_CTYPE, else LANG).
TEST(LegacyCodePage, TheUiLanguageElseTheLocale)
{
    using kvregistry::Root;
    // A registry in a new folder holds no language yet, so the checks before the first
    // chooseLanguage see the locale alone.
    kvregistry::Registry registry(testsupport::makeTempDir("registry"));
    const wchar_t key[] = L"SOFTWARE\\Korvane\\Tessarin";
    // A failed ASSERT returns from this lambda only, and the test goes on after the call.
    const auto chooseLanguage = [&](const wchar_t* name) {
        ASSERT_TRUE(registry.createKey(Root::CurrentUser, key));
        ASSERT_TRUE(registry.setValue(Root::CurrentUser, key, L"Language", kvregistry::Value::string(name)));
    };
    ScopedVariable language("LANG", "zh_CN.UTF-8");
    ScopedVariable characters("LC_CTYPE", nullptr);
    {
        // LC_ALL outranks the other two, so it has to be out of the way before LANG, and then
        // LC_CTYPE, can decide.
        ScopedVariable all("LC_ALL", nullptr);
        EXPECT_EQ(widetext::legacyCodePage(registry), "GBK") << "no language chosen: LANG";
        ScopedVariable ctype("LC_CTYPE", "ja_JP.UTF-8");
        EXPECT_EQ(widetext::legacyCodePage(registry), "CP932") << "LC_CTYPE before LANG";
    }
    ScopedVariable all("LC_ALL", "de_DE.UTF-8");
    EXPECT_EQ(widetext::legacyCodePage(registry), "WINDOWS-1252") << "LC_ALL before both";

    // A Chinese locale tells the two sources apart: English and the unknown name follow it to GBK,
    // while German stays at WINDOWS-1252 in spite of it.
    setenv("LC_ALL", "zh_CN.UTF-8", 1);
    const std::pair<const wchar_t*, const char*> cases[] = {
        {L"English", "GBK"},         {L"Japanese", "CP932"},     {L"ChineseTrad", "CP950"},
        {L"German", "WINDOWS-1252"}, {L"Dutch", "WINDOWS-1252"}, {L"Klingon", "GBK"}, // unknown: English
    };
    for (const auto& [name, codePage] : cases) {
        // Each round overwrites the same value, and the next call must see it: the language is
        // read anew on every call, not kept from the first.
        chooseLanguage(name);
        EXPECT_EQ(widetext::legacyCodePage(registry), codePage) << testing::PrintToString(std::wstring(name));
    }
}
