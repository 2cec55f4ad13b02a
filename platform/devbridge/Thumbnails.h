#pragma once

#include <string>

namespace devbridge {

// Pictures beyond this many pixels get no thumbnail: decoding them would
// take gigabytes (a 30000 x 30000 picture fits in a few hundred kilobytes).
constexpr long long kMaxThumbnailSourcePixels = 64LL * 1024 * 1024;

// A JPEG thumbnail (at most 160 pixels on the long side) of the picture in
// the open file fd, read scaled where the format allows; empty for files
// that are not pictures, do not decode or are too large.
std::string makeThumbnail(int fd, const std::string& extension);

} // namespace devbridge
