#pragma once

#include <string>
#include <string_view>

// What ffmpeg's output tells of a conversion besides its exit code, which
// stays 0 for a source that could not be decoded whole: decode errors
// ("Error while decoding stream #0:0: ...") and a full disk ("No space left
// on device", the C library's text, which ffmpeg prints in the C locale).
// The output may come in pieces of any size.
class FfmpegTroubles
{
public:
    void feed(std::string_view output);

    bool decodeErrors() const { return m_decodeErrors; }
    bool noSpace() const { return m_noSpace; }

private:
    std::string m_tail; // the end of the output so far, where a text may begin
    bool m_decodeErrors = false;
    bool m_noSpace = false;
};
