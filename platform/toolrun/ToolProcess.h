#pragma once

#include "UniqueFd.h"

#include <chrono>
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

    bool success() const { return exited && code == 0; }
};

enum class ReadResult
{
    Data,
    Nothing,
    EndOfOutput
};

// One outside program with its standard output and error on a pipe and its
// standard input on /dev/null. Arguments go to the program as a list, never
// through a shell. The child leads a process group of its own, so that
// terminate() also ends whatever it started, and is killed when the thread
// that started it ends, so that it never outlives its caller (killed or
// not). The child is always reaped: the destructor kills and waits for one
// that is still running.
class ToolProcess
{
public:
    ToolProcess() = default;
    ~ToolProcess();
    ToolProcess(const ToolProcess&) = delete;
    ToolProcess& operator=(const ToolProcess&) = delete;

    // 0 when the program runs, else an errno value (ENOENT for a missing
    // program). The program starts in the open folder workingFolder when it
    // is not -1, so that its relative paths lead into that folder whatever
    // becomes of its name. One start per object.
    int start(const std::filesystem::path& program, const std::vector<std::string>& args, int workingFolder = -1);

    pid_t pid() const { return m_pid; }

    // Appends up to maxBytes of waiting output to text, waiting at most timeout.
    ReadResult read(std::string& text, std::size_t maxBytes, std::chrono::milliseconds timeout);

    // Kills the process group while the child has not been reaped; safe from
    // any thread, also while another thread is inside wait().
    void terminate();

    // Blocks until the child has ended and reaps it.
    ExitStatus wait();

private:
    std::mutex m_reapMutex; // a pid is signalled only before it is reaped
    pid_t m_pid = -1;
    bool m_reaped = false;
    ExitStatus m_status;
    UniqueFd m_output;
};

// The whole command as one line, for log texts: arguments with blanks or
// quotes are put in double quotes.
std::string commandLineText(const std::filesystem::path& program, const std::vector<std::string>& args);

} // namespace kvplatform
