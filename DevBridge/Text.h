#pragma once

// UTF-8 (files, paths) <-> std::wstring (the library's interface) conversions.

#include <string>
#include <string_view>

#include "WideText.h"

namespace devbridge {

using widetext::fromUtf8;
using widetext::toUtf8;

// A file name made safe to create inside one folder: no separators, no
// control characters, no characters that show nothing or turn the text
// around (bidi controls, zero-width characters), no leading dot, at most
// 200 bytes with the extension (up to 16 bytes after the last dot) kept;
// a stem that leaves nothing to show becomes "Untitled" before the
// extension ("..." + ".mp3": "Untitled.mp3").
std::string safeFileName(std::string_view name);

// True for a relative path that stays below its base ("a/b.jpg"; not "/x",
// "../x" or "a/../../x").
bool isContainedRelativePath(std::string_view path);

} // namespace devbridge
