/*
 * Turns printf-style wide formats into UTF-16 text and hands it to the C functions of the log
 * library. Formatting tries a stack buffer first and moves to growing heap buffers when the text
 * does not fit. Control characters in arguments are escaped separately, before formatting, so line
 * breaks in the format itself stay as they are.
 */
#include "LogClient.h"

#include "KvLog.h"
#include "WideText.h"

#include <cstdarg>
#include <cwchar>
#include <memory>
#include <new>

namespace kvlog {

namespace {
constexpr std::size_t StackChars = 2048;
constexpr std::size_t MaxChars = 64u << 20;
} // namespace

std::u16string vformatText(const wchar_t* format, va_list args)
{
    wchar_t stackBuffer[StackChars] = {};
    va_list copy;
    // vswprintf uses up the list it is given, so each attempt works on a fresh copy and args stays
    // usable for the next.
    va_copy(copy, args);
    int n = std::vswprintf(stackBuffer, StackChars, format, copy);
    va_end(copy);
    if (n >= 0)
        return widetext::toU16(std::wstring_view(stackBuffer, static_cast<std::size_t>(n)));

    // glibc does not count wide output ahead; grow until it fits.
    for (std::size_t size = StackChars * 4; size <= MaxChars; size *= 4) {
        // Sizes run 8192, 32768 and so on up to 33554432 characters; the next step would pass
        // MaxChars, and the result is then empty.
        std::unique_ptr<wchar_t[]> heap(new (std::nothrow) wchar_t[size]);
        if (!heap)
            return {};
        va_copy(copy, args);
        n = std::vswprintf(heap.get(), size, format, copy);
        va_end(copy);
        if (n >= 0)
            return widetext::toU16(std::wstring_view(heap.get(), static_cast<std::size_t>(n)));
    }
    return {};
}

std::u16string formatText(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::u16string text = vformatText(format, args);
    va_end(args);
    return text;
}

void logMainText(const std::u16string& text)
{
    TSLog(text.c_str());
}

void logDetailText(const std::u16string& text)
{
    TSDetailLog(text.c_str());
}

std::wstring escapedControls(const wchar_t* text)
{
    auto needsEscape = [](wchar_t c) {
        return (c < 0x20 && c != L'\t') || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
    };
    const wchar_t* p = text;
    while (*p && !needsEscape(*p))
        ++p;
    // An empty result tells the caller to use the original text, which spares a copy in the usual
    // case.
    if (!*p)
        return {};
    std::wstring escaped(text, p);
    for (; *p; ++p) {
        if (!needsEscape(*p)) {
            escaped.push_back(*p);
        } else if (*p == L'\n') {
            escaped += L"\\n";
        } else if (*p == L'\r') {
            escaped += L"\\r";
        } else {
            wchar_t code[8];
            std::swprintf(code, 8, *p < 0x100 ? L"\\x%02X" : L"\\u%04X", static_cast<unsigned>(*p));
            escaped += code;
        }
    }
    return escaped;
}

bool detailLogEnabled()
{
    return TSIsDetailDirExist() != 0;
}

} // namespace kvlog
