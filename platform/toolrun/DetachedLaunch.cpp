#include "DetachedLaunch.h"

#include "UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kvplatform {

int launchDetached(const std::filesystem::path& program, const std::vector<std::string>& args)
{
    // Everything the children need is prepared here: between fork and exec
    // only async-signal-safe calls are made.
    std::vector<std::string> storage;
    storage.push_back(program.string());
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);

    // The grandchild reports a failed exec through this pipe; a successful
    // exec closes it.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return errno;
    UniqueFd reportRead(fds[0]);
    UniqueFd reportWrite(fds[1]);

    pid_t middle = fork();
    if (middle < 0)
        return errno;
    if (middle == 0) {
        pid_t program_pid = fork();
        if (program_pid == 0) {
            setsid();
            execve(argv[0], argv.data(), environ);
            int error = errno;
            (void)!write(reportWrite.get(), &error, sizeof error);
            _exit(127);
        }
        if (program_pid < 0) {
            int error = errno;
            (void)!write(reportWrite.get(), &error, sizeof error);
        }
        _exit(0);
    }
    reportWrite.reset();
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
