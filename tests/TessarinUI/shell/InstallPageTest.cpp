// The Apple-driver installation page: progress messages to the bar, the
// installer program run end to end over the progress socket, and the links.

#include "TitleBarProgram.h"
#include "shell/InstallItunesPage.h"
#include "shell/InstallProgressPath.h"
#include "shell/LowItunesVersion.h"
#include "widgets/TransTitle.h"

#include "support/QtWait.h"

#include <QHelpEvent>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QToolTip>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

// One row of the table: the messages go to a fresh page in order, and total is the sum the bar
// must then show. Each phase fills its own share of the bar: downloading half, installing 40
// percent and uncompressing 10, so the three add up to 100.
struct ProgressCase
{
    const char* name;
    std::vector<const char*> messages;
    int total;
};

class ProgressMessages : public testing::TestWithParam<ProgressCase>
{
};

// Checks the page's own sum and the bar's value separately, since either could be updated without
// the other.
TEST_P(ProgressMessages, SharesAddUpToTheBarValue)
{
    CInstallingPage page;
    page.setType(CInstallPage::Installing);
    for (const char* message : GetParam().messages)
        page.updateProgress(QString::fromUtf8(message));
    EXPECT_EQ(page.total(), GetParam().total);
    EXPECT_EQ(page.progressBar()->value(), GetParam().total);
}

