#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// A folder of fake outside programs (copies of the fake_program helper under
// the names of the real ones) that becomes this process's PATH, optionally
// followed by the original PATH. The fakes record their arguments and pid in
// files of the folder and follow a script (see FakeProgram.cpp). PATH and
// the fakes' settings are restored on destruction.
class FakeToolFolder
{
public:
    explicit FakeToolFolder(bool keepSystemPath = false);
    ~FakeToolFolder();
    FakeToolFolder(const FakeToolFolder&) = delete;
    FakeToolFolder& operator=(const FakeToolFolder&) = delete;

    const std::filesystem::path& folder() const { return m_folder; }

    // Installs a fake under this name.
    void add(const std::string& name);
    // The script every fake follows from now on.
    void setScript(const std::string& script);

    // Arguments of the last fake started; empty before one has run.
    std::vector<std::string> recordedArguments() const;
    // Pid of the last fake started, 0 before one has run.
    int recordedPid() const;
    // Pids of the copies the fakes started with "spawn", in the order started.
    std::vector<int> recordedChildPids() const;
    // Those pids and, last, the pid of the fake that started them: every
    // process of a run through startingHelpers.
    std::vector<int> recordedProcesses() const;

    // Script lines that start three copies of the fake that wait until
    // killed, as programs leave helpers running: one in the fake's process
    // group, one in a session of its own and one whose parent ended (as a
    // daemon detaches); then the lines of then.
    std::string startingHelpers(const std::string& then) const;

private:
    std::filesystem::path m_folder;
    std::string m_oldPath;
};

// Script lines of a fake youtube-dl that saves a video of that many bytes
// (mediaBytes: more when fewer than a real video takes) under name in the
// folder its "-o" name template makes and names it as youtube-dl does
// ("[download] Destination: <path>").
std::string downloadedVideo(const std::string& name, std::size_t bytes);

// True while a process with this pid exists (a zombie included).
bool processExists(int pid);
// True once the process is gone, or has ended and waits for a parent that is not us.
bool processEnded(int pid);
// True while the process is stopped (SIGSTOP).
bool processStopped(int pid);
// The parent of a running process, 0 when there is none.
int parentOf(int pid);
// True once every process of pids has ended so.
bool processesEnded(const std::vector<int>& pids);
// Kills those of pids still running: what a failing test would leave behind.
void killStillRunning(const std::vector<int>& pids);

// Polls until the condition holds; false when it did not within the limit.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(30));

// The pids of the processes that process pid started and has not reaped, of all its threads.
std::vector<int> childProcesses(int pid);
// Those of its children, their children and so on, as they are now.
std::vector<int> descendantsOf(int pid);

} // namespace testsupport
