#include "SundaySearch.h"

#include <array>
#include <cstring>

std::vector<std::size_t> sundaySearch(std::span<const unsigned char> buffer, std::string_view pattern)
{
    std::vector<std::size_t> hits;
    const std::size_t m = pattern.size();
    const std::size_t n = buffer.size();
    if (m == 0 || m > n)
        return hits;

    // Distance from the byte just past the window to the next alignment;
    // a byte that occurs several times keeps the distance of its last one.
    std::array<std::size_t, 256> shift;
    shift.fill(m + 1);
    for (std::size_t j = 0; j < m; ++j)
        shift[static_cast<unsigned char>(pattern[j])] = m - j;

    const unsigned char* data = buffer.data();
    const auto first = static_cast<unsigned char>(pattern[0]);
    std::size_t i = 0;
    for (;;) {
        if (data[i] == first && std::memcmp(data + i, pattern.data(), m) == 0)
            hits.push_back(i);
        // The last window has no byte after it: the search ends there.
        if (i + m >= n)
            break;
        i += shift[data[i + m]];
        if (i > n - m)
            break;
    }
    return hits;
}
