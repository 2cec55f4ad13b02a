#pragma once

#include <string>

namespace devbridge {

// A JPEG thumbnail (at most 160 pixels on the long side) of a picture
// file's bytes; empty for files that are not pictures or do not decode.
std::string makeThumbnail(const std::string& bytes, const std::string& extension);

} // namespace devbridge
