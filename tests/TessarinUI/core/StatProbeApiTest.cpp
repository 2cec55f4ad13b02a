/*
 * Drives CStatProbeApi and the usage helpers against a fake statprobe library that logs each call
 * it receives as a line of text. The fixture publishes the log path in an environment variable, a
 * test puts the library into the program folder, and the next call binds it on demand. Tests then
 * read the log back through calls() and compare it with the expected text. The API object is
 * shared by the whole process, so the fixture unloads it after each test.
 */
#include "ProgramFolder.h"
#include "core/usage/StatProbeApi.h"
#include "core/usage/UEActionWriter.h"

#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

class StatProbeApiTest : public testing::Test
{
protected:
    // The path is in the environment before a test body runs, so it is already set when the first
    // call loads the library.
    StatProbeApiTest()
    {
        log = QString::fromStdString((testsupport::makeTempDir("usage") / "calls.log").string());
        qputenv("TESSARIN_FAKE_STATPROBE_LOG", log.toUtf8());
    }
    // A destructor body runs before the members are destroyed, so the library is unloaded while
    // program still exists.
    ~StatProbeApiTest() override { CStatProbeApi::instance()->unload(); }

    // Splitting leaves an empty string after the final newline; dropping it turns "a\nb\n" into
    // {"a", "b"}.
    QStringList calls() const
    {
        QStringList lines = QString::fromUtf8(readAll(log)).split(QLatin1Char('\n'));
        lines.removeAll(QString());
        return lines;
    }

    ProgramFolder program;
    QString log;
};

TEST_F(StatProbeApiTest, CallsReachTheLibraryInOrder)
{
    program.addSuiteFile("libstatprobe.so");
    EXPECT_TRUE(CStatProbeApi::instance()->load());

    EXPECT_EQ(writeUsageAction(L"start_user", nullptr, 1, 1), 1);
    // A third argument of 0 is logged as 1 when the last argument is 1, while the 0 of the next
    // call, with 2, stays 0.
    writeUsageAction(L"icloud", L"refresh", 0, 1);
    writeUsageAction(L"icloud", L"refresh", 0, 2);
    writeUsageAction(L"my_device_primary", L"select_file_type", 5, 1);
    writeUsageAction(L"1click_trans_confirm", L"Music;Photo;", 1, 1);
    setUsageValue(5506, L"12");
    setUsageValue(5502, L"Ann's \"iPhone\", 64 GB");
    incrementUsageValue(5507, 1);
    incrementUsageValue(5501, 2);
    CStatProbeApi::instance()->send(0);
    CStatProbeApi::instance()->process();

    // An action takes two library calls: the first yields a number, here 1 to 5, which the second
    // carries as its first argument. Values and counters take one call each.
    EXPECT_EQ(calls(), (QStringList{
                           "ue_action_begin(1)",
                           "ue_action_set_date(1, \"start_user\", null, 1, 1)",
                           "ue_action_begin(2)",
                           "ue_action_set_date(2, \"icloud\", \"refresh\", 1, 1)",
                           "ue_action_begin(3)",
                           "ue_action_set_date(3, \"icloud\", \"refresh\", 0, 2)",
                           "ue_action_begin(4)",
                           "ue_action_set_date(4, \"my_device_primary\", \"select_file_type\", 5, 1)",
                           "ue_action_begin(5)",
                           "ue_action_set_date(5, \"1click_trans_confirm\", \"Music;Photo;\", 1, 1)",
                           "ue_set_value(5506, \"12\")",
                           "ue_set_value(5502, \"Ann's \\\"iPhone\\\", 64 GB\")",
                           "ue_increment(5507, 1)",
                           "ue_increment(5501, 2)",
                           "ue_send(0)",
                           "ue_process()",
                       }));
    EXPECT_EQ(CStatProbeApi::instance()->userId(), L"tessarin-local-user");
}

