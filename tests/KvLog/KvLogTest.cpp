/*
 * Runs the log functions against real files and compares what they return with the bytes left on
 * disk. TSLog answers 1 for a line written and 0 for one refused, while TSDetailLog returns
 * nothing the tests use, so its effect is read from its file. logfile::parse turns the raw bytes
 * into lines with text, process id and thread id. The expected line counts hold only if a test
 * starts without an earlier log. Rival writers are threads from std::async or separate
 * kvlog_writer processes, and waits on async writers have a time limit so that a stuck one shows
 * up as a failure.
 */
#include "KvLog.h"
#include "LogFile.h"
#include "support/ChildProcess.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <future>
#include <map>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using testsupport::readFileBytes;

namespace {

// 5,242,880 bytes. A log of exactly this size is still appended to; one byte more and the next
// write cuts it first.
constexpr std::uintmax_t CutSize = 0x500000;

// A log file of exactly `size` bytes made of valid-looking content.
void makeLogOfSize(const fs::path& path, std::uintmax_t size)
{
    // The length is given explicitly and the BOM counts towards the size: for CutSize the file
    // holds 2 BOM bytes and 5,242,878 times 'a'. A size below 2 would cut the BOM itself.
    std::string bytes("\xFF\xFE", 2);
    bytes.resize(size, 'a');
    testsupport::writeFileBytes(path, bytes);
}

} // namespace

TEST(KvLog, NewLogStartsWithBomAndWholeLines)
{
    ASSERT_EQ(TSLog(u"first line"), 1);
    // A bare line feed inside the text is data, not the end of a line, so two calls must still
    // parse as two lines.
    ASSERT_EQ(TSLog(u"second\nwith its own break"), 1);

    const std::string bytes = readFileBytes(logfile::mainLog());
    auto lines = logfile::parse(bytes);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, u"first line");
    EXPECT_EQ(lines[1].text, u"second\nwith its own break");
    EXPECT_EQ(lines[0].processId, getpid());
    EXPECT_EQ(lines[0].threadId, gettid());
    // BOM only once, at offset 0.
    EXPECT_EQ(bytes.find("\xFF\xFE", 2), std::string::npos);
}

TEST(KvLog, NullTextIsRefused)
{
    EXPECT_EQ(TSLog(nullptr), 0);
    TSDetailLog(nullptr);
    // Refusing a null text must happen before the file is created, not just before the line is
    // written.
    EXPECT_FALSE(fs::exists(logfile::mainLog()));
}

TEST(KvLog, CutHappensOnlyAboveTheLimit)
{
    fs::create_directories(logfile::logFolder());
    makeLogOfSize(logfile::mainLog(), CutSize);

    ASSERT_EQ(TSLog(u"kept"), 1);
    const auto grown = fs::file_size(logfile::mainLog());
    EXPECT_GT(grown, CutSize) << "a file of exactly the limit is not cut";

    // The previous call pushed the file past the limit, so this one drops the old content, "kept"
    // included, and leaves a single line.
    ASSERT_EQ(TSLog(u"after cut"), 1);
    auto lines = logfile::parse(readFileBytes(logfile::mainLog()));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, u"after cut");
}

// The existence of the detail folder is the switch for the detail log. It is looked up anew on
// each call, so creating or removing the folder takes effect within the running process.
TEST(KvLog, DetailLogFollowsItsFolder)
{
    EXPECT_EQ(TSIsDetailDirExist(), 0);
    TSDetailLog(u"dropped");
    EXPECT_FALSE(fs::exists(logfile::detailLog()));

    fs::create_directories(logfile::detailFolder());
    EXPECT_NE(TSIsDetailDirExist(), 0);
    TSDetailLog(u"kept");
    auto lines = logfile::parse(readFileBytes(logfile::detailLog()));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, u"kept");

    fs::remove_all(logfile::detailFolder());
    EXPECT_EQ(TSIsDetailDirExist(), 0);
}

// The existence check accepts any entry of that name. A non-zero answer therefore doesn't promise
// that a detail line can be written, and the failed write must leave the entry as it was.
TEST(KvLog, FileNamedLikeDetailFolderCountsButCannotBeWritten)
{
    fs::create_directories(logfile::logFolder());
    testsupport::writeFileBytes(logfile::detailFolder(), "not a folder");
    EXPECT_NE(TSIsDetailDirExist(), 0);
    TSDetailLog(u"nowhere to go");
    EXPECT_EQ(readFileBytes(logfile::detailFolder()), "not a folder");
}

// A failure must not be remembered: once the blocking file is gone, the same process has to create
// the folders and log again.
TEST(KvLog, BlockedFolderFailsAndNextCallRetries)
{
    const fs::path product = testsupport::TestEnv::current().tmp() / "Tessarin";
    fs::remove_all(product);
    testsupport::writeFileBytes(product, "blocks the folder");
    EXPECT_EQ(TSLog(u"lost"), 0);
    EXPECT_EQ(TSLog(u"lost again"), 0);

    fs::remove(product);
    ASSERT_EQ(TSLog(u"back"), 1);
    auto lines = logfile::parse(readFileBytes(logfile::mainLog()));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, u"back");
}

