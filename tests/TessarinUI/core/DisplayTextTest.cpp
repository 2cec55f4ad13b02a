/*
 * Checks the functions that turn sizes, times, GBK bytes and long strings into display text,
 * mostly by running tables of inputs against expected results. No controller or device takes part:
 * the time functions get a device's offset from a callback, which the tests set through
 * setDeviceTimeZoneSource. They also follow the process-wide TZ variable, and a change to it must
 * be followed by tzset. The DeviceTime fixture therefore starts its tests in UTC and removes the
 * callback after them. The date keys are checked against the date texts, and the faster DateKeys
 * against dateKey.
 */
#include "ProgramFolder.h"
#include "core/settings/ConfigFile.h"
#include "core/settings/UiLanguage.h"
#include "core/text/DisplayText.h"

#include <QFont>
#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace {

TEST(DisplayText, SizeTexts)
{
    struct Case
    {
        quint64 bytes;
        const char* text;
    };
    // A unit is left only when the value exceeds 1024 of it: 1048576 bytes still show as 1024.00
    // KB, and one byte more as 1.00 MB. Half of 1073741824 is 536870912, hence 5.50 GB. TB is the
    // last unit, so the largest value, nearly 2 to the power of 64, is divided by 2 to the power
    // of 40 and shows 16777216.
    const Case cases[] = {
        {0, "0 Byte(s)"},
        {1, "1 Byte(s)"},
        {1024, "1024 Byte(s)"},
        {1025, "1.00 KB"},
        {1536, "1.50 KB"},
        {1048576, "1024.00 KB"},
        {1048577, "1.00 MB"},
        {1073741824ull, "1024.00 MB"},
        {5ull * 1073741824ull + 536870912ull, "5.50 GB"},
        {1099511627776ull * 3, "3.00 TB"},
        {std::numeric_limits<quint64>::max(), "16777216.00 TB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sizeText(c.bytes), QLatin1String(c.text)) << c.bytes;
}

TEST(DisplayText, SizeTextIgnoresTheUsersLocale)
{
    // German writes a decimal comma. Qt's default locale and the C library's number format are
    // both switched, as either could reach the text.
    QLocale::setDefault(QLocale(QLocale::German));
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(sizeText(1536), QStringLiteral("1.50 KB"));
    EXPECT_EQ(sizeText(1024ull * 1024 * 1024 * 1024 * 1024), QStringLiteral("1024.00 TB"));
    QLocale::setDefault(QLocale::c());
}

// Gives its tests a known zone, UTC, and takes away the offset callback afterwards, so a callback
// set in one test does not shift the times of the next.
class DeviceTime : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("TZ", "UTC", 1);
        // Makes the C library take over the changed TZ; without it, conversions could go on using
        // the earlier zone.
        tzset();
    }
    void TearDown() override { setDeviceTimeZoneSource(nullptr); }

    static constexpr qint64 kMarch7 = 1457341507; // 2016-03-07 09:05:07 UTC
};

TEST_F(DeviceTime, DateAndTimeTexts)
{
    EXPECT_EQ(dateText(0, kMarch7), QStringLiteral("2016/03/07"));
    EXPECT_EQ(timeText(0, kMarch7, false), QStringLiteral("09:05"));
    EXPECT_EQ(timeText(0, kMarch7, true), QStringLiteral("09:05:07"));
    EXPECT_EQ(dateTimeText(0, kMarch7), QStringLiteral("2016/03/07 09:05"));
    EXPECT_EQ(dateText(0, 0), QStringLiteral("1970/01/01"));
}

TEST_F(DeviceTime, DeviceOffsetIsAddedBeforeTheLocalConversion)
{
    // Only device 3 has an offset. 09:05 plus 15 hours is 00:05 on the next day, so the date must
    // move along with the time.
    setDeviceTimeZoneSource([](int device) -> qint64 { return device == 3 ? 15 * 3600 : 0; });
    EXPECT_EQ(dateTimeText(3, kMarch7), QStringLiteral("2016/03/08 00:05"));
    EXPECT_EQ(dateTimeText(1, kMarch7), QStringLiteral("2016/03/07 09:05"));

    // Tokyo is 9 hours ahead of UTC, so 09:05 becomes 18:05 for device 1, whose own offset is 0.
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    EXPECT_EQ(dateTimeText(1, kMarch7), QStringLiteral("2016/03/07 18:05"));
}

