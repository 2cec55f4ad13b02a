#pragma once

// writeLog / writeDetailLog: printf-style wide text into KvLog's main and
// detail logs. Formats are checked at compile time (see LogFormat.h).
// Logging never fails visibly.

#include "LogFormat.h"

#include <string>
#include <type_traits>

namespace kvlog {

// Formats a wide printf text; the stack buffer serves texts of up to 2047
// characters, longer ones get a heap buffer of their exact size.
std::u16string formatText(const wchar_t* format, ...);
std::u16string vformatText(const wchar_t* format, va_list args);

void logMainText(const std::u16string& text);
void logDetailText(const std::u16string& text);
bool detailLogEnabled();

// Line breaks and other control characters in a text, written as \r, \n,
// \xNN or \uNNNN; empty when the text has none. Texts logged as arguments
// (a device or file name) therefore cannot end a log line or fake one.
std::wstring escapedControls(const wchar_t* text);

// An argument as it is handed to the formatter: wide texts with control
// characters are replaced by their escaped form, other values pass.
template <typename T>
class LogArg
{
public:
    explicit LogArg(T value) : m_value(value) { }
    T get() const { return m_value; }

private:
    T m_value;
};

template <typename T>
requires std::is_same_v < std::remove_cv_t<T>,
const wchar_t* > || std::is_same_v<std::remove_cv_t<T>, wchar_t*> class LogArg<T>
{
public:
    explicit LogArg(const wchar_t* value) : m_escaped(value ? escapedControls(value) : std::wstring()), m_value(value)
    {
    }
    const wchar_t* get() const { return m_escaped.empty() ? m_value : m_escaped.c_str(); }

private:
    std::wstring m_escaped;
    const wchar_t* m_value;
};

} // namespace kvlog

template <typename... Args>
void writeLog(kvlog::CheckedFormat<Args...> format, Args... args)
{
    try {
        kvlog::logMainText(kvlog::formatText(format.text(), kvlog::LogArg<Args>(args).get()...));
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
        kvlog::logDetailText(kvlog::formatText(format.text(), kvlog::LogArg<Args>(args).get()...));
    } catch (...) {
    }
}
