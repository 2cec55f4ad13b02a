// The video download page as a person uses it: the program's style sheet and
// start-up path (main window over folder devices, the device library started
// behind the splash), and the system's real downloader fetching generated
// videos from a local server, to the PC and onto the device. Pictures of the
// page with rows in several states, in English and German, go to the test's
// temporary folder and to $TESSARIN_SCREENSHOT_DIR; the same run is repeated
// on Xvfb with the xcb platform.

#include "content/models/ItemModel.h"
#include "content/pages/DetailPage.h"
#include "core/controller/DataCategory.h"
#include "core/controller/UIController.h"
#include "core/settings/ConfigFile.h"
#include "device/CategoryDetailPage.h"
#include "device/CategoryTypeBtn.h"
#include "device/CategoryTypePage.h"
#include "device/DevCategory.h"
#include "device/DevMgrPage.h"
#include "device/DeviceMenu.h"
#include "device/SwitchBar.h"
#include "download/DownLoadDelegate.h"
#include "download/DownLoadPage.h"
#include "download/DownLoadlistModel.h"
#include "shell/StyleSheet.h"
#include "widgets/Edits.h"
#include "widgets/ElidingComboBox.h"
#include "widgets/PushButton.h"
#include "widgets/SyncButton.h"

#include "TessarinUI/shell/ShellHarness.h"
#include "TessarinUI/shell/ShellTestFolder.h"
#include "TessarinUI/shell/ShownProgram.h"

#include "DataType.h"
#include "DevBridge.h"
#include "DevBridgeTestControl.h"

#include "support/LocalHttpServer.h"
#include "support/MediaFiles.h"
#include "support/OfflineDownloader.h"
#include "support/PopupAnswerer.h"
#include "support/QtWait.h"
#include "support/RefusingFolder.h"
#include "support/Screenshot.h"
#include "support/TestEnv.h"
#include "support/XvfbRun.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <ostream>

namespace fs = std::filesystem;

namespace {

struct Language
{
    const char* code;
    const wchar_t* name; // as the registry stores it
};

void PrintTo(const Language& language, std::ostream* out)
{
    *out << language.code;
}

// The names of the device's movies (the Movie page lists downloads), as the device library lists them.
QStringList moviesOf(int device)
{
    const CKvID category = CKvID(device) + CKvID(DT_Movies);
    std::list<CKvID> children;
    if (DevBridge_GetChildren(category, L"", &children, CKvID(0)) != 0)
        return {};
    QStringList names;
    for (const CKvID& child : children) {
        std::list<CKvVarValue> values;
        DevBridge_GetAttributes(category + child, {L"A_NAME"}, &values);
        if (!values.empty() && values.front().wstr())
            names << QString::fromWCharArray(values.front().wstr());
    }
    return names;
}

class DownloadEndToEnd : public ::testing::TestWithParam<Language>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(downloader.available()) << downloader.problem();
        const fs::path clips = testsupport::makeTempDir("clips");
        ASSERT_TRUE(testsupport::makeVideo(clips / "sunset.mp4", 320, 240, 2.0));
        // Over 4 MiB, so that its copy onto the device takes more than one step: noise keeps every intra frame
        // large, so a small picture gets there with little encoding work.
        ASSERT_TRUE(testsupport::makeVideo(clips / "harbour.mp4", 320, 240, 8.0,
                                           {"-vf", "noise=alls=40:allf=t", "-c:v", "mpeg4", "-q:v", "1", "-g", "1"}));
        sunset = testsupport::readFileBytes(clips / "sunset.mp4");
        harbour = testsupport::readFileBytes(clips / "harbour.mp4");
        ASSERT_GT(harbour.size(), 4u << 20);
        server.serve("/videos/sunset.mp4", {200, sunset});
        server.serve("/videos/harbour.mp4", {200, harbour});
        server.serve("/videos/live.mp4", {200, std::string(1 << 20, 'v'), testsupport::LocalHttpServer::Pace::Hang});

