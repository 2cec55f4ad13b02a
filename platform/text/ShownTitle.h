#pragma once

// Titles as a person reads them: of songs, videos and other items, made from
// tag texts or file names, and shown in lists.

#include <string>
#include <string_view>

namespace widetext {

// text without the characters that show nothing or turn the text around
// (isInvisible) and without NUL, then without the blanks around it; "" when
// nothing visible is left.
std::wstring shownTitle(std::wstring_view text);

// The title of a file that tells none by its tags: its name without the
// extension (withoutExtension), as shownTitle makes it; the whole name when
// that leaves nothing or only dots ("..mp3": "..mp3", " spaced .mp3":
// "spaced").
std::wstring titleOfFileName(std::wstring_view name);

} // namespace widetext
