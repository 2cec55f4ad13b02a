/*
 * Checks sundaySearch, which returns the start offsets of a pattern in a byte buffer, first on
 * small fixed cases and then against naiveSearch on random buffers. Both sides give offsets in
 * rising order, so the lists are compared directly.
 */
#include "SundaySearch.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

std::vector<std::size_t> naiveSearch(const std::string& buffer, const std::string& pattern)
{
    std::vector<std::size_t> hits;
    // The size test comes first because the sizes are unsigned: with a buffer of 1 and a pattern
    // of 2 the difference would wrap to a huge bound.
    for (std::size_t i = 0; pattern.size() <= buffer.size() && i <= buffer.size() - pattern.size(); ++i) {
        if (buffer.compare(i, pattern.size(), pattern) == 0)
            hits.push_back(i);
    }
    return hits;
}

std::vector<std::size_t> search(const std::string& buffer, const std::string& pattern)
{
    return sundaySearch({reinterpret_cast<const unsigned char*>(buffer.data()), buffer.size()}, pattern);
}

} // namespace

TEST(SundaySearch, findsOverlappingAndBoundaryHits)
{
    EXPECT_EQ(search("aaaa", "aa"), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(search("abcab", "ab"), (std::vector<std::size_t>{0, 3}));
    EXPECT_EQ(search("ab", "ab"), (std::vector<std::size_t>{0}));
    EXPECT_TRUE(search("a", "ab").empty());
    EXPECT_TRUE(search("", "a").empty());
    EXPECT_TRUE(search("abc", "").empty());
}

// Planted names in random bytes over a small alphabet (many near misses),
// compared with a plain search; patterns with repeated bytes test the shift
// table's "last occurrence" rule.
TEST(SundaySearch, agreesWithPlainSearchOnRandomBuffers)
{
    // A fixed seed gives the same buffers on each run, so a failure can be repeated.
    std::mt19937 random(12345);
    const std::string patterns[] = {"strncpy_s", "_wfopen_s", "ss", "s_s", "tok_s_tok", "x"};
    const std::string alphabet("st_rnokcpywx\0", 13);
    for (int round = 0; round < 300; ++round) {
        std::string buffer(random() % 300, ' ');
        for (char& c : buffer)
            c = alphabet[random() % alphabet.size()];
        for (const std::string& pattern : patterns) {
            std::string planted = buffer;
            if (planted.size() >= pattern.size()) {
                planted.replace(random() % (planted.size() - pattern.size() + 1), pattern.size(), pattern);
                // Planted last, so the hit at the final possible offset is intact even where the
                // random one overlapped it.
                planted.replace(planted.size() - pattern.size(), pattern.size(), pattern);
            }
            ASSERT_EQ(search(planted, pattern), naiveSearch(planted, pattern))
                << "pattern " << pattern << " in " << planted;
        }
    }
}
