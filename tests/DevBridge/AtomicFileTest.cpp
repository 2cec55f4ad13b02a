// A file renamed into a folder that holds its name already takes the next
// free "stem (n).ext", its extension written as in the name wanted.

#include "AtomicFile.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

TEST(RenameUnique, ATakenNameGetsANumberBeforeItsExtension)
{
    struct Case
    {
        const char* wanted;
        const char* second;
    };
    // clang-format off
    const Case cases[] = {
        {"Song.MP3",     "Song (2).MP3"},
        {"Clip.Mp4",     "Clip (2).Mp4"},
        {"a.b.txt",      "a.b (2).txt"},
        {"Notes",        "Notes (2)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        const fs::path folder = testsupport::makeTempDir("unique");
        for (const char* expected : {c.wanted, c.second}) {
            const fs::path temp = folder / ".part";
            testsupport::writeFileBytes(temp, expected);
            std::string name;
            ASSERT_TRUE(devbridge::renameUnique(temp.string(), folder.string(), c.wanted, name));
            EXPECT_EQ(name, expected);
            EXPECT_EQ(testsupport::readFileBytes(folder / expected), expected);
        }
    }
}
