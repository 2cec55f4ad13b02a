#pragma once

#include "LibavApi.h"

#include <vector>

// Encodes one decoded picture as a JPEG of the same size, converting its
// pixels to full-range YUV 4:2:0 first.
class JpegEncoder
{
public:
    // quality 1 (smallest) to 100 (best).
    JpegEncoder(CKvLibav& libav, int quality);

    // False on failure, with errorCode set to the media error of the step
    // that failed (left as it is when only memory ran out).
    bool encode(const AVFrame& picture, std::vector<unsigned char>& jpeg, int& errorCode);

private:
    bool convert(const AVFrame& picture, AVFrame& converted);

    CKvLibav& m_libav;
    int m_quality;
};
