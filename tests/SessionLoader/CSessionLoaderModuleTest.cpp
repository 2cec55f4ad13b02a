#include "CSessionLoaderModule.h"

#include "FakeSession.h"
#include "support/TestEnv.h"

#include <gmock/gmock.h>
#include <sstream>

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace {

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
    SessionLauncher launcher{sessions, starter, out, log};
    ServiceUnit unit{ownFolder / "SessionLoader.service", unitFolder};

    Module()
    {
        testsupport::writeFileBytes(ownFolder / "SessionLoader.service", kUnitText);
        testsupport::writeFileBytes(ownFolder / "TessarinUI", "#!/bin/sh\n");
        fs::permissions(ownFolder / "TessarinUI", fs::perms::owner_all, fs::perm_options::replace);
        sessions.list = {graphicalSession("2", 1000)};
        sessions.users[1000] = {"ann", 1000, 1000, "/home/ann", "/bin/sh"};
    }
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
    for (const char* serviceSwitch : {"-Service", "/service", "/SERVICE"}) {
        Module module;
        EXPECT_EQ(module.run({serviceSwitch}), 0) << module.log.str();
        EXPECT_EQ(testsupport::readFileBytes(module.installed()), kUnitText);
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

        EXPECT_EQ(module.run({"first", localSwitch}), 0) << localSwitch;
        EXPECT_FALSE(fs::exists(module.installed())) << localSwitch;
        EXPECT_EQ(module.run({localSwitch}), 0) << "nothing left to remove";
        EXPECT_TRUE(module.starter.requests.empty());
    }
}

TEST(CSessionLoaderModule, failedRegistrationIsReported)
{
    Module module;
    fs::remove(module.ownFolder / "SessionLoader.service");

    EXPECT_EQ(module.run({"-Service"}), CSessionLoaderModule::kRegistrationFailed);
    EXPECT_THAT(module.log.str(), HasSubstr("cannot install"));
    EXPECT_FALSE(fs::exists(module.installed()));
    EXPECT_TRUE(module.starter.requests.empty());
}

// Anything that is not a registration switch runs the launch.
TEST(CSessionLoaderModule, otherCommandLinesLaunch)
{
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"-Embedding"}, {"Service"}, {"-"}, {"--service"}}) {
        Module module;
        EXPECT_EQ(module.run(arguments), 0) << module.log.str();
        EXPECT_EQ(module.starter.requests.size(), 1u);
        EXPECT_EQ(module.out.str(), "get activ session=2\r\n");
    }
    Module noSession;
    noSession.sessions.list.clear();
    EXPECT_EQ(noSession.run({}), static_cast<int>(LaunchResult::NoActiveSession));
}
