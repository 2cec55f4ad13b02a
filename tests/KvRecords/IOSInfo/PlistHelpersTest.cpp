// Property-list values: dictionary reads, binary files, and dates with time
// zones and summer time.

#include "IOSInfo/PlistHelpers.h"

#include "WideText.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;
using testsupport::makeTempDir;
using testsupport::readFileBytes;

namespace {

// 2024-07-01 12:00:00 UTC as an absolute time.
constexpr int64_t JulyNoonUtc = 1719835200;
// Property-list dates count seconds from the start of 2001, so the Unix time is shifted by the
// distance between the two epochs. The result is small enough for the int32_t seconds that
// plist_new_date takes.
constexpr double JulyNoonAbsolute = double(JulyNoonUtc - AbsoluteTimeEpoch);

// Each test gets its own fixture object, so a test may change the dictionary without touching the
// next one. All of them run in the time zone set below, and the expected hours depend on it.
class Plist : public testing::Test
{
protected:
    // The zone is spelled out as a POSIX rule, so no zone database is needed: UTC+1 in winter,
    // UTC+2 from the last Sunday of March to the last Sunday of October. tzset() makes the C
    // library take up the new value.
    void SetUp() override
    {
        ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        ::tzset();
        // A borrowed pointer: the PlistPtr member keeps ownership of the dictionary.
        plist_t d = dict.get();
        // The dictionary takes over each node it is given, so nothing here is freed by hand. The
        // text has 6 characters but 9 bytes: 4 of ASCII, then one character of 2 bytes and one of
        // 3.
        plist_dict_set_item(d, "Name", plist_new_string("Ann \xc3\x9f\xe6\x97\xa5"));
        plist_dict_set_item(d, "Empty", plist_new_string(""));
        // The node constructor takes an unsigned value, so -42 goes in as 2^64 - 42 and has to
        // come out again with its sign.
        plist_dict_set_item(d, "Negative", plist_new_uint(static_cast<uint64_t>(int64_t(-42))));
        plist_dict_set_item(d, "Real", plist_new_real(7.9));
        // release() hands the node over; without it both the smart pointer and the dictionary
        // would free it.
        plist_dict_set_item(d, "On", cfTrue().release());
        plist_dict_set_item(d, "Off", cfFalse().release());
        // The second argument is microseconds, so this date lies half a second after noon.
        plist_dict_set_item(d, "When", plist_new_date(static_cast<int32_t>(JulyNoonAbsolute), 500000));
    }

    PlistPtr dict = createMutableDictionary();
};

} // namespace

