#pragma once

#include <string>

// Failure codes of GetMediaInfo; each has its text.
enum MediaError : int
{
    MediaNoError = 0,
    MediaOpenFailed = 1,
    MediaStreamInfoFailed = 2,
    MediaNoVideoStream = 3,
    MediaNoDecoder = 4,
    MediaCodecOpenFailed = 5,
    MediaDecodeFailed = 6,
    MediaEncodeFailed = 10,
    MediaEncoderMissing = 18,
    MediaContextAllocFailed = 19,
    MediaTimedOut = 20, // the read did not end within its time
};

// The text of a code; empty for a code without one.
std::wstring mediaErrorText(int code);