TEST_F(DeviceTime, YearsBefore1901ShowAs1900)
{
    EXPECT_EQ(dateText(0, -2208988800LL), QStringLiteral("1900/01/01")); // 1900-01-01
    EXPECT_EQ(dateText(0, -2240524800LL), QStringLiteral("1900/01/01")); // 1899-01-01
}

TEST_F(DeviceTime, DateKeysNameTheDaysOfTheDateTexts)
{
    setDeviceTimeZoneSource([](int device) -> qint64 { return device == 3 ? 15 * 3600 : 0; });
    for (const char* zone : {"UTC", "Asia/Tokyo", "America/New_York"}) {
        setenv("TZ", zone, 1);
        tzset();
        for (int device : {1, 3}) {
            for (qint64 time : {kMarch7, qint64(0), qint64(1711846799), qint64(1711846800), -2240524800LL}) {
                const QString text = dateText(device, time);
                // The key is the date written as one number: 2016/03/07 gives 20160307. Later days
                // thus have larger keys, and comparing keys compares days. The expected value is
                // built from the text, so both must agree on the offset, the zone and the limit at
                // 1900.
                EXPECT_EQ(dateKey(device, time),
                          text.left(4).toInt() * 10000 + text.mid(5, 2).toInt() * 100 + text.right(2).toInt())
                    << zone << " " << time;
            }
        }
    }
}

// Sorted lists convert their times through DateKeys, which reuses the key of
// the day it converted last: it must give what dateKey gives, newest first
// and oldest first, across summer time (also half-hour steps) and the day
// Samoa skipped (2011-12-30).
TEST_F(DeviceTime, DateKeysOfSortedTimesAreThoseOfDateKey)
{
    setDeviceTimeZoneSource([](int device) -> qint64 { return device == 3 ? 15 * 3600 + 1800 : 0; });
    constexpr qint64 From = 1293840000; // 2011-01-01 UTC
    constexpr qint64 To = 1333238400; // 2012-04-01 UTC
    // 1033 seconds do not divide a day evenly, so the samples fall at different times from day to
    // day and come close to midnight on either side.
    constexpr qint64 Step = 17 * 60 + 13;
    for (const char* zone : {"UTC", "Europe/Berlin", "America/Sao_Paulo", "Australia/Lord_Howe", "Pacific/Apia"}) {
        setenv("TZ", zone, 1);
        tzset();
        for (int device : {1, 3}) {
            // One object for each direction, because it remembers the last day; sharing one would
            // mix the two orders and hardly ever reuse a key.
            DateKeys newestFirst;
            DateKeys oldestFirst;
            int differences = 0;
            for (qint64 i = 0; From + i * Step < To; ++i) {
                const qint64 late = To - i * Step;
                const qint64 early = From + i * Step;
                // Differences are counted rather than checked one by one, so a broken zone gives
                // one message instead of thousands.
                differences += newestFirst.keyOf(device, late) != dateKey(device, late);
                differences += oldestFirst.keyOf(device, early) != dateKey(device, early);
            }
            EXPECT_EQ(differences, 0) << zone << " device " << device;
        }
    }
    EXPECT_EQ(dateKeyText(dateKey(0, kMarch7)), dateText(0, kMarch7));
    EXPECT_EQ(dateKeyText(19000101), QStringLiteral("1900/01/01"));
}

TEST(DisplayText, GbkConversion)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        std::wstring expected;
    };
    // Conversion stops at the first character that is cut off or invalid and keeps what came
    // before, so "CD" after the bad pair is lost. That "CD" is a literal of its own because C and
    // D are hex digits and would otherwise be read as part of the \x7f escape.
    const Case cases[] = {
        {"ASCII", "Tessarin 1.0", L"Tessarin 1.0"},
        {"Chinese", "\xd6\xd0\xce\xc4", L"中文"},
        {"mixed", "a\xba\xba\xd7\xd6-\xb2\xe2\xca\xd4", L"a汉字-测试"},
        {"incomplete last character", "AB\xd6\xd0\xce", L"AB中"},
        {"invalid second byte",
         "AB\x81\x7f"
         "CD",
         L"AB"},
        {"code page extras", "\x80", L"\x20ac"},
        {"invalid trail byte",
         "\xd6\xd0\xd6\x0a"
         "x",
         L"中"},
        {"empty", "", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(multiByteToWString(c.bytes), c.expected);
        EXPECT_EQ(multiByteToWString(c.bytes.c_str()), c.expected);
    }
    // The explicit length puts the zero byte inside the string. The conversion ends there, as it
    // would for a C string.
    EXPECT_EQ(multiByteToWString(std::string("ab\0cd", 5)), L"ab");
}

