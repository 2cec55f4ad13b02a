#include "ToolProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kvplatform {

namespace {

std::vector<char*> argumentVector(std::vector<std::string>& storage)
{
    std::vector<char*> argv;
    for (std::string& item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);
    return argv;
}

// The child's side of start(): a process group of its own, killed when
// the thread that started it ends (the caller killed included), signals as
// a fresh program has them, standard input on /dev/null, both outputs on
// the pipe, then the program. A failure is written to report as an errno
// value. Only async-signal-safe calls.
[[noreturn]] void startChild(char* const* argv, pid_t parent, int output, int workingFolder, int report)
{
    ::setpgid(0, 0);
    int error = 0;
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) {
        error = ECHILD; // the parent is gone already
    } else {
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        struct sigaction fresh = {};
        fresh.sa_handler = SIG_DFL;
        ::sigaction(SIGPIPE, &fresh, nullptr);
        const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (input < 0 || ::dup2(input, STDIN_FILENO) < 0 || ::dup2(output, STDOUT_FILENO) < 0
            || ::dup2(output, STDERR_FILENO) < 0 || (workingFolder >= 0 && ::fchdir(workingFolder) != 0))
            error = errno;
        else
            ::execve(argv[0], argv, environ);
        if (error == 0)
            error = errno;
    }
    (void)!::write(report, &error, sizeof error);
    ::_exit(127);
}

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

} // namespace

ToolProcess::~ToolProcess()
{
    if (m_pid > 0) {
        terminate();
        wait();
    }
}

int ToolProcess::start(const std::filesystem::path& program, const std::vector<std::string>& args, int workingFolder)
{
    if (m_pid > 0)
        return EBUSY;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return errno;
    UniqueFd readEnd(fds[0]);
    UniqueFd writeEnd(fds[1]);
    // The child reports a failed start through this pipe; a successful exec closes it.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return errno;
    UniqueFd reportRead(fds[0]);
    UniqueFd reportWrite(fds[1]);

    // Everything the child needs is prepared here: between fork and exec
    // only async-signal-safe calls are made.
    std::vector<std::string> storage;
    storage.push_back(program.string());
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv = argumentVector(storage);
    const pid_t parent = ::getpid();

    const pid_t pid = ::fork();
    if (pid < 0)
        return errno;
    if (pid == 0)
        startChild(argv.data(), parent, writeEnd.get(), workingFolder, reportWrite.get());
    ::setpgid(pid, pid); // also here, so that terminate() reaches the group at once
    reportWrite.reset();
    int error = 0;
    ssize_t n;
    while ((n = ::read(reportRead.get(), &error, sizeof error)) < 0 && errno == EINTR) {
    }
    if (n == static_cast<ssize_t>(sizeof error)) {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return error;
    }
    m_pid = pid;
    m_output = std::move(readEnd);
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
    if (m_pid > 0 && !m_reaped)
        ::kill(-m_pid, SIGKILL);
}

ExitStatus ToolProcess::wait()
{
    if (m_pid <= 0)
        return {};
    // Wait without reaping, so that terminate() never signals a reused pid.
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    std::lock_guard<std::mutex> guard(m_reapMutex);
    if (!m_reaped) {
        int raw = 0;
        while (waitpid(m_pid, &raw, 0) < 0 && errno == EINTR) {
        }
        m_status = statusOf(raw);
        m_reaped = true;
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
