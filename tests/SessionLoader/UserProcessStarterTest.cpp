/*
 * Starts real processes through UserProcessStarter and checks under which user, folder and
 * environment they run. The program is a shell script that writes its own state to a report file,
 * one fact per line; a test starts it, waits for it with waitFor() and only then reads the lines
 * by position. Starts that fail before the script runs are compared by their exact reason.
 * Switching to another user needs root, so that test is skipped otherwise.
 */
#include "UserProcessStarter.h"

#include "LogindSessionSource.h"
#include "support/TestEnv.h"

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace {

// Writes who and where it runs, its argument count and part of its
// environment to $OUT.
const char* const kReportScript = R"(#!/bin/sh
{
  id -u
  id -g
  id -G
  pwd
  echo "$#"
  echo "mark=$MARK"
  echo "leak=${SESSIONLOADER_LEAK:-none}"
  awk '{ print $6 }' /proc/$$/stat
} > "$OUT"
)";

fs::path writeScript(const fs::path& folder, fs::perms mode)
{
    const fs::path script = folder / "TessarinUI";
    testsupport::writeFileBytes(script, kReportScript);
    // Replaces the mode set at creation, so the result doesn't depend on the umask; this has to
    // follow the write, as a mode without write access could block it.
    fs::permissions(script, mode, fs::perm_options::replace);
    return script;
}

// The script needs OUT to know where to report and PATH to find id and awk. MARK only proves that
// the given environment arrived.
StartRequest requestFor(const UserAccount& user, const fs::path& program, const fs::path& out)
{
    return {user,
            program.string(),
            {},
            program.parent_path().string(),
            {"PATH=/usr/bin:/bin", "OUT=" + out.string(), "MARK=session"}};
}

std::vector<std::string> linesOf(const fs::path& file)
{
    std::vector<std::string> lines;
    std::istringstream in(testsupport::readFileBytes(file));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Reaps the child, so it must be called once per started pid. A child ended by a signal gives -1,
// which no exit code can equal.
int waitFor(pid_t pid)
{
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A world-accessible folder under /tmp for programs run as another user.
struct SharedFolder
{
    fs::path path;
    SharedFolder()
    {
        std::string pattern = "/tmp/sessionloader-test-XXXXXX";
        path = ::mkdtemp(pattern.data());
        // mkdtemp creates the folder for its owner alone, and the other user has to enter it and
        // create the report there.
        fs::permissions(path, fs::perms::all, fs::perm_options::replace);
    }
    ~SharedFolder()
    {
        std::error_code ignored;
        // The overload with an error code keeps a failed cleanup from throwing out of the
        // destructor.
        fs::remove_all(path, ignored);
    }
};

} // namespace

// The current user's own session environment: the program runs in its
// folder, with exactly the environment given, in a new process session.
TEST(UserProcessStarter, startsTheProgramWithTheGivenEnvironment)
{
    // Present in the starter's environment only; the script prints "none" when it did not inherit
    // it.
    setenv("SESSIONLOADER_LEAK", "starter's own", 1);
    const std::optional<UserAccount> me = LogindSessionSource().account(::geteuid());
    ASSERT_TRUE(me);
    const fs::path folder = testsupport::makeTempDir("bin");
    const fs::path out = folder / "report.txt";
    const fs::path program = writeScript(folder, fs::perms::owner_all);

    UserProcessStarter starter;
    const StartResult started = starter.start(requestFor(*me, program, out));

    ASSERT_GT(started.pid, 0) << started.error;
    EXPECT_EQ(waitFor(started.pid), 0);
    const std::vector<std::string> lines = linesOf(out);
    // One line per command in the script: three from id, then the folder, the argument count,
    // mark, leak and the session id.
    ASSERT_EQ(lines.size(), 8u) << testsupport::readFileBytes(out);
    EXPECT_EQ(lines[0], std::to_string(me->uid));
    EXPECT_EQ(lines[1], std::to_string(me->gid));
    EXPECT_EQ(lines[3], folder.string());
    EXPECT_EQ(lines[4], "0");
    EXPECT_EQ(lines[5], "mark=session");
    EXPECT_EQ(lines[6], "leak=none");
    // The sixth field of the stat file is the session id, which equals the process id only for a
    // session leader.
    EXPECT_EQ(lines[7], std::to_string(started.pid)) << "leads its own process session";
}

TEST(UserProcessStarter, startsAsAnotherUserWhenRoot)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may start programs as other users";
    const std::optional<UserAccount> nobody = LogindSessionSource().account(65534);
    if (!nobody)
        GTEST_SKIP() << "no user 65534 here";
    SharedFolder folder;
    const fs::path out = folder.path / "report.txt";
    // Others need read access as well as execute access, because the shell running as the other
    // user opens the script itself.
    const fs::path program = writeScript(folder.path, fs::perms::owner_all | fs::perms::group_read
                                                          | fs::perms::group_exec | fs::perms::others_read
                                                          | fs::perms::others_exec);

    UserProcessStarter starter;
    const StartResult started = starter.start(requestFor(*nobody, program, out));

    ASSERT_GT(started.pid, 0) << started.error;
    EXPECT_EQ(waitFor(started.pid), 0);
    const std::vector<std::string> lines = linesOf(out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "65534");
    EXPECT_EQ(lines[1], std::to_string(nobody->gid));
    // id -G lists all groups, so a line holding just the one id shows that no supplementary group
    // was kept.
    EXPECT_EQ(lines[2], std::to_string(nobody->gid)) << "root's groups are dropped";
}

// Failures before the program runs come back with their reason; nothing is
// left running or unreaped.
TEST(UserProcessStarter, reportsWhyTheProgramDidNotStart)
{
    const std::optional<UserAccount> me = LogindSessionSource().account(::geteuid());
    ASSERT_TRUE(me);
    const fs::path folder = testsupport::makeTempDir("bin");
    const fs::path out = folder / "report.txt";
    // Exists but has no execute bit at all, which makes even root's attempt fail with "Permission
    // denied".
    const fs::path notExecutable = writeScript(folder, fs::perms::owner_read | fs::perms::owner_write);
    UserProcessStarter starter;

    struct Case
    {
        StartRequest request;
        const char* reason;
    };
    std::vector<Case> cases{
        {requestFor(*me, notExecutable, out), "cannot execute the program: Permission denied"},
        {requestFor(*me, folder / "missing", out), "cannot execute the program: No such file or directory"},
        {requestFor(*me, notExecutable, out), "cannot enter the working folder: No such file or directory"},
    };
    // The program can't be executed either, yet the expected reason names the folder: the working
    // folder is entered before the program is executed.
    cases[2].request.folder = (folder / "gone").string();
    if (::geteuid() != 0) {
        // Asks for root's ids while running as an ordinary user, which the system refuses. Here
        // too the program is not executable, so the reason shows that the user is changed first.
        UserAccount root = *me;
        root.uid = 0;
        root.gid = 0;
        cases.push_back({requestFor(root, notExecutable, out), "cannot take on the user: Operation not permitted"});
    }

    for (const Case& c : cases) {
        const StartResult started = starter.start(c.request);
        EXPECT_EQ(started.pid, -1);
        EXPECT_EQ(started.error, c.reason);
    }
    // Only a process without children gets -1 here; a child still running would give 0, and an
    // unreaped one its pid.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "every failed start was reaped";
    EXPECT_FALSE(fs::exists(out));
}
