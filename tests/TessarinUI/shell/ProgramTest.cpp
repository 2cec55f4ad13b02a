// The built program as a process: crash reports, the second start, and a
// screenshot of the main window under Xvfb.

#include "ActivationChannel.h"
#include "CrashWriter.h"
#include "ShellTestFolder.h"
#include "TileFinder.h"
#include "core/settings/ProgramPaths.h"
#include "shell/AppInfo.h"

#include "support/ChildProcess.h"
#include "support/DemoDevice.h"
#include "support/DeviceFixture.h"
#include "support/MainLog.h"
#include "support/OtherUser.h"
#include "support/QtWait.h"
#include "support/TestEnv.h"
#include "support/XvfbRun.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <ostream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Under AddressSanitizer the children leave the crash signals to the program;
// what system libraries never free is left out by the build's defaults.
void prepareSanitizedChildren()
{
#if defined(__SANITIZE_ADDRESS__)
    qputenv("ASAN_OPTIONS", "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0:"
                            "allow_user_segv_handler=1");
#endif
}

TEST(CrashReport, NameHasDateTimeProcessAndThread)
{
    EXPECT_EQ(kvplatform::crashReportName(2019, 3, 7, 14, 5, 9, 4711, 5120), "2019-03-07 14-05-09-4711-5120.dmp");
    EXPECT_EQ(kvplatform::crashReportName(2026, 12, 31, 0, 0, 0, 1, 1), "2026-12-31 00-00-00-1-1.dmp");
}

struct CrashCase
{
    const char* how;
    int signal;
};

void PrintTo(const CrashCase& c, std::ostream* out)
{
    *out << c.how;
}

class CrashTest : public ::testing::TestWithParam<CrashCase>
{
};

