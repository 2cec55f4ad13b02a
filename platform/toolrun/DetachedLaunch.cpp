#include "DetachedLaunch.h"

#include "ExecArguments.h"
#include "ToolGuard.h"
#include "UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kvplatform {

namespace {

// The numbers under which the guard gets the caller's pidfd and the report pipe.
constexpr int WatchSlot = 3;
constexpr int ReportSlot = 4;

} // namespace

int launchDetached(const std::filesystem::path& program, const std::vector<std::string>& args)
{
    const std::filesystem::path guard = findGuard();
    if (guard.empty())
        return GuardMissing;
    // The guard ends the program when this process ends.
    const UniqueFd self(static_cast<int>(::syscall(SYS_pidfd_open, ::getpid(), 0)));
    if (!self.valid())
        return errno;
    // The grandchild reports a failed exec through this pipe; a successful
    // exec closes it.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return errno;
    UniqueFd reportRead(fds[0]);
    UniqueFd reportWrite(fds[1]);
    // Copies above the slots, so that none is overwritten before it is placed.
    UniqueFd watchCopy(::fcntl(self.get(), F_DUPFD_CLOEXEC, ReportSlot + 1));
    UniqueFd reportCopy(::fcntl(reportWrite.get(), F_DUPFD_CLOEXEC, ReportSlot + 1));
    if (!watchCopy.valid() || !reportCopy.valid())
        return errno;

    // Everything the children need is prepared here: between fork and exec
    // only async-signal-safe calls are made.
    std::vector<std::string> storage = guardedCommand(guard, program, args, {ReportSlot, -1, WatchSlot});
    std::vector<char*> argv = execVector(storage);

    pid_t middle = fork();
    if (middle < 0)
        return errno;
    if (middle == 0) {
        pid_t guardPid = fork();
        if (guardPid == 0) {
            setsid();
            if (dup2(watchCopy.get(), WatchSlot) >= 0 && dup2(reportCopy.get(), ReportSlot) >= 0)
                execve(argv[0], argv.data(), environ);
            int error = errno;
            (void)!write(reportCopy.get(), &error, sizeof error);
            _exit(127);
        }
        if (guardPid < 0) {
            int error = errno;
            (void)!write(reportCopy.get(), &error, sizeof error);
        }
        _exit(0);
    }
    reportWrite.reset();
    reportCopy.reset();
    watchCopy.reset();
    int raw = 0;
    while (waitpid(middle, &raw, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t n;
    while ((n = read(reportRead.get(), &error, sizeof error)) < 0 && errno == EINTR) {
    }
    return n == static_cast<ssize_t>(sizeof error) ? error : 0;
}

} // namespace kvplatform
