/*
 * Runs one program to its end and turns the outcome into a single number that a caller can
 * compare. A Windows-style command line is split into an argument vector, the child is spawned
 * with its streams on /dev/null, and the wait converts its status. Failures on the way there end
 * in NOT_RUN_CODE.
 */
#include "ListedProcess.h"

#include "ProcList.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// posix_spawn's file actions, released on every path.
class SpawnActions
{
public:
    SpawnActions() { m_ok = posix_spawn_file_actions_init(&m_actions) == 0; }
    ~SpawnActions()
    {
        if (m_ok)
            posix_spawn_file_actions_destroy(&m_actions);
    }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    // Standard input, output and error on /dev/null, as for a program
    // started without a window.
    bool silenceStandardStreams()
    {
        if (!m_ok)
            return false;
        // The opens take place in the child before the program starts, so the caller's own streams
        // stay as they are.
        for (int fd : {0, 1, 2}) {
            if (posix_spawn_file_actions_addopen(&m_actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0) != 0)
                return false;
        }
        return true;
    }

    const posix_spawn_file_actions_t* get() const { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions{};
    bool m_ok = false;
};

int waitForExit(pid_t pid)
{
    int status = 0;
    // A signal can interrupt the wait; repeating it makes sure the child is still collected.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return NOT_RUN_CODE;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // SIGKILL is 9, for example, so the result is 137.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return NOT_RUN_CODE;
}

} // namespace

int runListedProcess(const std::string& path, const std::string& cmd)
{
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec))
        return NOT_RUN_CODE;
    std::vector<std::string> args = cmd.empty() ? std::vector<std::string>() : splitCommandLine(cmd);
    // A cmd of blanks alone splits to nothing, so the path serves as argument zero here too.
    if (args.empty())
        args.push_back(path);
    // The pointers refer to the buffers in args, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    SpawnActions actions;
    if (!actions.silenceStandardStreams())
        return NOT_RUN_CODE;
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), actions.get(), nullptr, argv.data(), environ) != 0)
        return NOT_RUN_CODE;
    return waitForExit(pid);
}

std::vector<std::string> splitCommandLine(const std::string& cmd)
{
    std::vector<std::string> args;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (std::size_t i = 0; i < cmd.size(); ++i) {
        const char c = cmd[i];
        // A run of backslashes is read whole, since its meaning depends on what follows. Three
        // before a quote give one backslash and a literal quote; two give one backslash and a
        // quote that groups; before anything else they stay as they are.
        if (c == '\\') {
            std::size_t count = 0;
            while (i < cmd.size() && cmd[i] == '\\') {
                ++count;
                ++i;
            }
            if (i < cmd.size() && cmd[i] == '"') {
                current.append(count / 2, '\\');
                if (count % 2 == 1)
                    current += '"';
                else
                    --i; // the quote groups; read it next
            } else {
                current.append(count, '\\');
                // i already stands past the run; the step back offsets the loop's own increment.
                --i;
            }
            inArgument = true;
        } else if (c == '"') {
            // Inside quotes a doubled quote yields one literal quote and the group stays open.
            if (quoted && i + 1 < cmd.size() && cmd[i + 1] == '"') {
                current += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
            // Set even when no character was added, so "" yields an empty argument.
            inArgument = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inArgument)
                args.push_back(std::move(current));
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        args.push_back(std::move(current));
    return args;
}
