#pragma once

// Pictures from devices and PC files are decoded only up to this many
// pixels: beyond it a picture takes gigabytes to decode (a 30000 x 30000
// picture fits in a few hundred kilobytes). Thumbnails, the contact editor's
// portrait and the pictures chosen for it all keep to it.
constexpr long long MaxDecodedPicturePixels = 64LL * 1024 * 1024;
