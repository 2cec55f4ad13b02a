#pragma once

// Texts shown in lists and dialogs (sizes, device dates and times, elided
// texts) and conversions between QString, wide strings and GBK text.

#include <QFont>
#include <QString>
#include <QtGlobal>
#include <string>

// "%1 TB", "%1 GB", "%1 MB" or "%1 KB" with two decimals for the first unit
// (steps of 1024) whose quotient exceeds 1, else "%1 Byte(s)".
QString sizeText(quint64 bytes);

// The offset of a device's clock from UTC in seconds; the device controller
// answers it. Until a source is set every device has offset 0.
using DeviceTimeZoneSource = qint64 (*)(int device);
void setDeviceTimeZoneSource(DeviceTimeZoneSource source);

// Local date and time of time (seconds) plus the device's offset.
QString dateText(int device, qint64 time); // "2016/03/07"
// The day dateText names, as year * 10000 + month * 100 + day: equal keys,
// equal date texts (cheaper than the text).
int dateKey(int device, qint64 time);
// The text dateText gives for a time of the day key names.
QString dateKeyText(int key);

// dateKey of many times (of a sorted list, say): a time well inside the day
// last converted reuses its key, so a day of items costs about one
// local-time conversion. The device's offset must not change meanwhile.
class DateKeys
{
public:
    int keyOf(int device, qint64 time);

private:
    int m_device = -1;
    qint64 m_from = 1; // the times known to lie in the day of m_key
    qint64 m_to = 0;
    int m_key = 0;
};
QString timeText(int device, qint64 time, bool withSeconds); // "09:05" or "09:05:07"
QString dateTimeText(int device, qint64 time); // "2016/03/07 09:05"

// Sort key of a text beginning with a date "year/month/day" (up to the first
// blank): (year * 365 + month * 30 + day) * 86400; 0 without three parts or
// for an invalid date.
qint64 dateTextToSortKey(const QString& text);

// Broken-down local time in the layout of the Windows SYSTEMTIME record.
struct SystemTime
{
    quint16 year = 0;
    quint16 month = 0; // 1-12
    quint16 dayOfWeek = 0; // 0 Sunday
    quint16 day = 0;
    quint16 hour = 0;
    quint16 minute = 0;
    quint16 second = 0;
    quint16 milliseconds = 0;
};
// The local time of seconds since 1970 into *out, with 31 added to a year
// below 2001; 0, or -1 for a null out or seconds below 4096.
int timeToSystemTime(qint64 seconds, SystemTime* out);

QString elidedText(const QString& text, Qt::TextElideMode mode, int width, const QFont& font);
QString elidedTextWithMnemonic(const QString& text, Qt::TextElideMode mode, int width, const QFont& font);

// The "fontFamily" setting; empty when not configured.
QString readFontFamily();

std::wstring toStdWString(const QString& text);
// GBK (code page 936) text up to its first NUL. Conversion stops at the
// first invalid or incomplete sequence: the result is the prefix before it.
std::wstring multiByteToWString(const char* text);
std::wstring multiByteToWString(const std::string& text);
