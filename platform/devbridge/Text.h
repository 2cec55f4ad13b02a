#pragma once

// UTF-8 (files, paths) <-> std::wstring (the library's interface) conversions.

#include <string>
#include <string_view>

namespace devbridge {

std::string toUtf8(std::wstring_view text);
std::wstring fromUtf8(std::string_view text);

// A file name made safe to create inside one folder: no separators, no
// control characters, not "." or "..", at most 200 bytes; "item" when
// nothing usable is left.
std::string safeFileName(std::string_view name);

// True for a relative path that stays below its base ("a/b.jpg"; not "/x",
// "../x" or "a/../../x").
bool isContainedRelativePath(std::string_view path);

} // namespace devbridge
