/*
 * Checks the percentage, the hit test and the e-mail check at their edges, such as a zero total,
 * the border of a rectangle and malformed addresses.
 */
#include "core/text/ValueChecks.h"

#include <gtest/gtest.h>

namespace {

TEST(ValueChecks, PercentOf)
{
    EXPECT_EQ(percentOf(0, 0), 0);
    EXPECT_EQ(percentOf(5, 0), 0);
    // The fraction is cut off: 100 / 3 gives 33.
    EXPECT_EQ(percentOf(1, 3), 33);
    EXPECT_EQ(percentOf(3, 3), 100);
    // No overflow where part * 100 exceeds 64 bits.
    EXPECT_EQ(percentOf(Q_INT64_C(0x7000000000000000), Q_INT64_C(0x7000000000000000)), 100);
}

TEST(ValueChecks, PointInRectExcludesTheLastColumnAndRow)
{
    const QRect rect(10, 20, 5, 5); // right() 14, bottom() 24
    EXPECT_TRUE(isPointInRect({10, 20}, rect));
    // The rectangle spans columns 10 to 14, but 13 is the last one accepted, and likewise row 23
    // of 20 to 24.
    EXPECT_TRUE(isPointInRect({13, 23}, rect));
    EXPECT_FALSE(isPointInRect({14, 20}, rect));
    EXPECT_FALSE(isPointInRect({10, 24}, rect));
    EXPECT_FALSE(isPointInRect({9, 20}, rect));
    EXPECT_FALSE(isPointInRect({10, 19}, rect));
}

TEST(ValueChecks, EmailAddresses)
{
    for (const char* good : {"anna@example.com", "Anna.Berg+news@Mail.Example.CO.UK", "a_b-c@x-y.org"})
        EXPECT_TRUE(isValidEmail(QString::fromLatin1(good))) << good;
    // Blanks are not trimmed, and the domain needs a dot with text before it.
    for (const char* bad : {"", "anna", "anna@", "@example.com", "anna@example", "anna@@example.com",
                            "anna@example.com trailing", " anna@example.com", "anna@exa mple.com", "anna@.com"})
        EXPECT_FALSE(isValidEmail(QString::fromLatin1(bad))) << bad;
}

} // namespace
