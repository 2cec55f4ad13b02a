#pragma once

// Text of others that declares no character set (ID3v1 tags, the 8-bit
// tags of older tools) and the legacy code pages it is read in.
//
// Such text is UTF-8 when it reads as UTF-8, else it is in the code page of
// the person's Windows of its time. That code page is the one of the UI
// language the person chose (Shift_JIS for Japanese, Big5 for Traditional
// Chinese, Windows-1252 for the Western languages); English, the default
// and the language a person takes when the program offers none of theirs,
// says nothing of it, so then the process locale tells (LC_ALL, LC_CTYPE,
// LANG; "zh_CN.UTF-8": GBK).

#include <string>
#include <string_view>

namespace kvregistry {
class Registry;
}

namespace widetext {

// The code page, by its iconv name, of text in the language of a locale
// or catalogue code ("zh_CN.GBK", "ja_JP.UTF-8", "zh_TW", "de"): GBK for
// Simplified Chinese, BIG5 for Traditional Chinese (Taiwan, Hong Kong,
// Macao), CP932 for Japanese, CP949 for Korean, CP874 for Thai and the
// Windows code page of the other languages of Windows' own table
// (WINDOWS-1250 to WINDOWS-1258); WINDOWS-1252 for any other text.
std::string_view codePageOfLanguage(std::string_view locale);

// The code page of undeclared text for this person: their UI language's,
// or the process locale's while that is English (see above).
std::string_view legacyCodePage(const kvregistry::Registry& registry);

// bytes read in the code page (an iconv name); each byte that starts no
// character there becomes U+FFFD, and a NUL ends nothing but is left out.
// Read as Windows-1252 when iconv does not know the code page.
std::wstring fromCodePage(std::string_view bytes, std::string_view codePage);

// True when bytes are valid UTF-8 throughout (decodeUtf8At).
bool isUtf8(std::string_view bytes);

// Undeclared text as wide text, never with a NUL:
//  - valid UTF-8 is UTF-8;
//  - text that is mostly UTF-8 (at least as many valid multi-byte
//    characters as bytes that are no UTF-8) keeps its UTF-8 characters and
//    reads each run of stray bytes in the code page;
//  - any other text is in the code page; text that a multi-byte code page
//    (GBK, Big5, ...) cannot read whole but Windows-1252 can is read as
//    Windows-1252.
std::wstring fromUndeclared(std::string_view bytes, std::string_view codePage);

} // namespace widetext
