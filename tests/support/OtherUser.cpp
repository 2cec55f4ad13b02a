#include "support/OtherUser.h"

#include "support/TestEnv.h"

#include "FdIo.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testsupport {

namespace {

// In the child: drops every privilege; false when a step failed.
bool becomeOtherUser()
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(OtherUser::Id) == 0 && ::setuid(OtherUser::Id) == 0 &&
           ::geteuid() == OtherUser::Id && ::getegid() == OtherUser::Id;
}

int statusCode(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

} // namespace

bool OtherUser::available()
{
    return ::geteuid() == 0;
}

int OtherUser::run(const std::function<int(std::string& report)>& body, std::string* report)
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        ::close(pipeFds[0]);
        if (!becomeOtherUser())
            ::_exit(126);
        std::string text;
        const int code = body(text);
        kvplatform::writeAll(pipeFds[1], text.data(), text.size());
        ::_exit(code);
    }
    ::close(pipeFds[1]);
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (report)
        *report = text;
    return statusCode(status);
}

bool OtherUser::does(const std::function<bool()>& body)
{
    return run([&](std::string&) { return body() ? 0 : 1; }) == 0;
}

OtherUserProcess::OtherUserProcess(const std::function<bool()>& setup)
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return;
    m_pid = ::fork();
    if (m_pid == 0) {
        ::close(pipeFds[0]);
        if (!becomeOtherUser() || !setup())
            ::_exit(1);
        kvplatform::writeAll(pipeFds[1], "R", 1);
        for (;;)
            ::pause();
    }
    ::close(pipeFds[1]);
    if (m_pid > 0) {
        pollfd ready{pipeFds[0], POLLIN, 0};
        char byte = 0;
        m_ready = ::poll(&ready, 1, 20000) == 1 && ::read(pipeFds[0], &byte, 1) == 1 && byte == 'R';
    }
    ::close(pipeFds[0]);
}

OtherUserProcess::~OtherUserProcess()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
}

fs::path makeSharedTempDir(const std::string& stem)
{
    const fs::path root = TestEnv::current().root();
    fs::permissions(root, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
    fs::permissions(TestEnv::current().tmp(), fs::perms::others_exec | fs::perms::group_exec,
                    fs::perm_options::add);
    const fs::path dir = makeTempDir(stem);
    fs::permissions(dir, fs::perms::all | fs::perms::sticky_bit, fs::perm_options::replace);
    return dir;
}

bool plantFolder(const fs::path& path)
{
    return ::mkdir(path.c_str(), 0777) == 0 && ::chmod(path.c_str(), 0777) == 0;
}

bool plantLink(const fs::path& target, const fs::path& link)
{
    return ::symlink(target.c_str(), link.c_str()) == 0;
}

VictimFolder::VictimFolder() : m_path(makeTempDir("victim"))
{
    writeFileBytes(file(), "untouched");
}

bool VictimFolder::untouched() const
{
    return std::distance(fs::directory_iterator(m_path), fs::directory_iterator()) == 1 &&
           readFileBytes(file()) == "untouched";
}

} // namespace testsupport