        // The installed program: shipped settings, the build's pictures and style sheet, the language.
        shell.program().copySuiteFile("config.ini");
        const QString res = shell.program().root() + QStringLiteral("/res");
        QDir(res).removeRecursively();
        ASSERT_TRUE(QFile::link(QStringLiteral(TESSARIN_TEST_RES_DIR), res));
        shell.program().addLanguage(QString::fromLatin1(GetParam().code));
        shelltest::storeLanguageName(GetParam().name);
        pcFolder = QString::fromStdString(testsupport::makeTempDir("My Videos").string());
        CConfigFile::setValue(QStringLiteral("downloadVideoDir"), pcFolder);
        phone = &shell.addDevice(1, "Demo iPhone").set("Device", "AmountDataAvailable", "2000000000");
    }

    QString screenshotName(const char* look, const char* shot = "download-page") const
    {
        return QStringLiteral("%1-%2-%3%4.png")
            .arg(QLatin1String(shot), QLatin1String(GetParam().code), QGuiApplication::platformName(),
                 QLatin1String(look));
    }

    void TearDown() override { devbridgetest::resumeTransfers(); }

    QString url(const char* path) const { return QString::fromStdString(server.url(path)); }

    enum class Start
    {
        Click, // on Download
        Enter, // in the link field
    };

    // Chooses the target, pastes the link and starts the download, as the user does.
    CDownLoadData download(int comboRow, const QString& link, Start start = Start::Click)
    {
        page->targetCombo()->setCurrentIndex(comboRow);
        page->linkEdit()->clear();
        QTest::keyClicks(page->linkEdit(), link);
        if (start == Start::Enter)
            QTest::keyClick(page->linkEdit(), Qt::Key_Return);
        else
            QTest::mouseClick(page->downloadButton(), Qt::LeftButton);
        return page->model()->index(0).data().value<CDownLoadData>();
    }

    // As main does: the style sheet, the main window, the device layer
    // behind the splash; then the download page, as the user opens it.
    void showPage()
    {
        applyStyleSheet();
        shell.start();
        openPage();
    }

    // Once a device is ready: the download page, as the user opens it.
    void openPage()
    {
        shell.step();
        CDevMgrPage* devicePage = shell.window().devicePage();
        ASSERT_TRUE(testsupport::waitUntil([&] { return devicePage->switchBar()->isVisible(); }));
        QTest::mouseClick(devicePage->switchBar()->downloadButton(), Qt::LeftButton);
        page = devicePage->downloadPage();
        ASSERT_TRUE(page->isVisible());
    }

    // The device chosen in the switch bar's device menu and the device page
    // shown; its pages, null when they do not come.
    CCategoryPage* showDevice(int device)
    {
        CDevMgrPage* devicePage = shell.window().devicePage();
        CDeviceBtn* button = devicePage->switchBar()->deviceButton();
        const auto chosen = [&] {
            auto* pages = qobject_cast<CCategoryPage*>(devicePage->categories()->currentWidget());
            return pages && pages->getID().toInt() == device && button->currentDevice() == device;
        };
        testsupport::waitUntil([&] {
            if (!chosen() && button->isVisible())
                emit button->sigDevChanged(device);
            return chosen();
        });
        // On the device page already, the button would open the device menu.
        if (chosen() && devicePage->switchBar()->markedPage() != CSwitchBar::DevicePage)
            QTest::mouseClick(button, Qt::LeftButton);
        return chosen() ? qobject_cast<CCategoryPage*>(devicePage->categories()->currentWidget()) : nullptr;
    }

    CDownLoadData row(int taskId) const { return page->model()->getDownload(taskId); }

    bool reaches(int taskId, int state)
    {
        return testsupport::waitUntil([&] { return row(taskId).state == state; }, 90000);
    }

    testsupport::OfflineDownloader downloader;
    testsupport::LocalHttpServer server;
    std::string sunset;
    std::string harbour;
    shelltest::ShellHarness shell;
    testsupport::FixtureDevice* phone = nullptr;
    QString pcFolder;
    CDownLoadPage* page = nullptr;
};

