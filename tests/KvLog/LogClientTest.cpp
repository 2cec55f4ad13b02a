/*
 * Checks what the wide-character log calls leave on disk. Each test that expects entries writes
 * them through writeLog or writeDetailLog, reads the file back as bytes and has logfile::parse
 * split it. The expected counts are exact, so they hold only when no earlier test's log is still
 * in the folder.
 */
#include "LogClient.h"
#include "LogFile.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using testsupport::readFileBytes;

TEST(LogClient, FormatsWideArguments)
{
    const wchar_t* name = L"D\u00E9vice";
    writeLog(L"open %ls: %d items, %lld bytes, %x, %.2f%%\n", name, 12, 5000000000LL, 255u, 2.5);
    auto lines = logfile::parse(readFileBytes(logfile::mainLog()));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, u"open D\u00E9vice: 12 items, 5000000000 bytes, ff, 2.50%\n");
}

TEST(LogClient, ControlCharactersInArgumentsCannotFakeLines)
{
    // A device name that tries to end its line and add one of its own.
    const wchar_t* name = L"Pad\r\n2024-01-01 00:00:00 (1/1) erased\x1b[0m\u2028\x85\tend";
    writeLog(L"device %ls ready\n", name);
    fs::create_directories(logfile::detailFolder());
    writeDetailLog(L"%ls|%ls", L"a\nb", L"plain");

    auto lines = logfile::parse(readFileBytes(logfile::mainLog()));
    ASSERT_EQ(lines.size(), 1u);
    // parse ends an entry at CR LF only, so the format's bare \n stays inside the text. The tab
    // also passes unchanged, while CR, LF, ESC, U+2028 and U+0085 come out as backslash escapes.
    EXPECT_EQ(lines[0].text, u"device Pad\\r\\n2024-01-01 00:00:00 (1/1) erased\\x1B[0m\\u2028\\x85\tend ready\n")
        << "the format's own line break stays, the argument's are written out";
    lines = logfile::parse(readFileBytes(logfile::detailLog()));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, u"a\\nb|plain");
}

TEST(LogClient, StackAndHeapBufferBoundary)
{
    // With its terminator, a 2047-character text fills 2048 wide characters and a 2048-character
    // one needs 2049, so the first two lengths straddle that size. The final z shows that the end
    // was not cut off.
    for (std::size_t length : {std::size_t(2047), std::size_t(2048), std::size_t(70000)}) {
        std::wstring text(length, L'k');
        text.back() = L'z';
        EXPECT_EQ(kvlog::formatText(L"%ls", text.c_str()).size(), length);
        writeLog(L"%ls", text.c_str());
    }
    auto lines = logfile::parse(readFileBytes(logfile::mainLog()));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text.size(), 2047u);
    EXPECT_EQ(lines[1].text.size(), 2048u);
    EXPECT_EQ(lines[2].text.size(), 70000u);
    EXPECT_EQ(lines[2].text.back(), u'z');
}

TEST(LogClient, DetailLogOnlyWhileFolderExists)
{
    writeDetailLog(L"off %d", 1);
    EXPECT_FALSE(fs::exists(logfile::detailLog()));

    fs::create_directories(logfile::detailFolder());
    writeDetailLog(L"on %d", 2);
    auto lines = logfile::parse(readFileBytes(logfile::detailLog()));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, u"on 2");
    // A detail entry is not copied to the main log.
    EXPECT_FALSE(fs::exists(logfile::mainLog()));
}
