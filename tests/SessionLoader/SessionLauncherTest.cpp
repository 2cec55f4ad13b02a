/*
 * Checks which session SessionLauncher picks, what it hands to the starter and which result and
 * log line each refusal gives. A table of session lists covers the choice, and separate tests
 * cover the full start request, missing root rights, an unusable program and failures of the two
 * fakes. Each launch goes through a Launch object, which holds the fakes and both output streams,
 * so a test sets the fakes first, calls run() and then reads the streams and the recorded
 * requests.
 */
#include "SessionLauncher.h"

#include "FakeSession.h"
#include "support/TestEnv.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <sstream>

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace {

// The group id differs from the user id, 1101 for user 1001, so a mix-up of the two shows in the
// request.
UserAccount userAccount(uid_t uid, std::string name)
{
    return {name, uid, static_cast<gid_t>(uid + 100), "/home/" + name, "/bin/bash"};
}

// A folder holding an executable TessarinUI.
fs::path programFolder()
{
    const fs::path folder = testsupport::makeTempDir("bin");
    testsupport::writeFileBytes(folder / "TessarinUI", "#!/bin/sh\n");
    fs::permissions(folder / "TessarinUI", fs::perms::owner_all, fs::perm_options::replace);
    return folder;
}

// One launch with its fakes and captured output. The launcher itself is created inside run(), so
// fields changed after construction still take effect.
struct Launch
{
    FakeSessionSource sessions;
    FakeStarter starter;
    std::ostringstream out;
    std::ostringstream log;

    Launch()
    {
        // Users 1000 to 1002 own the desktop sessions and 120 the login screen. User 4711 is left
        // out on purpose, as the unknown user case needs an id without an account.
        for (uid_t uid : {1000u, 1001u, 1002u, 120u})
            sessions.users[uid] = userAccount(uid, "user" + std::to_string(uid));
    }
    LaunchResult run(const fs::path& folder)
    {
        SessionLauncher launcher(sessions, starter, out, log);
        return launcher.launchGuiInActiveSession(folder);
    }
};

// Takes the session by value and returns the changed copy, so a table row can adjust it in place.
// The plain function pointer accepts only lambdas that capture nothing.
SessionInfo with(SessionInfo session, void (*change)(SessionInfo&))
{
    change(session);
    return session;
}

// One row of the choice table. Either startedAs or logged is checked, depending on the result; the
// other keeps a filler value.
struct ChoiceCase
{
    const char* name;
    std::vector<SessionInfo> sessions;
    LaunchResult result;
    const char* printed; // standard output
    uid_t startedAs; // when started
    const char* logged; // part of the log line when not started
};

// The rows fix the order of the checks. Inactive, text and login screen sessions are passed over
// and the search goes on, but once a session is chosen a problem with it ends the launch: session
// 4 without a display gives NoDisplay although session 6 would work.
const ChoiceCase kChoices[] = {
    {"no sessions", {}, LaunchResult::NoActiveSession, "", 0, "no active graphical session"},
    {"only inactive or text sessions",
     {graphicalSession("2", 1000, false), with(graphicalSession("3", 1001), [](SessionInfo& s) { s.type = "tty"; })},
     LaunchResult::NoActiveSession,
     "",
     0,
     "no active graphical session"},
    {"first active one wins",
     {graphicalSession("2", 1000, false), graphicalSession("5", 1001), graphicalSession("7", 1002)},
     LaunchResult::Started,
     "get activ session=5\r\n",
     1001,
     ""},
    {"text session before a graphical one",
     {with(graphicalSession("1", 1000),
           [](SessionInfo& s) {
               // Without the display as well, this would give NoDisplay if the session were
               // chosen, so reaching session 4 proves that the type was checked first.
               s.type = "tty";
               s.display.clear();
           }),
      graphicalSession("4", 1002)},
     LaunchResult::Started,
     "get activ session=4\r\n",
     1002,
     ""},
    {"login screen is skipped",
     {with(graphicalSession("c1", 120), [](SessionInfo& s) { s.sessionClass = "greeter"; }),
      with(graphicalSession("3", 1000),
           [](SessionInfo& s) {
               s.type = "wayland";
               s.display.clear();
               // With the X display cleared, the Wayland display alone has to be enough.
               s.waylandDisplay = "wayland-0";
           })},
     LaunchResult::Started,
     "get activ session=3\r\n",
     1000,
     ""},
    {"session without a display",
     {with(graphicalSession("4", 1000), [](SessionInfo& s) { s.display.clear(); }), graphicalSession("6", 1001)},
     LaunchResult::NoDisplay,
     "get activ session=4\r\n",
     0,
     "session 4 has no display"},
    {"user not in the password database",
     {graphicalSession("8", 4711)},
     LaunchResult::UnknownUser,
     "get activ session=8\r\n",
     0,
     "the user 4711 of session 8 is unknown"},
};

// Adds nothing to the base; it gives the parameterised suite its name and parameter type.
class SessionChoice : public testing::TestWithParam<ChoiceCase>
{
};

// GoogleTest finds this through the parameter's namespace and prints the row's name instead of its
// raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace

TEST_P(SessionChoice, startsOnlyInTheFirstActiveGraphicalUserSession)
{
    const ChoiceCase& c = GetParam();
    Launch launch;
    launch.sessions.list = c.sessions;

    EXPECT_EQ(launch.run(programFolder()), c.result);

    // The session line is printed as soon as a session is chosen, so NoDisplay and UnknownUser
    // also have it, while a run that finds no session prints nothing.
    EXPECT_EQ(launch.out.str(), c.printed);
    if (c.result == LaunchResult::Started) {
        ASSERT_EQ(launch.starter.requests.size(), 1u);
        EXPECT_EQ(launch.starter.requests[0].user.uid, c.startedAs);
        EXPECT_EQ(launch.log.str(), "");
    } else {
        EXPECT_TRUE(launch.starter.requests.empty());
        EXPECT_THAT(launch.log.str(), HasSubstr(c.logged));
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, SessionChoice, testing::ValuesIn(kChoices),
                         [](const testing::TestParamInfo<ChoiceCase>& info) {
                             std::string name = info.param.name;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "no sessions" becomes "no_sessions". A new row's name
                             // must therefore be unique and free of other punctuation.
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// The starter gets the session's user, TessarinUI from the given folder with
// no arguments, that folder to work in, and the session's environment only.
TEST(SessionLauncher, handsTheStarterTheSessionsUserAndEnvironment)
{
    setenv("LANG", "de_DE.UTF-8", 1);
    // Set in the test's own environment and absent from the expected list, so copying the
    // launcher's whole environment would fail; LANG is the one variable that is taken over.
    setenv("SESSIONLOADER_OWN", "not for the user", 1);
    Launch launch;
    SessionInfo session = graphicalSession("12", 1001);
    session.xauthority = "/run/user/1001/gdm/Xauthority";
    session.busAddress = "unix:path=/run/user/1001/bus";
    launch.sessions.list = {session};
    const fs::path folder = programFolder();

    ASSERT_EQ(launch.run(folder), LaunchResult::Started) << launch.log.str();

    ASSERT_EQ(launch.starter.requests.size(), 1u);
    const StartRequest& request = launch.starter.requests[0];
    EXPECT_EQ(request.user.name, "user1001");
    EXPECT_EQ(request.user.uid, 1001u);
    EXPECT_EQ(request.user.gid, 1101u);
    EXPECT_EQ(request.program, (folder / "TessarinUI").string());
    EXPECT_TRUE(request.arguments.empty());
    EXPECT_EQ(request.folder, folder.string());
    // Compares the complete list in order, so an extra, missing or moved variable fails. HOME,
    // USER, LOGNAME and SHELL come from the account, and the XDG, display and bus values from the
    // session.
    EXPECT_EQ(request.environment, (std::vector<std::string>{
                                       "HOME=/home/user1001",
                                       "USER=user1001",
                                       "LOGNAME=user1001",
                                       "SHELL=/bin/bash",
                                       "PATH=/usr/local/bin:/usr/bin:/bin",
                                       "XDG_RUNTIME_DIR=/run/user/1001",
                                       "XDG_SESSION_ID=12",
                                       "XDG_SESSION_TYPE=x11",
                                       "DISPLAY=:0",
                                       "XAUTHORITY=/run/user/1001/gdm/Xauthority",
                                       "DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/1001/bus",
                                       "LANG=de_DE.UTF-8",
                                   }));
}

TEST(SessionLauncher, refusesToRunWithoutRoot)
{
    Launch launch;
    launch.starter.root = false;
    // The session would be accepted, so only the missing root rights can stop this launch.
    launch.sessions.list = {graphicalSession("2", 1000)};

    EXPECT_EQ(launch.run(programFolder()), LaunchResult::NotRoot);

    EXPECT_TRUE(launch.starter.requests.empty());
    // Empty although a usable session exists: root rights are checked before a session is
    // announced.
    EXPECT_EQ(launch.out.str(), "");
    EXPECT_THAT(launch.log.str(), HasSubstr("must run as root"));
}

TEST(SessionLauncher, refusesAMissingOrNonExecutableProgram)
{
    const fs::path missing = testsupport::makeTempDir("empty");
    const fs::path notExecutable = testsupport::makeTempDir("plain");
    testsupport::writeFileBytes(notExecutable / "TessarinUI", "data");
    const fs::path folderInstead = testsupport::makeTempDir("folder");
    fs::create_directory(folderInstead / "TessarinUI");
    // A folder with all permission bits set passes a mere test of the execute bits, so the
    // launcher also has to check that the name is a regular file.
    fs::permissions(folderInstead / "TessarinUI", fs::perms::all, fs::perm_options::replace);

    for (const fs::path& folder : {missing, notExecutable, folderInstead}) {
        Launch launch;
        launch.sessions.list = {graphicalSession("2", 1000)};

        EXPECT_EQ(launch.run(folder), LaunchResult::ProgramMissing) << folder;

        EXPECT_TRUE(launch.starter.requests.empty());
        EXPECT_THAT(launch.log.str(), HasSubstr((folder / "TessarinUI").string() + " is missing or not executable"));
    }
}

TEST(SessionLauncher, reportsUnreachableLogindAndFailedStart)
{
    Launch unreachable;
    unreachable.sessions.unreachable = true;
    // The exception must not leave the launcher. It ends in the same result as an empty list, and
    // only the log, which carries the exception's text, tells them apart.
    EXPECT_EQ(unreachable.run(programFolder()), LaunchResult::NoActiveSession);
    EXPECT_THAT(unreachable.log.str(), HasSubstr("cannot list the sessions: logind is not running"));

    Launch failing;
    failing.sessions.list = {graphicalSession("2", 1000)};
    failing.starter.failure = "cannot take on the user: Operation not permitted";
    EXPECT_EQ(failing.run(programFolder()), LaunchResult::StartFailed);
    // The log names the user as well as the starter's reason, since the attempt was made for that
    // account.
    EXPECT_THAT(failing.log.str(), HasSubstr("as user1000: cannot take on the user: Operation not permitted"));
}
