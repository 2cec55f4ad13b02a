/*
 * Finds one fixed text in output that comes in pieces, keeping the last 22 characters from one
 * piece to the next.
 */
#include "FfmpegTroubles.h"

namespace {

constexpr std::string_view NoSpace = "No space left on device";
// The text has 23 characters, so an unfinished one has at most 22.
constexpr std::size_t KeptTail = NoSpace.size() - 1;

} // namespace

void FfmpegTroubles::feed(std::string_view output)
{
    m_tail.append(output);
    m_noSpace = m_noSpace || m_tail.find(NoSpace) != std::string::npos;
    if (m_tail.size() > KeptTail)
        m_tail.erase(0, m_tail.size() - KeptTail);
}
