#pragma once

// writeLog / writeDetailLog: printf-style wide text into KvLog's main and
// detail logs. Formats are checked at compile time (see LogFormat.h).
// Logging never fails visibly.

#include "LogFormat.h"

#include <string>

namespace kvlog {

// Formats a wide printf text; the stack buffer serves texts of up to 2047
// characters, longer ones get a heap buffer of their exact size.
std::u16string formatText(const wchar_t* format, ...);
std::u16string vformatText(const wchar_t* format, va_list args);

void logMainText(const std::u16string& text);
void logDetailText(const std::u16string& text);
bool detailLogEnabled();

} // namespace kvlog

template <typename... Args>
void writeLog(kvlog::CheckedFormat<Args...> format, Args... args)
{
    try {
        kvlog::logMainText(kvlog::formatText(format.text(), args...));
    } catch (...) {
    }
}

// Returns before formatting anything while the detail log is off.
template <typename... Args>
void writeDetailLog(kvlog::CheckedFormat<Args...> format, Args... args)
{
    try {
        if (!kvlog::detailLogEnabled())
            return;
        kvlog::logDetailText(kvlog::formatText(format.text(), args...));
    } catch (...) {
    }
}
