#pragma once

#include <string>

namespace devbridge {

// A JPEG thumbnail (at most 160 pixels on the long side) of the picture in
// the open file fd, read scaled where the format allows; empty for files
// that are not pictures, do not decode or have more than
// MaxDecodedPicturePixels (PictureLimits.h).
std::string makeThumbnail(int fd, const std::string& extension);

// Whether the open file fd reads as a picture to the reader that draws its
// thumbnails: its bytes, whatever its name's extension says, are of a format
// it reads and state the picture's size.
bool isPicture(int fd, const std::string& extension);

} // namespace devbridge
