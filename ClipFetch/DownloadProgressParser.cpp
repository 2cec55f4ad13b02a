/*
 * Finds the newest percentage in output that may be cut anywhere, by keeping the unfinished tail
 * between calls.
 */
#include "DownloadProgressParser.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr std::string_view DownloadMarker = "[download]";
constexpr std::string_view PercentMarker = "% of";
// Output without any marker keeps only this much, for a marker cut in two.
constexpr std::size_t KeptWithoutMarker = 16;

// "  42.7" gives 42, the fraction being dropped; text that does not start with a number leaves
// value at 0.
int percentOf(std::string_view text)
{
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return 0;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return std::clamp(static_cast<int>(static_cast<float>(value)), 0, 100);
}

} // namespace

std::optional<int> DownloadProgressParser::feed(std::string_view output)
{
    m_tail.append(output);
    std::size_t a = m_tail.rfind(DownloadMarker);
    std::size_t b = m_tail.rfind(PercentMarker);
    if (a == std::string::npos) {
        m_sawPercentOf = m_sawPercentOf || b != std::string::npos;
        if (m_tail.size() > KeptWithoutMarker)
            m_tail.erase(0, m_tail.size() - KeptWithoutMarker);
        return std::nullopt;
    }
    std::optional<int> percent;
    std::size_t from = a + DownloadMarker.size();
    // In "[download]  42.7% of 10MiB" the text between the markers is "  42.7". With no "% of"
    // after the marker, the rest is read only if one was seen earlier; before that, nothing is
    // reported.
    if (b != std::string::npos && b > from)
        percent = percentOf(std::string_view(m_tail).substr(from, b - from));
    else if (b != std::string::npos || m_sawPercentOf)
        percent = percentOf(std::string_view(m_tail).substr(from));
    m_sawPercentOf = m_sawPercentOf || b != std::string::npos;
    // The marker itself stays, so that the next piece can complete its line; the flag above
    // remembers a "% of" erased here.
    m_tail.erase(0, a);
    return percent;
}
