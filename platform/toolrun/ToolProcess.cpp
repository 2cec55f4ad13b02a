#include "ToolProcess.h"

#include "ExecArguments.h"
#include "ToolGuard.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>

extern char** environ;

namespace kvplatform {

namespace {

ExitStatus statusOf(int raw)
{
    ExitStatus status;
    if (WIFEXITED(raw)) {
        status.exited = true;
        status.code = WEXITSTATUS(raw);
    } else if (WIFSIGNALED(raw)) {
        status.signal = WTERMSIG(raw);
    }
    return status;
}

// A copy of fd numbered at least `lowest`, closed on exec.
UniqueFd copyAbove(int fd, int lowest)
{
    return UniqueFd(::fcntl(fd, F_DUPFD_CLOEXEC, lowest));
}

// Everything the child does between fork and exec, prepared before the fork:
// after it only async-signal-safe calls may run.
struct ChildPlan
{
    pid_t parent = 0;
    const char* program = nullptr;
    char** argv = nullptr;
    char** envp = nullptr;
    int input = -1; // becomes 0
    int output = -1; // becomes 1 and 2
    std::vector<int> passed; // become 3, 4, ...
    int report = -1; // the exec's errno goes here when it fails
    int reportSlot = -1; // report's number in the guard
    int runEnd = -1; // the guard's --status pipe
    int runEndSlot = -1; // its number in the guard
    bool limitFiles = false;
    rlimit fileLimit{};
};

[[noreturn]] void runChild(const ChildPlan& plan)
{
    // The guard leads a process group of its own, apart from the caller's.
    ::setpgid(0, 0);
    // Stopped with the thread that started it, also when the caller is
    // killed: the guard then ends everything it runs. A caller that ended
    // before this line is seen here.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != plan.parent)
        ::_exit(127);
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    for (int signal : {SIGPIPE, SIGXFSZ})
        ::sigaction(signal, &standard, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // The sources lie above every number filled here, so none is overwritten before it is used.
    bool placed = ::dup2(plan.input, STDIN_FILENO) >= 0 && ::dup2(plan.output, STDOUT_FILENO) >= 0
                  && ::dup2(plan.output, STDERR_FILENO) >= 0;
    for (std::size_t i = 0; placed && i < plan.passed.size(); ++i)
        placed = ::dup2(plan.passed[i], STDERR_FILENO + 1 + static_cast<int>(i)) >= 0;
    placed = placed && ::dup2(plan.report, plan.reportSlot) >= 0 && ::dup2(plan.runEnd, plan.runEndSlot) >= 0;
    if (placed && plan.limitFiles) {
        // A program ended at its file bound leaves no core file either.
        const rlimit noCore{0, 0};
        placed = ::setrlimit(RLIMIT_FSIZE, &plan.fileLimit) == 0 && ::setrlimit(RLIMIT_CORE, &noCore) == 0;
    }
    if (placed)
        ::execve(plan.program, plan.argv, plan.envp);
    const int error = errno;
    [[maybe_unused]] const ssize_t written = ::write(plan.report, &error, sizeof error);
    ::_exit(127);
}

// The errno the child reported before its exec, 0 when the exec went through.
int childStartError(int report)
{
    int error = 0;
    ssize_t n = -1;
    while ((n = ::read(report, &error, sizeof error)) < 0 && errno == EINTR) {
    }
    return n == static_cast<ssize_t>(sizeof error) ? error : 0;
}

// The program's wait status that the guard's keeper wrote, read once the
// keeper has closed the pipe: when it has ended the run. Nothing when it
// ended without one: the guard or the keeper was killed.
std::optional<int> runEndStatus(int fd)
{
    int status = 0;
    std::size_t got = 0;
    for (;;) {
        char bytes[sizeof status];
        const ssize_t n = ::read(fd, bytes, sizeof bytes);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        const std::size_t taken = std::min(sizeof status - got, static_cast<std::size_t>(n));
        std::memcpy(reinterpret_cast<char*>(&status) + got, bytes, taken);
        got += taken;
    }
    if (got != sizeof status)
        return std::nullopt;
    return status;
}

} // namespace

std::string passedFdPath(std::size_t index)
{
    return "/proc/self/fd/" + std::to_string(STDERR_FILENO + 1 + index);
}

ToolProcess::~ToolProcess()
{
    if (m_pid > 0) {
        terminate();
        wait();
    }
}

int ToolProcess::start(const std::filesystem::path& program, const std::vector<std::string>& args,
                       const ToolSetup& setup)
{
    if (m_pid > 0)
        return EBUSY;
    const std::filesystem::path guard = findGuard();
    if (guard.empty())
        return GuardMissing;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return errno;
    UniqueFd readEnd(fds[0]);
    UniqueFd writeEnd(fds[1]);
    if (pipe2(fds, O_CLOEXEC) != 0)
        return errno;
    UniqueFd reportRead(fds[0]);
    UniqueFd reportWrite(fds[1]);
    if (pipe2(fds, O_CLOEXEC) != 0)
        return errno;
    UniqueFd runEndRead(fds[0]);
    UniqueFd runEndWrite(fds[1]);
    UniqueFd nullInput(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    UniqueFd stopEvent(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!nullInput.valid() || !stopEvent.valid())
        return errno;

    // The child's descriptors 0 to 4 + passedFds.size() (the last two the
    // report and status pipes) are filled from copies above them.
    const int reportSlot = STDERR_FILENO + 1 + static_cast<int>(setup.passedFds.size());
    const int runEndSlot = reportSlot + 1;
    const int lowest = runEndSlot + 1;
    std::vector<UniqueFd> copies;
    for (int fd : {nullInput.get(), writeEnd.get(), reportWrite.get(), runEndWrite.get()})
        copies.push_back(copyAbove(fd, lowest));
    for (int fd : setup.passedFds)
        copies.push_back(copyAbove(fd, lowest));
    for (const UniqueFd& copy : copies)
        if (!copy.valid())
            return errno;

    ChildPlan plan;
    plan.parent = ::getpid();
    plan.input = copies[0].get();
    plan.output = copies[1].get();
    plan.report = copies[2].get();
    plan.reportSlot = reportSlot;
    plan.runEnd = copies[3].get();
    plan.runEndSlot = runEndSlot;
    for (std::size_t i = 4; i < copies.size(); ++i)
        plan.passed.push_back(copies[i].get());
    if (setup.maxFileBytes >= 0 && ::getrlimit(RLIMIT_FSIZE, &plan.fileLimit) == 0) {
        const auto bound = static_cast<rlim_t>(setup.maxFileBytes);
        if (plan.fileLimit.rlim_cur == RLIM_INFINITY || plan.fileLimit.rlim_cur > bound)
            plan.fileLimit.rlim_cur = bound;
        plan.limitFiles = true;
    }
    std::vector<std::string> storage = guardedCommand(guard, program, args, {reportSlot, runEndSlot, -1});
    std::vector<char*> argv = execVector(storage);
    plan.program = storage.front().c_str();
    plan.argv = argv.data();
    plan.envp = environ;

    const pid_t pid = ::fork();
    if (pid < 0)
        return errno;
    if (pid == 0)
        runChild(plan);
    copies.clear();
    reportWrite.reset();
    runEndWrite.reset();
    // Opened while the guard is unreaped, so that it is the guard's.
    UniqueFd guardFd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    int error = childStartError(reportRead.get());
    if (error == 0 && !guardFd.valid()) {
        error = errno;
        ::kill(pid, SIGTERM);
    }
    if (error != 0) {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return error;
    }
    m_pid = pid;
    m_output = std::move(readEnd);
    m_guardFd = std::move(guardFd);
    m_stopEvent = std::move(stopEvent);
    m_runEnd = std::move(runEndRead);
    return 0;
}

ReadResult ToolProcess::read(std::string& text, std::size_t maxBytes, std::chrono::milliseconds timeout)
{
    if (!m_output.valid())
        return ReadResult::EndOfOutput;
    pollfd pfd{m_output.get(), POLLIN, 0};
    int ready = ::poll(&pfd, 1, static_cast<int>(timeout.count()));
    if (ready < 0)
        return errno == EINTR ? ReadResult::Nothing : ReadResult::EndOfOutput;
    if (ready == 0)
        return ReadResult::Nothing;
    std::size_t old = text.size();
    text.resize(old + maxBytes);
    ssize_t n = ::read(m_output.get(), text.data() + old, maxBytes);
    if (n > 0) {
        text.resize(old + static_cast<std::size_t>(n));
        return ReadResult::Data;
    }
    text.resize(old);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return ReadResult::Nothing;
    m_output.reset();
    return ReadResult::EndOfOutput;
}

void ToolProcess::terminate()
{
    std::lock_guard<std::mutex> guard(m_reapMutex);
    if (m_pid > 0 && !m_reaped) {
        ::kill(m_pid, SIGTERM); // the guard ends the program and all it started
        m_stopAsked = true;
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_stopEvent.get(), &one, sizeof one);
    }
}

ExitStatus ToolProcess::wait()
{
    if (m_pid <= 0)
        return {};
    awaitGuard();
    return reap();
}

// Waits, without reaping, until the guard has ended, so that terminate()
// never signals a reused pid; kills a guard that a stop has not ended
// within StopGrace.
void ToolProcess::awaitGuard()
{
    std::optional<std::chrono::steady_clock::time_point> deadline;
    bool killed = false;
    for (;;) {
        if (!deadline && m_stopAsked.load())
            deadline = std::chrono::steady_clock::now() + StopGrace;
        int timeout = -1;
        if (deadline && !killed) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline
                                                                           - std::chrono::steady_clock::now());
            timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
        }
        pollfd fds[2] = {{m_guardFd.get(), POLLIN, 0}, {m_stopEvent.get(), POLLIN, 0}};
        const int ready = ::poll(fds, 2, timeout);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return; // the reap waits instead
        }
        if (fds[0].revents != 0)
            return;
        if (fds[1].revents != 0) {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = ::read(m_stopEvent.get(), &count, sizeof count);
        }
        if (ready == 0 && !killed) {
            killGuard();
            killed = true;
        }
    }
}

