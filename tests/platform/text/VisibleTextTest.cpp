// A cut to a number of bytes ends after a whole character as a person reads
// it: never between a letter and its accent, inside an emoji sequence or
// between the two halves of a flag.

#include "VisibleText.h"

#include <gtest/gtest.h>

#include <string>

TEST(VisibleText, ACutKeepsWholeCharactersAsAPersonReadsThem)
{
    const std::string accent = "e\xCC\x81"; // e, combining acute accent (3 bytes)
    const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"; // 18 bytes
    const std::string thumbsUp = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"; // with a skin tone, 8 bytes
    const std::string germany = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"; // two regional indicators, 8 bytes
    const std::string france = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";
    const std::string han = "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB"; // a Hangul syllable of three jamo, 9 bytes
    struct Case
    {
        std::string text;
        std::size_t maxBytes;
        std::string kept;
    };
    const Case cases[] = {
        {"Caf" + accent, 5, "Caf"},
        {"Caf" + accent, 4, "Caf"},
        {"Caf" + accent, 6, "Caf" + accent},
        {"A" + family, 5, "A"},
        {"A" + family, 18, "A"},
        {"A" + family + "B", 19, "A" + family},
        {thumbsUp + "!", 4, ""},
        {thumbsUp + "!", 8, thumbsUp},
        {germany + france, 4, ""},
        {germany + france, 12, germany},
        {germany + france, 16, germany + france},
        {han + han, 15, han},
        {"\xC3\xA9t\xC3\xA9", 3, "\xC3\xA9t"}, // composed letters are characters of their own
        {"abc", 2, "ab"},
        {"abc", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(widetext::cutAtVisibleCharacter(c.text, c.maxBytes), c.kept) << c.text << " within " << c.maxBytes;
}