TEST_F(Plist, DictionaryReadsAnswerByTypeAndReportMissingValues)
{
    plist_t d = dict.get();
    std::wstring text;
    EXPECT_EQ(dictGetString(d, L"Name", text), 0u);
    EXPECT_EQ(text, L"Ann \u00df\u65e5");
    EXPECT_EQ(cfStringToUtf8(dictGetValue(d, L"Name")), "Ann \xc3\x9f\xe6\x97\xa5")
        << "longer in UTF-8 than in characters";
    EXPECT_EQ(dictGetString(d, L"Empty", text), DictStringEmpty);
    EXPECT_EQ(dictGetString(d, L"Missing", text), DictStringMissing);
    // The key exists but holds a boolean; a value of the wrong type gets the same code as a
    // missing key.
    EXPECT_EQ(dictGetString(d, L"On", text), DictStringMissing) << "not a string";
    // A null dictionary or an empty key is told apart from a key that was looked for and not
    // found.
    EXPECT_EQ(dictGetString(nullptr, L"Name", text), DictStringArgumentMissing);
    EXPECT_EQ(dictGetString(d, L"", text), DictStringArgumentMissing);
    EXPECT_EQ(dictGetStringValue(d, L"Missing"), L"");

    EXPECT_EQ(dictGetInt64(d, L"Negative"), -42);
    // 7.9 is cut to 7, not rounded to 8. The text value on the next line reads as 0.
    EXPECT_EQ(dictGetInt64(d, L"Real"), 7);
    EXPECT_EQ(dictGetInt64(d, L"Name"), 0);
    EXPECT_TRUE(dictGetBool(d, L"On"));
    EXPECT_FALSE(dictGetBool(d, L"Off"));
    EXPECT_FALSE(dictGetBool(d, L"Missing"));
    EXPECT_TRUE(isCfFalse(dictGetValue(d, L"Off")));
    // A nonzero number is not the boolean true: the test looks at the node's type as well.
    EXPECT_FALSE(isCfTrue(dictGetValue(d, L"Negative")));

    EXPECT_TRUE(dictContainsKey(d, L"When"));
    EXPECT_FALSE(dictContainsKey(d, L"when")) << "keys match with case";
    EXPECT_EQ(dictGetValueIfPresent(d, L"Missing"), nullptr);
    double absolute = 0;
    EXPECT_EQ(dictGetAbsoluteTime(d, L"When", absolute), 0u);
    EXPECT_DOUBLE_EQ(absolute, JulyNoonAbsolute + 0.5);
    EXPECT_EQ(dictGetAbsoluteTime(d, L"Name", absolute), DictTimeMissing);
    EXPECT_EQ(dictGetAbsoluteTime(nullptr, L"When", absolute), DictTimeArgumentMissing);
    // Whole seconds only: the half second of the stored date is dropped here, while the absolute
    // time above keeps it.
    EXPECT_EQ(dictGetTime(d, L"When"), JulyNoonUtc);
    EXPECT_EQ(dictGetTime(d, L"Missing"), 0);

    std::tm fields{};
    // 2024-07-01 was a Monday, which is 1 in tm_wday, so a 3 that survives shows that the helper
    // did not write the field.
    fields.tm_wday = 3;
    EXPECT_EQ(dictGetTm(d, L"When", fields), 0u);
    EXPECT_EQ(fields.tm_year, 124);
    EXPECT_EQ(fields.tm_mon, 6);
    EXPECT_EQ(fields.tm_hour, 14) << "local summer time";
    EXPECT_EQ(fields.tm_wday, 3) << "fields that are not filled stay";
    EXPECT_EQ(dictGetTm(d, L"Missing", fields), DictTmMissing);
    EXPECT_EQ(dictGetTm(nullptr, L"When", fields), DictTmArgumentMissing);
}

TEST_F(Plist, WrittenFilesReadBackAsTheSameBinaryList)
{
    const fs::path folder = makeTempDir("plist");
    const std::wstring path = widetext::fromUtf8((folder / "Info.plist").string());
    ASSERT_EQ(writePlistFile(dict.get(), path), 0u);
    const std::string bytes = readFileBytes(folder / "Info.plist");
    // rfind with position 0 matches only at the start, which makes it a prefix test for the binary
    // format's header.
    ASSERT_EQ(bytes.rfind("bplist00", 0), 0u);
    plist_t back = nullptr;
    plist_from_bin(bytes.data(), static_cast<uint32_t>(bytes.size()), &back);
    // plist_from_bin allocates a new tree; this pointer frees it, and the raw one stays usable for
    // the reads below.
    const PlistPtr owned(back);
    EXPECT_EQ(dictGetStringValue(back, L"Name"), L"Ann \u00df\u65e5");
    EXPECT_EQ(dictGetInt64(back, L"Negative"), -42);
    EXPECT_EQ(dictGetTime(back, L"When"), JulyNoonUtc);

    EXPECT_NE(plistToXmlText(dict.get()).find(L"<key>Name</key>"), std::wstring::npos);

    EXPECT_EQ(writePlistFile(dict.get(), L""), PlistPathMissing);
    // A path ending in a slash names a folder, so it is refused with its own code.
    EXPECT_EQ(writePlistFile(dict.get(), widetext::fromUtf8(folder.string()) + L"/"), PlistPathNotAFile);
    EXPECT_EQ(writePlistFile(nullptr, path), PlistDataFailed);
    // The parent folder "no" does not exist and is not created, so the write itself fails.
    EXPECT_EQ(writePlistFile(dict.get(), widetext::fromUtf8((folder / "no" / "x.plist").string())), PlistWriteFailed);
    // Only Info.plist may remain after one good write and four failed ones.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "no temporary file left";
}

