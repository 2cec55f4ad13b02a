// TSLog against a bare loop that makes the same system calls for each line
// (lock, seek to the end, one write, unlock) on a file of its own, with one
// thread and with four processes. Both sides run in the same run, round by
// round in turn (the side that starts alternates), so a change of machine
// load meets both. Prints each run's ratio (TSLog lines/s over bare lines/s),
// then min / median / max over the runs and the load average.
//   kvlog_bench [lines per side] [runs]     defaults: 2000000 5
#include "KvLog.h"
#include "NamedLock.h"
#include "support/BenchFigures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const std::u16string Text = u"CUIController::onDevEvent device 3 event 1 (ready) after 120 ms";
constexpr int Rounds = 10;
constexpr int Processes = 4;

void logLines(long lines)
{
    for (long i = 0; i < lines; ++i) {
        if (TSLog(Text.c_str()) != 1)
            std::abort();
    }
}

// The same system calls as one TSLog line, with a line of the same length
// and no formatting.
void bareLines(long lines)
{
    static kvplatform::NamedLock lock("kvlog_bench_bare");
    static const int fd = ::open((kvplatform::tempFolder() + "/bare.log").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    static const std::string line(2 * (38 + Text.size() + 2), 'x');
    for (long i = 0; i < lines; ++i) {
        lock.lock();
        off_t size = ::lseek(fd, 0, SEEK_END);
        if (size > 0x500000) {
            if (::ftruncate(fd, 0) != 0)
                std::abort();
            size = 0;
        }
        if (size == 0 && ::lseek(fd, 0, SEEK_SET) != 0)
            std::abort();
        if (::write(fd, line.data(), line.size()) < 0)
            std::abort();
        lock.unlock();
    }
}

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double inThisProcess(bool kvlog, long lines)
{
    const auto start = Clock::now();
    kvlog ? logLines(lines) : bareLines(lines);
    return secondsSince(start);
}

double inProcesses(const char* self, bool kvlog, long lines)
{
    std::string count = std::to_string(lines / Processes);
    const char* mode = kvlog ? "child-kvlog" : "child-bare";
    const auto start = Clock::now();
    std::vector<pid_t> pids;
    for (int p = 0; p < Processes; ++p) {
        char* argv[] = {const_cast<char*>(self), const_cast<char*>(mode), count.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, self, nullptr, nullptr, argv, environ) != 0)
            std::abort();
        pids.push_back(pid);
    }
    for (pid_t pid : pids) {
        int status = 0;
        if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            std::abort();
    }
    return secondsSince(start);
}

struct Sides
{
    double kvlog = 0; // seconds
    double bare = 0;
};

// One run: both sides in turn, Rounds rounds of lines / Rounds lines each.
Sides oneRun(const char* self, bool processes, long lines, int run)
{
    Sides total;
    const long perRound = lines / Rounds;
    for (int round = 0; round < Rounds; ++round) {
        const bool kvlogFirst = (round + run) % 2 == 0;
        for (int side = 0; side < 2; ++side) {
            const bool kvlog = (side == 0) == kvlogFirst;
            const double s = processes ? inProcesses(self, kvlog, perRound) : inThisProcess(kvlog, perRound);
            (kvlog ? total.kvlog : total.bare) += s;
        }
    }
    return total;
}

void summary(const char* label, std::vector<double> ratios)
{
    std::sort(ratios.begin(), ratios.end());
    std::printf("%-14s ratio min %.2f  median %.2f  max %.2f   (target: median >= 0.80)\n", label, ratios.front(),
                ratios[ratios.size() / 2], ratios.back());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "child-kvlog") == 0) {
        logLines(std::atol(argv[2]));
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "child-bare") == 0) {
        bareLines(std::atol(argv[2]));
        return 0;
    }
    const long lines = argc > 1 ? std::atol(argv[1]) : 2000000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    if (lines < Rounds * Processes || runs < 1) {
        std::fprintf(stderr, "usage: kvlog_bench [lines per side] [runs]\n");
        return 2;
    }

    char folder[] = "/tmp/kvlog-bench-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    setenv("TMPDIR", folder, 1);

    std::printf("%ld lines of %zu characters per side and run, %d rounds, load average %s\n", lines, Text.size(),
                Rounds, benchfigures::loadAverage().c_str());
    std::vector<double> single, multi;
    for (int run = 0; run < runs; ++run) {
        // Four processes first: this process has not opened the log yet.
        const Sides four = oneRun(argv[0], true, lines, run);
        const Sides one = oneRun(argv[0], false, lines, run);
        single.push_back(one.bare / one.kvlog);
        multi.push_back(four.bare / four.kvlog);
        std::printf("run %d  one thread: KvLog %8.0f lines/s  bare %8.0f lines/s  ratio %.2f | "
                    "4 processes: KvLog %8.0f lines/s  bare %8.0f lines/s  ratio %.2f\n",
                    run + 1, lines / one.kvlog, lines / one.bare, single.back(), lines / four.kvlog, lines / four.bare,
                    multi.back());
        std::fflush(stdout);
    }
    summary("one thread", single);
    summary("4 processes", multi);
    std::printf("load average after: %s\n", benchfigures::loadAverage().c_str());
    std::filesystem::remove_all(folder);
    return 0;
}
