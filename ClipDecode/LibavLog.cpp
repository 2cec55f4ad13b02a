/*
 * Formats one FFmpeg message into a fixed buffer, trims its line end and passes it to the
 * program's log as wide text.
 */
#include "LibavLog.h"

#include "LogClient.h"
#include "WideText.h"

extern "C" {
#include <libavutil/log.h>
}

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace libavlog {

void toProgramLog(void*, int level, const char* format, va_list args)
{
    // FFmpeg's levels grow as messages matter less: errors are 16, warnings 24, information 32.
    if (level > AV_LOG_WARNING || !format)
        return;
    // FFmpeg's lines are short; a longer one is cut.
    constexpr std::size_t LineBytes = 1024;
    char line[LineBytes];
    const int written = std::vsnprintf(line, sizeof line, format, args);
    if (written <= 0)
        return;
    // vsnprintf returns the length the whole text needs, so a 3000-byte message yields a view of
    // the 1023 bytes stored.
    std::string_view text(line, std::min<std::size_t>(static_cast<std::size_t>(written), sizeof line - 1));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    if (!text.empty())
        writeLog(L"FFmpeg: %ls", widetext::fromUtf8(text).c_str());
}

} // namespace libavlog
