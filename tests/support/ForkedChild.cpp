#include "support/ForkedChild.h"

#include "FdIo.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {
int g_childFd = -1; // the writing end, in the child
}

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

ForkedChild::~ForkedChild()
{
    if (m_status < 0 && m_pid > 0)
        kill();
    if (m_fd >= 0)
        ::close(m_fd);
}

void ForkedChild::say(const std::string& text)
{
    if (g_childFd >= 0)
        kvplatform::writeAll(g_childFd, text.data(), text.size());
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
