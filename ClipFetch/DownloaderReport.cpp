#include "DownloaderReport.h"

namespace {

constexpr std::string_view DestinationMarker = "[download] Destination: ";
constexpr std::string_view ErrorMarker = "ERROR: ";

// text cut to at most max bytes, before a UTF-8 continuation byte never.
std::string_view cutAtCharacter(std::string_view text, std::size_t max)
{
    if (text.size() <= max)
        return text;
    std::size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace

void DownloaderReport::feed(std::string_view output)
{
    for (char c : output) {
        if (c == '\n' || c == '\r') {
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

void DownloaderReport::line(std::string_view text)
{
    if (text.substr(0, DestinationMarker.size()) == DestinationMarker && text.size() > DestinationMarker.size())
        m_destination = std::string(text.substr(DestinationMarker.size()));
    else if (text.substr(0, ErrorMarker.size()) == ErrorMarker && text.size() > ErrorMarker.size()) {
        m_error = std::string(cutAtCharacter(text.substr(ErrorMarker.size()), MaxMessage));
        // Shown as one line of text: no control character of the program's output goes with it.
        for (char& c : m_error)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                c = ' ';
    }
}
