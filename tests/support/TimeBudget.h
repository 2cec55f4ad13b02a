#pragma once

// Time limits of tests that check that work stays bounded. Sanitizer builds
// run the same code several times slower, so their limits are wider.

#include <chrono>

namespace testsupport {

// How many times slower the build's sanitizer runs the code; the build
// defines it, and widens the test programs' own limits by it too.
constexpr int sanitizerSlowdown()
{
    return TESSARIN_SANITIZER_SLOWDOWN;
}

template <typename Rep, typename Period>
constexpr std::chrono::duration<Rep, Period> timeBudget(std::chrono::duration<Rep, Period> limit)
{
    return limit * sanitizerSlowdown();
}

} // namespace testsupport
