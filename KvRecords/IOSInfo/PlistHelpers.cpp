/*
 * Wraps libplist nodes in typed reads that check the node's type first, so a null or wrong node
 * gives a default value or a status instead of reaching a library getter. The dictionary getters
 * look the key up through dictGetValue and hand the borrowed node to the matching node function.
 * Failures that have a status are logged on their way out through fail. Date conversions share
 * breakDown, which turns an absolute time into calendar fields in a fixed or the local zone.
 */
#include "IOSInfo/PlistHelpers.h"

#include "FdIo.h"
#include "RecordLog.h"
#include "UniqueFd.h"
#include "WideText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const wchar_t* Source = L"IOSInfo/PlistHelpers";

// Logs the place, which is the status without its low 16 bits, and returns the status unchanged so
// that callers can write return fail(...). For 0x820001 the place is 0x82, or 130.
uint32_t fail(uint32_t status)
{
    kvrecords::logCheckFailure(Source, status >> 16, status);
    return status;
}

bool isType(plist_t node, plist_type type)
{
    return node && plist_get_node_type(node) == type;
}

std::string utf8Key(const std::wstring& key)
{
    return widetext::toUtf8(key);
}

// The caller must have checked that date is a date node. Seconds and microseconds are joined into
// one number, so 10 s and 500000 us give 10.5.
double absoluteTimeOf(plist_t date)
{
    int32_t sec = 0;
    int32_t usec = 0;
    plist_get_date_val(date, &sec, &usec);
    return sec + usec / 1e6;
}

// The calendar fields of an absolute time in zone.
bool breakDown(double absoluteTime, KvTimeZone zone, std::tm& fields)
{
    // floor, not a plain cast, keeps times before 2001 in the right second: -0.5 becomes -1, which
    // is 2000-12-31 23:59:59 UTC, where a cast would give 0.
    const std::time_t t = static_cast<std::time_t>(std::floor(absoluteTime)) + AbsoluteTimeEpoch;
    fields = {};
    if (!zone)
        return localtime_r(&t, &fields) != nullptr;
    // With a fixed offset the time itself is moved and then split as UTC, so the system's zone and
    // summer time play no part.
    const std::time_t shifted = t + *zone;
    return gmtime_r(&shifted, &fields) != nullptr;
}

} // namespace

PlistPtr cfFalse()
{
    return PlistPtr(plist_new_bool(0));
}

PlistPtr cfTrue()
{
    return PlistPtr(plist_new_bool(1));
}

bool isCfFalse(plist_t node)
{
    return isType(node, PLIST_BOOLEAN) && !plist_bool_val_is_true(node);
}

bool isCfTrue(plist_t node)
{
    return isType(node, PLIST_BOOLEAN) && plist_bool_val_is_true(node);
}

int64_t cfNumberToInt64(plist_t node)
{
    if (isType(node, PLIST_UINT)) {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return static_cast<int64_t>(value); // signed values are kept in two's complement
    }
    if (isType(node, PLIST_REAL)) {
        double value = 0;
        plist_get_real_val(node, &value);
        if (std::isnan(value))
            return 0;
        // Casting a real outside the int64_t range is undefined, so such values are clamped first.
        // 2^63 is already one too large, while -2^63 still fits and passes the next test.
        if (value >= 0x1p63)
            return std::numeric_limits<int64_t>::max();
        if (value < -0x1p63)
            return std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(value);
    }
    return 0;
}

std::string cfStringToUtf8(plist_t node)
{
    if (!isType(node, PLIST_STRING))
        return {};
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    // The length comes from the node, so a null character inside the text does not end it.
    return text ? std::string(text, length) : std::string();
}

std::wstring cfStringToWString(plist_t node)
{
    return widetext::fromUtf8(cfStringToUtf8(node));
}

