/*
 * Starts a program under another user's identity by forking, switching user in the child and
 * executing there. Everything that allocates memory is prepared before the fork, because the child
 * may not do so safely. A pipe links the two: the child writes the stage and errno of a failure
 * into it, and the parent blocks on it until a report or the end of the pipe arrives. A silent
 * close counts as started.
 */
#include "UserProcessStarter.h"

#include "ExecArguments.h"
#include "UniqueFd.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Where the new process stopped before the program ran.
enum class ChildStage : int
{
    SwitchUser,
    EnterFolder,
    Execute
};

// Sent as raw bytes, which works because both ends are the same program. It is far below PIPE_BUF,
// so the write is not split.
struct ChildFailure
{
    ChildStage stage;
    int error;
};

const char* stageText(ChildStage stage)
{
    switch (stage) {
    case ChildStage::SwitchUser:
        return "cannot take on the user";
    case ChildStage::EnterFolder:
        return "cannot enter the working folder";
    case ChildStage::Execute:
        return "cannot execute the program";
    }
    return "";
}

// The user's supplementary groups, the primary one included.
bool groupsOf(const UserAccount& user, std::vector<gid_t>& groups)
{
    // getgrouplist takes the capacity in count and leaves the number needed there. A user with 40
    // groups fails the first call with 32, and the second call has room for 40. If count did not
    // grow, the capacity is doubled instead.
    int count = 32;
    for (int attempt = 0; attempt < 8; ++attempt) {
        groups.resize(static_cast<std::size_t>(count));
        const int capacity = count;
        if (::getgrouplist(user.name.c_str(), user.gid, groups.data(), &count) >= 0) {
            groups.resize(static_cast<std::size_t>(count));
            return true;
        }
        if (count <= capacity)
            count = capacity * 2;
    }
    return false;
}

[[noreturn]] void reportFailure(int report, ChildStage stage)
{
    // errno is saved first, before the write can change it.
    const ChildFailure failure{stage, errno};
    (void)!::write(report, &failure, sizeof failure);
    ::_exit(127);
}

// In the new process: only async-signal-safe calls until the program runs.
[[noreturn]] void runChild(int report, const StartRequest& request, const std::vector<gid_t>& groups,
                           char* const argv[], char* const envp[])
{
    ::setsid();
    const uid_t uid = request.user.uid;
    const gid_t gid = request.user.gid;
    if (::geteuid() == 0) {
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups or group id.
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            reportFailure(report, ChildStage::SwitchUser);
    }
    // Also covers a start without root, where nothing was switched and only the current user's own
    // ids pass.
    if (::getuid() != uid || ::geteuid() != uid || ::getgid() != gid || ::getegid() != gid) {
        // The id getters set no errno, so the report needs one.
        errno = EPERM;
        reportFailure(report, ChildStage::SwitchUser);
    }
    // Comes after the switch, so the folder is entered with the user's rights.
    if (::chdir(request.folder.c_str()) != 0)
        reportFailure(report, ChildStage::EnterFolder);
    ::execve(request.program.c_str(), argv, envp);
    // execve returns only when it fails.
    reportFailure(report, ChildStage::Execute);
}

} // namespace

bool UserProcessStarter::runsAsRoot() const
{
    return ::geteuid() == 0;
}

StartResult UserProcessStarter::start(const StartRequest& request)
{
    std::vector<gid_t> groups;
    if (::geteuid() == 0 && !groupsOf(request.user, groups))
        return {-1, "cannot read the groups of " + request.user.name};
    // By convention the first argument is the program itself.
    std::vector<std::string> arguments{request.program};
    arguments.insert(arguments.end(), request.arguments.begin(), request.arguments.end());
    std::vector<std::string> environment = request.environment;
    const std::vector<char*> argv = kvplatform::execVector(arguments);
    const std::vector<char*> envp = kvplatform::execVector(environment);

    int ends[2];
    // Close-on-exec makes a successful execve shut the child's write end, which ends the parent's
    // read.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return {-1, std::strerror(errno)};
    kvplatform::UniqueFd readEnd(ends[0]);
    kvplatform::UniqueFd writeEnd(ends[1]);

    const pid_t pid = ::fork();
    if (pid < 0)
        return {-1, std::strerror(errno)};
    if (pid == 0)
        runChild(writeEnd.get(), request, groups, argv.data(), envp.data());

    // The report pipe closes without a word once the program runs.
    writeEnd.reset();
    ChildFailure failure{};
    ssize_t got;
    while ((got = ::read(readEnd.get(), &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    if (got == 0)
        return {pid, {}};
    // The failed child is collected here so that it does not remain as a zombie.
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (got != static_cast<ssize_t>(sizeof failure))
        return {-1, "the new process ended before the program ran"};
    return {-1, std::string(stageText(failure.stage)) + ": " + std::strerror(failure.error)};
}
