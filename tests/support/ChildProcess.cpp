/*
 * Builds the paths of programs in the build tree and runs them as child processes through
 * posix_spawn and waitpid. A started pid goes to waitProgram, which blocks, or to programEnded,
 * which polls; whichever sees the end first reaps the child, and asking for that pid again then
 * gives -1.
 */
#include "support/ChildProcess.h"

#include <cerrno>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>

extern char** environ;

namespace testsupport {

std::filesystem::path testProgram(const std::string& name)
{
    return std::filesystem::path(TESSARIN_TEST_BIN_DIR) / name;
}

std::filesystem::path suiteProgram(const std::string& name)
{
    return std::filesystem::path(TESSARIN_BIN_DIR) / name;
}

std::filesystem::path copyProgram(const std::filesystem::path& program, const std::filesystem::path& folder,
                                  const std::string& name)
{
    std::filesystem::create_directories(folder);
    const auto copy = folder / (name.empty() ? program.filename().string() : name);
    std::filesystem::copy_file(program, copy, std::filesystem::copy_options::overwrite_existing);
    return copy;
}

int startProgram(const std::filesystem::path& program, const std::vector<std::string>& args)
{
    std::vector<std::string> storage;
    storage.push_back(program.string());
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into storage, so its list must be complete before this loop; a later
    // push_back could move the strings.
    for (auto& a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + program.string());
    return pid;
}

namespace {

int exitCodeOf(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // Reached when a signal ended the child: SIGKILL, number 9, gives 137.
    return 128 + WTERMSIG(status);
}

} // namespace

int waitProgram(int pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        // A signal handled in the test process interrupts the wait, not the child, so EINTR only
        // means waiting again.
        if (errno != EINTR)
            return -1;
    }
    return exitCodeOf(status);
}

bool programEnded(int pid, int* code)
{
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(pid, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    // Zero means still running; code stays untouched.
    if (done == 0)
        return false;
    *code = done < 0 ? -1 : exitCodeOf(status);
    return true;
}

int runProgram(const std::filesystem::path& program, const std::vector<std::string>& args)
{
    return waitProgram(startProgram(program, args));
}

} // namespace testsupport
