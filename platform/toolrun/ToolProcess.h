#pragma once

#include "UniqueFd.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kvplatform {

struct ExitStatus
{
    bool exited = false; // ended by exit(); otherwise by a signal
    int code = -1; // exit code when exited
    int signal = 0; // the signal otherwise
    // The guard itself was ended from outside (by signal, kill -9 or the
    // out-of-memory killer, say) before the program's end was known; the
    // program and all it started were ended with it.
    bool guardKilled = false;

    bool success() const { return exited && code == 0; }
};

enum class ReadResult
{
    Data,
    Nothing,
    EndOfOutput
};

// What a program gets besides its arguments.
struct ToolSetup
{
    // Open descriptors the program gets as 3, 4, ...; passedFdPath names
    // them to it. They must stay open until start() has returned.
    std::vector<int> passedFds;
    // The largest file the program may write, in bytes: a write beyond it
    // ends the program (RLIMIT_FSIZE, never looser than the caller's own).
    // -1: the caller's own limit.
    int64_t maxFileBytes = -1;
};

// The path by which the program opens passedFds[index] ("/proc/self/fd/3"
// for the first): the file the caller opened, whatever its name is now.
std::string passedFdPath(std::size_t index);

// One outside program with its standard output and error on a pipe and its
// standard input on /dev/null. Arguments go to the program as a list, never
// through a shell. The program runs under the guard (ToolGuard.h), the
// child this object holds: when the program ends, when terminate() is
// called, or when the thread that started it ends (the caller killed
// included), the guard kills the program and everything it started, in
// its process group or not, before it ends itself as the program ended
// (its exit code, or the signal that killed it). So nothing of a run
// outlives it or its caller, also when the guard itself is killed. The guard
// is always reaped: the destructor stops and waits for one that is still
// running.
class ToolProcess
{
public:
    ToolProcess() = default;
    ~ToolProcess();
    ToolProcess(const ToolProcess&) = delete;
    ToolProcess& operator=(const ToolProcess&) = delete;

    // 0 when the program runs, GuardMissing (ToolGuard.h) when the guard is
    // not beside the library, else an errno value (ENOENT for a missing
    // program). One start per object; the thread that calls it must live as
    // long as the program is to run.
    int start(const std::filesystem::path& program, const std::vector<std::string>& args, const ToolSetup& setup = {});

    // The guard's pid.
    pid_t pid() const { return m_pid; }

    // Appends up to maxBytes of waiting output to text, waiting at most timeout.
    ReadResult read(std::string& text, std::size_t maxBytes, std::chrono::milliseconds timeout);

    // Ends the program and everything it started while the guard has not
    // been reaped; safe from any thread, also while another thread is inside
    // wait(). The program is then reported killed by SIGKILL. A guard that
    // has not ended StopGrace after the first call (one stopped with
    // SIGSTOP, say) is killed, and the run ends with it.
    void terminate();

    // Blocks until the program and everything it started have ended, and
    // reaps the guard; its status is the program's.
    ExitStatus wait();

    static constexpr std::chrono::seconds StopGrace{3};

private:
    void awaitGuard();
    void killGuard();
    ExitStatus reap();

    std::mutex m_reapMutex; // a pid is signalled only before it is reaped
    pid_t m_pid = -1;
    bool m_reaped = false;
    ExitStatus m_status;
    UniqueFd m_output;
    UniqueFd m_guardFd; // a pidfd of the guard
    UniqueFd m_stopEvent; // an eventfd that terminate() wakes wait() by
    UniqueFd m_runEnd; // the guard's --status pipe
    std::atomic<bool> m_stopAsked{false};
};

// The whole command as one line, for log texts: arguments with blanks or
// quotes are put in double quotes.
std::string commandLineText(const std::filesystem::path& program, const std::vector<std::string>& args);

} // namespace kvplatform