// Fractions are cut, not rounded: 33 of a half share is 16.5 and counts as 16. Download 100 with
// install 50 gives 50 + 20 = 70. A phase keeps its latest value only, so 100 followed by 20 leaves
// 10, and text that is no number sets its phase to 0. A message without a colon or with an unknown
// phase leaves the earlier sum alone. In "Installing:x:100" the value follows the last colon, and
// what stands before it still counts as installing.
INSTANTIATE_TEST_SUITE_P(
    Table, ProgressMessages,
    testing::Values(ProgressCase{"DownloadHalf", {"Downloading:33"}, 16},
                    ProgressCase{"DownloadThenInstall", {"Downloading:100", "Installing:50"}, 70},
                    ProgressCase{"ThenUncompress", {"Downloading:100", "Installing:50", "Uncompressing:100"}, 80},
                    ProgressCase{"FullRun", {"Downloading:100", "Uncompressing:100", "Installing:100"}, 100},
                    ProgressCase{"LaterValueReplacesPhase", {"Downloading:100", "Downloading:20"}, 10},
                    ProgressCase{"PhaseAnyCase", {"downloading:40", "INSTALLING:10"}, 24},
                    ProgressCase{"LastColonSplits", {"Installing:x:100"}, 40},
                    ProgressCase{"NotANumberIsZero", {"Downloading:50", "Downloading:abc"}, 0},
                    ProgressCase{"NoColonChangesNothing", {"Downloading:60", "Installing"}, 30},
                    ProgressCase{"UnknownPhaseKeepsTotal", {"Downloading:60", "Verifying:100"}, 30}),
    [](const testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

TEST(InstallingPage, ToolTipOverTheBarShowsTheTotal)
{
    CInstallingPage page;
    page.setType(CInstallPage::Installing);
    page.resize(900, 600);
    page.show();
    page.updateProgress(QStringLiteral("Downloading:100"));
    page.updateProgress(QStringLiteral("Installing:50"));
    QProgressBar* bar = page.progressBar();
    // The event goes to the page, not to the bar, so the bar's middle is translated into page
    // coordinates; the page is resized and shown first to give the bar a real place.
    const QPoint overBar = bar->mapTo(&page, bar->rect().center());
    QHelpEvent help(QEvent::ToolTip, overBar, page.mapToGlobal(overBar));
    QCoreApplication::sendEvent(&page, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("70%"));
}

// The page with the installer in the program folder (unless missing) and its
// behaviour chosen through the environment.
class InstallRun : public testing::Test
{
protected:
    void SetUp() override
    {
        // The installer inherits this process's environment, so these values, and those a test
        // adds, must be set before beginInstall.
        pidFile = program.folder().root() + QStringLiteral("/installer.pid");
        qputenv("TESSARIN_DOWNLOADER_PIDFILE", pidFile.toLocal8Bit());
        qputenv("TESSARIN_DOWNLOADER_MESSAGES", "Downloading:100\nUncompressing:100\nInstalling:100");
    }

    // The variables belong to the whole process: an exit code or hold left behind would change the
    // installer of the next test. The two that only some tests set are cleared here as well.
    void TearDown() override
    {
        for (const char* name : {"TESSARIN_DOWNLOADER_PIDFILE", "TESSARIN_DOWNLOADER_MESSAGES",
                                 "TESSARIN_DOWNLOADER_EXIT", "TESSARIN_DOWNLOADER_HOLD"})
            qunsetenv(name);
    }

    // Left out of SetUp so that a test can start with no installer, or add it between two clicks.
    void installInstaller() { program.folder().addSuiteFile("downloader.exe"); }

    // Text that is no number converts to 0, so a value above 0 means the installer has written its
    // process id.
    pid_t installerPid() const { return readAll(pidFile).trimmed().toInt(); }

    TitleBarProgram program{{{QStringLiteral("downloadItunesModule"), QStringLiteral("https://help.example/driver")}}};
    QString pidFile;
};

TEST_F(InstallRun, SuccessReportsProgressAndFinishes)
{
    installInstaller();
    CInstallItunesPage page;
    QSignalSpy finished(&page, &CInstallItunesPage::sigInstallFinished);
    page.beginInstall();
    EXPECT_EQ(page.currentIndex(), 1);
    EXPECT_EQ(page.closeAction(), QStringLiteral("installing"));
    // The end of the run and the last progress message are awaited together, so the test assumes
    // no order between them.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !finished.isEmpty() && page.installingPage()->total() == 100; }));
    EXPECT_EQ(finished.front().front().toBool(), true);
    EXPECT_EQ(page.currentIndex(), 1);
}

// A failing exit code is told by the tab alone; sigInstallFinished stays silent.
TEST_F(InstallRun, FailureCodeShowsFailedTab)
{
    installInstaller();
    qputenv("TESSARIN_DOWNLOADER_EXIT", "3");
    CInstallItunesPage page;
    QSignalSpy finished(&page, &CInstallItunesPage::sigInstallFinished);
    page.beginInstall();
    ASSERT_TRUE(testsupport::waitUntil([&] { return page.currentIndex() == 2; }));
    EXPECT_EQ(page.closeAction(), QStringLiteral("fail"));
    EXPECT_TRUE(finished.isEmpty());
}

TEST_F(InstallRun, CancelKillsTheInstallerAndReportsNothing)
{
    installInstaller();
    qputenv("TESSARIN_DOWNLOADER_HOLD", "1");
    // With exit code 0 a killed run could be taken for a success, which the empty spy at the end
    // rules out.
    qputenv("TESSARIN_DOWNLOADER_EXIT", "0");
    CInstallItunesPage page;
    QSignalSpy finished(&page, &CInstallItunesPage::sigInstallFinished);
    page.beginInstall();
    // Once the id is known and all messages have arrived, the cancel meets an installer that is
    // running and has nothing more to report.
    ASSERT_TRUE(testsupport::waitUntil([&] { return installerPid() > 0 && page.installingPage()->total() == 100; }));
    const pid_t pid = installerPid();

    page.installingPage()->slotCancel();
    EXPECT_EQ(page.currentIndex(), 2);
    EXPECT_EQ(page.closeAction(), QStringLiteral("fail"));
    // Signal 0 delivers nothing and only asks whether the process exists. An ended child still
    // exists until its parent collects it, so this waits for both.
    EXPECT_TRUE(testsupport::waitUntil([&] { return ::kill(pid, 0) != 0; })) << "the installer still runs";
    // Delivers what is still queued, so a late finish signal would be seen by the next check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_TRUE(program.usageActions().contains(QStringLiteral("itunes_install/installing/1/1")));
}

TEST_F(InstallRun, MissingProgramStaysReadyAndShutsDownWhileTheReaderWaits)
{
    auto page = std::make_unique<CInstallItunesPage>();
    page->beginInstall();
    EXPECT_EQ(page->currentIndex(), 0);
    EXPECT_EQ(page->closeAction(), QStringLiteral("prompt"));
    // The reader waits for an installer that never comes; destruction must not hang.
    page.reset();
    SUCCEED();
}

TEST_F(InstallRun, ShutDownWhileTheInstallerRunsEndsIt)
{
    installInstaller();
    qputenv("TESSARIN_DOWNLOADER_HOLD", "1");
    auto page = std::make_unique<CInstallItunesPage>();
    QSignalSpy finished(page.get(), &CInstallItunesPage::sigInstallFinished);
    page->beginInstall();
    ASSERT_TRUE(testsupport::waitUntil([&] { return installerPid() > 0 && page->installingPage()->total() == 100; }));
    const pid_t pid = installerPid();
    page.reset();
    // Not a wait: the destructor itself must have ended and collected the installer before it
    // returns.
    EXPECT_NE(::kill(pid, 0), 0);
    EXPECT_TRUE(finished.isEmpty());
}

TEST_F(InstallRun, InstallAgainAfterFailure)
{
    installInstaller();
    qputenv("TESSARIN_DOWNLOADER_EXIT", "1");
    CInstallItunesPage page;
    page.beginInstall();
    ASSERT_TRUE(testsupport::waitUntil([&] { return page.currentIndex() == 2; }));
    qputenv("TESSARIN_DOWNLOADER_EXIT", "0");
    QSignalSpy finished(&page, &CInstallItunesPage::sigInstallFinished);
    // The failed tab can show before the page accepts another start, so the click is repeated
    // until the installing tab appears. The spy is made before this loop to catch even a very
    // quick finish.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        page.beginInstall();
        return page.currentIndex() == 1;
    }));
    EXPECT_TRUE(testsupport::waitUntil([&] { return !finished.isEmpty(); }));
}

