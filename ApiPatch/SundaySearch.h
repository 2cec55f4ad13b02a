#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

// Offsets of every occurrence of pattern in buffer, ascending, overlapping
// occurrences included (Sunday's quick search). An empty pattern or one
// longer than the buffer has none.
std::vector<std::size_t> sundaySearch(std::span<const unsigned char> buffer, std::string_view pattern);
