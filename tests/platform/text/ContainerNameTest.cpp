// Names of playlists and albums that a person reads as one are one: the
// same text in another normal form or case, with characters that show
// nothing or blanks around it; names that read otherwise stay apart.

#include "ContainerName.h"
#include "WideText.h"

#include <gtest/gtest.h>

#include <string>

TEST(ContainerName, NamesAPersonReadsAsOneAreOne)
{
    struct Case
    {
        std::u16string a;
        std::u16string b;
        bool same;
    };
    // clang-format off
    const Case cases[] = {
        {u"Caf\u00E9",        u"Cafe\u0301",          true},  // composed and decomposed
        {u"Mix",              u"Mi\u200Bx",           true},  // a zero-width space
        {u"Mix",              u"\u2066Mix\u2069",     true},  // a bidi isolate
        {u"Stra\u00DFe",      u"STRASSE",             true},  // full case folding
        {u"\u0130stanbul",    u"istanbul",            true},  // capital I with dot above
        {u"\u0130STANBUL",    u"Istanbul",            true},
        {u"j\u0307azz",       u"Jazz",                true},  // a dot above j, which bears one
        {u"\u012F\u0307",     u"\u012F",              true},  // on i with an ogonek below it
        {u"Workout",          u"  WORKOUT\u00A0",     true},  // blanks around it
        {u"\u1E9E",           u"ss",                  true},  // capital sharp s
        {u"\u03A3\u0391\u03A3", u"\u03C3\u03B1\u03C2", true}, // final sigma
        {u"Cafe",             u"Caf\u00E9",           false}, // an accent is a letter of its own
        {u"\u0131stanbul",    u"istanbul",            false}, // dotless i
        {u"a\u0307",          u"a",                   false}, // a dot above another letter shows
        {u"Strase",           u"Stra\u00DFe",         false},
        {u"Mix 1",            u"Mix 2",               false},
        {u"Mi x",             u"Mix",                 false}, // a blank inside shows
        {u"\u00C5",           u"A",                   false},
    };
    // clang-format on
    const auto shown = [](const std::u16string& text) { return widetext::toUtf8(widetext::toWide(text)); };
    for (const Case& c : cases) {
        EXPECT_EQ(widetext::sameContainerName(c.a, c.b), c.same) << shown(c.a) << " / " << shown(c.b);
        EXPECT_EQ(widetext::sameContainerName(c.b, c.a), c.same) << "either way round";
    }
}