TEST_F(Plist, DateTextsHonourTheZoneAndSummerTime)
{
    // Without a zone the text is read in the process's local zone; a number is an offset in
    // seconds east of UTC. An absolute time of 0 stands for a text that is refused.
    struct Case
    {
        const char* text;
        KvTimeZone zone;
        double absolute;
    };
    const Case cases[] = {
        {"2024-07-01 14:00:00", std::nullopt, JulyNoonAbsolute}, // local summer time, UTC+2
        {"2024-01-01 13:00:00", std::nullopt, double(1704110400 - AbsoluteTimeEpoch)}, // winter, UTC+1
        {"2024-07-01 15:00:00", 3 * 3600, JulyNoonAbsolute},
        {"2024-07-01 12:00:00", 0, JulyNoonAbsolute},
        {"2024-07-01 12:00", std::nullopt, 0}, // not all six fields
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(dateTextToAbsoluteTime(c.text, c.zone), c.absolute) << c.text;
        // The refused text has no date to turn back, so only the others make the round trip.
        if (c.absolute > 0) {
            const PlistPtr date(plist_new_date(static_cast<int32_t>(c.absolute), 0));
            EXPECT_EQ(cfDateToText(date.get(), c.zone), c.text);
        }
    }
    // 59.9 seconds: rounding would give 60, which is no valid seconds field.
    const PlistPtr late(plist_new_date(static_cast<int32_t>(JulyNoonAbsolute) + 59, 900000));
    EXPECT_EQ(cfDateToText(late.get(), 0), "2024-07-01 12:00:59") << "seconds are never rounded up to 60";
    const PlistPtr epoch(plist_new_date(0, 0));
    EXPECT_EQ(cfDateToText(epoch.get()), "") << "dates not after 2001 have no text";
}

TEST_F(Plist, TimesConvertBothWaysAndOldDatesBecome1970)
{
    const PlistPtr date = timeToDate(JulyNoonUtc);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(cfDateToTime(date.get()), JulyNoonUtc);
    // Offset 0 yields the fields 12:00, which are then taken as local time at UTC+2, that is 10:00
    // UTC, 7200 seconds earlier.
    EXPECT_EQ(cfDateToTime(date.get(), 0), JulyNoonUtc - 7200) << "UTC fields read back as local summer time";
    EXPECT_EQ(absoluteTimeToTime(JulyNoonAbsolute), JulyNoonUtc);
    // 2^40 seconds does not fit the 32-bit seconds of a date node, so no node is made.
    EXPECT_EQ(timeToDate(int64_t(1) << 40), nullptr) << "beyond what a date node holds";

    // 1850-06-15 10:00:00 UTC keeps its month, day and hour in 1970.
    const double in1850 = -3772533600.0 - AbsoluteTimeEpoch;
    // 165 days and 10 hours are 14292000 seconds, less 7200 for summer time. The POSIX rule has no
    // start year, so it applies to 1970 too.
    EXPECT_EQ(absoluteTimeToTime(in1850, 0), 14284800) << "1970-06-15 10:00:00 local summer time";
    std::tm fields{};
    // A preset that differs from the expected 53 shows that the year was really written. Unlike
    // the conversion to a time, the fields keep a year before 1970.
    fields.tm_year = 99;
    const PlistPtr old(plist_new_date(-1500000000, 0)); // 1953-06-20
    ASSERT_EQ(cfDateToTm(old.get(), fields, 0), 0u);
    EXPECT_EQ(fields.tm_year, 53);
    EXPECT_EQ(cfDateToTm(nullptr, fields), DateMissing);
    EXPECT_EQ(cfNumberToInt64(nullptr), 0);
    EXPECT_EQ(cfStringToWString(nullptr), L"");
}
