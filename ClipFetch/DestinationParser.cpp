/*
 * Rebuilds lines from output that arrives in pieces of any size and remembers the path of the
 * latest destination line.
 */
#include "DestinationParser.h"

namespace {
constexpr std::string_view Marker = "[download] Destination: ";
}

void DestinationParser::feed(std::string_view output)
{
    for (char c : output) {
        if (c == '\n' || c == '\r') {
            // An overlong line is dropped whole, as its path would be cut short.
            if (!m_overlong)
                line(m_line);
            m_line.clear();
            m_overlong = false;
        } else if (m_line.size() < MaxLine) {
            m_line.push_back(c);
        } else {
            m_overlong = true;
        }
    }
}

void DestinationParser::line(std::string_view text)
{
    if (text.substr(0, Marker.size()) == Marker && text.size() > Marker.size())
        m_destination = std::string(text.substr(Marker.size()));
}
