#include "support/ForkedChild.h"

#include "ExecArguments.h"
#include "FdIo.h"

#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace testsupport {

namespace {
int g_childFd = -1; // the writing end, in the child
// Names the writing end in a program started by startSelf().
constexpr const char* SayVariable = "TESSARIN_FORKED_CHILD_FD";

// The writing end: the forked child's, or the one a started program was
// given, which the programs it starts in turn do not inherit.
int sayingEnd()
{
    if (g_childFd < 0)
        if (const char* given = std::getenv(SayVariable)) {
            g_childFd = std::atoi(given);
            ::fcntl(g_childFd, F_SETFD, FD_CLOEXEC);
        }
    return g_childFd;
}
} // namespace

ForkedChild::ForkedChild(const std::function<int()>& body)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    m_pid = ::fork();
    if (m_pid < 0)
        throw std::runtime_error("fork");
    if (m_pid == 0) {
        ::close(fds[0]);
        g_childFd = fds[1];
        int code = 125;
        try {
            code = body();
        } catch (...) {
            say("exception in the child\n");
        }
        ::_exit(code); // no destructors of the parent's objects run twice
    }
    ::close(fds[1]);
    m_fd = fds[0];
}

std::unique_ptr<ForkedChild> ForkedChild::startSelf(const std::string& variable, const std::string& value)
{
    // Everything the child needs is made before the fork: between fork and
    // exec it makes only async-signal-safe calls.
    char self[PATH_MAX];
    const ssize_t size = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (size <= 0)
        throw std::runtime_error("readlink");
    self[size] = '\0';
    // All its tests: the global environments' SetUp comes before any of them.
    std::vector<std::string> args = {self};
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    std::vector<std::string> environment = {variable + "=" + value,
                                            std::string(SayVariable) + "=" + std::to_string(fds[1])};
    for (char** entry = environ; *entry; ++entry)
        if (std::string_view(*entry).rfind(variable + "=", 0) != 0
            && std::string_view(*entry).rfind(SayVariable, 0) != 0)
            environment.emplace_back(*entry);
    std::vector<char*> argv = kvplatform::execVector(args);
    std::vector<char*> envp = kvplatform::execVector(environment);
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);

    std::unique_ptr<ForkedChild> child(new ForkedChild);
    child->m_pid = ::fork();
    if (child->m_pid < 0) {
        for (int fd : {fds[0], fds[1], quiet})
            ::close(fd);
        throw std::runtime_error("fork");
    }
    if (child->m_pid == 0) {
        // The writing end stays open in the new program; its test output goes nowhere.
        ::fcntl(fds[1], F_SETFD, 0);
        if (quiet >= 0)
            ::dup2(quiet, STDOUT_FILENO);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (quiet >= 0)
        ::close(quiet);
    ::close(fds[1]);
    child->m_fd = fds[0];
    return child;
}

std::string ForkedChild::ownWork(const std::string& variable)
{
    const char* value = std::getenv(variable.c_str());
    return value && sayingEnd() >= 0 ? std::string(value) : std::string();
}

ForkedChild::~ForkedChild()
{
    if (m_status < 0 && m_pid > 0)
        kill();
    if (m_fd >= 0)
        ::close(m_fd);
}

void ForkedChild::say(const std::string& text)
{
    if (const int fd = sayingEnd(); fd >= 0)
        kvplatform::writeAll(fd, text.data(), text.size());
}

bool ForkedChild::readSome(std::chrono::milliseconds timeout)
{
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0)
        return false;
    char buffer[4096];
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    m_output.append(buffer, static_cast<std::size_t>(n));
    return true;
}

bool ForkedChild::waitFor(const std::string& marker, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (m_output.find(marker) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline
                                                                                - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !readSome(left))
            return m_output.find(marker) != std::string::npos;
    }
    return true;
}

int ForkedChild::wait(std::chrono::milliseconds timeout)
{
    if (m_status >= 0)
        return m_status;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            while (readSome(std::chrono::milliseconds(0))) {
            }
            m_status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
            return m_status;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline
                                                                                - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            kill();
            return -1;
        }
        readSome(std::min(left, std::chrono::milliseconds(10)));
    }
}

void ForkedChild::kill()
{
    if (m_pid <= 0 || m_status >= 0)
        return;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_status = 128 + SIGKILL;
}

} // namespace testsupport