uint32_t writePlistFile(plist_t node, const std::wstring& path)
{
    // Going through c_str() ends the path at its first null character.
    const std::string target = widetext::toUtf8(std::wstring_view(path.c_str()));
    if (target.empty())
        return fail(PlistPathMissing);
    if (target.back() == '/')
        return fail(PlistPathNotAFile);
    char* data = nullptr;
    uint32_t length = 0;
    if (node)
        plist_to_bin(node, &data, &length);
    // Owns the library's buffer from here on, so each return below frees it.
    const std::unique_ptr<char, void (*)(char*)> bytes(data, plist_to_bin_free);
    if (!data || length == 0)
        return fail(PlistDataFailed);

    // The temporary file is made in the target's own folder, since rename replaces a file in one
    // step only within one file system. For "docs/a.plist" the pattern is "docs/.plist-XXXXXX",
    // and mkostemp writes the real name into temp.
    const auto slash = target.rfind('/');
    std::string temp = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + ".plist-XXXXXX";
    kvplatform::UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd.valid())
        return fail(PlistWriteFailed);
    ::fchmod(fd.get(), 0644);
    // The order matters: the bytes must be on disk and the file closed without error before rename
    // lets it take the target's place. release() gives up the descriptor so that fd does not close
    // it a second time. Any failed step skips the rest, and the temporary file is removed while an
    // existing target stays as it was.
    if (!kvplatform::writeAll(fd.get(), data, length) || ::fsync(fd.get()) != 0 || ::close(fd.release()) != 0
        || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return fail(PlistWriteFailed);
    }
    return 0;
}

std::wstring plistToXmlText(plist_t node)
{
    if (!node)
        return {};
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(node, &xml, &length);
    const std::unique_ptr<char, void (*)(char*)> text(xml, plist_to_xml_free);
    return xml ? widetext::fromUtf8(std::string_view(xml, length)) : std::wstring();
}

PlistPtr createMutableDictionary()
{
    return PlistPtr(plist_new_dict());
}

// The node still belongs to dict, so it must not be freed or put into a PlistPtr, and it is valid
// only while dict keeps it.
plist_t dictGetValue(plist_t dict, const std::wstring& key)
{
    return isType(dict, PLIST_DICT) ? plist_dict_get_item(dict, utf8Key(key).c_str()) : nullptr;
}

plist_t dictGetValueIfPresent(plist_t dict, const std::wstring& key)
{
    return dictGetValue(dict, key);
}

bool dictContainsKey(plist_t dict, const std::wstring& key)
{
    return dictGetValue(dict, key) != nullptr;
}

uint32_t dictGetString(plist_t dict, const std::wstring& key, std::wstring& text)
{
    if (!dict || key.empty())
        return fail(DictStringArgumentMissing);
    const plist_t value = dictGetValue(dict, key);
    if (!isType(value, PLIST_STRING))
        return fail(DictStringMissing);
    // text is replaced even when the string is empty and DictStringEmpty is returned; the earlier
    // failures leave it alone.
    text = cfStringToWString(value);
    return text.empty() ? fail(DictStringEmpty) : 0;
}

std::wstring dictGetStringValue(plist_t dict, const std::wstring& key)
{
    return cfStringToWString(dictGetValue(dict, key));
}

int64_t dictGetInt64(plist_t dict, const std::wstring& key)
{
    return cfNumberToInt64(dictGetValue(dict, key));
}

// A missing key, a number or a string all read as false.
bool dictGetBool(plist_t dict, const std::wstring& key)
{
    return isCfTrue(dictGetValue(dict, key));
}

uint32_t dictGetAbsoluteTime(plist_t dict, const std::wstring& key, double& absoluteTime)
{
    if (!dict || key.empty())
        return fail(DictTimeArgumentMissing);
    const plist_t value = dictGetValue(dict, key);
    if (!isType(value, PLIST_DATE))
        return fail(DictTimeMissing);
    absoluteTime = absoluteTimeOf(value);
    return 0;
}

