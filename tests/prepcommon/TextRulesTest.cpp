/*
 * Tables of inputs and results pin down two text helpers: trimUnquote changes its argument in
 * place, while leadingInt returns a number.
 */
#include "TextRules.h"

#include <gtest/gtest.h>

TEST(TextRules, TrimUnquoteRemovesBlanksThenUpToTwoQuotesAtEachEnd)
{
    // Blanks are removed once, before the quotes, so those inside the quotes stay.
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"  value \t\r\n", "value"},
        {"\"value\"", "value"},
        {"\"\"value\"\"", "value"},
        {"\"\"\"value\"\"\"", "\"value\""},
        {"\"value", "value"},
        {"value\"", "value"},
        {" \" spaced \" ", " spaced "},
        {"\"", ""},
        {"\"\"", ""},
        {"   ", ""},
        {"", ""},
        {"a\"b", "a\"b"},
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        trimUnquote(text);
        EXPECT_EQ(text, c.out) << "input [" << c.in << "]";
    }
}

TEST(TextRules, LeadingIntReadsLikeAtoi)
{
    // Values out of range are clamped to the nearest int, and a blank after the sign gives 0. The
    // smallest int is written as a subtraction because 2147483648 does not fit an int.
    const struct
    {
        const char* in;
        int out;
    } cases[] = {
        {"3", 3},
        {"  42", 42},
        {"-7", -7},
        {"+5", 5},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {" - 3", 0},
        {"\t\n9", 9},
        {"2147483647", 2147483647},
        {"99999999999", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leadingInt(c.in), c.out) << "input [" << c.in << "]";
}
