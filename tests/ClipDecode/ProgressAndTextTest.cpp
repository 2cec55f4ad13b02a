/*
 * Feeds ffmpeg's status text in chunks to the parser that turns it into percentages, and checks
 * the text belonging to each media error code. A parser case lists its chunks in reading order
 * with one expected report for each, where an empty value means that the chunk reports nothing.
 */
#include "MediaErrors.h"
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

// A report is the time over the duration: 25 s of 1:40 gives 25. A time seen before the duration
// is dropped and not reported later: after 2 s and then the duration nothing comes, and only the
// next time, 4 s of 10, gives 40. Text split between chunks is joined, so "00:3" and "0:00.00"
// count as half of an hour.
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

TEST(MediaErrors, TextsByCode)
{
    EXPECT_EQ(mediaErrorText(0), L"");
    EXPECT_EQ(mediaErrorText(MediaOpenFailed), L"Failed to open file.");
    EXPECT_EQ(mediaErrorText(MediaNoVideoStream), L"Didn't find a video stream.");
    EXPECT_EQ(mediaErrorText(MediaDecodeFailed), L"ailed to decode the video frame.");
    EXPECT_EQ(mediaErrorText(19), L"Error alloc context failed.");
    EXPECT_EQ(mediaErrorText(MediaTimedOut), L"Reading the file took too long.");
    // Codes beyond the known ones, above as well as below, give an empty text, as code 0 does.
    EXPECT_EQ(mediaErrorText(21), L"");
    EXPECT_EQ(mediaErrorText(-1), L"");
}

} // namespace
