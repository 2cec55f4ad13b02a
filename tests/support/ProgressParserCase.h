#pragma once

// A table row for the tool-output progress parsers: output arriving in
// chunks, and what the parser reports after each chunk.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace testsupport {

struct ParserCase
{
    const char* name;
    std::vector<const char*> chunks;
    std::vector<std::optional<int>> reports; // one per chunk

    friend void PrintTo(const ParserCase& c, std::ostream* os) { *os << c.name; }
};

// Feeds the chunks to a fresh parser and checks each report.
template <typename Parser>
void expectReportsPerChunk(const ParserCase& c)
{
    Parser parser;
    ASSERT_EQ(c.chunks.size(), c.reports.size());
    for (std::size_t i = 0; i < c.chunks.size(); ++i)
        EXPECT_EQ(parser.feed(c.chunks[i]), c.reports[i]) << "chunk " << i << ": " << c.chunks[i];
}

} // namespace testsupport
