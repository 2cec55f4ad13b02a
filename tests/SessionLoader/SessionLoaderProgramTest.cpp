// The SessionLoader program and its unit file as built.
#include "LogindSessionSource.h"
#include "support/ChildProcess.h"
#include "support/TestEnv.h"

#include <gmock/gmock.h>
#include <unistd.h>

using testing::HasSubstr;

// Runs the built program with the real logind and the real user id, so the expected code depends
// on who runs the test.
TEST(SessionLoaderProgram, endsWithAFaultCodeWhenItCannotLaunch)
{
    if (::geteuid() == 0) {
        for (const SessionInfo& session : LogindSessionSource().sessions()) {
            // As root with such a session the launch would really succeed, so the test is skipped
            // instead of opening a window on someone's desktop.
            if (session.active && session.sessionClass == "user" && session.type != "tty")
                GTEST_SKIP() << "a desktop session is active here: the program would start TessarinUI in it";
        }
    }
    const int expected = ::geteuid() == 0 ? 3 : 1; // no active graphical session : not root
    EXPECT_EQ(testsupport::runProgram(testsupport::suiteProgram("SessionLoader"), {}), expected);
}

TEST(SessionLoaderProgram, mistypedSwitchStartsNothing)
{
    // The usage code comes back for root and other users alike, so arguments are checked before
    // root rights.
    EXPECT_EQ(testsupport::runProgram(testsupport::suiteProgram("SessionLoader"), {"--Service"}), 64);
}

TEST(SessionLoaderProgram, unitFileStartsTheBuiltProgramOnce)
{
    const std::string unit = testsupport::readFileBytes(testsupport::suiteProgram("SessionLoader.service"));
    EXPECT_THAT(unit, HasSubstr("ExecStart=" + testsupport::suiteProgram("SessionLoader").string() + "\n"));
    EXPECT_THAT(unit, HasSubstr("Type=oneshot\n"));
    // With this mode systemd kills only the main process, so the started TessarinUI outlives the
    // oneshot service.
    EXPECT_THAT(unit, HasSubstr("KillMode=process\n"));
    EXPECT_THAT(unit, testing::Not(HasSubstr("[Install]")));
}
