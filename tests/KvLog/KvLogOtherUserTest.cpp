// Another local user prepares the shared temporary folder before the log is
// written: links, folders of their own, a lock they hold. The log must never
// be written through them, and a writer must never wait for them.
#include "KvLog.h"
#include "LogFile.h"
#include "support/OtherUser.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <optional>
#include <ostream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testsupport::OtherUser;
using testsupport::readFileBytes;

namespace {

// What the other user does in the shared folder, as that user.
using Plant = std::function<bool(const fs::path& shared, const fs::path& victim)>;

using testsupport::plantFolder;
using testsupport::plantLink;

struct PlantCase
{
    const char* name;
    Plant plant;
    // Where the line must arrive, relative to the shared folder; none when
    // the user has no folder of its own to log into.
    const char* logFolder;
    // The other user keeps a process alive that holds a lock on each file
    // it made, while the line is written.
    bool holdsLocks = false;

    friend void PrintTo(const PlantCase& c, std::ostream* os) { *os << c.name; }
};

// The test's own fallback folder name, taken before any child switches user.
const std::string g_ownProduct = "Tessarin-" + std::to_string(::geteuid());

const PlantCase plantCases[] = {
    {"ProductFolderIsALink",
     [](const fs::path& shared, const fs::path& victim) { return plantLink(victim, shared / "Tessarin"); }, "own"},
    {"LogFolderIsALink",
     [](const fs::path& shared, const fs::path& victim) {
         return plantFolder(shared / "Tessarin") && plantLink(victim, shared / "Tessarin" / "Log");
     },
     "own"},
    {"LogFileIsALink",
     [](const fs::path& shared, const fs::path& victim) {
         return plantFolder(shared / "Tessarin") && plantFolder(shared / "Tessarin" / "Log")
                && plantLink(victim / "file", shared / "Tessarin" / "Log" / "KvTS.log");
     },
     "own"},
    {"FoldersOfAnotherUser",
     [](const fs::path& shared, const fs::path&) {
         return ::mkdir((shared / "Tessarin").c_str(), 0755) == 0
                && ::mkdir((shared / "Tessarin" / "Log").c_str(), 0755) == 0;
     },
     "own"},
    {"BothNamesTaken",
     [](const fs::path& shared, const fs::path& victim) {
         return plantLink(victim, shared / "Tessarin") && plantLink(victim, shared / g_ownProduct);
     },
     nullptr},
    {"LocksHeldByAnotherUser",
     [](const fs::path& shared, const fs::path&) {
         if (!plantFolder(shared / "Tessarin") || !plantFolder(shared / "Tessarin" / "Log"))
             return false;
         for (const fs::path& file : {shared / "Tessarin" / "Log" / "KvTS.log",
                                      shared / "KVTSLOG_{4AB0F085-8879-4d4a-8FE9-FA83107FB461}.lock"}) {
             const int fd = ::open(file.c_str(), O_RDWR | O_CREAT, 0666);
             if (fd < 0 || ::fchmod(fd, 0666) != 0 || ::flock(fd, LOCK_EX) != 0)
                 return false; // stays open and locked until the process ends
         }
         return true;
     },
     "own", true},
};

// Entries below the folder (links not followed) that the test's own user
// made: there should be none in what the other user owns.
std::vector<fs::path> entriesOwnedByMe(const fs::path& folder)
{
    std::vector<fs::path> mine;
    struct stat st = {};
    if (::lstat(folder.c_str(), &st) != 0 || S_ISLNK(st.st_mode))
        return mine;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (::lstat(entry.path().c_str(), &st) == 0 && st.st_uid == ::geteuid())
            mine.push_back(entry.path());
    }
    return mine;
}

class KvLogSharedTemp : public testing::TestWithParam<PlantCase>
{
};

TEST_P(KvLogSharedTemp, NeverWritesThroughWhatAnotherUserPlanted)
{
    if (!OtherUser::available())
        GTEST_SKIP() << "needs root to act as a second user";
    const PlantCase& c = GetParam();
    const fs::path shared = testsupport::makeSharedTempDir();
    const testsupport::VictimFolder victim;

    std::optional<testsupport::OtherUserProcess> holder;
    if (c.holdsLocks) {
        holder.emplace([&] { return c.plant(shared, victim.path()); });
        ASSERT_TRUE(holder->ready());
    } else {
        ASSERT_TRUE(OtherUser::does([&] { return c.plant(shared, victim.path()); }));
    }

    setenv("TMPDIR", shared.c_str(), 1);
    auto written = std::async(std::launch::async, [] { return TSLog(u"a line of my own"); });
    ASSERT_EQ(written.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the writer waits for good";
    EXPECT_EQ(written.get(), c.logFolder ? 1 : 0);

    EXPECT_TRUE(victim.untouched());
    EXPECT_EQ(entriesOwnedByMe(shared / "Tessarin"), std::vector<fs::path>{});
    if (c.logFolder) {
        const fs::path own = shared / g_ownProduct;
        auto lines = logfile::parse(readFileBytes(own / "Log" / "KvTS.log"));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, u"a line of my own");
        EXPECT_EQ(fs::status(own).permissions(), fs::perms::owner_all);
        EXPECT_EQ(fs::status(own / "Log").permissions(), fs::perms::owner_all);
    }
}

INSTANTIATE_TEST_SUITE_P(Plants, KvLogSharedTemp, testing::ValuesIn(plantCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