TEST(KvLog, FullDiskLeavesNoHalfLine)
{
    ASSERT_EQ(TSLog(u"before"), 1);
    const auto size = fs::file_size(logfile::mainLog());

    // A file-size limit stands in for a full disk: the write stops part-way.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit tight = old;
    // Leaves room for 100 bytes, while the text alone needs 500 * 2 = 1000, so the write is bound
    // to stop part-way. Only the soft limit is lowered, which lets the process raise it again
    // afterwards. With SIGXFSZ at its default action the process would be killed instead of seeing
    // the write fail.
    tight.rlim_cur = size + 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    // EXPECT lets a failure here still reach the call that restores the limit; ASSERT would leave
    // the test with the tight limit in force.
    EXPECT_EQ(TSLog(std::u16string(500, u'y').c_str()), 0);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);

    EXPECT_EQ(fs::file_size(logfile::mainLog()), size) << "the partial line is taken back";
    ASSERT_EQ(TSLog(u"after"), 1);
    auto lines = logfile::parse(readFileBytes(logfile::mainLog()));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].text, u"after");
}

TEST(KvLog, LineCutByKilledWriterDoesNotSwallowTheNext)
{
    // What a writer killed part-way through its line leaves at the end of the
    // file; another process then writes the next line.
    const std::string head = "2024-05-06 07:08:09 (41/40) ";
    const struct
    {
        const char* name;
        std::string cut; // ASCII, written as UTF-16LE
        // The low byte of an unfinished unit. For 'x' (0x78) the expected text "halfx" means the
        // next writer completes it with a zero byte; without that, everything after it would be
        // read shifted by one byte.
        std::string loneByte; // half of a UTF-16 unit after it
        std::u16string cutText; // what the cut line reads as afterwards
    } cases[] = {
        {"cut after some text", head + "half a li", "", u"half a li"},
        {"cut inside a UTF-16 unit", head + "half", "x", u"halfx"},
        {"cut between CR and LF", head + "nearly\r", "", u"nearly\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied in place: the library keeps its file open.
        if (fs::exists(logfile::mainLog()))
            testsupport::writeFileBytes(logfile::mainLog(), "");
        ASSERT_EQ(TSLog(u"before"), 1);
        std::string bytes = readFileBytes(logfile::mainLog());
        for (char ch : c.cut)
            bytes += std::string{ch, '\0'};
        bytes += c.loneByte;
        testsupport::writeFileBytes(logfile::mainLog(), bytes);

        ASSERT_EQ(TSLog(u"after"), 1);
        ASSERT_EQ(TSLog(u"and on"), 1);
        const auto lines = logfile::parse(readFileBytes(logfile::mainLog()));
        // "before", the cut line, "after" and "and on": the cut line must be ended exactly once,
        // with no empty line added and no later line joined to it.
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0].text, u"before");
        EXPECT_EQ(lines[1].text, c.cutText);
        EXPECT_EQ(lines[2].text, u"after");
        // The cut line carries made-up ids in its header, so the test's own id shows that "after"
        // got a header of its own.
        EXPECT_EQ(lines[2].processId, getpid());
        EXPECT_EQ(lines[3].text, u"and on");
    }
}

