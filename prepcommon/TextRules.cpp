/*
 * Trims and unquotes text in place and reads a leading integer without overflow, both by the same
 * set of white space.
 */
#include "TextRules.h"

#include <climits>

namespace {

constexpr std::string_view WhiteSpace = " \t\n\v\f\r";

} // namespace

void trimUnquote(std::string& text)
{
    const auto first = text.find_first_not_of(WhiteSpace);
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    text.erase(text.find_last_not_of(WhiteSpace) + 1);
    text.erase(0, first);
    // Each round takes at most one quote from each end: ""a" becomes "a and then a.
    for (int round = 0; round < 2; ++round) {
        if (!text.empty() && text.front() == '"')
            text.erase(0, 1);
        if (!text.empty() && text.back() == '"')
            text.pop_back();
    }
}

int leadingInt(std::string_view text)
{
    std::size_t pos = text.find_first_not_of(WhiteSpace);
    if (pos == std::string_view::npos)
        return 0;
    bool negative = false;
    if (text[pos] == '+' || text[pos] == '-') {
        negative = text[pos] == '-';
        ++pos;
    }
    long long value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        value = value * 10 + (text[pos] - '0');
        // Capping at 2147483648 after each digit keeps the next multiplication in range, and still
        // lets a minus sign reach INT_MIN.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    return static_cast<int>(value);
}