TEST_P(CrashTest, LeavesExactlyOneReport)
{
    const CrashCase& c = GetParam();
    prepareSanitizedChildren();
    const int pid = testsupport::startProgram(testsupport::testProgram("crash_child"), {c.how});
    const int code = testsupport::waitProgram(pid);
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer reports the re-raised fault itself and exits with 1.
    ASSERT_NE(code, 0);
#else
    ASSERT_EQ(code, 128 + c.signal);
#endif

    const QDir folder(QDir::tempPath() + QStringLiteral("/Tessarin"));
    const QStringList reports = folder.entryList(QDir::Files);
    ASSERT_EQ(reports.size(), 1) << reports.join(' ').toStdString();
    const QRegularExpression name(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d-%1-\\d+\\.dmp$").arg(pid));
    EXPECT_TRUE(name.match(reports.front()).hasMatch()) << reports.front().toStdString();
    const std::string text = testsupport::readFileBytes(folder.filePath(reports.front()).toStdString());
    EXPECT_EQ(text.rfind("signal " + std::to_string(c.signal) + " ", 0), 0u) << text;
}

TEST(CrashReport, FolderLinkedByAnotherUserIsNotFollowed)
{
    if (!testsupport::OtherUser::available())
        GTEST_SKIP() << "needs root to act as a second user";
    prepareSanitizedChildren();
    const fs::path shared = testsupport::makeSharedTempDir();
    const testsupport::VictimFolder victim;
    ASSERT_TRUE(
        testsupport::OtherUser::does([&] { return testsupport::plantLink(victim.path(), shared / "Tessarin"); }));
    qputenv("TMPDIR", QByteArray::fromStdString(shared.string()));
    const int pid = testsupport::startProgram(testsupport::testProgram("crash_child"), {"segv"});
    ASSERT_NE(testsupport::waitProgram(pid), 0);

    EXPECT_TRUE(victim.untouched());
    const fs::path own = shared / ("Tessarin-" + std::to_string(::geteuid()));
    ASSERT_TRUE(fs::is_directory(own));
    EXPECT_EQ(std::distance(fs::directory_iterator(own), fs::directory_iterator()), 1);
    EXPECT_EQ(fs::status(own).permissions(), fs::perms::owner_all);
}

INSTANTIATE_TEST_SUITE_P(Crashes, CrashTest,
                         ::testing::Values(CrashCase{"segv", SIGSEGV}, CrashCase{"abort", SIGABRT},
                                           CrashCase{"thread", SIGSEGV}),
                         [](const auto& info) { return std::string(info.param.how); });

// The installed program with one plugged fixture device and a usage log.
class ProgramRun
{
public:
    ProgramRun() : m_devices(testsupport::makeTempDir("devices"))
    {
        prepareSanitizedChildren();
        m_devices.addDevice("Demo iPhone", 1, "Demo iPhone");
        m_devices.write();
        qputenv("TESSARIN_DEVICES_DIR", QByteArray::fromStdString(m_devices.root().string()));
        m_usageLog = QDir::tempPath() + QStringLiteral("/statprobe.log");
        qputenv("TESSARIN_FAKE_STATPROBE_LOG", m_usageLog.toUtf8());
        const fs::path program = testsupport::suiteProgram("TessarinUI");
        overrideProgramDir(QString::fromStdString(program.parent_path().string()));
        m_title = CAppInfo::instance().aboutName();
    }

    QString title() const { return m_title; }
    QString usageLog() const { return m_usageLog; }
    int count(const char* line) const
    {
        const std::string log = testsupport::readFileBytes(m_usageLog.toStdString());
        int n = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++n;
        return n;
    }

private:
    testsupport::DeviceFixture m_devices;
    QString m_usageLog;
    QString m_title;
};

// The whole program as a child process.
// How a second start ended.
struct SecondStart
{
    int exitCode = -1;
    bool raised = false; // it said it raised the first window
    bool missed = false; // the first answered no request in time: its "is running" message waits
};

// Starts the program again and waits until it has ended or says that the
// first window did not answer. Then it waits in its "is running" message,
// which no test can answer in another process: it is killed.
SecondStart startAgain(const fs::path& program)
{
    const int pid = testsupport::startProgram(program, {});
    const std::string own = "/" + std::to_string(pid) + ") another instance runs; its window ";
    SecondStart start;
    bool ended = false;
    testsupport::waitUntil(
        [&] {
            ended = testsupport::programEnded(pid, &start.exitCode);
            return ended || testsupport::mainLogText().find(own + "is not visible") != std::string::npos;
        },
        120000);
    if (!ended) {
        ::kill(pid, SIGKILL);
        testsupport::waitProgram(pid);
        start.missed = true;
    }
    start.raised = testsupport::mainLogText().find(own + "was raised") != std::string::npos;
    return start;
}

// Asks the first instance to show its window until it does; false when it never answers.
bool firstAnswers(const ProgramRun& run)
{
    return testsupport::waitUntil(
        [&] { return kvplatform::requestActivation(QStringLiteral("Korvane_Tessarin"), run.title(), 500); }, 60000);
}

TEST(Program, SecondStartRaisesFirstAndExitsZero)
{
    ProgramRun run;
    const fs::path program = testsupport::suiteProgram("TessarinUI");
    const int first = testsupport::startProgram(program, {});
    ASSERT_TRUE(firstAnswers(run));

    // A first instance busy past the second's wait misses it; the next start finds it idle.
    SecondStart second;
    for (int attempt = 0; attempt < 5 && (attempt == 0 || second.missed); ++attempt) {
        ASSERT_TRUE(firstAnswers(run));
        second = startAgain(program);
    }
    EXPECT_FALSE(second.missed) << "the first instance never answered a second start";
    EXPECT_TRUE(second.raised);
    EXPECT_EQ(second.exitCode, 0);
    // The first still runs and answers; the second recorded no start.
    EXPECT_TRUE(firstAnswers(run));
    EXPECT_EQ(run.count("start_user"), 1);

    ::kill(first, SIGTERM);
    int code = -1;
    EXPECT_TRUE(testsupport::waitUntil([&] { return testsupport::programEnded(first, &code); }, 120000));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(run.count("ue_process()"), 1);
    // The lock went with the first instance: a later start is the only one.
    EXPECT_FALSE(kvplatform::requestActivation(QStringLiteral("Korvane_Tessarin"), run.title(), 200));
}

TEST(Program, ScreenshotUnderXvfb)
{
    if (!testsupport::xvfbAvailable())
        GTEST_SKIP() << "Xvfb is not installed";
    ProgramRun run;
    const QString png = QDir::tempPath() + QStringLiteral("/main-window.png");
    const int code = testsupport::runOnXvfb(
        {testsupport::testProgram("screen_probe").string(), testsupport::suiteProgram("TessarinUI").string(),
         run.title().toStdString(), run.usageLog().toStdString(), png.toStdString()});
    ASSERT_EQ(code, 0);
    const QImage shot(png);
    ASSERT_FALSE(shot.isNull());
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 8) {
        for (int x = 0; x < shot.width(); x += 8)
            colours.insert(shot.pixel(x, y));
    }
    EXPECT_GE(colours.size(), 3);
}