// Kills the guard; its keeper, continued should it be stopped too, then ends
// the run.
void ToolProcess::killGuard()
{
    std::lock_guard<std::mutex> guard(m_reapMutex);
    if (m_reaped)
        return;
    ::kill(m_pid, SIGKILL);
    ::kill(-m_pid, SIGCONT); // the guard leads the keeper's process group
}

// Reaps the guard, then waits until its keeper has ended the run.
ExitStatus ToolProcess::reap()
{
    std::lock_guard<std::mutex> guard(m_reapMutex);
    if (m_reaped)
        return m_status;
    int raw = 0;
    while (waitpid(m_pid, &raw, 0) < 0 && errno == EINTR) {
    }
    m_reaped = true;
    if (const std::optional<int> program = runEndStatus(m_runEnd.get())) {
        m_status = statusOf(*program);
    } else {
        m_status = statusOf(raw);
        m_status.guardKilled = WIFSIGNALED(raw);
    }
    return m_status;
}

std::string commandLineText(const std::filesystem::path& program, const std::vector<std::string>& args)
{
    auto quoted = [](const std::string& item) {
        if (!item.empty() && item.find_first_of(" \t\"'") == std::string::npos)
            return item;
        std::string out = "\"";
        for (char c : item) {
            if (c == '"' || c == '\\')
                out.push_back('\\');
            out.push_back(c);
        }
        return out + "\"";
    };
    std::string line = quoted(program.string());
    for (const std::string& item : args)
        line += " " + quoted(item);
    return line;
}

} // namespace kvplatform
