#pragma once

// File names made from texts of others (titles, item names, imported file
// names) for one folder, by the one rule of the device library and the
// downloads to the PC: a name shows what it is called and shows at all.

#include <cstddef>
#include <string>
#include <string_view>

namespace widetext {

// The name of a file whose own name leaves nothing to show.
inline constexpr std::string_view StandInFileName = "Untitled";

// stem made safe as the part of one file name before its extension: no
// separators, no control characters and none that Windows refuses ('_'
// instead), no characters that show nothing or turn the text around (see
// isInvisible), no leading dot (it would hide the file) nor blank; "" when
// nothing visible is left.
std::string visibleStem(std::string_view stem);

// The file name of stem and extension (without its dot; "" for none), each
// made safe apart, so that every dot of stem stays part of the stem; a stem
// that leaves nothing to show becomes StandInFileName ("..." and "mp3":
// "Untitled.mp3"). At most maxBytes, cut from the end of the stem at a whole
// visible character (cutAtVisibleCharacter), so that the extension stays.
std::string safeFileName(std::string_view stem, std::string_view extension, std::size_t maxBytes);

// The same of a whole name, whose extension is what follows its last dot
// (up to 16 bytes).
std::string safeFileName(std::string_view name, std::size_t maxBytes);

} // namespace widetext
