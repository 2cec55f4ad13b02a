/*
 * Starts real programs through ToolProcess, ToolRunner and launchDetached, and checks what the
 * caller learns of them and what is left running. A ToolProcess is driven by hand: start gives 0
 * or an errno value, read collects output, wait gives the end. A ToolRunner does this in the
 * background and reports to a ToolJob. FakeToolFolder supplies a scripted program that records its
 * arguments and process ids, and ForkedChild plays a caller that can be killed. Tests for
 * leftovers note the ids while the processes run, end the run, then look at each id.
 */
#include "DetachedLaunch.h"
#include "ToolLocator.h"
#include "ToolProcess.h"
#include "ToolRunner.h"

#include "support/ChildProcess.h"
#include "support/FakeTools.h"
#include "support/ForkedChild.h"
#include "support/TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>

namespace fs = std::filesystem;
using namespace kvplatform;

namespace {

// Collects output until its end; any other result, such as a second without output, only leads to
// the next read. Use it on programs that end by themselves, since one that keeps its output open
// would hold the loop forever.
std::string readAll(ToolProcess& process)
{
    std::string text;
    while (process.read(text, 100, std::chrono::milliseconds(1000)) != ReadResult::EndOfOutput) {
    }
    return text;
}

TEST(ToolProcess, ArgumentsReachTheProgramUnchanged)
{
    testsupport::FakeToolFolder tools;
    tools.add("tool");
    // One line goes to each output stream; both must come back through the same read, in the order
    // written.
    tools.setScript("print out\\n\neprint err\\n\nexit 3\n");
    // Each of these would be changed by a shell or by joining and splitting a command line:
    // blanks, quotes, a command substitution, an empty argument.
    const std::vector<std::string> args = {"two words", "\"quoted\"", "$(rm -rf x); `y` | z", "", "ünï ✓", "-x"};
    ToolProcess process;
    ASSERT_EQ(process.start(findTool("tool"), args), 0);
    EXPECT_EQ(readAll(process), "out\nerr\n");
    ExitStatus status = process.wait();
    EXPECT_TRUE(status.exited);
    EXPECT_EQ(status.code, 3);
    EXPECT_EQ(tools.recordedArguments(), args);
}

TEST(ToolProcess, MissingProgramIsReported)
{
    ToolProcess process;
    // The missing program shows as the return value of start, not as an exit code to be waited
    // for.
    EXPECT_EQ(process.start("/nonexistent/tool", {}), ENOENT);
    EXPECT_TRUE(findTool("surely-not-installed-tool").empty());
}

TEST(ToolProcess, TerminateEndsTheWholeProcessGroup)
{
    ToolProcess process;
    // The shell prints the pid of its background sleep and stays alive in wait, so there are two
    // processes to end. Killing the shell alone would leave the sleep running.
    ASSERT_EQ(process.start("/bin/sh", {"-c", "sleep 1000 & echo $!; wait"}), 0);
    std::string text;
    // Reads up to the line break, because a pid cut short, 12 out of 1234, would still parse and
    // name some other process.
    ASSERT_TRUE(testsupport::waitFor([&] {
        process.read(text, 100, std::chrono::milliseconds(10));
        return text.find('\n') != std::string::npos;
    }));
    int sleeper = std::stoi(text);
    process.terminate();
    ExitStatus status = process.wait();
    EXPECT_FALSE(status.exited);
    EXPECT_EQ(status.signal, SIGKILL);
    // The sleep is the shell's child and not the test's, so it cannot be waited for here, only
    // polled.
    EXPECT_TRUE(testsupport::waitFor([&] { return testsupport::processEnded(sleeper); }));
    process.terminate(); // after reaping: no signal to a reused pid
}

// The program reads the caller's open files as they were opened, whatever
// their names lead to meanwhile.
TEST(ToolProcess, PassedFilesAreReadAsTheCallerOpenedThem)
{
    testsupport::FakeToolFolder tools;
    tools.add("tool");
    const fs::path dir = testsupport::makeTempDir("passed");
    testsupport::writeFileBytes(dir / "first", "the first as opened");
    testsupport::writeFileBytes(dir / "second", "the second as opened");
    // With O_CLOEXEC the descriptors do not pass through an exec by themselves; the program gets
    // them only because start is told of them.
    const UniqueFd first(::open((dir / "first").c_str(), O_RDONLY | O_CLOEXEC));
    const UniqueFd second(::open((dir / "second").c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(first.valid() && second.valid());
    testsupport::writeFileBytes(dir / "planted", "planted");
    // From here on the name "first" leads to another file and "second" to none, while the open
    // descriptors still hold the old contents. A program that went by name would copy "planted" or
    // fail.
    fs::rename(dir / "planted", dir / "first");
    fs::remove(dir / "second");

    tools.setScript("copy {arg:--out}/1 {arg:--first}\ncopy {arg:--out}/2 {arg:--second}\n");
    ToolProcess process;
    // passedFdPath takes the place in the list of passed files, not the descriptor's number: 0 is
    // first, 1 is second.
    ASSERT_EQ(process.start(findTool("tool"),
                            {"--first", passedFdPath(0), "--second", passedFdPath(1), "--out", dir.string()},
                            {{first.get(), second.get()}}),
              0);
    EXPECT_TRUE(process.wait().success());
    EXPECT_EQ(testsupport::readFileBytes(dir / "1"), "the first as opened");
    EXPECT_EQ(testsupport::readFileBytes(dir / "2"), "the second as opened");
}

// A program that writes a file beyond its bound is ended there, also at a
// bound of 0 bytes (no room at all); the bound never loosens the caller's own.
TEST(ToolProcess, AFileBoundEndsTheProgramAtTheBound)
{
    testsupport::FakeToolFolder tools;
    tools.add("tool");
    tools.setScript("write {arg:--to} 5000\n");
    const fs::path dir = testsupport::makeTempDir("bound");
    struct Case
    {
        // A negative bound means none, and a file of exactly the bound is allowed: 5000 bytes pass
        // at 5000.
        int64_t bound;
        bool ended; // by SIGXFSZ
        // A write that crosses the limit is cut short there and the next one raises SIGXFSZ, so at
        // a bound of 1000 the first 1000 of the 5000 bytes are in the file.
        uintmax_t written;
    };
    for (const Case& c : {Case{1000, true, 1000}, Case{0, true, 0}, Case{5000, false, 5000}, Case{-1, false, 5000}}) {
        SCOPED_TRACE(c.bound);
        // A file for each bound, so that no case measures what an earlier one wrote.
        const fs::path file = dir / ("out" + std::to_string(c.bound));
        ToolProcess process;
        ToolSetup setup;
        setup.maxFileBytes = c.bound;
        ASSERT_EQ(process.start(findTool("tool"), {"--to", file.string()}, setup), 0);
        const ExitStatus status = process.wait();
        EXPECT_EQ(status.signal, c.ended ? SIGXFSZ : 0);
        EXPECT_EQ(status.success(), !c.ended);
        // At a bound of 0 the program may end before it makes the file.
        EXPECT_EQ(fs::exists(file) ? fs::file_size(file) : 0, c.written);
    }
    // A caller bound to 2000 bytes gives no more, whatever it asks for.
    testsupport::ForkedChild caller([&] {
        // Set in a forked child, as the limit holds for the whole process and would bind the later
        // tests too. The hard limit stays open, so the system would permit the 4000 asked for
        // below; that the file ends at 2000 shows that start keeps the lower of the two.
        const rlimit own{2000, RLIM_INFINITY};
        ToolProcess process;
        ToolSetup setup;
        setup.maxFileBytes = 4000;
        if (::setrlimit(RLIMIT_FSIZE, &own) != 0
            || process.start(findTool("tool"), {"--to", (dir / "caller").string()}, setup) != 0)
            return 1;
        // The result becomes the child's exit code: 1 when the run could not be set up, 2 when it
        // ended some other way.
        return process.wait().signal == SIGXFSZ ? 0 : 2;
    });
    EXPECT_EQ(caller.wait(std::chrono::seconds(60)), 0);
    EXPECT_EQ(fs::file_size(dir / "caller"), 2000u);
}

// A caller killed while its program runs leaves nothing running: the
// program is killed with it, and so is everything the program started,
// whether it stayed in the program's process group or not.
TEST(ToolProcess, TheProgramEndsWithItsCaller)
{
    testsupport::FakeToolFolder tools;
    tools.add("tool");
    tools.setScript(tools.startingHelpers("print running\nhang\n"));
    testsupport::ForkedChild caller([&] {
        ToolProcess process;
        if (process.start(findTool("tool"), {}) != 0)
            return 1;
        std::string text;
        while (text.find("running") == std::string::npos)
            if (process.read(text, 100, std::chrono::milliseconds(1000)) == ReadResult::EndOfOutput)
                return 2;
        testsupport::ForkedChild::say("running\n");
        // The caller must not return, or its end would be an orderly one instead of the kill under
        // test.
        for (;;)
            ::pause();
    });
    ASSERT_TRUE(caller.waitFor("running", std::chrono::seconds(60))) << caller.output();
    const std::vector<int> started = tools.recordedProcesses();
    // The program and its three helpers. All must be known and alive before the kill, or the check
    // after it would prove nothing.
    ASSERT_EQ(started.size(), 4u);
    for (int pid : started)
        ASSERT_FALSE(testsupport::processEnded(pid));
    caller.kill();
    EXPECT_TRUE(testsupport::waitFor([&] { return testsupport::processesEnded(started); }))
        << "the program or a process it started outlived the caller";
    testsupport::killStillRunning(started); // not left behind by this test
}

// Once wait() returns, nothing of the run is left, whichever way it ended:
// a stop, the program's own exit, or a guard killed from outside (kill -9,
// the out-of-memory killer), as the process that runs the program under
// the guard may be. Everything the program started ends with it, also what
// left its process group. The status is the program's (a stop kills it).
TEST(ToolProcess, NothingOfTheRunOutlivesIt)
{
    enum class End
    {
        Stop,
        Exit,
        KillGuard,
        KillProgramsParent,
    };
    struct Case
    {
        const char* how;
        End end;
        bool exited;
        int code;
        int signal;
        // Tells a guard's death from a stop, since both show SIGKILL as the signal.
        bool guardKilled;
    };
    // clang-format off
    const Case cases[] = {
        {"stopped",                     End::Stop,               false, -1, SIGKILL, false},
        {"exiting",                     End::Exit,               true,   5, 0,       false},
        {"the guard killed",            End::KillGuard,          false, -1, SIGKILL, true},
        {"the program's parent killed", End::KillProgramsParent, false, -1, SIGKILL, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        testsupport::FakeToolFolder tools;
        tools.add("tool");
        // Only the exiting case ends by itself; the others hang until the switch below ends them.
        tools.setScript(
            tools.startingHelpers(c.end == End::Exit ? "print running\nexit 5\n" : "print running\nhang\n"));
        ToolProcess process;
        ASSERT_EQ(process.start(findTool("tool"), {}), 0);
        std::string text;
        ASSERT_TRUE(testsupport::waitFor([&] {
            process.read(text, 100, std::chrono::milliseconds(10));
            return text.find("running") != std::string::npos;
        }));
        // The recorded pid is 0 until the program has written it, and the last case needs it to
        // find the program's parent.
        ASSERT_TRUE(testsupport::waitFor([&] { return tools.recordedPid() != 0; }));
        const std::vector<int> started = tools.recordedProcesses();
        ASSERT_EQ(started.size(), 4u);
        switch (c.end) {
        case End::Stop:
            process.terminate();
            break;
        // Nothing to do: the script exits with 5 by itself, and the helpers it leaves behind must
        // go with it.
        case End::Exit:
            break;
        // process.pid() is the guard, the test's own child; the program's pid is the one the tool
        // recorded.
        case End::KillGuard:
            ::kill(process.pid(), SIGKILL);
            break;
        case End::KillProgramsParent:
            ::kill(testsupport::parentOf(tools.recordedPid()), SIGKILL);
            break;
        }
        const ExitStatus status = process.wait();
        EXPECT_EQ(status.exited, c.exited);
        EXPECT_EQ(status.code, c.code);
        EXPECT_EQ(status.signal, c.signal);
        EXPECT_EQ(status.guardKilled, c.guardKilled);
        // Checked at once, without waitFor: everything has to be gone by the time wait() returns,
        // not some time later.
        for (int pid : started)
            EXPECT_TRUE(testsupport::processEnded(pid)) << pid;
        testsupport::killStillRunning(started); // not left behind by this test
    }
}

// The caller sees the program's own end: its exit code, or the signal that
// ended it.
TEST(ToolProcess, TheProgramsEndReachesTheCaller)
{
    struct Case
    {
        // In the kill cases $$ is the shell itself, so it dies by that signal. The guard in
        // between must pass this on as a signal and not as an exit code such as 128 + 15.
        const char* script;
        bool exited;
        int code;
        int signal;
    };
    for (const Case& c : {Case{"exit 0", true, 0, 0}, Case{"exit 3", true, 3, 0}, Case{"exit 255", true, 255, 0},
                          Case{"kill -TERM $$", false, -1, SIGTERM}, Case{"kill -USR1 $$", false, -1, SIGUSR1},
                          Case{"kill -HUP $$", false, -1, SIGHUP}}) {
        SCOPED_TRACE(c.script);
        ToolProcess process;
        ASSERT_EQ(process.start("/bin/sh", {"-c", c.script}), 0);
        const ExitStatus status = process.wait();
        EXPECT_EQ(status.exited, c.exited);
        EXPECT_EQ(status.code, c.code);
        EXPECT_EQ(status.signal, c.signal);
    }
}

// Keeps what a runner reports. The fields have no lock, so read them only once isRunning() is
// false, or after cancel() or the runner's destructor has returned. The runner holds the job by
// reference, so the job has to live until the run has ended.
class RecordingJob : public ToolJob
{
public:
    // Counted rather than flagged, so that a second call would show.
    void started() override { ++startedCalls; }
    void output(std::string_view piece) override { text.append(piece); }
    void ended(ToolOutcome result, const ExitStatus& how) override
    {
        outcome = result;
        status = how;
    }

    int startedCalls = 0;
    std::string text;
    // Empty until ended() is called, so a run that never reported its end equals no outcome.
    std::optional<ToolOutcome> outcome;
    ExitStatus status;
};

TEST(ToolRunner, OutcomesOfARun)
{
    testsupport::FakeToolFolder tools;
    tools.add("tool");
    struct Case
    {
        const char* script;
        // False passes an empty path. start still accepts such a run, and started() is still
        // called; the failure arrives through ended() as NotStarted.
        bool found;
        ToolOutcome outcome;
        const char* output;
        int exitCode; // -1: it never exited
    };
    // The first output has 18 bytes and is read 7 at a time, so it reaches the job in at least
    // three pieces that must join without loss.
    for (const Case& c : {Case{"print all of the output\\n\n", true, ToolOutcome::Succeeded, "all of the output\n", 0},
                          Case{"print failing\\n\nexit 2\n", true, ToolOutcome::Failed, "failing\n", 2},
                          Case{"", false, ToolOutcome::NotStarted, "", -1}}) {
        tools.setScript(c.script);
        ToolRunner runner({std::chrono::milliseconds(10), 7}); // read in pieces of 7 bytes
        RecordingJob job;
        ASSERT_TRUE(runner.start({c.found ? findTool("tool") : fs::path(), {}}, job));
        ASSERT_TRUE(testsupport::waitFor([&] { return !runner.isRunning(); }));
        EXPECT_EQ(job.startedCalls, 1);
        EXPECT_EQ(job.outcome, c.outcome) << c.script;
        EXPECT_EQ(job.text, c.output);
        EXPECT_EQ(job.status.exited, c.exitCode >= 0) << c.script;
        EXPECT_EQ(job.status.code, c.exitCode) << c.script;
    }
}

TEST(ToolRunner, CancelEndsTheProgramAndRefusesNothingAfterwards)
{
    testsupport::FakeToolFolder tools;
    tools.add("tool");
    tools.setScript("print ready\\n\nhang\n");
    ToolRunner runner({std::chrono::milliseconds(10), 4096});
    RecordingJob job;
    ASSERT_TRUE(runner.start({findTool("tool"), {}}, job));
    RecordingJob other;
    EXPECT_FALSE(runner.start({findTool("tool"), {}}, other)); // one run at a time
    // Waits until the program really runs; an earlier cancel might meet a run that has not yet
    // started it.
    ASSERT_TRUE(testsupport::waitFor([&] { return tools.recordedPid() != 0; }));
    int pid = tools.recordedPid();

    // cancel returns only after the run is over and its end reported, so the checks that follow
    // need no waiting.
    runner.cancel();
    EXPECT_FALSE(runner.isRunning());
    EXPECT_TRUE(runner.stopRequested());
    EXPECT_EQ(job.outcome, ToolOutcome::Cancelled);
    EXPECT_FALSE(testsupport::processExists(pid));
    EXPECT_EQ(other.startedCalls, 0);

    // The same runner must take a new run, and the stop asked for before must not cancel this one.
    tools.setScript("");
    RecordingJob again;
    ASSERT_TRUE(runner.start({findTool("tool"), {}}, again));
    ASSERT_TRUE(testsupport::waitFor([&] { return !runner.isRunning(); }));
    EXPECT_EQ(again.outcome, ToolOutcome::Succeeded);
}

// A guard that was stopped (SIGSTOP), alone or with its process group, does
// not hold a cancel up: it is killed after a grace period, and the run with it.
TEST(ToolRunner, CancelEndsAStoppedGuard)
{
    struct Case
    {
        const char* stopped;
        bool group;
    };
    for (const Case& c : {Case{"the guard", false}, Case{"the guard's process group", true}}) {
        SCOPED_TRACE(c.stopped);
        testsupport::FakeToolFolder tools;
        tools.add("tool");
        tools.setScript(tools.startingHelpers("hang\n"));
        ToolRunner runner({std::chrono::milliseconds(10), 4096});
        RecordingJob job;
        ASSERT_TRUE(runner.start({findTool("tool"), {}}, job));
        // All three helpers must have been recorded, or a process that is missing from the list
        // could outlive the run unnoticed.
        ASSERT_TRUE(testsupport::waitFor([&] { return tools.recordedChildPids().size() == 3; }));
        const std::vector<int> started = tools.recordedProcesses();
        ASSERT_EQ(started.size(), 4u);
        // The guard is the test's only child at this point. Exactly one is demanded, so that no
        // other process is stopped in its place.
        const std::vector<int> guards = testsupport::childProcesses(::getpid());
        ASSERT_EQ(guards.size(), 1u);
        // The guard leads its own process group, so the negated pid reaches the whole group.
        const int guard = guards.front();
        ::kill(c.group ? -guard : guard, SIGSTOP);
        // A stop signal takes effect a little later; a cancel before that would meet a guard still
        // running.
        ASSERT_TRUE(testsupport::waitFor([&] { return testsupport::processStopped(guard); }));

        std::atomic<bool> cancelled{false};
        // On a thread of its own, so that a cancel that hangs is noticed by the poll below instead
        // of hanging the test.
        std::thread canceller([&] {
            runner.cancel();
            cancelled = true;
        });
        const bool ended = testsupport::waitFor([&] { return cancelled.load(); });
        if (!ended)
            ::kill(-guard, SIGCONT); // lets the cancel end, so that the test fails instead of hanging
        // Joined before the job is read; a thread destroyed while still joinable would also end
        // the whole test program.
        canceller.join();
        EXPECT_TRUE(ended) << "the cancel waited for the stopped guard";
        EXPECT_EQ(job.outcome, ToolOutcome::Cancelled);
        EXPECT_TRUE(testsupport::processesEnded(started));
        testsupport::killStillRunning(started); // not left behind by this test
    }
}

TEST(ToolRunner, DestroyingARunnerStopsItsRun)
{
    testsupport::FakeToolFolder tools;
    tools.add("tool");
    tools.setScript("hang\n");
    // Declared outside the runner's block, because the runner's destructor still calls ended() on
    // it.
    RecordingJob job;
    {
        ToolRunner runner({std::chrono::milliseconds(10), 4096});
        ASSERT_TRUE(runner.start({findTool("tool"), {}}, job));
        ASSERT_TRUE(testsupport::waitFor([&] { return tools.recordedPid() != 0; }));
    }
    EXPECT_EQ(job.outcome, ToolOutcome::Cancelled);
    EXPECT_FALSE(testsupport::processExists(tools.recordedPid()));
}

// A detached program outlives the thread that started it, but neither it nor
// what it started outlives the caller's process.
TEST(DetachedLaunch, TheProgramEndsWithTheCallersProcess)
{
    testsupport::FakeToolFolder tools;
    tools.add("viewer");
    // The script waits for this file and then writes "alive". The test makes it only after the
    // launching thread has ended, so "alive" proves that the viewer outlived that thread.
    const fs::path go = tools.folder() / "go";
    const fs::path alive = tools.folder() / "alive";
    tools.setScript(tools.startingHelpers("await " + go.string() + "\nappend " + alive.string() + " yes\nhang\n"));
    testsupport::ForkedChild caller([&]() -> int {
        int launched = -1;
        // Linux sends a parent-death signal when the thread that made the child ends, not only
        // when its process does. A viewer tied to its caller by that alone would die at this join.
        std::thread([&] { launched = launchDetached(findTool("viewer"), {}); }).join();
        testsupport::ForkedChild::say("launched " + std::to_string(launched) + "\n");
        for (;;)
            ::pause();
    });
    ASSERT_TRUE(caller.waitFor("\n", std::chrono::seconds(60)));
    ASSERT_EQ(caller.output(), "launched 0\n");
    ASSERT_TRUE(testsupport::waitFor([&] { return tools.recordedChildPids().size() == 3; }));
    const std::vector<int> started = tools.recordedProcesses();

    testsupport::writeFileBytes(go, "");
    EXPECT_TRUE(testsupport::waitFor([&] { return fs::exists(alive); }))
        << "the viewer ended with the thread that started it";
    caller.kill();
    EXPECT_TRUE(testsupport::waitFor([&] { return testsupport::processesEnded(started); }))
        << "the viewer or a process it started outlived the caller";
    testsupport::killStillRunning(started);
}

TEST(DetachedLaunch, StartsWithoutLeavingAChild)
{
    testsupport::FakeToolFolder tools;
    tools.add("viewer");
    tools.setScript("");
    EXPECT_EQ(launchDetached(findTool("viewer"), {"a b", "c"}), 0);
    // launchDetached does not wait for the program, so its arguments are recorded some time after
    // the call returns.
    ASSERT_TRUE(testsupport::waitFor([&] { return tools.recordedArguments().size() == 2; }));
    EXPECT_THAT(tools.recordedArguments(), testing::ElementsAre("a b", "c"));
    // Cleared first, so that ECHILD can only come from waitpid. A child still running would give 0
    // and one not yet reaped its pid; -1 with ECHILD means there is none.
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1); // no child of ours is left
    EXPECT_EQ(errno, ECHILD);

    // A failed launch gives the errno value and must leave no child behind either.
    EXPECT_EQ(launchDetached("/nonexistent/viewer", {}), ENOENT);
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

} // namespace