TEST(DisplayText, GbkConversionLeavesTheLocaleAlone)
{
    // Passing null asks for the locale without changing it. The answer is copied into a string
    // because later setlocale calls may overwrite the returned buffer.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    EXPECT_EQ(multiByteToWString(static_cast<const char*>(nullptr)), L"");
    EXPECT_EQ(multiByteToWString("\xd6\xd0"), L"中");
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}

TEST(DisplayText, WideStringsKeepEveryCharacter)
{
    // The emoji takes two UTF-16 units in a QString, so copying unit by unit into 32-bit wide
    // characters would split it.
    const QString text = QStringLiteral("ä中😀");
    EXPECT_EQ(toStdWString(text), L"ä中😀");
    EXPECT_EQ(QString::fromStdWString(toStdWString(text)), text);
}

TEST(DisplayText, ElidedTexts)
{
    const QFont font;
    const QString text = QStringLiteral("A rather long file name that cannot fit.mp3");
    const QString elided = elidedText(text, Qt::ElideRight, 60, font);
    EXPECT_NE(elided, text);
    EXPECT_TRUE(elided.endsWith(QChar(0x2026)));
    EXPECT_EQ(elidedText(QStringLiteral("ok"), Qt::ElideRight, 500, font), QStringLiteral("ok"));
    // With mnemonics "&&" counts as one shown character.
    EXPECT_EQ(elidedTextWithMnemonic(QStringLiteral("a&&b"), Qt::ElideRight, 500, font), QStringLiteral("a&&b"));
}

TEST(DisplayText, FontFamilyFromTheSettings)
{
    ProgramFolder program;
    setAppLanguageId(1);
    EXPECT_EQ(readFontFamily(), QString());
    // Written after the first read, so the file must be looked up again. With language id 1 the
    // value under [ja] wins over the one under [main].
    program.write(QStringLiteral("config.ini"), "[ja]\nfontFamily=Meiryo\n[main]\nfontFamily=Arial\n");
    EXPECT_EQ(readFontFamily(), QStringLiteral("Meiryo"));
}

TEST_F(DeviceTime, DateTextSortKeys)
{
    const struct
    {
        const char* text;
        qint64 key;
    } cases[] = {
        {"2016/03/07 09:05", (2016LL * 365 + 3 * 30 + 7) * 86400},
        {"2016/3/7", (2016LL * 365 + 3 * 30 + 7) * 86400},
        {"2016/03", 0},
        {"", 0},
        {"2016/02/30", 0},
        {"year/month/day", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dateTextToSortKey(QString::fromLatin1(c.text)), c.key) << c.text;
}

TEST_F(DeviceTime, SystemTimeRecords)
{
    SystemTime record;
    ASSERT_EQ(timeToSystemTime(kMarch7, &record), 0);
    EXPECT_EQ(record.year, 2016);
    EXPECT_EQ(record.month, 3);
    // Days count from Sunday as 0; 7 March 2016 was a Monday.
    EXPECT_EQ(record.dayOfWeek, 1);
    EXPECT_EQ(record.day, 7);
    EXPECT_EQ(record.hour, 9);
    EXPECT_EQ(record.minute, 5);
    EXPECT_EQ(record.second, 7);
    EXPECT_EQ(record.milliseconds, 0);

    ASSERT_EQ(timeToSystemTime(365 * 86400, &record), 0); // 1971-01-01
    EXPECT_EQ(record.year, 2002);
    // Very small and negative times are refused with -1, and so is a null record, so callers have
    // to check the result before using the fields.
    EXPECT_EQ(timeToSystemTime(4095, &record), -1);
    EXPECT_EQ(timeToSystemTime(-5, &record), -1);
    EXPECT_EQ(timeToSystemTime(kMarch7, nullptr), -1);
}

} // namespace
