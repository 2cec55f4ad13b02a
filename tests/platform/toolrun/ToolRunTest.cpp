#include "DetachedLaunch.h"
#include "ToolLocator.h"
#include "ToolProcess.h"
#include "ToolRunner.h"

#include "UniqueFd.h"

#include "support/ChildProcess.h"
#include "support/FakeTools.h"
#include "support/ForkedChild.h"
#include "support/TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace kvplatform;

namespace {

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
    tools.setScript("print out\\n\neprint err\\n\nexit 3\n");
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
    EXPECT_EQ(process.start("/nonexistent/tool", {}), ENOENT);
    EXPECT_TRUE(findTool("surely-not-installed-tool").empty());
}

TEST(ToolProcess, TerminateEndsTheWholeProcessGroup)
{
    ToolProcess process;
    ASSERT_EQ(process.start("/bin/sh", {"-c", "sleep 1000 & echo $!; wait"}), 0);
    std::string text;
    ASSERT_TRUE(testsupport::waitFor([&] {
        process.read(text, 100, std::chrono::milliseconds(10));
        return text.find('\n') != std::string::npos;
    }));
    int sleeper = std::stoi(text);
    process.terminate();
    ExitStatus status = process.wait();
    EXPECT_FALSE(status.exited);
    EXPECT_EQ(status.signal, SIGKILL);
    EXPECT_TRUE(testsupport::waitFor([&] { return testsupport::processEnded(sleeper); }));
    process.terminate(); // after reaping: no signal to a reused pid
}

// The program starts in the folder given: its relative names lead there,
// also once the folder was renamed under it.
TEST(ToolProcess, StartsInTheFolderGivenWhateverItsNameBecomes)
{
    testsupport::FakeToolFolder tools;
    tools.add("tool");
    const fs::path parent = testsupport::makeTempDir("work");
    fs::create_directory(parent / "before");
    const fs::path go = tools.folder() / "go";
    tools.setScript("write started 0\nawait " + go.string() + "\nwrite finished 5\n");
    const UniqueFd folder(::open((parent / "before").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(folder.valid());
    ToolProcess process;
    ASSERT_EQ(process.start(findTool("tool"), {}, folder.get()), 0);
    ASSERT_TRUE(testsupport::waitFor([&] { return fs::exists(parent / "before" / "started"); }));
    fs::rename(parent / "before", parent / "after");
    testsupport::writeFileBytes(go, "");
    EXPECT_TRUE(process.wait().success());
    EXPECT_EQ(fs::file_size(parent / "after" / "finished"), 5u);
    EXPECT_FALSE(fs::exists(parent / "before"));
}

class RecordingJob : public ToolJob
{
public:
    void started() override { ++startedCalls; }
    void output(std::string_view piece) override { text.append(piece); }
    void ended(ToolOutcome result) override { outcome = result; }

    int startedCalls = 0;
    std::string text;
    std::optional<ToolOutcome> outcome;
};

TEST(ToolRunner, OutcomesOfARun)
{
    testsupport::FakeToolFolder tools;
    tools.add("tool");
    struct Case
    {
        const char* script;
        bool found;
        ToolOutcome outcome;
        const char* output;
    };
    for (const Case& c : {Case{"print all of the output\\n\n", true, ToolOutcome::Succeeded, "all of the output\n"},
                          Case{"print failing\\n\nexit 2\n", true, ToolOutcome::Failed, "failing\n"},
                          Case{"", false, ToolOutcome::NotStarted, ""}}) {
        tools.setScript(c.script);
        ToolRunner runner({std::chrono::milliseconds(10), 7}); // read in pieces of 7 bytes
        RecordingJob job;
        ASSERT_TRUE(runner.start({c.found ? findTool("tool") : fs::path(), {}}, job));
        ASSERT_TRUE(testsupport::waitFor([&] { return !runner.isRunning(); }));
        EXPECT_EQ(job.startedCalls, 1);
        EXPECT_EQ(job.outcome, c.outcome) << c.script;
        EXPECT_EQ(job.text, c.output);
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
    ASSERT_TRUE(testsupport::waitFor([&] { return tools.recordedPid() != 0; }));
    int pid = tools.recordedPid();

    runner.cancel();
    EXPECT_FALSE(runner.isRunning());
    EXPECT_TRUE(runner.stopRequested());
    EXPECT_EQ(job.outcome, ToolOutcome::Cancelled);
    EXPECT_FALSE(testsupport::processExists(pid));
    EXPECT_EQ(other.startedCalls, 0);

    tools.setScript("");
    RecordingJob again;
    ASSERT_TRUE(runner.start({findTool("tool"), {}}, again));
    ASSERT_TRUE(testsupport::waitFor([&] { return !runner.isRunning(); }));
    EXPECT_EQ(again.outcome, ToolOutcome::Succeeded);
}

TEST(ToolRunner, DestroyingARunnerStopsItsRun)
{
    testsupport::FakeToolFolder tools;
    tools.add("tool");
    tools.setScript("hang\n");
    RecordingJob job;
    {
        ToolRunner runner({std::chrono::milliseconds(10), 4096});
        ASSERT_TRUE(runner.start({findTool("tool"), {}}, job));
        ASSERT_TRUE(testsupport::waitFor([&] { return tools.recordedPid() != 0; }));
    }
    EXPECT_EQ(job.outcome, ToolOutcome::Cancelled);
    EXPECT_FALSE(testsupport::processExists(tools.recordedPid()));
}

// A run's program never outlives the process that runs it: killed with
// SIGKILL, the caller takes the program with it.
TEST(ToolRunner, AProgramDiesWithItsCaller)
{
    testsupport::FakeToolFolder tools;
    tools.add("tool");
    tools.setScript("hang\n");
    testsupport::ForkedChild caller([] {
        ToolRunner runner({std::chrono::milliseconds(10), 4096});
        RecordingJob job;
        if (!runner.start({findTool("tool"), {}}, job))
            return 1;
        testsupport::ForkedChild::say("started\n");
        for (;;) // until killed
            ::pause();
    });
    ASSERT_TRUE(caller.waitFor("started", std::chrono::seconds(30)));
    ASSERT_TRUE(testsupport::waitFor([&] { return tools.recordedPid() != 0; }));
    const int program = tools.recordedPid();
    caller.kill();
    EXPECT_TRUE(testsupport::waitFor([&] { return testsupport::processEnded(program); }));
}

TEST(DetachedLaunch, StartsWithoutLeavingAChild)
{
    testsupport::FakeToolFolder tools;
    tools.add("viewer");
    tools.setScript("");
    EXPECT_EQ(launchDetached(findTool("viewer"), {"a b", "c"}), 0);
    ASSERT_TRUE(testsupport::waitFor([&] { return tools.recordedArguments().size() == 2; }));
    EXPECT_THAT(tools.recordedArguments(), testing::ElementsAre("a b", "c"));
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1); // no child of ours is left
    EXPECT_EQ(errno, ECHILD);

    EXPECT_EQ(launchDetached("/nonexistent/viewer", {}), ENOENT);
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

} // namespace
