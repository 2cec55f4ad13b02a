#pragma once

// What the benchmarks report besides their times: the machine load, medians
// and this process's memory.

#include <string>
#include <vector>

namespace benchfigures {

// The load averages of /proc/loadavg (1, 5 and 15 minutes).
std::string loadAverage();

// The processor time of the calling thread, in seconds: what its work
// costs, whatever else the machine runs.
double threadCpuSeconds();

// The middle value (the upper one of an even count); values not empty.
double median(std::vector<double> values);

// A field of /proc/self/status ("VmRSS:", "VmHWM:") in MiB; -1 when it is missing.
double statusMiB(const char* field);

// The highest resident memory of this process so far, in MiB.
inline double peakResidentMiB()
{
    return statusMiB("VmHWM:");
}

// The heap in use (allocated, mapped blocks included), in MiB.
double heapMiB();

} // namespace benchfigures
