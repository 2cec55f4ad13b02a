#pragma once

// Small helpers of the record code: path texts, the process's temporary
// folder, calendar fields, byte order and GUIDs.

#include <cstdint>
#include <string>

// The text before the last "/" (or, without one, the last "\"); the whole
// path when it holds neither.
std::wstring parentFolder(const std::wstring& path);
// The text after the last "/" (or, without one, the last "\"); the whole
// path when it holds neither.
std::wstring fileNameOf(const std::wstring& path);
// The text after the last "." of the file name; empty when it has none.
std::wstring extensionOf(const std::wstring& path);
// The file name without the text from its last ".".
std::wstring baseNameOf(const std::wstring& path);

// "<temporary folder>/Tessarin.exe/<process id>/"; the temporary folder is
// TMPDIR, else /tmp. The folder is not made.
std::wstring processTempFolder();

struct KvSystemTime
{
    uint16_t year;
    uint16_t month; // 1-12
    uint16_t dayOfWeek; // 0 = Sunday
    uint16_t day;
    uint16_t hour;
    uint16_t minute;
    uint16_t second;
    uint16_t milliseconds;
};

// The local calendar fields of a time (seconds since 1970-01-01 UTC),
// milliseconds 0. False when the time has no calendar form.
bool timeToSystemTime(int64_t time, KvSystemTime& fields);

uint32_t swapBytes32(uint32_t value);

struct KvGuid
{
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
};

// A random (version 4) GUID.
KvGuid newGuid();
// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" of a new GUID, upper-case hex.
std::wstring newGuidText();
// The same without dashes.
std::wstring newGuidTextCompact();
