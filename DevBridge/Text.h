#pragma once

// UTF-8 (files, paths) <-> std::wstring (the library's interface) conversions.

#include <string>
#include <string_view>

#include "SafeFileName.h"
#include "WideText.h"

namespace devbridge {

using widetext::fromUtf8;
using widetext::toUtf8;

// The longest name the library gives a file, in bytes.
constexpr std::size_t MaxFileNameBytes = 200;

// A file name made safe to create inside one folder (widetext::safeFileName):
// nothing that hides it or shows nothing, at most MaxFileNameBytes with the
// extension (up to 16 bytes after the last dot) kept; a stem that leaves
// nothing to show becomes "Untitled" before the extension ("..." + ".mp3":
// "Untitled.mp3").
inline std::string safeFileName(std::string_view name)
{
    return widetext::safeFileName(name, MaxFileNameBytes);
}

// True for a relative path that stays below its base ("a/b.jpg"; not "/x",
// "../x" or "a/../../x").
bool isContainedRelativePath(std::string_view path);

} // namespace devbridge