TEST_P(DownloadEndToEnd, ToThePcAndOntoTheDeviceAsTheProgramShowsIt)
{
    ASSERT_NO_FATAL_FAILURE(showPage());
    EXPECT_EQ(page->targetCombo()->itemText(0), QObject::tr("PC"));
    EXPECT_EQ(page->targetCombo()->itemText(1), QStringLiteral("Demo iPhone"));
    EXPECT_EQ(page->downloadButton()->text(), QObject::tr("Download"));
    if (QByteArray(GetParam().code) == "de") {
        EXPECT_EQ(page->downloadButton()->text(), QStringLiteral("Herunterladen"));
    }
    EXPECT_EQ(page->folderEdit()->text(), pcFolder);
    // Before any download: no list, a site's name under the button the mouse is on.
    EXPECT_FALSE(page->listView()->isVisible());
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(page->findChild<QPushButton*>(QStringLiteral("youtube")), &enter);
    QCoreApplication::processEvents();
    testsupport::saveScreenshot(&shell.window(), screenshotName("-empty"));

    // To the PC: the video lands in the chosen folder, with its thumbnail.
    const CDownLoadData toPc = download(0, url("/videos/sunset.mp4"));
    ASSERT_TRUE(reaches(toPc.taskId, DS_Finished)) << "state " << row(toPc.taskId).state;
    ASSERT_TRUE(testsupport::waitUntil([&] { return !row(toPc.taskId).thumbnailPath.isEmpty(); }));
    EXPECT_EQ(row(toPc.taskId).fileName, QStringLiteral("sunset.mp4"));
    EXPECT_EQ(row(toPc.taskId).size, static_cast<qint64>(sunset.size()));
    EXPECT_EQ(testsupport::readFileBytes((pcFolder + QStringLiteral("/sunset.mp4")).toStdString()), sunset);
    EXPECT_EQ(QImageReader(row(toPc.taskId).thumbnailPath).format(), QByteArray("jpeg"));

    // Onto the device, started with Enter: downloaded into the staging folder, copied over, then removed there.
    DevInfo facts;
    ASSERT_TRUE(CUIController::instance()->devInfo(1, &facts, false));
    const int64_t freeBefore = facts.amountDataAvailable;
    const CDownLoadData toPhone = download(1, url("/videos/sunset.mp4"), Start::Enter);
    EXPECT_EQ(toPhone.deviceId, 1);
    ASSERT_TRUE(reaches(toPhone.taskId, DS_Finished)) << "state " << row(toPhone.taskId).state;
    EXPECT_EQ(moviesOf(1), QStringList{QStringLiteral("sunset")});
    EXPECT_TRUE(QDir(page->stagingFolder()).isEmpty());
    EXPECT_EQ(row(toPhone.taskId).size, static_cast<qint64>(sunset.size()));
    // The device's facts are read again: its free space went down by the video.
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return CUIController::instance()->devInfo(1, &facts, false)
               && facts.amountDataAvailable == freeBefore - static_cast<int64_t>(sunset.size());
    })) << freeBefore
        << " -> " << facts.amountDataAvailable;

    // A link that leads nowhere fails, named with the downloader's own words (the server's 404).
    const CDownLoadData gone = download(0, url("/videos/gone.mp4"));
    ASSERT_TRUE(reaches(gone.taskId, DS_Failed));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !row(gone.taskId).failure.isEmpty(); }));
    EXPECT_TRUE(row(gone.taskId).failure.contains(QStringLiteral("404"))) << row(gone.taskId).failure.toStdString();
    EXPECT_EQ(
        downloadFailedText(row(gone.taskId).failure),
        QObject::tr("Download failed: %1").arg(QStringLiteral("Unable to download webpage: HTTP Error 404: Not Found")))
        << row(gone.taskId).failure.toStdString();

    // A large video held part-way through its copy onto the device.
    devbridgetest::pauseTransfersAfter(1);
    const CDownLoadData held = download(1, url("/videos/harbour.mp4"));
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return row(held.taskId).state == DS_Downloading && row(held.taskId).progress > 70; }, 90000))
        << "state " << row(held.taskId).state << " progress " << row(held.taskId).progress;
    EXPECT_LT(row(held.taskId).progress, 100);

    // And one whose server never answers: still analysing.
    const int requestsBefore = server.requestCount();
    const CDownLoadData live = download(0, url("/videos/live.mp4"));
    ASSERT_TRUE(server.waitForRequests(requestsBefore + 1));
    EXPECT_TRUE(row(live.taskId).polling);
    EXPECT_EQ(row(live.taskId).state, DS_Analyzing);

    // The rows, newest first: analysing, copying, failed, finished on the device, finished on the PC.
    QCoreApplication::processEvents();
    const QImage top = testsupport::saveScreenshot(&shell.window(), screenshotName(""));
    EXPECT_GE(testsupport::distinctColours(top, 40), 40) << "the page looks blank";
    page->listView()->scrollToBottom();
    QCoreApplication::processEvents();
    testsupport::saveScreenshot(&shell.window(), screenshotName("-scrolled"));

    devbridgetest::resumeTransfers();
    ASSERT_TRUE(reaches(held.taskId, DS_Finished));
    QStringList onPhone = moviesOf(1);
    onPhone.sort();
    EXPECT_EQ(onPhone, (QStringList{QStringLiteral("harbour"), QStringLiteral("sunset")}));
    page->model()->stopDownloads(false, -1);
    EXPECT_EQ(row(live.taskId).state, DS_Failed);

    {
        // The box is as wide as the device's name, which shows whole.
        CElidingComboBox* targets = page->targetCombo();
        targets->setCurrentIndex(1);
        EXPECT_EQ(targets->shownText(), QStringLiteral("Demo iPhone"));
        EXPECT_EQ(targets->currentText(), QStringLiteral("Demo iPhone"));
        testsupport::saveScreenshot(&shell.window(), screenshotName("-device-target"));
    }
}

