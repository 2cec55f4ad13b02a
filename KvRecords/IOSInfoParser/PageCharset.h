#pragma once

// The character set of a page of the PC: what its byte order mark or its
// <meta> declaration names, looked for in the first 1024 bytes as browsers
// look, and the page turned into UTF-8 for the HTML parser.

#include <string>
#include <string_view>

namespace kvrecords::html {

// The character set the page declares in a <meta> tag, in lower case; ""
// when it declares none.
std::string declaredCharset(std::string_view page);

// Turns the page into UTF-8 in place: a byte order mark decides first,
// then the declaration; a page that declares nothing is taken as UTF-8.
// Bytes that do not decode become U+FFFD. False, with the page as it was,
// when the declared character set is one this system cannot read.
bool pageToUtf8(std::string& page);

} // namespace kvrecords::html
