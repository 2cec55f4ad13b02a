/*
 * Takes each figure fresh from the kernel or the heap when asked and keeps nothing between calls,
 * so a caller wanting a difference reads twice and subtracts.
 */
#include "BenchFigures.h"

#include "HeapInUse.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

namespace benchfigures {

std::string loadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double statusMiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    const std::size_t length = std::strlen(field);
    for (std::string line; std::getline(status, line);) {
        // The match starts at the line's first character, and atof then skips the blanks and stops
        // at the unit: "VmHWM:   20480 kB" gives 20480 / 1024 = 20 MiB.
        if (line.compare(0, length, field) == 0)
            return std::atof(line.c_str() + length) / 1024.0;
    }
    return -1;
}

double heapMiB()
{
    return static_cast<double>(heapBytesInUse()) / (1024.0 * 1024.0);
}

} // namespace benchfigures
