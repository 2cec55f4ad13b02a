/*
 * Runs the progress parser over pieces of downloader output as a reader would hand them over, and
 * checks what it reports after each piece. A row of the table gives a test name, the pieces in
 * order, and one expected answer for each piece. The answer is std::nullopt as long as no
 * percentage could be read.
 */
#include "DownloadProgressParser.h"

#include "support/ProgressParserCase.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using testsupport::ParserCase;

class DownloadProgressParserTable : public testing::TestWithParam<ParserCase>
{
};

TEST_P(DownloadProgressParserTable, ReportsPerChunk)
{
    testsupport::expectReportsPerChunk<DownloadProgressParser>(GetParam());
}

// The fraction is cut off, not rounded: 33.9% gives 33 and 78.5% gives 78. A destination line
// after a percentage starts a new file and gives 0, unless the same piece also holds a percentage,
// which then wins (100, then 5).
const ParserCase parserCases[] = {
    {"Percentage", {"[download]  45.3% of 10.00MiB at 1.00MiB/s ETA 00:05\r"}, {45}},
    {"Hundred", {"[download] 100% of 10.00MiB in 00:01\n"}, {100}},
    {"EstimatedSize", {"[download]  12.0% of ~ 3.00MiB at 200KiB/s\r"}, {12}},
    {"NoMarkerYet", {"[generic] clip: Requesting header\n"}, {std::nullopt}},
    {"DestinationBeforeAnyPercent", {"[download] Destination: /x/clip.mp4\n"}, {std::nullopt}},
    {"DestinationAfterPercentGivesZero",
     {"[download]  45.3% of 10.00MiB\r", "[download] Destination: clip.en.vtt\n"},
     {45, 0}},
    {"SecondFileFallsBack",
     {"[download] 100% of 1.00MiB\n", "[download] Destination: b.vtt\n[download]   5.0% of 2KiB\r"},
     {100, 5}},
    {"LineSplitAcrossReads", {"[downl", "oad]  33.", "9% of 3MiB\r"}, {std::nullopt, std::nullopt, 33}},
    {"LastOfManyLinesInOneRead",
     {"[download]   1.0% of 5MiB\r[download]   2.5% of 5MiB\r[download]  60.0% of 5MiB\r"},
     {60}},
    {"RepeatsWithoutNewMarker", {"[download]  10.0% of 5MiB\r", " at 1MiB/s"}, {10, 10}},
    // The tail kept across reads must reach back to the last marker, however
    // much other text came before the cut.
    {"MarkerCutAfterLongText",
     {"[youtube] abc: Downloading webpage and more text\n[downl", "oad]  33.9% of 3MiB\r"},
     {std::nullopt, 33}},
    {"MarkerCutBeforeItsLastCharacter",
     {"[youtube] abc: Downloading webpage and more text\n[download", "]  41.0% of 3MiB\r"},
     {std::nullopt, 41}},
    {"PercentMarkerCutFarFromDownloadMarker",
     {"[download]           45.3% o", "f 10.00MiB at 1.00MiB/s\r"},
     {std::nullopt, 45}},
    {"NumberCutFarFromDownloadMarker", {"[download]                 7", "8.5% of 10.00MiB\r"}, {std::nullopt, 78}},
};

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DownloadProgressParserTable, testing::ValuesIn(parserCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
