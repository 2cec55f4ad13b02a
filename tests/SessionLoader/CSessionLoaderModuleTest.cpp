/*
 * Runs CSessionLoaderModule::WinMain with different argument lists and checks the exit code, the
 * unit folder on disk and the start requests that reached the fake starter. A real SessionLauncher
 * and a real ServiceUnit sit between the module and the fakes, so installing works on real files
 * while no process is started. Each Module has fresh folders, fakes and streams. Runs on one
 * Module share its installed unit and its output, which is how a test installs first and then
 * removes.
 */
#include "CSessionLoaderModule.h"

#include "FakeSession.h"
#include "support/TestEnv.h"

#include <gmock/gmock.h>
#include <sstream>

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace {

// Installed files are compared with this text, so any change made while copying the unit would
// show.
const std::string kUnitText = "[Unit]\nDescription=SessionLoader\n";

// The program's folder (with its built unit file and TessarinUI), a unit
// folder, and a module over fakes.
struct Module
{
    fs::path ownFolder = testsupport::makeTempDir("bin");
    fs::path unitFolder = testsupport::makeTempDir("units");
    FakeSessionSource sessions;
    FakeStarter starter;
    std::ostringstream out;
    std::ostringstream log;
    // Has to stay below the fakes and streams it is built from, since members are initialised in
    // the order they are declared; unit depends on the two folders in the same way.
    SessionLauncher launcher{sessions, starter, out, log};
    ServiceUnit unit{ownFolder / "SessionLoader.service", unitFolder};

    Module()
    {
        // Written after unit was constructed, so the source file is only needed once an install
        // runs. A test can therefore delete it first to make the install fail.
        testsupport::writeFileBytes(ownFolder / "SessionLoader.service", kUnitText);
        testsupport::writeFileBytes(ownFolder / "TessarinUI", "#!/bin/sh\n");
        // The launcher refuses a program that is not executable, so without this the launch test
        // would end before any start request.
        fs::permissions(ownFolder / "TessarinUI", fs::perms::owner_all, fs::perm_options::replace);
        sessions.list = {graphicalSession("2", 1000)};
        sessions.users[1000] = {"ann", 1000, 1000, "/home/ann", "/bin/sh"};
    }
    // Builds a new module for each call; whatever lasts between calls lives in the folders, fakes
    // and streams, and the text in out and log adds up.
    int run(std::vector<std::string> arguments)
    {
        CSessionLoaderModule module(launcher, unit, ownFolder, log);
        return module.WinMain(arguments);
    }
    fs::path installed() const { return unitFolder / "SessionLoader.service"; }
};

} // namespace

