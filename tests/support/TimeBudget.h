#pragma once

// Time limits of tests that check that work stays bounded. Sanitizer builds
// run the same code several times slower, so their limits are wider.

#include <chrono>

namespace testsupport {

constexpr int sanitizerSlowdown()
{
#if defined(__SANITIZE_THREAD__)
    return 6;
#elif defined(__SANITIZE_ADDRESS__)
    return 3;
#else
    return 1;
#endif
}

template <typename Rep, typename Period>
constexpr std::chrono::duration<Rep, Period> timeBudget(std::chrono::duration<Rep, Period> limit)
{
    return limit * sanitizerSlowdown();
}

} // namespace testsupport
