#pragma once

#include <string>
#include <string_view>

// Tag texts of media files come as UTF-8 or, from older tools, as GBK.

// True when the bytes read as UTF-8; a sequence cut off by the end passes.
bool isUtf8Text(std::string_view bytes);

// GBK bytes as wide text; bytes that are not GBK become U+FFFD.
std::wstring gbkToWide(std::string_view bytes);

// A tag's key and value as wide text: both from UTF-8 when the value is
// UTF-8, else both from GBK.
std::pair<std::wstring, std::wstring> tagToWide(std::string_view key, std::string_view value);