// The phone's Movies page, opened from its grid before the tablet's grid
// and then the download page, and its Videos tile follow a video downloaded
// onto the phone without a Refresh: the page lists it with its bytes beside
// the movie it had, the tile counts both, and the page shows them when the
// person chooses the phone again.
TEST_P(DownloadEndToEnd, AVideoDownloadedOntoTheDeviceJoinsItsOpenPages)
{
    phone->addMedia(DT_Movies, "evening.mp4", sunset);
    shell.addDevice(2, "Demo iPad");
    applyStyleSheet();
    shell.start();
    shell.step();
    CCategoryPage* phonePages = showDevice(1);
    ASSERT_NE(phonePages, nullptr);
    looktest::openFromGrid(phonePages, CT_Video, DT_Movies);
    ASSERT_EQ(phonePages->detailPage()->shownType(), DT_Movies);
    CDetailPage* movies = phonePages->detailPage()->currentPage();
    const qint64 bytes = static_cast<qint64>(sunset.size());
    ASSERT_TRUE(testsupport::waitUntil([&] { return looktest::listedWithBytes(movies) == std::make_pair(1, bytes); }));
    CCategoryTypeBtn* tile = phonePages->grid()->button(CT_Video);
    const QString movie = fileTypeInfoByType(DT_Movies).displayName;
    ASSERT_EQ(tile->typeCaption(DT_Movies), movie + QStringLiteral(" (1)"));
    ASSERT_NE(showDevice(2), nullptr);

    ASSERT_NO_FATAL_FAILURE(openPage());
    const int phoneRow = page->targetCombo()->findText(QStringLiteral("Demo iPhone"));
    ASSERT_GT(phoneRow, 0);
    const CDownLoadData toPhone = download(phoneRow, url("/videos/sunset.mp4"));
    ASSERT_TRUE(reaches(toPhone.taskId, DS_Finished)) << "state " << row(toPhone.taskId).state;
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return looktest::listedWithBytes(movies) == std::make_pair(2, 2 * bytes);
    })) << looktest::listedWithBytes(movies).first
        << " movies listed";
    EXPECT_TRUE(testsupport::waitUntil([&] { return tile->typeCaption(DT_Movies) == movie + QStringLiteral(" (2)"); }))
        << tile->typeCaption(DT_Movies).toStdString();

    // The phone chosen again: its Movies page as it was left, with both.
    ASSERT_EQ(showDevice(1), phonePages);
    ASSERT_TRUE(testsupport::waitUntil([&] { return movies->isVisible(); }));
    EXPECT_EQ(looktest::listedWithBytes(movies), std::make_pair(2, 2 * bytes));
    // Painted once the thumbnails its paint asked for have loaded.
    movies->grab();
    EXPECT_TRUE(testsupport::waitUntil([&] { return !movies->model()->hasThumbnailsToLoad(); }));
    QCoreApplication::processEvents();
    testsupport::saveScreenshot(&shell.window(), screenshotName("", "download-movies-page"));
}

