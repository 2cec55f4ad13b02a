#pragma once

// System calls counted by the kernel (the raw_syscalls:sys_enter
// tracepoint through perf_event_open): what a piece of work asks of the
// kernel, whatever else the machine runs. Counting needs tracefs and the
// right to trace (root, or perf_event_paranoid -1); where either is
// missing every count is -1.

#include <vector>

namespace benchfigures {

// The system calls of every thread of this process from its making on,
// and of the threads they start and that end before count() is asked (the
// kernel adds a thread's calls to its starter's when it ends).
class ProcessSyscalls
{
public:
    ProcessSyscalls();
    ~ProcessSyscalls();
    ProcessSyscalls(const ProcessSyscalls&) = delete;
    ProcessSyscalls& operator=(const ProcessSyscalls&) = delete;

    // The calls so far; -1 when they cannot be counted.
    long long count() const;

private:
    std::vector<int> m_counters; // one per thread
};

// Runs the program argv[0] (found on PATH) with its arguments and waits for
// it: its system calls and those of its threads and children, from its
// exec on; -1 when they cannot be counted, -2 when it cannot be started.
long long countedRun(const std::vector<const char*>& argv);

} // namespace benchfigures