TEST(CSessionLoaderModule, serviceSwitchInstallsTheUnitAndStartsNothing)
{
    // Both prefixes and either letter case have to select the same switch.
    for (const char* serviceSwitch : {"-Service", "/service", "/SERVICE"}) {
        Module module;
        EXPECT_EQ(module.run({serviceSwitch}), 0) << module.log.str();
        EXPECT_EQ(testsupport::readFileBytes(module.installed()), kUnitText);
        // The whole mode is compared, so an extra bit fails as well as a missing one: 0644,
        // writable by the owner alone.
        EXPECT_EQ(fs::status(module.installed()).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
        EXPECT_TRUE(module.starter.requests.empty());
        EXPECT_EQ(module.out.str(), "");
    }
}

TEST(CSessionLoaderModule, localServerSwitchesRemoveTheServiceAndStartNothing)
{
    for (const char* localSwitch : {"-RegServer", "/UnregServer", "-regserverperuser", "/UnRegServerPerUser"}) {
        Module module;
        ASSERT_EQ(module.run({"-Service"}), 0);
        ASSERT_TRUE(fs::exists(module.installed()));

        // With -Service in second place the unit would still exist if the last switch won or if
        // both were carried out.
        EXPECT_EQ(module.run({localSwitch, "-Service"}), 0) << "the first switch decides: " << localSwitch;
        EXPECT_FALSE(fs::exists(module.installed())) << localSwitch;
        EXPECT_EQ(module.run({localSwitch}), 0) << "nothing left to remove";
        EXPECT_TRUE(module.starter.requests.empty());
    }
}

TEST(CSessionLoaderModule, failedRegistrationIsReported)
{
    Module module;
    // Takes away the file to copy from, so the install fails while the unit folder itself is fine.
    fs::remove(module.ownFolder / "SessionLoader.service");

    EXPECT_EQ(module.run({"-Service"}), CSessionLoaderModule::kRegistrationFailed);
    EXPECT_THAT(module.log.str(), HasSubstr("cannot install"));
    EXPECT_FALSE(fs::exists(module.installed()));
    EXPECT_TRUE(module.starter.requests.empty());
}

TEST(CSessionLoaderModule, noArgumentsLaunch)
{
    Module module;
    EXPECT_EQ(module.run({}), 0) << module.log.str();
    EXPECT_EQ(module.starter.requests.size(), 1u);
    // Compared byte for byte, including the spelling and the carriage return before the line feed.
    EXPECT_EQ(module.out.str(), "get activ session=2\r\n");

    Module noSession;
    noSession.sessions.list.clear();
    // The number of the launch result becomes the exit code, so a caller can tell the causes
    // apart.
    EXPECT_EQ(noSession.run({}), static_cast<int>(LaunchResult::NoActiveSession));
}

// A mistyped switch or a stray word neither registers nor launches.
TEST(CSessionLoaderModule, unknownArgumentsAreRefusedWithUsage)
{
    // The first list spells out its type because the element type of the braced list is deduced
    // from it. The last two lists pair a valid switch with a wrong one, in both orders: one bad
    // argument has to refuse the whole line before anything is done.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--Service"},
                                                      {"-Embedding"},
                                                      {"Service"},
                                                      {"-"},
                                                      {"/Servic"},
                                                      {""},
                                                      {"-Service", "--RegServer"},
                                                      {"first", "-UnregServer"}}) {
        Module module;
        // Installed directly through the unit, so that the check at the end can tell a refused
        // line from one that removed the service.
        ASSERT_TRUE(module.unit.install(module.log));
        EXPECT_EQ(module.run(arguments), CSessionLoaderModule::kUsage) << arguments.front();
        EXPECT_THAT(module.log.str(), HasSubstr("usage: SessionLoader [-Service | -RegServer | -UnregServer | "
                                                "-RegServerPerUser | -UnregServerPerUser]\n"));
        EXPECT_TRUE(module.starter.requests.empty());
        EXPECT_EQ(module.out.str(), "");
        EXPECT_TRUE(fs::exists(module.installed())) << "nothing is unregistered either";
    }
}

TEST(CSessionLoaderModule, installReplacesALinkAndRefusesAFolderOthersMayChange)
{
    Module module;
    const fs::path victim = testsupport::makeTempDir("victim") / "file";
    testsupport::writeFileBytes(victim, "untouched");
    // An install that wrote through the link would change the victim file, so the link has to be
    // replaced by a regular file.
    fs::create_symlink(victim, module.installed());

    EXPECT_EQ(module.run({"-Service"}), 0) << module.log.str();
    EXPECT_FALSE(fs::is_symlink(module.installed()));
    EXPECT_EQ(testsupport::readFileBytes(module.installed()), kUnitText);
    EXPECT_EQ(testsupport::readFileBytes(victim), "untouched");
    EXPECT_EQ(std::distance(fs::directory_iterator(module.unitFolder), fs::directory_iterator()), 1)
        << "no temporary file is left";

    // Mode 1777, as /tmp has. The sticky bit stops others from deleting foreign files but not from
    // creating new ones, so the folder still counts as changeable by others.
    fs::permissions(module.unitFolder, fs::perms::all | fs::perms::sticky_bit, fs::perm_options::replace);
    // Clears the unit left by the first install; otherwise the last check could not show that the
    // refused one wrote nothing.
    fs::remove(module.installed());
    EXPECT_EQ(module.run({"-Service"}), CSessionLoaderModule::kRegistrationFailed);
    EXPECT_THAT(module.log.str(), HasSubstr("other users may change the unit folder"));
    EXPECT_FALSE(fs::exists(module.installed()));
}
