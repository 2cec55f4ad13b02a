#pragma once

#include <string>
#include <string_view>

// What ffmpeg's output tells of a failed conversion besides its exit code: a
// full disk ("No space left on device", the C library's text, which ffmpeg
// prints in the C locale). Only a run that failed is asked; decode errors
// are told by the exit code alone (FfmpegDecodeErrorsExit), never by a text,
// which a file's name or tags may hold. The output may come in pieces of any
// size.
class FfmpegTroubles
{
public:
    void feed(std::string_view output);

    bool noSpace() const { return m_noSpace; }

private:
    std::string m_tail; // the end of the output so far, where the text may begin
    bool m_noSpace = false;
};
