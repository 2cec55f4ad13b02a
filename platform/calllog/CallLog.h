#pragma once

// Call logs of the stand-in libraries: each call is appended as one line,
//   name(arg, "text", null)
// to the file named by an environment variable (nothing when it is unset).
// Texts are UTF-8 in double quotes with \ " and line breaks escaped; a null
// text is written null. One write per line, so lines of several threads or
// processes never interleave.

#include "WideText.h"

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace calllog {

inline std::string quoted(const wchar_t* text)
{
    if (!text)
        return "null";
    std::string out = "\"";
    for (char c : widetext::toUtf8(text)) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out + "\"";
}

inline std::string num(long long value)
{
    return std::to_string(value);
}
inline std::string unum(unsigned long long value)
{
    return std::to_string(value);
}

template <typename... Parts>
void append(const char* envVariable, const char* name, const Parts&... parts)
{
    const char* path = std::getenv(envVariable);
    if (!path || !*path)
        return;
    std::string line = name;
    line += '(';
    [[maybe_unused]] const char* separator = "";
    ((line += separator, line += parts, separator = ", "), ...);
    line += ")\n";
    int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    ssize_t written = ::write(fd, line.data(), line.size());
    (void)written;
    ::close(fd);
}

} // namespace calllog
