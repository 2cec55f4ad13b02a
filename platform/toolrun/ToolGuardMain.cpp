// tessarin-toolguard [--report FD] [--status FD] [--watch FD] -- PROGRAM [ARG...]
//
// Stands between the tool runner and one outside program, so that nothing
// the program starts outlives the run, whatever leaves the program's process
// group or is left behind when it exits, and whichever process of the run is
// killed. The guard runs as two processes, both child subreapers (a
// descendant whose parent ends becomes the child of the nearest one above
// it): the guard the caller started, and its keeper, which runs the program.
//
// The keeper runs the program in a process group of its own, killed should
// the keeper die. When the program ends, when the keeper is asked to stop
// (SIGTERM, SIGINT, SIGHUP: the guard passes its own stops on, and the
// guard's death is the keeper's stop), or when the process open as the
// --watch descriptor (a pidfd) ends, the keeper kills the program's group,
// then every descendant left, level by level as they fall to it, and reaps
// them all. While the guard lives, it then writes the program's wait status
// (an int) to the --status descriptor; it ends as the program ended: with its
// exit code, or by the signal that killed it.
//
// The guard passes a stop (the runner's, and the parent-death signal the
// runner gives it) on to the keeper. Once the keeper has ended, however it
// ended, the guard kills and reaps whatever fell to it, and ends as the
// keeper ended. So a guard killed from outside leaves the keeper to end the
// run, and a killed keeper leaves it to the guard. The caller holds the
// --status pipe's other end: it closes once the keeper has ended, and
// without a status in it the run ended by the guard's or keeper's death.
//
// --report FD: a pipe that gets the errno of a failed start of PROGRAM (an
// int); a start that went through closes it. The descriptors are closed
// in the program.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <string_view>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Command
{
    int report = -1;
    int status = -1;
    int watch = -1;
    char** argv = nullptr; // the program and its arguments
};

// Exit code of a guard that could not run the program.
constexpr int NotStarted = 127;

bool parseFd(const char* text, int& fd)
{
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < 0 || value > 1 << 20)
        return false;
    fd = static_cast<int>(value);
    return true;
}

bool parseCommand(int argc, char** argv, Command& command)
{
    int i = 1;
    for (; i < argc && std::string_view(argv[i]) != "--"; i += 2) {
        const std::string_view option = argv[i];
        if (i + 1 >= argc)
            return false;
        int* fd = option == "--report"   ? &command.report
                  : option == "--status" ? &command.status
                  : option == "--watch"  ? &command.watch
                                         : nullptr;
        if (!fd || !parseFd(argv[i + 1], *fd))
            return false;
    }
    if (i + 1 >= argc)
        return false;
    command.argv = argv + i + 1;
    return true;
}

// Writes one int (an errno, a wait status) to a pipe.
void report(int fd, int value)
{
    if (fd >= 0)
        while (::write(fd, &value, sizeof value) < 0 && errno == EINTR) {
        }
}

void closeIfOpen(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

// The signals the guard takes through its signal descriptor.
sigset_t handledSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGCHLD, SIGTERM, SIGINT, SIGHUP})
        sigaddset(&set, signal);
    return set;
}

// In the keeper's forked child: the program, in a process group of its own,
// killed should the keeper die.
[[noreturn]] void runProgram(const Command& command, pid_t keeper)
{
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != keeper)
        ::_exit(NotStarted);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execv(command.argv[0], command.argv);
    report(command.report, errno);
    ::_exit(NotStarted);
}

// The processes whose parent is this one, not yet reaped, at most count of
// them into pids; -1 when /proc cannot be read.
int childrenOf(pid_t self, pid_t* pids, int count)
{
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return -1;
    int found = 0;
    while (const dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0' || found == count)
            continue;
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        char stat[512];
        const ssize_t size = ::read(fd, stat, sizeof stat - 1);
        ::close(fd);
        if (size <= 0)
            continue;
        stat[size] = '\0';
        // "pid (name) state ppid ...": the name may hold anything but ends at the last ')'.
        const char* close = std::strrchr(stat, ')');
        char state = 0;
        long parent = 0;
        if (close && std::sscanf(close + 1, " %c %ld", &state, &parent) == 2 && parent == self)
            pids[found++] = static_cast<pid_t>(pid);
    }
    ::closedir(proc);
    return found;
}