TEST_F(StatProbeApiTest, UncalledEntryPointsAreWrappedWithTheirArguments)
{
    program.addSuiteFile("libstatprobe.so");
    CStatProbeApi* api = CStatProbeApi::instance();
    // There is no load() before this: the first call binds the library by itself.
    api->install(true, 7);
    api->uninstall(8);
    api->setValueToUrl(5502, 9);
    api->actionServer(1, 2, 3);
    EXPECT_EQ(calls(), (QStringList{"ue_install(1, 7)", "ue_uninstall(8)", "ue_set_value_to_url(5502, 9)",
                                    "ue_action_server(1, 2, 3)"}));
}

TEST_F(StatProbeApiTest, ActionWriterWritesItsActionOnceAndGoes)
{
    program.addSuiteFile("libstatprobe.so");
    QPointer<CUEActionWriter> writer = new CUEActionWriter(L"icloud", nullptr, 4, 2);
    EXPECT_TRUE(calls().isEmpty()) << "nothing is written before sigWrite";
    emit writer->sigWrite();
    // No event loop runs here, so pending deferred deletes are delivered by hand; the QPointer
    // reads null once the writer is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(writer.isNull());
    // The writer turns its null second name into "", whereas writeUsageAction() passes null on as
    // null.
    EXPECT_EQ(calls(), (QStringList{"ue_action_begin(1)", "ue_action_set_date(1, \"icloud\", \"\", 4, 2)"}));
}

TEST_F(StatProbeApiTest, MissingLibraryIsToleratedAndRetriedOnEveryCall)
{
    // The failure can only be shown while the library is not mapped into the process.
    if (isLibraryResident("libstatprobe.so"))
        GTEST_SKIP() << "statprobe was loaded earlier in this process";
    EXPECT_FALSE(CStatProbeApi::instance()->load());
    EXPECT_EQ(writeUsageAction(L"start_user", nullptr), 0);
    EXPECT_EQ(setUsageValue(5506, L"3"), 0);
    EXPECT_EQ(incrementUsageValue(5501, 1), 0);
    EXPECT_EQ(CStatProbeApi::instance()->beginAction(), 0u);
    EXPECT_EQ(CStatProbeApi::instance()->send(0), 0);
    EXPECT_EQ(CStatProbeApi::instance()->userId(), L"");
    // The library writes the log, so no file means that none of the calls above reached it.
    EXPECT_FALSE(QFile::exists(log));

    // The library appears while the program runs: the next call binds it.
    program.addSuiteFile("libstatprobe.so");
    EXPECT_EQ(incrementUsageValue(5501, 4), 1);
    EXPECT_EQ(calls(), QStringList{"ue_increment(5501, 4)"});
}

TEST_F(StatProbeApiTest, UnloadThenCallLoadsAgain)
{
    program.addSuiteFile("libstatprobe.so");
    setUsageValue(1, L"a");
    CStatProbeApi::instance()->unload();
    setUsageValue(2, L"b");
    // Both lines are there, so the library loaded the second time appends to the log instead of
    // starting it afresh.
    EXPECT_EQ(calls(), (QStringList{"ue_set_value(1, \"a\")", "ue_set_value(2, \"b\")"}));
}

TEST_F(StatProbeApiTest, ConcurrentRecordersLoseNothing)
{
    program.addSuiteFile("libstatprobe.so");
    constexpr int kThreads = 6;
    constexpr int kCalls = 40;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kCalls; ++i)
                writeUsageAction(L"device_disconnect", L"trigger", static_cast<uint64_t>(t * 1000 + i + 1), 1);
        });
    for (auto& thread : threads)
        thread.join();

    const QStringList lines = calls();
    // Two lines per action: 2 * 6 * 40 = 480.
    ASSERT_EQ(lines.size(), 2 * kThreads * kCalls);
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kCalls; ++i) {
            // The action number is left out of the match because it depends on how the threads
            // interleave. The text before and after the value keeps 1 from matching 1001.
            const QString suffix = QStringLiteral(", \"device_disconnect\", \"trigger\", %1, 1)").arg(t * 1000 + i + 1);
            EXPECT_EQ(lines.filter(suffix).size(), 1) << suffix.toStdString();
        }
}

} // namespace
