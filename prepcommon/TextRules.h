#pragma once

// Text rules shared by the preparation tools.

#include <string>
#include <string_view>

// Removes surrounding white space, then up to two double quotes from each end
// (each end on its own, so an unbalanced quote goes too).
void trimUnquote(std::string& text);

// The leading decimal integer in the manner of atoi: leading white space, an
// optional sign, digits up to the first other character; 0 without digits.
// Values beyond the int range are clamped.
int leadingInt(std::string_view text);
