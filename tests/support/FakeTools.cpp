#include "support/FakeTools.h"

#include "support/ChildProcess.h"
#include "support/MediaFiles.h"
#include "support/TestEnv.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace testsupport {

namespace {
constexpr const char* SettingNames[] = {"TESSARIN_FAKE_SCRIPT", "TESSARIN_FAKE_TRACE", "TESSARIN_FAKE_PID",
                                        "TESSARIN_FAKE_CHILDREN"};
}

FakeToolFolder::FakeToolFolder(bool keepSystemPath) : m_folder(makeTempDir("tools"))
{
    const char* path = std::getenv("PATH");
    m_oldPath = path ? path : "";
    std::string newPath = m_folder.string();
    if (keepSystemPath && !m_oldPath.empty())
        newPath += ":" + m_oldPath;
    setenv("PATH", newPath.c_str(), 1);
    setenv("TESSARIN_FAKE_TRACE", (m_folder / "trace.txt").c_str(), 1);
    setenv("TESSARIN_FAKE_PID", (m_folder / "pid.txt").c_str(), 1);
    setenv("TESSARIN_FAKE_CHILDREN", (m_folder / "children.txt").c_str(), 1);
}

FakeToolFolder::~FakeToolFolder()
{
    setenv("PATH", m_oldPath.c_str(), 1);
    for (const char* name : SettingNames)
        unsetenv(name);
}

void FakeToolFolder::add(const std::string& name)
{
    copyProgram(testProgram("fake_program"), m_folder, name);
}

void FakeToolFolder::setScript(const std::string& script)
{
    fs::path file = m_folder / "script.txt";
    writeFileBytes(file, script);
    setenv("TESSARIN_FAKE_SCRIPT", file.c_str(), 1);
}

std::vector<std::string> FakeToolFolder::recordedArguments() const
{
    std::ifstream in(m_folder / "trace.txt");
    std::string last;
    for (std::string line; std::getline(in, line);)
        last = line;
    std::vector<std::string> args;
    std::size_t start = last.find('\t'); // after argv[0]
    while (start != std::string::npos) {
        std::size_t end = last.find('\t', start + 1);
        args.push_back(last.substr(start + 1, end == std::string::npos ? end : end - start - 1));
        start = end;
    }
    return args;
}

int FakeToolFolder::recordedPid() const
{
    std::ifstream in(m_folder / "pid.txt");
    int pid = 0;
    in >> pid;
    return pid;
}

std::vector<int> FakeToolFolder::recordedChildPids() const
{
    std::ifstream in(m_folder / "children.txt");
    std::vector<int> pids;
    for (int pid = 0; in >> pid;)
        pids.push_back(pid);
    return pids;
}

std::vector<int> FakeToolFolder::recordedProcesses() const
{
    std::vector<int> pids = recordedChildPids();
    pids.push_back(recordedPid());
    return pids;
}

std::string FakeToolFolder::startingHelpers(const std::string& then) const
{
    const fs::path helper = m_folder / "helper-script.txt";
    writeFileBytes(helper, "hang\n");
    return "spawn " + helper.string() + "\nspawn --own-session " + helper.string() + "\nspawn --orphaned "
           + helper.string() + "\n" + then;
}

std::string downloadedVideo(const std::string& name, std::size_t bytes)
{
    const fs::path made = makeTempDir("downloaded") / fs::path(name).filename();
    writeFileBytes(made, mediaBytes(name, bytes));
    return "print [download] Destination: {tdir:-o}/" + name + "\\n\n" + "copy {tdir:-o}/" + name + " " + made.string()
           + "\n";
}

bool processExists(int pid)
{
    std::error_code ec;
    return pid > 0 && fs::exists(fs::path("/proc") / std::to_string(pid), ec);
}

namespace {

// The state letter and the parent of a process: "pid (name) state ppid ...",
// where the name may hold anything but ends at the last ')'. False when the
// process is gone.
bool readStat(int pid, char& state, int& parent)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(file, stat);
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return false;
    std::istringstream fields(stat.substr(close + 1));
    return static_cast<bool>(fields >> state >> parent);
}

} // namespace

bool processEnded(int pid)
{
    char state = 0;
    int parent = 0;
    return !readStat(pid, state, parent) || state == 'Z';
}

bool processStopped(int pid)
{
    char state = 0;
    int parent = 0;
    return readStat(pid, state, parent) && state == 'T';
}

int parentOf(int pid)
{
    char state = 0;
    int parent = 0;
    return readStat(pid, state, parent) ? parent : 0;
}

bool processesEnded(const std::vector<int>& pids)
{
    return std::all_of(pids.begin(), pids.end(), processEnded);
}

void killStillRunning(const std::vector<int>& pids)
{
    for (int pid : pids)
        if (pid > 0 && !processEnded(pid))
            ::kill(pid, SIGKILL);
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::vector<int> childProcesses(int pid)
{
    std::vector<int> children;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "task", ec)) {
        std::ifstream list(task.path() / "children");
        for (int child = 0; list >> child;)
            children.push_back(child);
    }
    return children;
}

std::vector<int> descendantsOf(int pid)
{
    std::vector<int> found = childProcesses(pid);
    for (std::size_t i = 0; i < found.size(); ++i)
        for (int child : childProcesses(found[i]))
            found.push_back(child);
    return found;
}

} // namespace testsupport
