#pragma once

#include <optional>
#include <string>
#include <string_view>

// Turns youtube-dl's output into percentages. The value is the text between
// the last "[download]" and the last "% of"; when no "% of" follows the last
// "[download]" (a line naming a destination file, say) the rest of the
// output after it is read, which gives 0. Falling values are reported as
// they come (a second file starts again at 0).
class DownloadProgressParser
{
public:
    // The percentage once the output so far holds a "[download]" marker.
    std::optional<int> feed(std::string_view output);

private:
    std::string m_tail; // output from the last "[download]" on
    bool m_sawPercentOf = false; // a "% of" came before m_tail
};
