/*
 * Formats sizes, dates and times for display and converts text between encodings. The device date
 * and time functions go through deviceLocalTime(), which adds the device's offset before the
 * conversion to local time. dateText(), dateKey() and DateKeys treat the year alike, so that their
 * results name the same day. timeToSystemTime() converts without a device offset.
 */
#include "core/text/DisplayText.h"

#include "core/settings/ConfigFile.h"

#include "CodePage.h"

#include <QDate>
#include <QFontMetrics>
#include <QStringList>

#include <algorithm>
#include <array>
#include <atomic>
#include <ctime>

namespace {

std::atomic<DeviceTimeZoneSource> g_timeZoneSource{nullptr};

// The offset is added first and localtime_r() then applies this computer's own time zone. A failed
// conversion gives an all-zero record, which dateText() shows as "1900/01/00".
std::tm deviceLocalTime(int device, qint64 time)
{
    DeviceTimeZoneSource source = g_timeZoneSource.load();
    const std::time_t t = static_cast<std::time_t>(time + (source ? source(device) : 0));
    std::tm parts{};
    if (!localtime_r(&t, &parts))
        parts = std::tm{};
    return parts;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString elided(const QString& text, Qt::TextElideMode mode, int width, const QFont& font, int flags)
{
    return QFontMetrics(font).elidedText(text, mode, width, flags);
}

} // namespace

QString sizeText(quint64 bytes)
{
    struct Unit
    {
        double size;
        const char* format;
    };
    static constexpr std::array<Unit, 4> kUnits{
        {{1099511627776.0, "%1 TB"}, {1073741824.0, "%1 GB"}, {1048576.0, "%1 MB"}, {1024.0, "%1 KB"}}};
    const double value = static_cast<double>(bytes);
    for (const Unit& unit : kUnits) {
        const double quotient = value / unit.size;
        // The quotient must exceed 1, so 1024 bytes stay "1024 Byte(s)" and 1048576 bytes become
        // "1024.00 KB", while 1536 bytes give "1.50 KB".
        if (quotient > 1.0)
            return QString::fromLatin1(unit.format).arg(QString::number(quotient, 'f', 2));
    }
    return QStringLiteral("%1 Byte(s)").arg(bytes);
}

void setDeviceTimeZoneSource(DeviceTimeZoneSource source)
{
    g_timeZoneSource.store(source);
}

QString dateText(int device, qint64 time)
{
    const std::tm parts = deviceLocalTime(device, time);
    // tm_year counts from 1900; earlier years are shown as 1900. dateKey() and DateKeys::keyOf()
    // must keep the same rule, or keys and texts would disagree.
    const int year = parts.tm_year < 1 ? 1900 : parts.tm_year + 1900;
    return QStringLiteral("%1/%2/%3").arg(year).arg(twoDigits(parts.tm_mon + 1), twoDigits(parts.tm_mday));
}

int dateKey(int device, qint64 time)
{
    const std::tm parts = deviceLocalTime(device, time);
    const int year = parts.tm_year < 1 ? 1900 : parts.tm_year + 1900;
    // 7 March 2016 gives 2016 * 10000 + 3 * 100 + 7 = 20160307.
    return year * 10000 + (parts.tm_mon + 1) * 100 + parts.tm_mday;
}

QString dateKeyText(int key)
{
    // 20160307 splits into 2016, then 201603 % 100 = 3, then 7, giving "2016/03/07".
    return QStringLiteral("%1/%2/%3").arg(key / 10000).arg(twoDigits(key / 100 % 100), twoDigits(key % 100));
}

int DateKeys::keyOf(int device, qint64 time)
{
    // The initial range, from 1 to 0, is empty, so the first call converts whatever the device.
    if (device == m_device && time >= m_from && time <= m_to)
        return m_key;
    // Clock changes (summer time, zone moves) shift a day's start and end
    // by at most a few hours: only times that far inside the day are taken
    // to share its key.
    constexpr qint64 ClockChangeMargin = 3 * 3600;
    constexpr qint64 DayLength = 86400;
    const std::tm parts = deviceLocalTime(device, time);
    // A leap second (60) counts as 59, which keeps intoDay at 86399 or less.
    const qint64 intoDay = parts.tm_hour * 3600 + parts.tm_min * 60 + std::min(parts.tm_sec, 59);
    const int year = parts.tm_year < 1 ? 1900 : parts.tm_year + 1900;
    const int key = year * 10000 + (parts.tm_mon + 1) * 100 + parts.tm_mday;
    if (parts.tm_mday == 0)
        return key; // not converted: nothing to reuse
    m_device = device;
    m_key = key;
    // A time at 12:00 (intoDay 43200) yields a range from 03:00:00 to 20:59:59 of its day. At
    // 01:00 the lower bound would lie two hours after the time itself, so min() starts the range
    // at the time; max() does the same late in the day.
    m_from = std::min(time, time - intoDay + ClockChangeMargin);
    m_to = std::max(time, time + (DayLength - 1 - intoDay) - ClockChangeMargin);
    return m_key;
}

QString timeText(int device, qint64 time, bool withSeconds)
{
    const std::tm parts = deviceLocalTime(device, time);
    QString text = twoDigits(parts.tm_hour) + QLatin1Char(':') + twoDigits(parts.tm_min);
    if (withSeconds)
        text += QLatin1Char(':') + twoDigits(parts.tm_sec);
    return text;
}

QString dateTimeText(int device, qint64 time)
{
    return QStringLiteral("%1 %2").arg(dateText(device, time), timeText(device, time, false));
}

qint64 dateTextToSortKey(const QString& text)
{
    const QStringList parts = text.section(QLatin1Char(' '), 0, 0).split(QLatin1Char('/'));
    if (parts.size() < 3)
        return 0;
    // A part that is no number reads as 0, which makes the date invalid.
    const QDate date(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
    if (!date.isValid())
        return 0;
    // 2016/03/07 gives (735840 + 90 + 7) * 86400 = 63584956800, beyond 32 bits, so the year is
    // widened before the first multiplication. The value serves for ordering and is no time since
    // 1970.
    return (qint64(date.year()) * 365 + date.month() * 30 + date.day()) * 86400;
}

int timeToSystemTime(qint64 seconds, SystemTime* out)
{
    // The failing returns leave *out untouched.
    if (!out || seconds < 4096)
        return -1;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    if (!localtime_r(&t, &parts))
        return -1;
    const int year = parts.tm_year + 1900;
    // 1970 becomes 2001 and 2000 becomes 2031, while 2001 stays.
    out->year = static_cast<quint16>(year < 2001 ? year + 31 : year);
    out->month = static_cast<quint16>(parts.tm_mon + 1);
    out->dayOfWeek = static_cast<quint16>(parts.tm_wday);
    out->day = static_cast<quint16>(parts.tm_mday);
    out->hour = static_cast<quint16>(parts.tm_hour);
    out->minute = static_cast<quint16>(parts.tm_min);
    out->second = static_cast<quint16>(parts.tm_sec);
    out->milliseconds = 0;
    return 0;
}

QString elidedText(const QString& text, Qt::TextElideMode mode, int width, const QFont& font)
{
    return elided(text, mode, width, font, 0);
}

QString elidedTextWithMnemonic(const QString& text, Qt::TextElideMode mode, int width, const QFont& font)
{
    // With this flag an "&" marks a mnemonic and is not measured as a visible character.
    return elided(text, mode, width, font, Qt::TextShowMnemonic);
}

QString readFontFamily()
{
    return CConfigFile::value(QStringLiteral("fontFamily"));
}

std::wstring toStdWString(const QString& text)
{
    return text.toStdWString();
}

std::wstring multiByteToWString(const char* text)
{
    if (!text || !*text)
        return {};
    // Each invalid or incomplete sequence becomes U+FFFD, which GBK itself
    // cannot encode: the text ends where the first one stands.
    std::wstring converted = widetext::fromCodePage(text, "GBK");
    // Without a U+FFFD find() returns npos, the largest value, so min() keeps the full length.
    converted.resize(std::min(converted.size(), converted.find(L'\xFFFD')));
    return converted;
}

std::wstring multiByteToWString(const std::string& text)
{
    return multiByteToWString(text.c_str());
}