// A message that fills the whole read buffer carries no terminator.
TEST_F(InstallRun, FullSizeMessageIsReadExactly)
{
    installInstaller();
    // 11 letters, 498 dots and ":40" make exactly 512 bytes; the dots do not stop the phase from
    // counting as downloading.
    const QByteArray full = "Downloading" + QByteArray(512 - 14, '.') + ":40";
    ASSERT_EQ(full.size(), 512);
    qputenv("TESSARIN_DOWNLOADER_MESSAGES", full + "\nInstalling:50");
    CInstallItunesPage page;
    page.beginInstall();
    // 40 of the half share gives 20 and 50 of the 40 percent share gives 20. The sum is reached
    // only if the long message ends at its last byte and the next is read as its own.
    EXPECT_TRUE(testsupport::waitUntil([&] { return page.installingPage()->total() == 40; }))
        << page.installingPage()->total();
}

TEST_F(InstallRun, SubTitleLinks)
{
    UrlCatcher browser;
    CInstallItunesPage page;
    auto* ready = qobject_cast<CInstallPage*>(page.widget(0));
    auto* failed = qobject_cast<CInstallPage*>(page.widget(2));
    ASSERT_TRUE(ready && failed);
    QSignalSpy start(ready, &CInstallPage::sigStartInstall);

    // Link names are compared in exact case: "Install" starts nothing and leaves no usage record,
    // as the list at the end shows.
    emit ready->titleWidget()->sigSubTitleActivate(QStringLiteral("Install"));
    EXPECT_TRUE(start.isEmpty());
    emit ready->titleWidget()->sigSubTitleActivate(QStringLiteral("install"));
    EXPECT_EQ(start.size(), 1);
    emit failed->titleWidget()->sigSubTitleActivate(QStringLiteral("fail"));

    EXPECT_EQ(browser.urls, QList<QUrl>{QUrl(QStringLiteral("https://help.example/driver"))});
    EXPECT_EQ(program.usageActions(),
              (QStringList{QStringLiteral("itunes_install/prompt/1/1"), QStringLiteral("itunes_install/fail/1/1")}));
}

TEST_F(InstallRun, DriverStillMissingAfterSuccessShowsFailedTab)
{
    CInstallItunesPage page;
    // Called with no run before it: the failed tab does not depend on an installer having been
    // started.
    page.reportDriverStillMissing();
    EXPECT_EQ(page.currentIndex(), 2);
    EXPECT_EQ(page.closeAction(), QStringLiteral("fail"));
}

// A missing installer leaves the reader waiting; the next click reuses it.
TEST_F(InstallRun, InstallAfterMissingProgramReusesTheWaitingReader)
{
    CInstallItunesPage page;
    QSignalSpy finished(&page, &CInstallItunesPage::sigInstallFinished);
    page.beginInstall();
    ASSERT_EQ(page.currentIndex(), 0);
    installInstaller();
    // Unlike a start after a failed run, this one must take effect at the first click, so the tab
    // is checked without waiting.
    page.beginInstall();
    EXPECT_EQ(page.currentIndex(), 1);
    EXPECT_TRUE(testsupport::waitUntil([&] { return !finished.isEmpty() && page.installingPage()->total() == 100; }));
}

TEST(LowItunesVersion, LinkOpensTheConfiguredAddressAndRecords)
{
    TitleBarProgram program({{QStringLiteral("ituneLowVerion32"), QStringLiteral("https://apple.example/itunes")}});
    UrlCatcher browser;
    // Built after the program's settings are in place, because the configured address is part of
    // the label's text.
    CLowItunesVersion popup(nullptr);
    EXPECT_EQ(popup.size(), QSize(640, 485));
    auto* tip = popup.findChild<QLabel*>(QStringLiteral("lowversionTip"));
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text(), QStringLiteral("Your iTunes is not up to date. <a style=\"color: rgb(57, 155, 255)\" "
                                          "href=\"https://apple.example/itunes\">Click here</a> to download the "
                                          "latest iTunes."));
    emit tip->linkActivated(QStringLiteral("https://apple.example/itunes"));
    EXPECT_EQ(browser.urls, QList<QUrl>{QUrl(QStringLiteral("https://apple.example/itunes"))});
    EXPECT_EQ(program.usageActions(), QStringList{QStringLiteral("itunes_install/click_here/1/1")});
}

// The program and its installer, started elevated with a cleared
// environment, must name the same socket.
TEST(InstallProgressPath, ElevatedInstallerFindsTheProgramsSocket)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(installProgressSocketPath(), runtime.toStdString() + "/installProgress");

    // Without the runtime folder both sides must derive the path from the user. The program uses
    // its own id; pkexec passes the calling user's id in PKEXEC_UID, since the elevated process
    // itself runs as another user.
    qunsetenv("XDG_RUNTIME_DIR");
    const std::string program = installProgressSocketPath();
    qputenv("PKEXEC_UID", QByteArray::number(::getuid()));
    const std::string installer = installProgressSocketPath();
    // The environment is put back before the checks, so later tests in this process find it as it
    // was.
    qunsetenv("PKEXEC_UID");
    qputenv("XDG_RUNTIME_DIR", runtime);
    EXPECT_EQ(installer, program);
    EXPECT_NE(program.find("installProgress"), std::string::npos);
}

} // namespace
