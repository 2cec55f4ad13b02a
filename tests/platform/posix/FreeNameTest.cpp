// Free names for finished files: the number goes before the extension, a
// leading dot is no extension, and a name too long keeps its number and
// extension by losing the end of its stem, at a whole visible character.

#include "FreeName.h"
#include "UniqueFd.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

TEST(FreeName, TheNumberStandsBeforeTheExtensionAndALeadingDotIsNone)
{
    struct Case
    {
        const char* wanted;
        int n;
        std::size_t maxBytes;
        const char* numbered;
    };
    // clang-format off
    const Case cases[] = {
        {"Holiday.mp4",        0, 255, "Holiday.mp4"},
        {"Holiday.mp4",        1, 255, "Holiday (1).mp4"},
        {"Holiday.en.vtt",    12, 255, "Holiday.en (12).vtt"},
        {"Holiday",            2, 255, "Holiday (2)"},
        {".hidden",            1, 255, ".hidden (1)"},
        {".hidden.mp4",        1, 255, ".hidden (1).mp4"},
        {"Ferien\xC3\xA4.mp4", 1,  15, "Ferien (1).mp4"},
        {"abcdef.mp4",         1,   8, "abcd (1)"},
        {"Cafe\xCC\x81.mp4",   1,  13, "Caf (1).mp4"},   // never a letter without its accent
        {"A\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA.mp4", 1, 16, "A (1).mp4"}, // nor half a flag
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(kvplatform::numberedName(c.wanted, c.n, c.maxBytes), c.numbered)
            << c.wanted << " numbered " << c.n << " within " << c.maxBytes << " bytes";
}

// A dot file whose name is taken moves to the next free name, which keeps
// the whole name before the number.
TEST(FreeName, ADotFileTakesTheNumberAfterItsName)
{
    const fs::path from = testsupport::makeTempDir("from");
    const fs::path to = testsupport::makeTempDir("to");
    testsupport::writeFileBytes(from / "new", "new bytes");
    testsupport::writeFileBytes(to / ".hidden", "old bytes");
    const kvplatform::UniqueFd fromDir(::open(from.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const kvplatform::UniqueFd toDir(::open(to.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::string placed;
    ASSERT_TRUE(kvplatform::moveToFreeName(fromDir.get(), "new", toDir.get(), ".hidden", placed));
    EXPECT_EQ(placed, ".hidden (1)");
    EXPECT_EQ(testsupport::readFileBytes(to / ".hidden (1)"), "new bytes");
    EXPECT_EQ(testsupport::readFileBytes(to / ".hidden"), "old bytes") << "nothing is replaced";
}
