/*
 * Tests splitCommandLine() on its own and runListedProcess() with real programs. The fake program
 * appends its arguments to the trace file, separated by tabs, and exits with the code it is given,
 * so a test compares both the returned code and the recorded calls. The path selects the file to
 * run, while the command line supplies all arguments, including the first.
 */
#include "ListedProcess.h"
#include "ProcList.h"
#include "support/ChildProcess.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;
using testsupport::readFileBytes;

namespace {

// Gives each test its own trace file, which the fake program finds through the inherited
// environment variable.
class ListedProcessTest : public testing::Test
{
protected:
    const fs::path trace = testsupport::makeTempDir("trace") / "calls";
    const std::string fake = testsupport::testProgram("fake_program").string();

    void SetUp() override { setenv("TESSARIN_FAKE_TRACE", trace.c_str(), 1); }
};

using Args = std::vector<std::string>;

} // namespace

TEST(CommandLine, SplitsByTheRulesOfTheCRuntime)
{
    // Backslashes are special only before a quote: each pair becomes one, and an odd one left over
    // makes the quote literal. Three backslashes and a quote thus give one backslash and a quote,
    // while two before a quote give one and open a quoted part.
    const struct
    {
        const char* cmd;
        Args args;
    } cases[] = {
        {"setup.exe /quiet", {"setup.exe", "/quiet"}},
        {"  a \t b  ", {"a", "b"}},
        {"\"C:\\Program Files\\x.exe\" /s", {"C:\\Program Files\\x.exe", "/s"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\"", {""}},
        {"a \"\" b", {"a", "", "b"}},
        {"a\\\\b", {"a\\\\b"}},
        {"a\\\"b", {"a\"b"}},
        {"a\\\\\"b c\"", {"a\\b c"}},
        {"a\\\\\\\"b", {"a\\\"b"}},
        {"\"x\"\"y\"", {"x\"y"}},
        {"trail\\", {"trail\\"}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitCommandLine(c.cmd), c.args) << "[" << c.cmd << "]";
}

TEST_F(ListedProcessTest, RunsTheProgramWithTheCommandLineAndGivesItsExitCode)
{
    EXPECT_EQ(runListedProcess(fake, "setup --exit=3 \"two words\""), 3);
    // With an empty command line the path becomes the only argument, as the second trace line
    // shows.
    EXPECT_EQ(runListedProcess(fake, ""), 0);
    EXPECT_EQ(runListedProcess(fake, "/quiet"), 0);
    const std::string longArgument(400, 'x');
    EXPECT_EQ(runListedProcess(fake, "long " + longArgument + " --exit=200"), 200);
    EXPECT_EQ(readFileBytes(trace),
              "setup\t--exit=3\ttwo words\n" + fake + "\n/quiet\nlong\t" + longArgument + "\t--exit=200\n");
}

TEST_F(ListedProcessTest, ProgramsThatDoNotRunGiveNotRunCode)
{
    const fs::path folder = testsupport::makeTempDir("programs");
    testsupport::writeFileBytes(folder / "not-executable", "#!/bin/sh\nexit 0\n");
    testsupport::writeFileBytes(folder / "no-format", "plain text");
    fs::permissions(folder / "no-format", fs::perms::owner_all);
    for (const fs::path& path :
         {folder / "missing", folder, folder / "not-executable", folder / "no-format", fs::path()})
        EXPECT_EQ(runListedProcess(path.string(), "x"), NOT_RUN_CODE) << path;
    // The path is used exactly as given; trimming the space or the line feed would find the fake
    // program and run it.
    EXPECT_EQ(runListedProcess(" " + fake, ""), NOT_RUN_CODE);
    EXPECT_EQ(runListedProcess(fake + "\n", ""), NOT_RUN_CODE);
    EXPECT_FALSE(fs::exists(trace));
}

TEST_F(ListedProcessTest, SignalEndsCountAsOneHundredTwentyEightPlusTheSignal)
{
    // No shell handles the command line before sh does, so $$ is the pid of that sh, which kills
    // itself: 128 + 9 = 137.
    EXPECT_EQ(runListedProcess("/bin/sh", "sh -c \"kill -9 $$\""), 128 + 9);
}

TEST_F(ListedProcessTest, StandardStreamsAreSilencedAndBarePathsComeFromTheCurrentFolder)
{
    const fs::path folder = testsupport::makeTempDir("cwd");
    testsupport::copyProgram(fake, folder, "local-setup");
    const fs::path streams = folder / "streams";
    ASSERT_EQ(chdir(folder.c_str()), 0);
    EXPECT_EQ(runListedProcess("local-setup", "local-setup --exit=4"), 4);
    // $$ keeps the outer shell's pid inside the substitution, so readlink sees that shell's
    // streams and not its own pipe. Only printf is redirected to the file.
    EXPECT_EQ(runListedProcess("/bin/sh", "sh -c \"x=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2); "
                                          "printf '%s\\n' $x > '"
                                              + streams.string() + "'\""),
              0);
    EXPECT_EQ(readFileBytes(streams), "/dev/null\n/dev/null\n/dev/null\n");
    EXPECT_EQ(readFileBytes(trace), "local-setup\t--exit=4\n");
}
