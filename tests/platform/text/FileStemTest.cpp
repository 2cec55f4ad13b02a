// A name loses what follows its last dot, unless that dot leads the name or
// lies in a folder's name.

#include "FileStem.h"

#include <gtest/gtest.h>

#include <string>

TEST(FileStem, TheExtensionIsWhatFollowsTheLastDotOfTheName)
{
    struct Case
    {
        const char* name;
        const char* stem;
    };
    // clang-format off
    const Case cases[] = {
        {"Song.mp3",        "Song"},
        {"a.b.mp3",         "a.b"},
        {"noext",           "noext"},
        {".bashrc",         ".bashrc"},
        {".hidden.mp4",     ".hidden"},
        {"song.",           "song"},
        {".",               "."},
        {"",                ""},
        {"dir.x/file",      "dir.x/file"},
        {"dir.x/file.avi",  "dir.x/file"},
        {"dir/.bashrc",     "dir/.bashrc"},
        {"/",               "/"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(widetext::withoutExtension(c.name), c.stem) << c.name;
        const std::string name(c.name);
        const std::string stem(c.stem);
        const std::wstring wideName(name.begin(), name.end());
        EXPECT_EQ(widetext::withoutExtension(wideName), std::wstring(stem.begin(), stem.end())) << c.name;
    }
}
