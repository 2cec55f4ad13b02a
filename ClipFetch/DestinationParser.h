#pragma once

#include <string>
#include <string_view>

// The file youtube-dl names as the destination of its download, from its
// output: the path of the last "[download] Destination: <path>" line. It
// writes subtitles and other side files without such a line, so this is
// the media file. Lines end with "\n" or "\r"; a line is kept up to
// MaxLine bytes.
class DestinationParser
{
public:
    static constexpr std::size_t MaxLine = 64 * 1024;

    void feed(std::string_view output);
    // The last destination named; empty when none was.
    const std::string& destination() const { return m_destination; }

private:
    void line(std::string_view text);

    std::string m_line; // the line begun
    bool m_overlong = false;
    std::string m_destination;
};
