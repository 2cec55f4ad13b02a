#include "FfmpegTroubles.h"

#include <algorithm>

namespace {

constexpr std::string_view DecodeError = "Error while decoding stream";
constexpr std::string_view NoSpace = "No space left on device";
constexpr std::size_t KeptTail = std::max(DecodeError.size(), NoSpace.size()) - 1;

} // namespace

void FfmpegTroubles::feed(std::string_view output)
{
    m_tail.append(output);
    m_decodeErrors = m_decodeErrors || m_tail.find(DecodeError) != std::string::npos;
    m_noSpace = m_noSpace || m_tail.find(NoSpace) != std::string::npos;
    if (m_tail.size() > KeptTail)
        m_tail.erase(0, m_tail.size() - KeptTail);
}