int64_t dictGetTime(plist_t dict, const std::wstring& key)
{
    const plist_t value = dictGetValue(dict, key);
    // The type is tested here because cfDateToTime answers -1 for a node that is no date, while
    // this function promises 0.
    return isType(value, PLIST_DATE) ? cfDateToTime(value) : 0;
}

uint32_t dictGetTm(plist_t dict, const std::wstring& key, std::tm& fields)
{
    if (!dict || key.empty())
        return fail(DictTmArgumentMissing);
    const plist_t value = dictGetValue(dict, key);
    if (!isType(value, PLIST_DATE))
        return fail(DictTmMissing);
    return cfDateToTm(value, fields);
}

double dateTextToAbsoluteTime(const std::string& text, KvTimeZone zone)
{
    std::tm fields{};
    // Text after the sixth number is ignored.
    if (std::sscanf(text.c_str(), "%04d-%02d-%02d %02d:%02d:%02d", &fields.tm_year, &fields.tm_mon, &fields.tm_mday,
                    &fields.tm_hour, &fields.tm_min, &fields.tm_sec)
        != 6)
        return 0;
    fields.tm_year -= 1900;
    fields.tm_mon -= 1;
    fields.tm_isdst = -1; // the zone's own rule decides on summer time
    // Fields in a fixed zone are read as UTC and the offset is then taken off: "2001-01-02
    // 01:00:00" with zone 3600 gives 86400.
    const std::time_t t = zone ? timegm(&fields) - *zone : std::mktime(&fields);
    return static_cast<double>(t - AbsoluteTimeEpoch);
}

std::string cfDateToText(plist_t date, KvTimeZone zone)
{
    if (!isType(date, PLIST_DATE))
        return {};
    const double absoluteTime = absoluteTimeOf(date);
    std::tm fields{};
    if (absoluteTime <= 0 || !breakDown(absoluteTime, zone, fields))
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", fields.tm_year + 1900, fields.tm_mon + 1,
                  fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec);
    return text;
}

// The fields are split in zone but joined as local time, so a fixed zone moves the result. On a
// system set to UTC, absolute time 0 with zone 3600 gives 01:00:00 and thus 978310800, not
// 978307200.
int64_t absoluteTimeToTime(double absoluteTime, KvTimeZone zone)
{
    std::tm fields{};
    if (!breakDown(absoluteTime, zone, fields))
        return -1;
    if (fields.tm_year < 0)
        fields.tm_year = 70;
    // gmtime_r leaves this at 0, which would make mktime read a summer date as standard time.
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}

int64_t cfDateToTime(plist_t date, KvTimeZone zone)
{
    return isType(date, PLIST_DATE) ? absoluteTimeToTime(absoluteTimeOf(date), zone) : -1;
}

uint32_t cfDateToTm(plist_t date, std::tm& fields, KvTimeZone zone)
{
    std::tm broken{};
    if (!isType(date, PLIST_DATE) || !breakDown(absoluteTimeOf(date), zone, broken))
        return fail(DateMissing);
    // Only these fields are written, so the weekday, day of year and summer time flag keep the
    // caller's values, and so does the year when it lies before 1900.
    fields.tm_mon = broken.tm_mon;
    fields.tm_mday = broken.tm_mday;
    fields.tm_hour = broken.tm_hour;
    fields.tm_min = broken.tm_min;
    fields.tm_sec = broken.tm_sec;
    if (broken.tm_year >= 0)
        fields.tm_year = broken.tm_year;
    return 0;
}

PlistPtr timeToDate(int64_t time)
{
    const int64_t seconds = time - AbsoluteTimeEpoch;
    // plist_new_date takes 32-bit seconds counted from 2001, so the last time that fits is
    // 978307200 + 2147483647 = 3125790847.
    if (seconds < std::numeric_limits<int32_t>::min() || seconds > std::numeric_limits<int32_t>::max())
        return nullptr;
    return PlistPtr(plist_new_date(static_cast<int32_t>(seconds), 0));
}
