#pragma once

// FFmpeg's messages (av_log: "Estimating duration from bitrate", decode
// errors) go to the program's log instead of its standard error.

#include <cstdarg>

namespace libavlog {

// The callback handed to av_log_set_callback: warnings and errors are
// written to the log as one line each, the rest is left out.
void toProgramLog(void* object, int level, const char* format, va_list args);

} // namespace libavlog
