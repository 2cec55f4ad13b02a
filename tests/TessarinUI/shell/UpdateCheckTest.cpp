// The update check: version arithmetic, and whole checks through the
// download library against a local HTTP server.

#include "TitleBarProgram.h"
#include "core/tasks/SyncBase.h"
#include "core/tasks/SyncTaskMgr.h"
#include "shell/UpdateCheck.h"

#include "support/LocalHttpServer.h"
#include "support/QtWait.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>
#include <vector>

namespace {

struct VersionCase
{
    const char* text;
    int64_t number;
};

class VersionNumber : public testing::TestWithParam<VersionCase>
{
};

TEST_P(VersionNumber, PartsWeighAndMissingPartsCountZero)
{
    EXPECT_EQ(CUpdateIni::versionNumber(GetParam().text), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, VersionNumber,
    testing::Values(VersionCase{"1.2.3.4", 1020304}, VersionCase{"1.2", 1020000}, VersionCase{"1.2.0.0", 1020000},
                    VersionCase{"1.10.0.0", 1100000}, VersionCase{"1.9.9.99", 1090999}, VersionCase{"1.2.150", 1035000},
                    VersionCase{"", 0}, VersionCase{"x.y", 0}, VersionCase{"3000.1.2.3", int64_t(3000010203)}),
    [](const testing::TestParamInfo<VersionCase>& info) { return "Case" + std::to_string(info.index); });

TEST(VersionNumber, LaterReleasesCompareGreater)
{
    EXPECT_LT(CUpdateIni::versionNumber("1.9.9.99"), CUpdateIni::versionNumber("1.10.0.0"));
    EXPECT_LT(CUpdateIni::versionNumber("1.2.3.4"), CUpdateIni::versionNumber("1.2.3.5"));
    EXPECT_EQ(CUpdateIni::versionNumber("1.2"), CUpdateIni::versionNumber("1.2.0.0"));
}

// One check started as a task of an owner of its own; the answers that
// reached the GUI thread.
struct Check
{
    // Starts the check at once. The callback keeps this object's address, so a Check must stay in
    // place and not be copied or moved while it runs.
    Check()
    {
        startNewVersionCheck(
            &owner, [this](const NewVersionInfo& info) { list.push_back(info); }, running);
    }
    // The check's work has ended (its answer may still be on its way).
    bool ended() const { return running->count() == 0; }

    const std::shared_ptr<CRunningWork> running = std::make_shared<CRunningWork>();
    std::vector<NewVersionInfo> list;
    // Declared last and therefore destroyed first, while the list that the callback writes to
    // still exists.
    CThreadOwerObj owner;
};

// One check run to its end; the result, if one was sent.
std::optional<NewVersionInfo> runCheck()
{
    Check check;
    // Waits for both conditions, because the work can end before its answer has been handled on
    // the GUI thread.
    EXPECT_TRUE(testsupport::waitUntil([&] { return check.ended() && !check.list.empty(); }));
    // One more round of events lets a wrongly repeated answer arrive. Two answers then give no
    // result, just as none does, and the caller's ASSERT fails.
    QCoreApplication::processEvents();
    if (check.list.size() != 1)
        return std::nullopt;
    return check.list.front();
}

struct CheckCase
{
    const char* name;
    const char* description; // null: the path is not served
    int state;
    const char* url;
    const char* version;
};

class UpdateCheck : public testing::TestWithParam<CheckCase>
{
};

TEST_P(UpdateCheck, ServedDescriptionGivesStateAndLeavesNoFile)
{
    testsupport::LocalHttpServer server;
    if (GetParam().description)
        server.serve("/tessarin/update.ini", {200, GetParam().description});
    TitleBarProgram program(updateAddress(server.url("/tessarin/update.ini")));

    const auto result = runCheck();
    // Must stop the test when there is no result, since the lines below read through the optional.
    ASSERT_TRUE(result);
    EXPECT_EQ(result->state, GetParam().state);
    EXPECT_EQ(result->url, QString::fromUtf8(GetParam().url));
    EXPECT_EQ(result->version, QString::fromUtf8(GetParam().version));
    // Exactly one request: a failed or unserved check must not try again.
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(program.dataFiles(QStringLiteral("update*")), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, UpdateCheck,
    testing::Values(
        CheckCase{"Newer", "[VERSION]\nProduct Version=1.2.3.5\nURL=https://rel.example/new\n", CHECK_NEWER,
                  "https://rel.example/new", "1.2.3.5"},
        CheckCase{"NewerWithoutAddress", "[VERSION]\nProduct Version=1.3.0.0\n", CHECK_FAILED, "", ""},
        CheckCase{"Same", "[VERSION]\nProduct Version=1.2.3.4\nURL=https://rel.example/new\n", CHECK_LATEST, "", ""},
        CheckCase{"Older", "[VERSION]\nProduct Version=1.2\nURL=https://rel.example/new\n", CHECK_LATEST, "", ""},
        CheckCase{"MissingVersion", "[VERSION]\nURL=https://rel.example/new\n", CHECK_LATEST, "", ""},
        CheckCase{
            "LanguageSectionFirst",
            "[en]\nURL=https://rel.example/en\n[VERSION]\nProduct Version=1.10.0.0\nURL=https://rel.example/all\n",
            CHECK_NEWER, "https://rel.example/en", "1.10.0.0"},
        CheckCase{"NotServed", nullptr, CHECK_FAILED, "", ""}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// Here no server answers at all, unlike the NotServed case, where one does. Both must report a
// failure instead of staying silent.
TEST(UpdateCheckFailure, ServerDownFails)
{
    testsupport::ClosedPort down;
    const std::string address = down.url("/tessarin/update.ini");
    TitleBarProgram program(updateAddress(address));
    const auto result = runCheck();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->state, CHECK_FAILED);
    EXPECT_EQ(program.dataFiles(QStringLiteral("update*")), QStringList());
}

TEST(UpdateCheckFailure, EmptyAddressFails)
{
    TitleBarProgram program(updateAddress(""));
    const auto result = runCheck();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->state, CHECK_FAILED);
}

TEST(UpdateCheckCancel, CancelDuringSlowReplyEndsWithoutResultOrFile)
{
    testsupport::LocalHttpServer server;
    server.serve("/update.ini", {200, "[VERSION]\nProduct Version=9.0.0.0\nURL=https://rel.example/new\n",
                                 testsupport::LocalHttpServer::Pace::Hang});
    TitleBarProgram program(updateAddress(server.url("/update.ini")));

    Check check;
    // Cancelling before the request has reached the server would not test a download in progress.
    ASSERT_TRUE(testsupport::waitUntil([&] { return server.requestCount() == 1; }));
    check.owner.stopTasks();
    // The server holds its reply back, so the work can end in time only if stopTasks() breaks off
    // the download.
    ASSERT_TRUE(testsupport::waitUntil([&] { return check.ended(); })) << "the cancelled download did not end";
    ASSERT_TRUE(testsupport::waitUntil([] { return WorkerThread::liveCount() == 0; }));
    // Delivers anything still queued, so that the empty list below means no answer was sent and
    // not that it was still waiting.
    QCoreApplication::processEvents();
    EXPECT_TRUE(check.list.empty());
    EXPECT_EQ(program.dataFiles(QStringLiteral("update*")), QStringList());
}

// Two checks at the same time keep their description files apart.
TEST(UpdateCheckCancel, OverlappingChecksBothSucceed)
{
    testsupport::LocalHttpServer server;
    server.serve("/update.ini", {200, "[VERSION]\nProduct Version=1.2.4.0\nURL=https://rel.example/new\n"});
    TitleBarProgram program(updateAddress(server.url("/update.ini")));
    Check first;
    Check second;
    ASSERT_TRUE(testsupport::waitUntil([&] { return first.list.size() == 1 && second.list.size() == 1; }));
    EXPECT_EQ(first.list.front().state, CHECK_NEWER);
    EXPECT_EQ(second.list.front().state, CHECK_NEWER);
    // Both checks run in the same process, so its id alone can't separate their files. Two calls
    // must give two different paths.
    EXPECT_NE(updateIniPath(), updateIniPath());
}

// Files left by a check whose process died go with the next check; those of
// running processes stay.
TEST(UpdateCheckFiles, AbandonedDescriptionsAreRemoved)
{
    testsupport::LocalHttpServer server;
    server.serve("/update.ini", {200, "[VERSION]\nProduct Version=1.2.3.4\nURL=https://rel.example/new\n"});
    TitleBarProgram program(updateAddress(server.url("/update.ini")));
    QProcess ended;
    ended.start(QStringLiteral("true"), QStringList());
    ASSERT_TRUE(ended.waitForStarted());
    // Read before waitForFinished(), because QProcess reports 0 once the process has ended.
    const qint64 deadPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    // The parent process outlives this test, so its id surely belongs to a running process.
    const QString running = QStringLiteral("update-%1-3.ini").arg(::getppid());
    const QString dead = QStringLiteral("update-%1-0.ini").arg(deadPid);
    // Covers the four cases: a dead process's description, the .kvd file beside it, a running
    // process's file, and a name that starts the same but carries no process id.
    for (const QString& name : {dead, dead + QStringLiteral(".kvd"), running, QStringLiteral("update-notes.txt")})
        program.folder().write(QStringLiteral("../data/") + name, "x");

    const auto result = runCheck();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->state, CHECK_LATEST);
    // Both files of the dead process are gone, and so is the one this check made itself. The other
    // two must remain.
    EXPECT_EQ(program.dataFiles(QStringLiteral("update*")), (QStringList{running, QStringLiteral("update-notes.txt")}));
}

} // namespace
