#include "MediaErrors.h"
#include "TagText.h"
#include "TranscodeProgressParser.h"

#include "support/ProgressParserCase.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using testsupport::ParserCase;

class TranscodeProgressParserTable : public testing::TestWithParam<ParserCase>
{
};

TEST_P(TranscodeProgressParserTable, ReportsPerChunk)
{
    testsupport::expectReportsPerChunk<TranscodeProgressParser>(GetParam());
}

const ParserCase parserCases[] = {
    {"Half",
     {"  Duration: 00:00:10.00, start: 0.000000, bitrate: 5 kb/s\n", "frame=5 time=00:00:05.00 bitrate=1\r"},
     {std::nullopt, 50}},
    {"TimeBeforeDurationWaits",
     {"time=00:00:02.00 bitrate=1\r", "  Duration: 00:00:10.00, start: 0\n", "time=00:00:04.00 bitrate\r"},
     {std::nullopt, std::nullopt, 40}},
    {"DurationSplitAcrossReads",
     {"  Duration: 00:0", "1:40.00, start: 0\n", "time=00:00:25.00 bitrate\r"},
     {std::nullopt, std::nullopt, 25}},
    {"TimeSplitAcrossReads",
     {"Duration: 01:00:00.00, x\n", "frame=1 time=00:3", "0:00.00 bitrate\r"},
     {std::nullopt, std::nullopt, 50}},
    {"FallingIsSkippedEqualIsRepeated",
     {"Duration: 00:00:10.00, x\n", "time=00:00:05.00 b\r", "time=00:00:04.00 b\r", "time=00:00:05.00 b\r"},
     {std::nullopt, 50, std::nullopt, 50}},
    {"PastTheEndStopsAtHundred", {"Duration: 00:00:10.00, x\n", "time=00:00:12.00 b\r"}, {std::nullopt, 100}},
    {"UnknownDurationNeverReports",
     {"Duration: N/A, start: 0\n", "time=00:00:05.00 bitrate\r"},
     {std::nullopt, std::nullopt}},
    {"DurationAndTimeInOneRead", {"  Duration: 00:00:10.00, start: 0\nframe=1 time=00:00:03.00 b\r"}, {30}},
    {"LastTimeOfSeveralCounts",
     {"Duration: 00:00:10.00, x\n", "time=00:00:01.00 b\rtime=00:00:02.00 b\rtime=00:00:07.50 b\r"},
     {std::nullopt, 75}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TranscodeProgressParserTable, testing::ValuesIn(parserCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TagText, Utf8Test)
{
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"plain ascii", true},
        {"\xE6\xA0\x87\xE9\xA2\x98", true}, // two CJK characters
        {"smile \xF0\x9F\x98\x80", true}, // 4-byte sequence
        {"cut \xE6\xA0", true}, // cut off by the end
        {"\xB1\xEA\xCC\xE2", false}, // GBK
        {"\x80 lone continuation", false},
        {"\xF8\x88\x80\x80\x80", false},
        {"\xC3(", false},
    };
    for (const auto& [bytes, utf8] : cases)
        EXPECT_EQ(isUtf8Text(bytes), utf8) << testing::PrintToString(std::string(bytes));
}

TEST(TagText, TagsConvertFromUtf8OrGbk)
{
    EXPECT_EQ(tagToWide("title", "\xE6\xA0\x87\xE9\xA2\x98"),
              std::make_pair(std::wstring(L"title"), std::wstring(L"标题")));
    EXPECT_EQ(tagToWide("title", "\xF0\x9F\x98\x80"),
              std::make_pair(std::wstring(L"title"), std::wstring(L"\U0001F600")));
    EXPECT_EQ(tagToWide("\xB1\xEA", "\xB1\xEA\xCC\xE2"), std::make_pair(std::wstring(L"标"), std::wstring(L"标题")));
    EXPECT_EQ(gbkToWide("a\xFF"
                        "b"),
              L"a\uFFFDb");
}

TEST(MediaErrors, TextsByCode)
{
    EXPECT_EQ(mediaErrorText(0), L"");
    EXPECT_EQ(mediaErrorText(MediaOpenFailed), L"Failed to open file.");
    EXPECT_EQ(mediaErrorText(MediaNoVideoStream), L"Didn't find a video stream.");
    EXPECT_EQ(mediaErrorText(MediaDecodeFailed), L"ailed to decode the video frame.");
    EXPECT_EQ(mediaErrorText(19), L"Error alloc context failed.");
    EXPECT_EQ(mediaErrorText(MediaTimedOut), L"Reading the file took too long.");
    EXPECT_EQ(mediaErrorText(21), L"");
    EXPECT_EQ(mediaErrorText(-1), L"");
}

} // namespace