// A download onto the device, started with Enter, whose device is unplugged
// while the video is copied over: the row fails, the disconnect notice names
// the device, and neither the device nor the staging folder keeps anything
// of the video once the device is back.
TEST_P(DownloadEndToEnd, TheDeviceUnpluggedWhileTheVideoIsCopiedKeepsNothingOfIt)
{
    ASSERT_NO_FATAL_FAILURE(showPage());
    devbridgetest::pauseTransfersAfter(1);
    const CDownLoadData held = download(1, url("/videos/harbour.mp4"), Start::Enter);
    EXPECT_EQ(held.deviceId, 1);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return row(held.taskId).state == DS_Downloading && row(held.taskId).progress > 70; }, 90000))
        << "state " << row(held.taskId).state << " progress " << row(held.taskId).progress;

    testsupport::PopupAnswerer notice;
    phone->setConnected(false);
    shell.step();
    ASSERT_TRUE(reaches(held.taskId, DS_Failed));
    ASSERT_TRUE(testsupport::waitUntil([&] { return notice.count() == 1; }));
    EXPECT_TRUE(notice.seen()[0].text.contains(QStringLiteral("Demo iPhone"))) << notice.seen()[0].text.toStdString();
    EXPECT_EQ(page->targetCombo()->count(), 1) << "the PC only";

    devbridgetest::resumeTransfers();
    phone->setConnected(true);
    shell.step();
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->targetCombo()->count() == 2; }));
    EXPECT_EQ(moviesOf(1), QStringList());
    EXPECT_TRUE(testsupport::waitUntil([&] { return QDir(page->stagingFolder()).isEmpty(); }));
}

// The PC folder is on a file system without no-replace renames and hard
// links (FUSE, network and shared folders) and holds a file of the video's
// name: the download lands beside it under the next free name and is listed
// so. When the folder then takes no new file either, the next download is
// kept in a folder of its own there and listed with that folder's name.
TEST_P(DownloadEndToEnd, ToAFolderWithoutNoReplaceRenamesNorLinksAsTheProgramShowsIt)
{
    const fs::path folder = pcFolder.toStdString();
    testsupport::writeFileBytes(folder / "sunset.mp4", "the user's own");
    testsupport::RefusingFolder refusing(folder);
    ASSERT_TRUE(refusing.inEffect()) << "the test program runs without the refusing-folder shim";
    ASSERT_NO_FATAL_FAILURE(showPage());

    const CDownLoadData placed = download(0, url("/videos/sunset.mp4"));
    ASSERT_TRUE(reaches(placed.taskId, DS_Finished)) << "state " << row(placed.taskId).state;
    ASSERT_TRUE(testsupport::waitUntil([&] { return row(placed.taskId).size > 0; }));
    EXPECT_EQ(row(placed.taskId).fileName, QStringLiteral("sunset (1).mp4"));
    EXPECT_EQ(row(placed.taskId).size, static_cast<qint64>(sunset.size()));
    EXPECT_EQ(testsupport::readFileBytes(folder / "sunset (1).mp4"), sunset);

    refusing.refuseNewFiles();
    const CDownLoadData kept = download(0, url("/videos/sunset.mp4"));
    ASSERT_TRUE(reaches(kept.taskId, DS_Finished)) << "state " << row(kept.taskId).state;
    ASSERT_TRUE(testsupport::waitUntil([&] { return row(kept.taskId).size > 0; }));
    const QString keptName = row(kept.taskId).fileName;
    EXPECT_TRUE(keptName.startsWith(QStringLiteral("ClipFetch-"))) << keptName.toStdString();
    EXPECT_TRUE(keptName.endsWith(QStringLiteral("/sunset.mp4"))) << keptName.toStdString();
    EXPECT_EQ(testsupport::readFileBytes(folder / keptName.toStdString()), sunset);

    EXPECT_EQ(testsupport::readFileBytes(folder / "sunset.mp4"), "the user's own");
    QStringList entries = QDir(pcFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    entries.sort();
    EXPECT_EQ(entries, (QStringList{keptName.section(QLatin1Char('/'), 0, 0), QStringLiteral("sunset (1).mp4"),
                                    QStringLiteral("sunset.mp4")}));
    // Both are listed, newest first.
    ASSERT_GE(page->model()->rowCount(), 2);
    EXPECT_EQ(page->model()->index(0).data().value<CDownLoadData>().taskId, kept.taskId);
    EXPECT_EQ(page->model()->index(1).data().value<CDownLoadData>().taskId, placed.taskId);
    QCoreApplication::processEvents();
    testsupport::saveScreenshot(&shell.window(), screenshotName("-kept"));
}

// The PC folder is renamed while the downloader writes into it (the server
// holds the video half-way until then): the row finishes with the video's
// size, the renamed folder holds the video whole and nothing else, and the
// row's folder, which its view button opens, is the renamed one.
TEST_P(DownloadEndToEnd, ToAFolderRenamedDuringTheDownloadAsTheProgramShowsIt)
{
    server.serve("/videos/evening.mp4", {200, sunset, testsupport::LocalHttpServer::Pace::Held});
    ASSERT_NO_FATAL_FAILURE(showPage());
    const CDownLoadData held = download(0, url("/videos/evening.mp4"));
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return testsupport::holdsFileWithExtension(pcFolder.toStdString(), ".part"); }, 90000))
        << "the downloader made no partial file";
    const QString renamed = pcFolder + QStringLiteral(" (renamed)");
    ASSERT_TRUE(QDir().rename(pcFolder, renamed));
    server.release();

    ASSERT_TRUE(reaches(held.taskId, DS_Finished)) << "state " << row(held.taskId).state;
    ASSERT_TRUE(testsupport::waitUntil([&] { return row(held.taskId).size > 0; }));
    EXPECT_EQ(row(held.taskId).fileName, QStringLiteral("evening.mp4"));
    EXPECT_EQ(row(held.taskId).size, static_cast<qint64>(sunset.size()));
    // Taken once the library's run has returned, which may come after the row was polled finished.
    EXPECT_TRUE(testsupport::waitUntil([&] { return row(held.taskId).folder == renamed; }))
        << row(held.taskId).folder.toStdString();
    EXPECT_EQ(testsupport::readFileBytes((renamed + QStringLiteral("/evening.mp4")).toStdString()), sunset);
    EXPECT_EQ(QDir(renamed).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("evening.mp4")});
    EXPECT_FALSE(QFileInfo::exists(pcFolder));
    QCoreApplication::processEvents();
    testsupport::saveScreenshot(&shell.window(), screenshotName("", "download-renamed"));
}

