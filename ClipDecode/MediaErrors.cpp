/*
 * Maps a numeric media failure code to its message by using the code as an index into a fixed
 * table.
 */
#include "MediaErrors.h"

#include <array>

std::wstring mediaErrorText(int code)
{
    // The position is the code, so the order must follow MediaError: entry 20 is the timeout text.
    // The size must match the number of texts, because a missing one would be a null pointer, from
    // which std::wstring cannot be built.
    static constexpr std::array<const wchar_t*, 21> texts = {
        L"",
        L"Failed to open file.",
        L"Failed to get stream information.",
        L"Didn't find a video stream.",
        L"Failed to find a registered decoder with a matching codec ID.",
        L"Initialize the codec failed.",
        L"ailed to decode the video frame.",
        L"Failed to create and initialize a AVIOContext for accessing the resource.",
        L"Failed to add a new stream to a media file.",
        L"Failed to find a registered encoder with a matching codec ID.",
        L"Failed to Encode a frame of video.",
        L"Failed to allocate memory.",
        L"Could not create output context.",
        L"Failed allocating output stream.",
        L"Failed to copy context from input to output stream codec context.",
        L"Error occurred when opening output file.",
        L"Error muxing packet.",
        L"Error new avstream failed.",
        L"Error find encoder failed.",
        L"Error alloc context failed.",
        L"Reading the file took too long.",
    };
    if (code < 0 || static_cast<std::size_t>(code) >= texts.size())
        return {};
    return texts[static_cast<std::size_t>(code)];
}
