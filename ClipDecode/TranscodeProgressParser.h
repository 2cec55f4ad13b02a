#pragma once

#include <optional>
#include <string>
#include <string_view>

// Turns ffmpeg's output into percentages: the first "Duration: hh:mm:ss.xx"
// gives the length, each later "time=hh:mm:ss.xx" the position. A
// percentage is reported only when it is not below the last one, and never
// above 100.
class TranscodeProgressParser
{
public:
    std::optional<int> feed(std::string_view output);

private:
    std::string m_buffer; // output not yet used
    bool m_durationRead = false;
    long long m_total = 0; // hundredths of a second
    int m_lastPercent = 0;
};
