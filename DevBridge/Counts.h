#pragma once

// Sums of sizes and counts taken from files or callers: they stop at the
// limits of the type instead of running over.

#include <cstdint>
#include <limits>

namespace devbridge {

inline int64_t addClamped(int64_t a, int64_t b)
{
    if (b > 0 && a > std::numeric_limits<int64_t>::max() - b)
        return std::numeric_limits<int64_t>::max();
    if (b < 0 && a < std::numeric_limits<int64_t>::min() - b)
        return std::numeric_limits<int64_t>::min();
    return a + b;
}

} // namespace devbridge
