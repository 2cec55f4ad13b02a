#include "TranscodeProgressParser.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::string_view DurationMarker = "Duration: ";
constexpr std::string_view TimeMarker = "time=";
// Output kept while no duration has come, and what stays when it is cut.
constexpr std::size_t MaxKept = 1 << 20;
constexpr std::size_t KeptTail = 64;

// A two-character decimal field, read as atoi reads it.
int field(const std::string& text, std::size_t at)
{
    return std::atoi(text.substr(at, 2).c_str());
}

// "hh:mm:ss.xx" at `at`, in hundredths of a second.
long long clockAt(const std::string& text, std::size_t at)
{
    return field(text, at) * 360000LL + field(text, at + 3) * 6000LL + field(text, at + 6) * 100LL
           + field(text, at + 9);
}

} // namespace

std::optional<int> TranscodeProgressParser::feed(std::string_view output)
{
    m_buffer.append(output);
    if (!m_durationRead) {
        std::size_t p = m_buffer.find(DurationMarker);
        if (p != std::string::npos && m_buffer.size() >= p + 21) {
            m_total = clockAt(m_buffer, p + DurationMarker.size());
            m_durationRead = true;
            m_buffer.erase(0, p + 21); // a time before the duration is no position
        }
    }
    if (m_durationRead && m_total <= 0) {
        m_buffer.clear(); // "Duration: N/A": no percentage ever
        return std::nullopt;
    }
    if (m_buffer.size() > MaxKept)
        m_buffer.erase(0, m_buffer.size() - KeptTail);
    std::size_t p = m_buffer.rfind(TimeMarker);
    if (p == std::string::npos || m_buffer.size() < p + 16 || m_total <= 0)
        return std::nullopt;
    long long current = clockAt(m_buffer, p + TimeMarker.size());
    m_buffer.clear();
    int percent = std::min(static_cast<int>(static_cast<double>(current) / static_cast<double>(m_total) * 100.0), 100);
    if (percent < m_lastPercent)
        return std::nullopt;
    m_lastPercent = percent;
    return percent;
}
