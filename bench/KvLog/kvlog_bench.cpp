// Lines per second of TSLog against a bare loop that makes the same system
// calls (lock, seek to the end, one write, unlock) on a file of its own, in
// one thread and in four processes.
//   kvlog_bench [lines]
#include "KvLog.h"
#include "NamedLock.h"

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

void logLines(long lines)
{
    for (long i = 0; i < lines; ++i)
        TSLog(Text.c_str());
}

// The same system calls as one TSLog line, without formatting the head.
void bareLines(long lines)
{
    kvplatform::NamedLock lock("kvlog_bench_bare");
    const std::string path = kvplatform::tempFolder() + "/bare.log";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    std::string line(2 * (36 + Text.size() + 2), 'x');
    for (long i = 0; i < lines; ++i) {
        lock.lock();
        off_t size = ::lseek(fd, 0, SEEK_END);
        if (size > 0x500000) {
            ::ftruncate(fd, 0);
            ::lseek(fd, 0, SEEK_SET);
        }
        if (::write(fd, line.data(), line.size()) < 0)
            std::abort();
        lock.unlock();
    }
    ::close(fd);
}

double seconds(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double inProcesses(const char* self, const char* mode, long lines, int processes)
{
    std::string count = std::to_string(lines / processes);
    auto start = std::chrono::steady_clock::now();
    std::vector<pid_t> pids;
    for (int p = 0; p < processes; ++p) {
        char* argv[] = {const_cast<char*>(self), const_cast<char*>(mode), count.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, self, nullptr, nullptr, argv, environ) != 0)
            std::abort();
        pids.push_back(pid);
    }
    for (pid_t pid : pids)
        waitpid(pid, nullptr, 0);
    return static_cast<double>(lines) / seconds(start);
}

void report(const char* label, double kvlog, double bare)
{
    std::printf("%-18s KvLog %10.0f lines/s   bare loop %10.0f lines/s   ratio %.2f\n", label, kvlog, bare,
                kvlog / bare);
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
    const long lines = argc > 1 ? std::atol(argv[1]) : 200000;

    char folder[] = "/tmp/kvlog-bench-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    setenv("TMPDIR", folder, 1);

    // Four processes first: this process has not opened the log yet.
    double kvlog4 = inProcesses(argv[0], "child-kvlog", lines, 4);
    double bare4 = inProcesses(argv[0], "child-bare", lines, 4);

    auto start = std::chrono::steady_clock::now();
    logLines(lines);
    double kvlog1 = static_cast<double>(lines) / seconds(start);
    start = std::chrono::steady_clock::now();
    bareLines(lines);
    double bare1 = static_cast<double>(lines) / seconds(start);

    std::printf("%ld lines of %zu characters\n", lines, Text.size());
    report("single thread", kvlog1, bare1);
    report("4 processes", kvlog4, bare4);
    std::filesystem::remove_all(folder);
    return 0;
}
