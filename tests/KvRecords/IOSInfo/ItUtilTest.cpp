// Path texts, the process's temporary folder, calendar fields and GUIDs.

#include "IOSInfo/ItUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <regex>
#include <unistd.h>

TEST(PathText, SplitsAtTheLastSlashOrElseTheLastBackslash)
{
    struct Case
    {
        std::wstring path, parent, name, extension, base;
    };
    // A backslash separates only when the path has no slash: /a\b/c\d.txt has the name c\d.txt.
    // The extension is sought in the name alone, so the dot in v1.2 does not count. Without any
    // separator, parentFolder returns the whole text, and a trailing slash leaves name, extension
    // and base empty.
    const Case cases[] = {
        {L"/home/ann/photo.final.jpg", L"/home/ann", L"photo.final.jpg", L"jpg", L"photo.final"},
        {L"Image\\photo.dat", L"Image", L"photo.dat", L"dat", L"photo"},
        {L"/a\\b/c\\d.txt", L"/a\\b", L"c\\d.txt", L"txt", L"c\\d"},
        {L"/home/v1.2/README", L"/home/v1.2", L"README", L"", L"README"},
        {L"notes", L"notes", L"notes", L"", L"notes"},
        {L"/folder/", L"/folder", L"", L"", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parentFolder(c.path), c.parent) << testing::PrintToString(c.path);
        EXPECT_EQ(fileNameOf(c.path), c.name) << testing::PrintToString(c.path);
        EXPECT_EQ(extensionOf(c.path), c.extension) << testing::PrintToString(c.path);
        EXPECT_EQ(baseNameOf(c.path), c.base) << testing::PrintToString(c.path);
    }
}

TEST(ProcessTempFolder, IsNamedForTheProgramAndProcessInsideTmpdir)
{
    ::setenv("TMPDIR", "/var/tmp/test-\u00e9/", 1);
    // The slash at the end of TMPDIR must not be doubled. Without the variable, the folder falls
    // back to /tmp.
    EXPECT_EQ(processTempFolder(), L"/var/tmp/test-\u00e9/Tessarin.exe/" + std::to_wstring(::getpid()) + L"/");
    ::unsetenv("TMPDIR");
    EXPECT_EQ(processTempFolder(), L"/tmp/Tessarin.exe/" + std::to_wstring(::getpid()) + L"/");
}

TEST(SystemTime, GivesTheLocalCalendarFieldsWithSummerTime)
{
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
    KvSystemTime fields{};
    ASSERT_TRUE(timeToSystemTime(1719835200, fields)); // 2024-07-01 12:00:00 UTC, a Monday
    // The fields hold the full year and a month counted from 1, unlike the C library's tm.
    EXPECT_EQ(fields.year, 2024);
    EXPECT_EQ(fields.month, 7);
    EXPECT_EQ(fields.day, 1);
    EXPECT_EQ(fields.dayOfWeek, 1);
    // Summer time puts the zone two hours ahead of UTC, so 12:00 becomes 14:00. The January time
    // below is one hour ahead and gives 13.
    EXPECT_EQ(fields.hour, 14);
    EXPECT_EQ(fields.minute, 0);
    EXPECT_EQ(fields.milliseconds, 0);
    ASSERT_TRUE(timeToSystemTime(1704110400, fields)); // 2024-01-01 12:00:00 UTC
    EXPECT_EQ(fields.hour, 13);
    EXPECT_EQ(swapBytes32(0x11223344u), 0x44332211u);
}

TEST(Guid, TextsAreRandomVersionFourInBothForms)
{
    const std::wregex dashed(L"[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    // The same 32 digits without dashes: 12 come before the version digit 4, three follow it, then
    // the variant digit and the last 15.
    const std::wregex compact(L"[0-9A-F]{12}4[0-9A-F]{3}[89AB][0-9A-F]{15}");
    const std::wstring first = newGuidText();
    EXPECT_TRUE(std::regex_match(first, dashed)) << testing::PrintToString(first);
    EXPECT_NE(newGuidText(), first);
    const std::wstring plain = newGuidTextCompact();
    EXPECT_TRUE(std::regex_match(plain, compact)) << testing::PrintToString(plain);
}