TEST(KvLog, LinksAndForeignEntriesInTheLogFolderAreNotFollowed)
{
    const fs::path elsewhere = testsupport::makeTempDir("elsewhere");
    testsupport::writeFileBytes(elsewhere / "victim", "untouched");
    fs::create_directories(logfile::logFolder());
    fs::create_symlink(elsewhere / "victim", logfile::mainLog());
    fs::create_directory_symlink(elsewhere, logfile::detailFolder());

    EXPECT_EQ(TSLog(u"not through a link"), 0);
    EXPECT_NE(TSIsDetailDirExist(), 0) << "the entry exists";
    TSDetailLog(u"not through a link either");
    EXPECT_EQ(readFileBytes(elsewhere / "victim"), "untouched");
    EXPECT_FALSE(fs::exists(elsewhere / "KvTSDetailLog.log"));

    // A FIFO in place of the log file is refused at once instead of blocking.
    fs::remove(logfile::mainLog());
    ASSERT_EQ(mkfifo(logfile::mainLog().c_str(), 0600), 0);
    auto fifo = std::async(std::launch::async, [] { return TSLog(u"not into a FIFO"); });
    ASSERT_EQ(fifo.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(fifo.get(), 0);

    // The same folder when it is not the user's own (writable by others) is
    // left alone too: the log goes to a folder of the user's own beside it.
    fs::remove(logfile::mainLog());
    const fs::path product = testsupport::TestEnv::current().tmp() / "Tessarin";
    fs::permissions(product, fs::perms::all, fs::perm_options::replace);
    ASSERT_EQ(TSLog(u"beside it"), 1);
    EXPECT_FALSE(fs::exists(logfile::mainLog()));
    const fs::path own = testsupport::TestEnv::current().tmp() / ("Tessarin-" + std::to_string(geteuid()));
    auto lines = logfile::parse(readFileBytes(own / "Log" / "KvTS.log"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, u"beside it");
    EXPECT_EQ(fs::status(own).permissions(), fs::perms::owner_all);
}

TEST(KvLog, VeryLongLineArrivesWhole)
{
    std::u16string text(300000, u'x');
    // A non-ASCII last character reveals both a lost tail and text narrowed to bytes on the way.
    text.back() = u'\x00E9';
    ASSERT_EQ(TSLog(text.c_str()), 1);
    auto lines = logfile::parse(readFileBytes(logfile::mainLog()));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, text);
}

TEST(KvLog, ThreadsAndProcessesNeverInterleave)
{
    constexpr int Processes = 4, Threads = 3, Lines = 300;
    std::vector<int> pids;
    // All processes are started before the first is waited for, so that their writes overlap.
    for (int p = 0; p < Processes; ++p)
        pids.push_back(testsupport::startProgram(testsupport::testProgram("kvlog_writer"),
                                                 {"write", std::to_string(Lines), std::to_string(Threads)}));
    for (int pid : pids)
        EXPECT_EQ(testsupport::waitProgram(pid), 0);

    auto lines = logfile::parse(readFileBytes(logfile::mainLog()));
    // 4 * 3 * 300 = 3600 lines; a lost or merged line changes the count.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(Processes * Threads * Lines));
    std::map<std::pair<long, long>, int> nextNumber;
    for (const auto& line : lines) {
        // The text repeats the writer's own ids: each line is whole and its own.
        std::string text(line.text.begin(), line.text.end());
        long pid = 0, tid = 0;
        int n = -1;
        ASSERT_EQ(std::sscanf(text.c_str(), "%ld %ld %d", &pid, &tid, &n), 3) << text;
        EXPECT_EQ(pid, line.processId);
        EXPECT_EQ(tid, line.threadId);
        // A new key starts at 0, so each thread's numbers must run 0, 1, 2 and so on without a gap
        // or repeat.
        int& expected = nextNumber[std::make_pair(pid, tid)];
        EXPECT_EQ(n, expected++) << "lines of one thread stay in order";
    }
    EXPECT_EQ(nextNumber.size(), static_cast<std::size_t>(Processes * Threads));
}

TEST(KvLog, KilledLockHolderDoesNotBlockOthers)
{
    const fs::path marker = testsupport::makeTempDir() / "locked";
    int holder = testsupport::startProgram(testsupport::testProgram("kvlog_writer"), {"hold", marker.string()});
    // Waits up to 2000 * 5 ms = 10 seconds for the marker, the holder's sign that it has the lock.
    // Logging earlier could win the lock and prove nothing.
    for (int i = 0; i < 2000 && !fs::exists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(fs::exists(marker));

    // A null text returns at once even while another process holds the lock.
    auto refused = std::async(std::launch::async, [] { return TSLog(nullptr); });
    ASSERT_EQ(refused.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(refused.get(), 0);

    auto blocked = std::async(std::launch::async, [] { return TSLog(u"after the holder died"); });
    EXPECT_EQ(blocked.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout)
        << "a live holder serialises writers";
    // SIGKILL can't be caught, so the holder has no chance to release the lock; the waiting writer
    // gets on only if the lock ends with the process.
    kill(holder, SIGKILL);
    testsupport::waitProgram(holder);
    ASSERT_EQ(blocked.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(blocked.get(), 1);
}

TEST(KvLog, DebugLevelFromConfigFile)
{
    const fs::path cfg = testsupport::TestEnv::current().tmp() / "Debug.cfg";
    struct Case
    {
        const char* content;
        int level;
    };
    // Section and key match in any letter case, with spaces around the equals sign and CRLF line
    // ends allowed. A missing file, a LEVEL in another section or a value that is no number gives
    // 0.
    const Case cases[] = {
        {nullptr, 0},
        {"[DEBUG]\nLEVEL=3\n", 3},
        {"[debug]\r\nlevel = 7\r\n", 7},
        {"[OTHER]\nLEVEL=5\n[DEBUG]\nNAME=x\n", 0},
        {"[DEBUG]\nLEVEL=abc\n", 0},
    };
    for (const Case& c : cases) {
        // Removing a file that isn't there is no error, which the first case relies on. Since the
        // content changes between calls, DbgLevel has to read the file afresh each time.
        fs::remove(cfg);
        if (c.content)
            testsupport::writeFileBytes(cfg, c.content);
        EXPECT_EQ(DbgLevel(), c.level) << (c.content ? c.content : "(no file)");
    }
    EXPECT_TRUE(fs::is_directory(logfile::logFolder())) << "DbgLevel makes the log folder";
}