// The demo device of ./build.sh run in the program as a person sees it on an
// X server: the probe clicks the device button, and the picture it takes must
// show every tile of the grid whole, in its colour, in its row.
class ProgramGrid : public ::testing::TestWithParam<const char*>
{
};

TEST_P(ProgramGrid, DeviceButtonShowsTheWholeGridOnXvfb)
{
    if (!testsupport::xvfbAvailable())
        GTEST_SKIP() << "Xvfb is not installed";
    prepareSanitizedChildren();
    const fs::path devices = testsupport::makeTempDir("devices");
    ASSERT_TRUE(testsupport::makeDemoDevice(devices / "Demo iPhone"));
    qputenv("TESSARIN_DEVICES_DIR", QByteArray::fromStdString(devices.string()));
    const QString usageLog = QDir::tempPath() + QStringLiteral("/statprobe.log");
    qputenv("TESSARIN_FAKE_STATPROBE_LOG", usageLog.toUtf8());
    shelltest::storeLanguageName(QString::fromLatin1(GetParam()).toStdWString());
    overrideProgramDir(QString::fromStdString(testsupport::suiteProgram("TessarinUI").parent_path().string()));
    const QString title = CAppInfo::instance().aboutName();

    const QString png = QDir::tempPath() + QStringLiteral("/device-grid.png");
    const QString output = QDir::tempPath() + QStringLiteral("/program-output.txt");
    const int code = testsupport::runOnXvfb({testsupport::testProgram("device_page_probe").string(),
                                             testsupport::suiteProgram("TessarinUI").string(), title.toStdString(),
                                             usageLog.toStdString(), png.toStdString(), output.toStdString()});
    const std::string said = testsupport::readFileBytes(output.toStdString());
    ASSERT_EQ(code, 0) << said;
    EXPECT_EQ(said.find("XCB error"), std::string::npos) << said;

    const QImage shot(png);
    ASSERT_FALSE(shot.isNull());
    const QString extra = qEnvironmentVariable("TESSARIN_SCREENSHOT_DIR");
    if (!extra.isEmpty())
        shot.save(extra + QStringLiteral("/program-device-grid-%1-xcb.png").arg(QLatin1String(GetParam())));
    const QList<QRect> tiles = tilefinder::findTiles(shot);
    for (int i = 0; i < tiles.size(); ++i) {
        const tilefinder::TileLook& look = tilefinder::gridTiles()[i];
        EXPECT_TRUE(tilefinder::isWhole(look, tiles[i]))
            << look.name << ": " << tiles[i].width() << " x " << tiles[i].height();
        // Three cards in the first row, five discs in the second, left to right.
        const QRect& first = tiles[look.large ? 0 : 3];
        EXPECT_LE(std::abs(tiles[i].top() - first.top()), 2) << look.name;
        if (i > 0 && tilefinder::gridTiles()[i - 1].large == look.large) {
            EXPECT_GT(tiles[i].left(), tiles[i - 1].right()) << look.name;
        }
    }
    EXPECT_GT(tiles[3].top(), tiles[0].bottom()) << "the small buttons below the large ones";
}

INSTANTIATE_TEST_SUITE_P(Languages, ProgramGrid, ::testing::Values("English", "German"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
