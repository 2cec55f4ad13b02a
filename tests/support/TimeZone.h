#pragma once

// Local time of the test process in a chosen zone. Each test case runs in
// a process of its own, so the zone stays set for the rest of the case.

#include <cstdlib>
#include <ctime>

namespace testsupport {

// A zone name ("UTC", "Europe/Berlin") or a POSIX rule ("CET-1CEST,...").
inline void setTimeZone(const char* zone)
{
    ::setenv("TZ", zone, 1);
    ::tzset();
}

} // namespace testsupport
