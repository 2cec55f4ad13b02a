/*
 * Splits path texts and builds GUIDs, calendar fields and the temporary folder's path. The path
 * functions share one separator search, and the extension and base name are both cut from the file
 * name, so a dot in a folder name does not count. Both GUID texts draw a new GUID for each call
 * and differ only in their format.
 */
#include "IOSInfo/ItUtil.h"

#include "WideText.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <random>
#include <unistd.h>

namespace {

// A "\" counts only in a path without any "/", so "a/b\c" splits into "a" and "b\c".
std::wstring::size_type lastSeparator(const std::wstring& path)
{
    const auto slash = path.rfind(L'/');
    return slash != std::wstring::npos ? slash : path.rfind(L'\\');
}

std::wstring guidText(const wchar_t* format)
{
    // format must take the eleven values in this order; the dashed form fills 36 characters, which
    // with the final null fits the 40 of text.
    const KvGuid g = newGuid();
    wchar_t text[40];
    std::swprintf(text, std::size(text), format, g.data1, g.data2, g.data3, g.data4[0], g.data4[1], g.data4[2],
                  g.data4[3], g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
    return text;
}

} // namespace

std::wstring parentFolder(const std::wstring& path)
{
    const auto separator = lastSeparator(path);
    return separator == std::wstring::npos ? path : path.substr(0, separator);
}

std::wstring fileNameOf(const std::wstring& path)
{
    const auto separator = lastSeparator(path);
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

std::wstring extensionOf(const std::wstring& path)
{
    const std::wstring name = fileNameOf(path);
    const auto dot = name.rfind(L'.');
    return dot == std::wstring::npos ? std::wstring() : name.substr(dot + 1);
}

std::wstring baseNameOf(const std::wstring& path)
{
    const std::wstring name = fileNameOf(path);
    // Without a dot rfind gives npos and substr keeps the whole name; "a.tar.gz" gives "a.tar",
    // and ".plist" gives an empty text.
    return name.substr(0, name.rfind(L'.'));
}

std::wstring processTempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, so folder has a last character to test below.
    std::string folder = tmp && *tmp ? tmp : "/tmp";
    if (folder.back() != '/')
        folder += '/';
    return widetext::fromUtf8(folder) + L"Tessarin.exe/" + std::to_wstring(::getpid()) + L"/";
}

bool timeToSystemTime(int64_t time, KvSystemTime& fields)
{
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm local{};
    // On failure fields keeps its old values.
    if (!localtime_r(&t, &local) || local.tm_year + 1900 < 0 || local.tm_year + 1900 > UINT16_MAX)
        return false;
    fields = KvSystemTime{static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint16_t>(local.tm_mon + 1),
                          static_cast<uint16_t>(local.tm_wday),        static_cast<uint16_t>(local.tm_mday),
                          static_cast<uint16_t>(local.tm_hour),        static_cast<uint16_t>(local.tm_min),
                          static_cast<uint16_t>(local.tm_sec),         0};
    return true;
}

uint32_t swapBytes32(uint32_t value)
{
    return __builtin_bswap32(value);
}

KvGuid newGuid()
{
    std::random_device source; // the system's random source, not a seeded sequence
    const auto next64 = [&] { return static_cast<uint64_t>(source()) << 32 | source(); };
    const uint64_t high = next64();
    const uint64_t low = next64();
    KvGuid g{};
    g.data1 = static_cast<uint32_t>(high >> 32);
    g.data2 = static_cast<uint16_t>(high >> 16);
    // The top four bits become the version: 0xABCD turns into 0x4BCD.
    g.data3 = static_cast<uint16_t>((high & 0x0FFF) | 0x4000);
    for (int i = 0; i < 8; ++i)
        g.data4[i] = static_cast<uint8_t>(low >> (56 - 8 * i));
    // The top two bits become binary 10, the variant mark: 0xFF turns into 0xBF.
    g.data4[0] = static_cast<uint8_t>((g.data4[0] & 0x3F) | 0x80);
    return g;
}

std::wstring newGuidText()
{
    return guidText(L"%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X");
}

std::wstring newGuidTextCompact()
{
    return guidText(L"%08X%04X%04X%02X%02X%02X%02X%02X%02X%02X%02X");
}
