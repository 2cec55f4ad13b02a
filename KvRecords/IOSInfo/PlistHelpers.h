#pragma once

// Property-list values (strings, booleans, numbers, dates, dictionaries)
// read, built and written with libplist. Keys are wide texts, passed to the
// library as UTF-8. Statuses are 0 or (place << 16) | kind, kind 1 for a
// missing value or a failed step and 2 for a missing argument.
//
// Dates hold an absolute time: seconds since 2001-01-01 00:00:00 UTC. A time
// zone is a fixed offset from UTC, or none for the system's local zone with
// its summer time.

#include <plist/plist.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

struct PlistFree
{
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
// An owned node (with its children).
using PlistPtr = std::unique_ptr<void, PlistFree>;

// Seconds east of UTC; std::nullopt is the local zone.
using KvTimeZone = std::optional<int32_t>;

// 2001-01-01 00:00:00 UTC as seconds since 1970-01-01 UTC.
constexpr int64_t AbsoluteTimeEpoch = 978307200;

enum PlistStatus : uint32_t
{
    PlistPathMissing = 0x820001,
    PlistPathNotAFile = 0x890001,
    PlistDataFailed = 0x8D0001,
    PlistWriteFailed = 0x900001,
    DictStringArgumentMissing = 0x16C0002,
    DictStringMissing = 0x1700001,
    DictStringEmpty = 0x1730001,
    DictTimeArgumentMissing = 0x1920002,
    DictTimeMissing = 0x1960001,
    DictTmArgumentMissing = 0x1B70002,
    DictTmMissing = 0x1BB0001,
    DateMissing = 0x2970002,
};

PlistPtr cfFalse();
PlistPtr cfTrue();
bool isCfFalse(plist_t node);
bool isCfTrue(plist_t node);

// A number as a signed 64-bit value (reals are truncated); 0 for anything else.
int64_t cfNumberToInt64(plist_t node);
// Text of a string node; empty for anything else.
std::wstring cfStringToWString(plist_t node);
std::string cfStringToUtf8(plist_t node);

// Writes node as a binary property list at path, whole or not at all.
uint32_t writePlistFile(plist_t node, const std::wstring& path);
// The property list as XML text.
std::wstring plistToXmlText(plist_t node);

PlistPtr createMutableDictionary();
bool dictContainsKey(plist_t dict, const std::wstring& key);
// The value of key, owned by dict; null when absent.
plist_t dictGetValue(plist_t dict, const std::wstring& key);
plist_t dictGetValueIfPresent(plist_t dict, const std::wstring& key);
uint32_t dictGetString(plist_t dict, const std::wstring& key, std::wstring& text);
std::wstring dictGetStringValue(plist_t dict, const std::wstring& key);
int64_t dictGetInt64(plist_t dict, const std::wstring& key);
bool dictGetBool(plist_t dict, const std::wstring& key);
uint32_t dictGetAbsoluteTime(plist_t dict, const std::wstring& key, double& absoluteTime);
// The date of key as seconds since 1970 (cfDateToTime in the local zone); 0 when absent.
int64_t dictGetTime(plist_t dict, const std::wstring& key);
uint32_t dictGetTm(plist_t dict, const std::wstring& key, std::tm& fields);

// "YYYY-MM-DD hh:mm:ss" read in zone as an absolute time; 0 unless all six
// fields are there.
double dateTextToAbsoluteTime(const std::string& text, KvTimeZone zone = std::nullopt);
// The date in zone as "YYYY-MM-DD hh:mm:ss"; empty for dates not after 2001-01-01.
std::string cfDateToText(plist_t date, KvTimeZone zone = std::nullopt);
// The calendar fields of the date in zone, read back as local time (years
// before 1900 become 1970); seconds since 1970.
int64_t cfDateToTime(plist_t date, KvTimeZone zone = std::nullopt);
int64_t absoluteTimeToTime(double absoluteTime, KvTimeZone zone = std::nullopt);
// Fills month, day, hour, minute, second and (after 1899) year of the date in zone.
uint32_t cfDateToTm(plist_t date, std::tm& fields, KvTimeZone zone = std::nullopt);
// A date node for seconds since 1970; null outside the range a date node holds.
PlistPtr timeToDate(int64_t time);
