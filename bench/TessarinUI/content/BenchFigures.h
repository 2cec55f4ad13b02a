#pragma once

// What the content benchmarks report besides their times.

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace benchfigures {

// The load averages of /proc/loadavg (1, 5 and 15 minutes).
inline std::string loadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace benchfigures
