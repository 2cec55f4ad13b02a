// The default export folder name with its numbering, and the English names
// and groups of the data types.

#include "ItunesUtil/KvItunesRunEnvConfig.h"

#include "DataType.h"
#include "WidePath.h"
#include "WideText.h"
#include "support/ExportFolderCases.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <ctime>
#include <cwchar>
#include <filesystem>

namespace fs = std::filesystem;
using recordtests::wide;
using testsupport::makeTempDir;

namespace {

// Builds the expected name on its own, with month and day padded to two digits: 2024, 3, 7 ends in
// 20240307. The result has 29 characters, well within the 64 of the buffer.
std::wstring baseNameOn(int year, int month, int day)
{
    wchar_t text[64];
    std::swprintf(text, 64, L"Exported by Tessarin %04d%02d%02d", year, month, day);
    return text;
}

} // namespace

TEST(ExportFolderName, NumbersPastTheLargestEntryOfThatDay)
{
    const std::wstring base = baseNameOn(2024, 3, 7);
    // Each case brings the entries to create and the suffix they must lead to. It gets a folder of
    // its own, since entries left from another case would raise the number.
    for (const testsupport::ExportFolderCase& c : testsupport::exportFolderCases(base)) {
        const fs::path folder = makeTempDir("export");
        testsupport::makeExportFolderEntries(folder, c);
        EXPECT_EQ(CKvItunesRunEnvConfig::exportFolderNameOn(wide(folder), 2024, 3, 7), base + c.suffix) << c.what;
        EXPECT_EQ(CKvItunesRunEnvConfig::exportFolderNameOn(wide(folder) + L"/", 2024, 3, 7), base + c.suffix)
            << c.what << ", with a trailing slash";
    }
}

TEST(ExportFolderName, AMissingOrNonFolderDestinationGivesThePlainName)
{
    const fs::path folder = makeTempDir("export");
    // A destination that exists but is a file has no entries to number past, so it is treated like
    // a missing one.
    testsupport::writeFileBytes(folder / "file", "x");
    const std::wstring base = baseNameOn(2031, 12, 31);
    EXPECT_EQ(CKvItunesRunEnvConfig::exportFolderNameOn(wide(folder / "missing"), 2031, 12, 31), base);
    EXPECT_EQ(CKvItunesRunEnvConfig::exportFolderNameOn(wide(folder / "file"), 2031, 12, 31), base);
}

TEST(ExportFolderName, TodaysNameUsesTheLocalDate)
{
    const fs::path folder = makeTempDir("export");
    // A second try is enough, because midnight can hardly fall between the two clock readings
    // twice in a row.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int year, month, day, hour, minute, second;
        // Read before the name is made, while the other reading comes after it. If both give the
        // same day, the name was made on that day too and can be compared.
        CKvItunesRunEnvConfig::getLocalTime(year, month, day, hour, minute, second);
        const std::wstring name = CKvItunesRunEnvConfig::instance().getDefaultExportFolderName(wide(folder));
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        if (local.tm_mday != day)
            continue; // midnight passed in between
        EXPECT_EQ(name, baseNameOn(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
        EXPECT_EQ(year, local.tm_year + 1900);
        EXPECT_EQ(month, local.tm_mon + 1);
        return;
    }
    FAIL() << "the date changed twice";
}

TEST(DataTypeNames, TableNamesAndGroupsEveryTypeAndAnswersUnknownTypes)
{
    const CKvItunesRunEnvConfig& config = CKvItunesRunEnvConfig::instance();
    struct Case
    {
        int type;
        const wchar_t* name;
        const wchar_t* group;
    };
    // A sample from each group, and two numbers outside the table, which answer with the fallback
    // name, spelled as the code has it, and an empty group.
    const Case cases[] = {
        {DT_MusicAllSong, L"Music/All Song", L"Audio"},
        {DT_VoiceMemo, L"VoiceMemo", L"Audio"},
        {DT_Slomo, L"Slomo", L"Video"},
        {DT_Cameraroll, L"Cameraroll", L"Picture"},
        {DT_PhotoVideo, L"PhotoVideo", L"Video"},
        {DT_Panoramas, L"Panoramas", L"Picture"},
        {DT_SafariBookmark, L"Safari Bookmark", L"Other"},
        {DT_PodCast, L"PodCast", L"Other"},
        {DT_ItunesU, L"ItunesU", L"Other"},
        {DT_Calendar, L"Calendar", L"Other"},
        {31, L"Unknow", L""},
        {-1, L"Unknow", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(config.getTypeName(c.type), c.name) << c.type;
        EXPECT_EQ(config.getTypeGroup(c.type), c.group) << c.type;
    }
    // Walks the whole range, so a type added between DT_First and DT_Last without a name of its
    // own fails here.
    for (int type = DT_First; type <= DT_Last; ++type)
        EXPECT_NE(config.getTypeName(type), L"Unknow") << type;
    // A name passed by the caller wins over the table, and over the fallback for an unknown type
    // such as 99.
    EXPECT_EQ(config.getTypeName(DT_Note, L"My notes"), L"My notes");
    EXPECT_EQ(config.getTypeName(99, L"Given"), L"Given");
}
