#pragma once

// What a person sees of a text: the characters that show nothing, and the
// characters a person reads as one (a letter with its accents, an emoji
// sequence, a flag), which a cut never splits.

#include "WideText.h"

#include <cstddef>
#include <string_view>

namespace widetext {

// Characters that show nothing or turn the text around them: bidi marks,
// embeddings, overrides and isolates, zero-width spaces and joiners, the
// soft hyphen, word joiners, invisible operators, the byte order mark and
// tag characters; the fillers that draw an empty cell (Hangul fillers,
// the blank Braille pattern, Khmer inherent vowels, the grapheme joiner)
// and the line and paragraph separators, which break a name's line.
bool isInvisible(char32_t c);

// The longest start of the UTF-8 text of at most maxBytes that ends after a
// whole character as a person reads it (an extended grapheme cluster of
// Unicode): a letter keeps its combining accents, an emoji its modifiers
// and joined emoji, a flag both its regional indicators.
std::string_view cutAtVisibleCharacter(std::string_view text, std::size_t maxBytes);

} // namespace widetext