// The device is unplugged while the downloaded video is copied onto it: the
// row fails with the disconnect notice, the device, plugged in again, holds
// nothing of the video, and nothing of the download stays in the staging
// folder.
TEST_P(DownloadEndToEnd, OntoADeviceUnpluggedDuringItsCopyAsTheProgramShowsIt)
{
    ASSERT_NO_FATAL_FAILURE(showPage());
    devbridgetest::pauseTransfersAfter(1);
    const CDownLoadData held = download(1, url("/videos/harbour.mp4"));
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return row(held.taskId).state == DS_Downloading && row(held.taskId).progress > 70; }, 90000))
        << "state " << row(held.taskId).state << " progress " << row(held.taskId).progress;

    testsupport::PopupAnswerer answerer;
    phone->setConnected(false);
    shell.step();
    ASSERT_TRUE(reaches(held.taskId, DS_Failed)) << "state " << row(held.taskId).state;
    EXPECT_TRUE(testsupport::waitUntil([&] { return answerer.count() > 0; })) << "the disconnect notice";
    devbridgetest::resumeTransfers();
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return QDir(page->stagingFolder()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    })) << "nothing of the download stays in the staging folder";

    phone->setConnected(true);
    ASSERT_NO_FATAL_FAILURE(openPage());
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->targetCombo()->count() == 2; }));
    EXPECT_TRUE(moviesOf(1).isEmpty()) << moviesOf(1).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(row(held.taskId).state, DS_Failed);
    QCoreApplication::processEvents();
    testsupport::saveScreenshot(&shell.window(), screenshotName("", "download-unplugged"));
}

INSTANTIATE_TEST_SUITE_P(Languages, DownloadEndToEnd,
                         ::testing::Values(Language{"en", L"English"}, Language{"de", L"German"}),
                         [](const auto& info) { return std::string(info.param.code); });

// The same runs with the xcb platform on a virtual X server, one process per
// language as the suite runs them; their pictures are kept with this test's
// (and in $TESSARIN_SCREENSHOT_DIR).
class DownloadEndToEndOnXvfb : public ::testing::TestWithParam<const char*>
{
};

TEST_P(DownloadEndToEndOnXvfb, WithTheXcbPlatform)
{
    testsupport::expectLooksOnXvfb("Languages/DownloadEndToEnd.ToThePcAndOntoTheDeviceAsTheProgramShowsIt/",
                                   "download-page", GetParam());
}

TEST_P(DownloadEndToEndOnXvfb, ARenamedFolderWithTheXcbPlatform)
{
    testsupport::expectLooksOnXvfb("Languages/DownloadEndToEnd.ToAFolderRenamedDuringTheDownloadAsTheProgramShowsIt/",
                                   "download-renamed", GetParam());
}

INSTANTIATE_TEST_SUITE_P(Languages, DownloadEndToEndOnXvfb, ::testing::Values("en", "de"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