// Kills every child and reaps it, again and again, as the children's own
// children fall to this subreaper, until none is left.
void endDescendants()
{
    const pid_t self = ::getpid();
    constexpr int Batch = 1024;
    pid_t pids[Batch];
    for (;;) {
        const int count = childrenOf(self, pids, Batch);
        if (count < 0)
            return;
        // Listed children are not reaped yet, and only this process reaps
        // them: no pid is reused meanwhile.
        for (int i = 0; i < count; ++i)
            ::kill(pids[i], SIGKILL);
        // A child that fell to the guard after the listing is listed next time.
        const pid_t reaped = ::waitpid(-1, nullptr, count > 0 ? 0 : WNOHANG);
        if (reaped < 0 && errno == ECHILD)
            return;
    }
}

// Reaps the children that ended other than the program (descendants that
// fell to this subreaper); true once the program has ended, which is left
// unreaped.
bool programEnded(pid_t program)
{
    for (;;) {
        siginfo_t info{};
        if (::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == 0)
            return false;
        if (info.si_pid == program)
            return true;
        ::waitpid(info.si_pid, nullptr, 0);
    }
}

// Waits until the program (the keeper's, or the guard's keeper) ends or the
// run is to stop.
void watch(int signals, int watched, pid_t program)
{
    pollfd fds[2] = {{signals, POLLIN, 0}, {watched, POLLIN, 0}};
    const nfds_t count = watched >= 0 ? 2 : 1;
    for (;;) {
        if (::poll(fds, count, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (count == 2 && fds[1].revents != 0)
            return; // the watched process ended
        signalfd_siginfo info{};
        if (fds[0].revents == 0 || ::read(signals, &info, sizeof info) != static_cast<ssize_t>(sizeof info))
            continue;
        if (info.ssi_signo != SIGCHLD || programEnded(program))
            return;
    }
}

// Ends this process (guard or keeper) as the process of that wait status ended.
[[noreturn]] void endAs(int status)
{
    if (WIFEXITED(status))
        ::_exit(WEXITSTATUS(status));
    const int signal = WTERMSIG(status);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    ::sigaction(signal, &standard, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal); // a signal that ends no process by default
}

// The keeper's work, in the guard's forked child: it runs the program and
// ends the run.
[[noreturn]] void keep(const Command& command, int signals, pid_t guard)
{
    // The guard's death is a stop; one that came before this line is seen here.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != guard)
        ::_exit(NotStarted);
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        report(command.report, errno);
        ::_exit(NotStarted);
    }
    const pid_t keeper = ::getpid();
    const pid_t program = ::fork();
    if (program == 0)
        runProgram(command, keeper);
    if (program < 0) {
        report(command.report, errno);
        ::_exit(NotStarted);
    }
    ::setpgid(program, program); // as the child does, whichever comes first
    closeIfOpen(command.report);

    watch(signals, command.watch, program);
    // Unreaped, the program keeps its process group's number from being reused.
    ::kill(-program, SIGKILL);
    int status = 0;
    pid_t reaped = -1;
    while ((reaped = ::waitpid(program, &status, 0)) < 0 && errno == EINTR) {
    }
    endDescendants();
    if (reaped != program)
        ::_exit(NotStarted);
    // Without a guard, the run ended by its death, not as the program ended.
    if (::getppid() == guard)
        report(command.status, status);
    endAs(status);
}

} // namespace

int main(int argc, char** argv)
{
    Command command;
    if (!parseCommand(argc, argv, command)) {
        static constexpr std::string_view Usage = "usage: tessarin-toolguard [--report FD] [--status FD] [--watch FD] "
                                                  "-- PROGRAM [ARG...]\n";
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, Usage.data(), Usage.size());
        return 125;
    }
    // Blocked before anything starts: from here on a stop waits in the signal descriptor.
    const sigset_t handled = handledSignals();
    ::sigprocmask(SIG_BLOCK, &handled, nullptr);
    for (int fd : {command.report, command.status, command.watch})
        if (fd >= 0)
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    const int signals = ::signalfd(-1, &handled, SFD_CLOEXEC);
    if (signals < 0 || ::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        report(command.report, errno);
        return NotStarted;
    }
    const pid_t guard = ::getpid();
    const pid_t keeper = ::fork();
    if (keeper == 0)
        keep(command, signals, guard);
    if (keeper < 0) {
        report(command.report, errno);
        return NotStarted;
    }
    closeIfOpen(command.report);
    closeIfOpen(command.status);

    watch(signals, -1, keeper);
    // A stop: the keeper ends the run. Unreaped, it is still the one to signal.
    ::kill(keeper, SIGTERM);
    int status = 0;
    pid_t reaped = -1;
    while ((reaped = ::waitpid(keeper, &status, 0)) < 0 && errno == EINTR) {
    }
    // What a killed keeper left fell to the guard.
    endDescendants();
    if (reaped != keeper)
        return NotStarted;
    endAs(status);
}
