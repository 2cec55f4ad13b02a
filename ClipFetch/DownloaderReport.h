#pragma once

#include <string>
#include <string_view>

// What the downloader's output tells of its download: the file youtube-dl
// names as its destination (the path of the last "[download] Destination:
// <path>" line; it writes subtitles and other side files without such a
// line, so this is the media file), and why a download failed, as the last
// "ERROR: <message>" line of youtube-dl or yt-dlp says. Lines end with "\n"
// or "\r"; a line is kept up to MaxLine bytes.
class DownloaderReport
{
public:
    static constexpr std::size_t MaxLine = 64 * 1024;
    // A message is kept up to this many bytes, cut at a whole UTF-8 character.
    static constexpr std::size_t MaxMessage = 512;

    void feed(std::string_view output);
    // The last destination named; empty when none was.
    const std::string& destination() const { return m_destination; }
    // The message of the last error line; empty when none came.
    const std::string& error() const { return m_error; }

private:
    void line(std::string_view text);

    std::string m_line; // the line begun
    bool m_overlong = false;
    std::string m_destination;
    std::string m_error;
};
