// File names made from texts of others show what they are called and show
// at all: no separators or characters Windows refuses, nothing invisible, no
// leading dot, and a name cut to its bound keeps its extension (what follows
// the last dot, up to 16 bytes).

#include "SafeFileName.h"

#include <gtest/gtest.h>

#include <string>

TEST(SafeFileName, ANameShowsWhatItIsCalledWithinItsBound)
{
    struct Case
    {
        const char* name;
        std::size_t maxBytes;
        const char* safe;
    };
    // clang-format off
    const Case cases[] = {
        {"Song.mp3",                        200, "Song.mp3"},
        {"a.b.mp3",                         200, "a.b.mp3"},
        {"a/b:c*d?.txt",                    200, "a_b_c_d_.txt"},
        {"Mi\xE2\x80\x8Bx.mp3",             200, "Mix.mp3"},        // a zero-width space
        {"\xE2\x80\x8FTune.mp3",            200, "Tune.mp3"},       // a right-to-left mark
        {" . Song.mp3",                     200, "Song.mp3"},
        {"Song.mp3. ",                      200, "Song.mp3"},
        {"....mp3",                         200, "Untitled.mp3"},
        {"...",                             200, "Untitled"},
        {"abcdef.mp3",                        8, "abcd.mp3"},
        {"abcdefghij.abcdefghijklmnop",      25, "abcdefgh.abcdefghijklmnop"}, // an extension of 16 bytes stays
        {"abcdefghij.abcdefghijklmnopq",     25, "abcdefghij.abcdefghijklmn"}, // one of 17 is none
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(widetext::safeFileName(c.name, c.maxBytes), c.safe) << c.name << " within " << c.maxBytes;
    EXPECT_EQ(widetext::safeFileName("...", "mp3", 200), "Untitled.mp3");
    EXPECT_EQ(widetext::safeFileName("v1.2", "mp4", 200), "v1.2.mp4") << "the stem's dots stay in the stem";
    EXPECT_EQ(widetext::visibleStem(" ..x"), "x");
    EXPECT_EQ(widetext::visibleStem(".."), "");
}
