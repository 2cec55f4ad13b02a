/*
 * Counts system calls with perf counters on one kernel tracepoint, in two ways. ProcessSyscalls
 * opens a running counter for each thread the process already has and sums them on request.
 * countedRun forks a child, holds it on a pipe while a counter is attached, and reads that counter
 * after the child has ended. Both get their counters from openCounter, which needs the
 * tracepoint's number first.
 */
#include "support/SyscallCount.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <linux/perf_event.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace benchfigures {

namespace {

// The tracepoint's number, from tracefs; -1 when it cannot be read.
long long tracepointId()
{
    // Looked up once per process: a failed lookup is kept as well, so later calls return -1
    // without trying the files again.
    static const long long id = [] {
        for (const char* root : {"/sys/kernel/tracing", "/sys/kernel/debug/tracing"}) {
            std::ifstream file(std::string(root) + "/events/raw_syscalls/sys_enter/id");
            long long value = -1;
            if (file >> value)
                return value;
        }
        return -1LL;
    }();
    return id;
}

// A counter of the task pid (its later threads and children included);
// onExec: it starts counting at the task's next exec. -1 when it cannot be had.
int openCounter(pid_t pid, bool onExec)
{
    const long long id = tracepointId();
    if (id < 0)
        return -1;
    perf_event_attr attr = {};
    attr.size = sizeof attr;
    attr.type = PERF_TYPE_TRACEPOINT;
    attr.config = static_cast<uint64_t>(id);
    // Tasks started later by this one are counted too; those already running are not, which is why
    // ProcessSyscalls opens one counter per thread.
    attr.inherit = 1;
    attr.disabled = onExec ? 1 : 0;
    attr.enable_on_exec = onExec ? 1 : 0;
    attr.exclude_hv = 1;
    return static_cast<int>(::syscall(SYS_perf_event_open, &attr, pid, -1, -1, PERF_FLAG_FD_CLOEXEC));
}

long long readCounter(int fd)
{
    uint64_t value = 0;
    return ::read(fd, &value, sizeof value) == sizeof value ? static_cast<long long>(value) : -1;
}

} // namespace

ProcessSyscalls::ProcessSyscalls()
{
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return;
    while (const dirent* e = ::readdir(tasks)) {
        if (e->d_name[0] == '.')
            continue;
        const int fd = openCounter(static_cast<pid_t>(std::atoi(e->d_name)), false);
        if (fd < 0) {
            // The -1 stays in the list as a mark that makes count() answer -1, since a sum lacking
            // one thread would pass for a full count.
            m_counters.push_back(-1);
            break;
        }
        m_counters.push_back(fd);
    }
    ::closedir(tasks);
}

ProcessSyscalls::~ProcessSyscalls()
{
    for (int fd : m_counters)
        if (fd >= 0)
            ::close(fd);
}

long long ProcessSyscalls::count() const
{
    long long total = 0;
    for (int fd : m_counters) {
        const long long n = fd >= 0 ? readCounter(fd) : -1;
        if (n < 0)
            return -1;
        total += n;
    }
    return m_counters.empty() ? -1 : total;
}

long long countedRun(const std::vector<const char*>& argv)
{
    // The child waits on a pipe until its counter is open, then runs the program.
    int go[2];
    if (::pipe2(go, O_CLOEXEC) != 0)
        return -2;
    std::vector<char*> args;
    for (const char* a : argv)
        args.push_back(const_cast<char*>(a));
    args.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(go[0]);
        ::close(go[1]);
        return -2;
    }
    if (pid == 0) {
        char byte = 0;
        ::close(go[1]);
        // The child has closed its own write end, so if the parent closes the pipe without
        // writing, read returns 0 and the child exits with 127 instead of waiting forever.
        if (::read(go[0], &byte, 1) == 1)
            ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(go[0]);
    const int counter = openCounter(pid, true);
    const char byte = 1;
    const bool started = ::write(go[1], &byte, 1) == 1;
    ::close(go[1]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Read only after waitpid, when the program has ended and its count no longer grows.
    const long long calls = counter >= 0 ? readCounter(counter) : -1;
    if (counter >= 0)
        ::close(counter);
    // A program that itself exits with 127, or is ended by a signal, also gives -2.
    if (!started || !WIFEXITED(status) || WEXITSTATUS(status) == 127)
        return -2;
    return calls;
}

} // namespace benchfigures
