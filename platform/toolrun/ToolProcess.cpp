#include "ToolProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace kvplatform {

namespace {

// posix_spawn attributes and file actions, released on every path.
struct SpawnSetup
{
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;

    SpawnSetup()
    {
        posix_spawnattr_init(&attr);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

std::vector<char*> argumentVector(std::vector<std::string>& storage)
{
    std::vector<char*> argv;
    for (std::string& item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);
    return argv;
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

int ToolProcess::start(const std::filesystem::path& program, const std::vector<std::string>& args)
{
    if (m_pid > 0)
        return EBUSY;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return errno;
    UniqueFd readEnd(fds[0]);
    UniqueFd writeEnd(fds[1]);

    SpawnSetup setup;
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&setup.attr, &signals);
    sigaddset(&signals, SIGPIPE);
    posix_spawnattr_setsigdefault(&setup.attr, &signals);
    posix_spawnattr_setpgroup(&setup.attr, 0);
    posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, writeEnd.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&setup.actions, writeEnd.get(), STDERR_FILENO);

    std::vector<std::string> storage;
    storage.push_back(program.string());
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv = argumentVector(storage);

    pid_t pid = -1;
    int error = posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attr, argv.data(), environ);
    if (error != 0)
        return error;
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
