// The video download page over folder devices and the device controller,
// with a stand-in downloader: targets and the tip for old devices, the site
// buttons, the folder choice, downloads to the PC and to a device, device
// removal and the history read back after a restart of the device library.

#include "core/settings/ConfigFile.h"
#include "download/DownLoadDelegate.h"
#include "download/DownLoadPage.h"
#include "download/DownLoadlistModel.h"
#include "widgets/DisconnectNotice.h"
#include "widgets/Edits.h"
#include "widgets/ElidingComboBox.h"
#include "widgets/SyncButton.h"
#include "widgets/TipBar.h"

#include "TessarinUI/device/DevicePageEnv.h"

#include "DevBridge.h"
#include "DevBridgeTestControl.h"

#include "support/FakeTools.h"
#include "support/PopupAnswerer.h"
#include "support/QtWait.h"
#include "support/TestEnv.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Records the addresses the page asks the desktop to open.
class OpenedUrls : public QObject
{
    Q_OBJECT

public:
    // Qt keeps one URL handler per scheme for the whole process and calls the slot by its name, so
    // `open` has to stay a slot that takes one QUrl. An object of this class must exist before the
    // click whose address is to be caught.
    OpenedUrls()
    {
        // The site buttons use http and https; the view button of a finished row opens a local
        // folder, hence file. A scheme left out here would go to the real desktop.
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~OpenedUrls() override
    {
        // Takes the same three schemes back, so that later tests in the process find Qt's default
        // handling again.
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};

// The constructor of the page is left to each test, because config.ini, the devices and the
// downloader script have to be in place before the page reads them. A test therefore prepares its
// surroundings first and calls makePage() last.
class DownloadPage : public ::testing::Test
{
protected:
    // With this script a download stays unfinished until something stops it. Tests that need an
    // end or a progress value set another script before they start the download.
    void SetUp() override
    {
        tools.add("youtube-dl");
        tools.setScript("hang\n");
    }

    // Replaces the whole file, so one call has to carry every key the test needs. The ASSERT
    // leaves just this helper: when the file can't be opened the failure is recorded, yet the
    // calling test goes on.
    void writeConfig(const QByteArray& ini)
    {
        QFile file(CConfigFile::appFilePath(QStringLiteral("config.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[main]\n" + ini);
    }

    // Two ready devices: "Anna" (1) and "Old Pad" (2), too old for downloads.
    void plugAnnaAndAnOldPad()
    {
        // The two versions lie on either side of the 8.0 that the tip names: 10.3 may download,
        // 7.1 may not. Both devices are added before the environment starts and become ready after
        // it.
        env.addDevice(1, "Anna", "10.3");
        env.addDevice(2, "Old Pad", "7.1").set("Device", "ProductType", "iPad2,1");
        env.start();
        env.setReady(1, true);
        env.setReady(2, true);
    }

    // The page is really shown, since the tests ask isVisible() and the rows poll when they are
    // painted. The new page is built before the assignment destroys an old one, so a test that
    // plays a restart calls page.reset() first.
    CDownLoadPage& makePage()
    {
        page = std::make_unique<CDownLoadPage>();
        page->resize(1000, 720);
        page->show();
        return *page;
    }

    QStringList comboTexts() const
    {
        // Texts in row order. Row 0 is the PC, and the tests pass the same row numbers to
        // setCurrentIndex().
        QStringList texts;
        for (int i = 0; i < page->targetCombo()->count(); ++i)
            texts << page->targetCombo()->itemText(i);
        return texts;
    }

    // Pastes the link and presses Download; the new row's record.
    CDownLoadData download(const QString& link)
    {
        // The text goes in as it is, blanks and line ends included; cleaning it up is the page's
        // work.
        page->linkEdit()->setText(link);
        QTest::mouseClick(page->downloadButton(), Qt::LeftButton);
        // A new download is put on top, so row 0 is the one just made. The result is a copy of
        // that moment: later states have to be read again with getDownload() and the task id. If
        // the click adds no row, this returns whatever was on top before.
        return page->model()->index(0).data().value<CDownLoadData>();
    }

    // Waits for exactly this state, so one that comes and goes between two looks can be missed;
    // the hanging scripts hold a row where a test wants to see it. Returns false after the
    // timeout, by default 60 seconds.
    bool reaches(int taskId, int state, int timeoutMs = 60000)
    {
        return testsupport::waitUntil([&] { return page->model()->getDownload(taskId).state == state; }, timeoutMs);
    }

    // Clicks a row's button in the list, as the user does.
    void clickButton(int taskId, int button)
    {
        QListView* list = page->listView();
        // Rows are looked up by task id because each new download moves the older ones down by
        // one.
        for (int row = 0; row < page->model()->rowCount(); ++row) {
            const QModelIndex index = page->model()->index(row);
            if (index.data().value<CDownLoadData>().taskId == taskId) {
                // The view lays its rows out when it next handles events.
                testsupport::waitUntil([&] { return list->visualRect(index).height() > 0; });
                // Read after the wait, because before the layout the rectangle is empty and the
                // button's centre would lie outside the row. visualRect() uses the viewport's
                // coordinates, which is why the click goes to the viewport and not to the list.
                const QRect rect = list->visualRect(index);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  CDownLoadDelegate::buttonRect(button, rect).center());
                return;
            }
        }
        ADD_FAILURE() << "no row of task " << taskId;
    }

    // Keeps the usage entries of the downloader alone, so that what the device side counts does
    // not disturb the comparisons.
    QStringList downloadUsage() const { return env.usageActions().filter(QStringLiteral("video_downloader/")); }

    DevicePageEnv env;
    testsupport::FakeToolFolder tools;
    std::unique_ptr<CDownLoadPage> page;
};

TEST_F(DownloadPage, TargetsAreThePcAndTheReadyDevicesAndOldOnesShowTheTip)
{
    plugAnnaAndAnOldPad();
    makePage();

    EXPECT_EQ(comboTexts(), (QStringList{"PC", "Anna", "Old Pad"}));
    // One entry per combo row, with -1 for the PC and otherwise the device id. currentTarget()
    // gives such an id, whereas setCurrentIndex() takes a row.
    EXPECT_EQ(page->targets(), (QVector<int>{-1, 1, 2}));
    EXPECT_TRUE(page->tipBar()->isHidden()) << "no tip while the PC is the target";
    EXPECT_TRUE(page->downloadButton()->isEnabled());
    EXPECT_TRUE(page->folderEdit()->isVisible());

    // Row 2 is "Old Pad", whose id happens to be 2 as well.
    page->targetCombo()->setCurrentIndex(2);
    EXPECT_EQ(page->currentTarget(), 2);
    EXPECT_FALSE(page->tipBar()->isHidden());
    EXPECT_EQ(page->tipBar()->tipText(), QStringLiteral("Support iOS 8.0 and higher version only"));
    EXPECT_FALSE(page->downloadButton()->isEnabled());
    EXPECT_FALSE(page->folderEdit()->isVisible());
    EXPECT_FALSE(page->browseButton()->isVisible());

    page->targetCombo()->setCurrentIndex(1);
    EXPECT_TRUE(page->tipBar()->isHidden());
    EXPECT_TRUE(page->downloadButton()->isEnabled());
    EXPECT_FALSE(page->folderEdit()->isVisible()) << "a device download goes to the staging folder";

    // The chosen device leaves: the target falls back to the PC.
    env.harness.inject(1, DevOffLine);
    // "Old Pad" moves up from row 2 to row 1, so a row number kept from before the removal would
    // now mean another target.
    EXPECT_EQ(comboTexts(), (QStringList{"PC", "Old Pad"}));
    EXPECT_EQ(page->currentTarget(), -1);
    EXPECT_TRUE(page->folderEdit()->isVisible());
    // Asks for the two entries by themselves, so neither their order nor further entries matter
    // here.
    EXPECT_TRUE(downloadUsage().contains(QStringLiteral("video_downloader/download2/1/1")));
    EXPECT_TRUE(downloadUsage().contains(QStringLiteral("video_downloader/download2/2/1")));
}

// Enter in the link field (either key) starts the download as a click on
// Download does, and does nothing where the button is off.
TEST_F(DownloadPage, EnterInTheLinkFieldDownloadsAsTheButtonDoes)
{
    plugAnnaAndAnOldPad();
    makePage();
    struct Case
    {
        const char* what;
        int comboRow;
        Qt::Key key;
        const char* link;
        // Zero can serve as "no row" because the PC is -1 and the devices here are 1 and 2. The
        // test `!c.target` below is thus false for the PC, and its row is checked.
        int target; // of the new row; 0 when no row comes
    };
    const Case cases[] = {
        {"Return, to the PC", 0, Qt::Key_Return, "https://example.org/return", -1},
        {"Enter of the keypad, to a device", 1, Qt::Key_Enter, "https://example.org/enter", 1},
        {"an empty link", 0, Qt::Key_Return, "", 0},
        {"a device too old: Download is off", 2, Qt::Key_Return, "https://example.org/old", 0},
    };
    QList<int> started;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        page->targetCombo()->setCurrentIndex(c.comboRow);
        page->linkEdit()->setText(QString::fromLatin1(c.link));
        // The count is taken anew for each case, as the rows of earlier cases stay in the model.
        const int rowsBefore = page->model()->rowCount();
        QTest::keyClick(page->linkEdit(), c.key);
        if (!c.target) {
            EXPECT_EQ(page->model()->rowCount(), rowsBefore);
            continue;
        }
        // Fatal on purpose: without a new row, index 0 would be the row of an earlier case and the
        // checks below would compare the wrong download.
        ASSERT_EQ(page->model()->rowCount(), rowsBefore + 1);
        const CDownLoadData row = page->model()->index(0).data().value<CDownLoadData>();
        EXPECT_EQ(row.url, QString::fromLatin1(c.link));
        EXPECT_EQ(row.deviceId, c.target);
        started << row.taskId;
    }
    // Two of the four cases reach the device library; the empty link and the old device are
    // stopped before it.
    EXPECT_EQ(env.harness.calls("DevBridge_AddDownloadTask").size(), 2u);
    // Both downloads hang by the fixture's script and would not end by themselves.
    for (int id : started)
        clickButton(id, CDownLoadDelegate::CloseButton);
}

TEST_F(DownloadPage, SiteButtonsOpenTheirAddressAndCountTheirPlace)
{
    // The button's object name and the key of its address are the site's name in lower case:
    // "YouTube" gives `youtube` and `youtubeUrl`. NoAddress has no such key. The statistics list
    // names the sites in the opposite order to videoSites, so the two kinds of place can be told
    // apart below.
    writeConfig("videoSites=YouTube,Vimeo,NoAddress\n"
                "youtubeUrl=https://www.youtube.com/\nvimeoUrl=https://vimeo.com/\n"
                "videoSitesStatistics=vimeo,youtube\n");
    makePage();
    OpenedUrls opened;

    auto* youtube = page->findChild<QPushButton*>(QStringLiteral("youtube"));
    auto* vimeo = page->findChild<QPushButton*>(QStringLiteral("vimeo"));
    auto* plain = page->findChild<QPushButton*>(QStringLiteral("noaddress"));
    ASSERT_TRUE(youtube && vimeo && plain);
    ASSERT_NE(page->siteLabel(QStringLiteral("youtube")), nullptr);
    EXPECT_EQ(page->siteLabel(QStringLiteral("youtube"))->text(), QStringLiteral("YouTube"));

    // The name shows only while the mouse is over the button.
    QLabel* label = page->siteLabel(QStringLiteral("vimeo"));
    // The label is never hidden as a widget; its text is made transparent through the style sheet,
    // so that is what has to be looked at.
    EXPECT_TRUE(label->styleSheet().contains(QStringLiteral("transparent")));
    QEvent enter(QEvent::Enter);
    // Sent straight to the button and handled before sendEvent() returns, so the result does not
    // depend on where the real mouse pointer is.
    QCoreApplication::sendEvent(vimeo, &enter);
    EXPECT_TRUE(label->styleSheet().contains(QStringLiteral("#444c57")));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(vimeo, &leave);
    EXPECT_TRUE(label->styleSheet().contains(QStringLiteral("transparent")));

    QTest::mouseClick(youtube, Qt::LeftButton);
    QTest::mouseClick(vimeo, Qt::LeftButton);
    QTest::mouseClick(plain, Qt::LeftButton);
    // Three clicks, two addresses: the button without one opens nothing.
    EXPECT_EQ(opened.urls, (QList<QUrl>{QUrl("https://www.youtube.com/"), QUrl("https://vimeo.com/")}));
    // The first number is the place in videoSitesStatistics counted from 1: youtube is second
    // there and gives 2, vimeo gives 1, although youtube comes first in videoSites. The button
    // without an address adds no entry.
    EXPECT_EQ(downloadUsage(), (QStringList{"video_downloader/select_from/2/1", "video_downloader/select_from/1/1"}));
}

TEST_F(DownloadPage, TheChosenFolderIsKeptForTheNextStart)
{
    makePage();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(page->folderEdit()->text(), documents);
    // The dialog's start folder below depends on this: with an existing documents folder it would
    // not have to go up to the home.
    ASSERT_FALSE(QFileInfo::exists(documents)) << "a fresh home";

    const QString folder = QString::fromStdString((testsupport::makeTempDir("videos") / "Holiday clips").string());
    ASSERT_TRUE(QDir().mkpath(folder));
    testsupport::PopupAnswerer answerer;
    // Queued before the click that opens the dialog. The ASSERT inside leaves just the lambda, not
    // the test.
    answerer.answerNext(testsupport::PopupAnswer::run([&](QWidget* popup) {
        auto* dialog = qobject_cast<QFileDialog*>(popup);
        ASSERT_NE(dialog, nullptr);
        // It opens where a folder exists: the home above the missing documents folder.
        EXPECT_EQ(dialog->directory().absolutePath(), QDir::homePath());
        EXPECT_EQ(dialog->selectedFiles(), QStringList{QDir::homePath()});
        dialog->setDirectory(folder);
        // QFileDialog makes accept() protected. Called through QDialog's public slot, it still
        // runs QFileDialog's own version, as the function is virtual.
        QMetaObject::invokeMethod(dialog, &QDialog::accept);
    }));
    QTest::mouseClick(page->browseButton(), Qt::LeftButton);
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_EQ(page->folderEdit()->text(), folder);
    EXPECT_EQ(CConfigFile::value(QStringLiteral("downloadVideoDir")), folder);

    // A cancelled choice changes nothing.
    QTest::mouseClick(page->browseButton(), Qt::LeftButton);
    // No answer was queued for this second dialog. The count of 2 shows that it did open, so the
    // unchanged folder is not due to a click that missed.
    EXPECT_EQ(answerer.count(), 2);
    EXPECT_EQ(page->folderEdit()->text(), folder);

    // The old page is gone before the new one starts, so the folder can come back only from what
    // was stored.
    page.reset();
    makePage();
    EXPECT_EQ(page->folderEdit()->text(), folder);
}

TEST_F(DownloadPage, ADownloadToThePcFinishesAndOpensItsFolder)
{
    // All three signs have a meaning in a URL. Were the path parsed as URL text, everything from
    // '#' on would become a fragment and the folder would be cut to "Clips ".
    const QString folder = QString::fromStdString((testsupport::makeTempDir("videos") / "Clips #1 100% ?").string());
    ASSERT_TRUE(QDir().mkpath(folder));
    writeConfig("downloadVideoDir=" + folder.toUtf8() + "\n");
    tools.setScript("sleep 300\n" + testsupport::downloadedVideo("Trailer.mp4", 4096));
    makePage();
    ASSERT_FALSE(page->listView()->isVisible()) << "no list before the first download";
    // Drops the calls made while the page was built, so the counts below cover this download
    // alone.
    devbridgetest::clearCalls();

    const CDownLoadData started = download(QStringLiteral("  https://example.org/watch?v=1 \n"));
    EXPECT_EQ(started.url, QStringLiteral("https://example.org/watch?v=1"));
    EXPECT_EQ(started.folder, folder);
    EXPECT_EQ(started.deviceId, -1);
    EXPECT_TRUE(page->listView()->isVisible());
    // A recorded call reads: address, folder in quotes, device id and task id in brackets. With
    // the address cleaned of its blanks and the line end, this also shows that the library gets
    // the same text as the row.
    const std::wstring expected = L"https://example.org/watch?v=1 \"" + folder.toStdWString() + L"\" [-1] ["
                                  + std::to_wstring(started.taskId) + L"]";
    const auto calls = env.harness.calls("DevBridge_AddDownloadTask");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arguments, expected);
    EXPECT_EQ(page->linkEdit()->text(), QStringLiteral("  https://example.org/watch?v=1 \n")) << "the link stays";

    // The rows poll while they are painted.
    ASSERT_TRUE(reaches(started.taskId, DS_Finished));
    // Read again, since `started` is still the copy from the moment of the click.
    const CDownLoadData done = page->model()->getDownload(started.taskId);
    EXPECT_EQ(done.fileName, QStringLiteral("Trailer.mp4"));
    EXPECT_EQ(done.size, 4096);
    EXPECT_EQ(done.progress, done.maximum);
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("/Trailer.mp4")).size(), 4096);

    OpenedUrls opened;
    clickButton(started.taskId, CDownLoadDelegate::ViewButton);
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0].toLocalFile(), folder) << "'#', '%' and '?' belong to the folder's name";
    EXPECT_EQ(downloadUsage(), (QStringList{"video_downloader/download/1/1", "video_downloader/view/1/1"}));

    // A finished row is dropped from the model and from the library, one remove call in all, while
    // the file on disk is left alone.
    clickButton(started.taskId, CDownLoadDelegate::DeleteButton);
    EXPECT_EQ(page->model()->rowCount(), 0);
    EXPECT_EQ(env.harness.calls("DevBridge_RemoveDownloadTask").size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Trailer.mp4"))) << "deleting the row keeps the video";
}

TEST_F(DownloadPage, NewDownloadsTakeTaskIdsNoOtherTaskHas)
{
    makePage();
    // Ids are milliseconds: rows (from the history, say) hold every id of the next seconds.
    const int now = static_cast<int>(QDateTime::currentMSecsSinceEpoch() % 1000000000);
    QList<CDownLoadData> history;
    // Takes 5000 ids, that is five seconds of clock time. With now = 123456 the ids 123456 to
    // 128455 are in use, so an id made from the clock alone during that time would meet an old
    // one.
    for (int id = now; id < now + 5000; ++id) {
        CDownLoadData old(QStringLiteral("https://example.org/old"), id, -1, QStringLiteral("/tmp"));
        old.state = DS_Finished;
        history << old;
    }
    // Despite its name this hands records to the page, which takes them in as rows.
    page->getHistoryRecord(history);
    QList<int> ids;
    for (int i = 0; i < 4; ++i)
        ids << download(QStringLiteral("https://example.org/%1").arg(i)).taskId;
    // The four clicks can fall into the same millisecond, so the new ids must differ from each
    // other as well as from the old ones.
    EXPECT_EQ(QSet<int>(ids.begin(), ids.end()).size(), 4);
    for (int id : ids) {
        EXPECT_GT(id, 0);
        EXPECT_TRUE(id < now || id >= now + 5000) << id << " belongs to an older task";
        std::list<CKvVarValue> values;
        // A result of 0 means that the library knows the task; no values are asked for, as the key
        // list is empty.
        EXPECT_EQ(DevBridge_GetDownloadInfo(CKvID(id), {}, &values), 0u) << id << " is registered";
    }
    // Close the running one and the queued ones.
    for (int id : ids)
        clickButton(id, CDownLoadDelegate::CloseButton);
    // Closing leaves a row in the same state as a download that failed, whether it was running or
    // still waiting.
    for (int id : ids)
        EXPECT_EQ(page->model()->getDownload(id).state, DS_Failed);
}

TEST_F(DownloadPage, RemovingADeviceFailsItsDownloadsAndTellsTheUser)
{
    testsupport::FixtureDevice& anna = env.addDevice(1, "Anna", "10.3");
    env.start();
    env.setReady(1, true);
    armDisconnectNotice(1);
    // Reports 40 % once and then hangs, so the row rests at a known progress until the device
    // leaves.
    tools.setScript("print [download]  40.0% of 1.00MiB at 1.00MiB/s ETA 00:01\\r\nhang\n");
    ASSERT_FALSE(QFileInfo::exists(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)))
        << "a fresh home has no download folder";
    makePage();
    EXPECT_TRUE(QFileInfo(page->stagingFolder()).isDir()) << "made with its parents";

    page->targetCombo()->setCurrentIndex(1);
    const CDownLoadData onDevice = download(QStringLiteral("https://example.org/device"));
    EXPECT_EQ(onDevice.deviceId, 1);
    EXPECT_EQ(onDevice.folder, page->stagingFolder());
    // Has to come before the progress check, since the row learns its progress by polling.
    ASSERT_TRUE(reaches(onDevice.taskId, DS_Downloading));
    EXPECT_EQ(page->model()->getDownload(onDevice.taskId).progress, 28) << "40 % of the download share of 70";
    // Switches the target while the first download runs; that row keeps its device, and the next
    // one belongs to the PC.
    page->targetCombo()->setCurrentIndex(0);
    const CDownLoadData onPc = download(QStringLiteral("https://example.org/pc"));

    testsupport::PopupAnswerer answerer;
    anna.setConnected(false);
    env.harness.step();
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_EQ(answerer.seen()[0].className, QStringLiteral("TipWindow"));
    EXPECT_TRUE(answerer.seen()[0].text.contains(QStringLiteral("Anna"))) << answerer.seen()[0].text.toStdString();
    EXPECT_EQ(page->model()->getDownload(onDevice.taskId).state, DS_Failed);
    EXPECT_FALSE(page->model()->getDownload(onPc.taskId).isFinal()) << "the PC's download goes on";
    EXPECT_EQ(comboTexts(), QStringList{"PC"});
    clickButton(onPc.taskId, CDownLoadDelegate::CloseButton);
}

TEST_F(DownloadPage, TheHistoryComesBackAfterARestart)
{
    const QString folder = QString::fromStdString(testsupport::makeTempDir("videos").string());
    writeConfig("downloadVideoDir=" + folder.toUtf8() + "\n");
    makePage();
    // Each download is waited for before the script changes, so that either run meets the script
    // meant for it.
    tools.setScript(testsupport::downloadedVideo("Finished-one.mp4", 2048));
    const CDownLoadData finished = download(QStringLiteral("https://example.org/finished"));
    ASSERT_TRUE(reaches(finished.taskId, DS_Finished));
    tools.setScript("exit 1\n");
    const CDownLoadData failed = download(QStringLiteral("https://example.org/failed"));
    ASSERT_TRUE(reaches(failed.taskId, DS_Failed));
    // A task the last run registered but never got to run.
    ASSERT_EQ(DevBridge_AddDownloadTask(L"https://example.org/unfinished", folder.toStdWString().c_str(), CKvID(-1),
                                        CKvID(7)),
              0u);
    page.reset();

    // A new start of the library reads its data folder again.
    DevBridge_SetDownloadDataDir(testsupport::makeTempDir("elsewhere").wstring() + L"/");
    makePage();
    // The library was pointed at a new, empty folder just before. The three rows can therefore
    // come back only if starting the page makes the library read the first folder again.
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->model()->rowCount() == 3; }));
    EXPECT_TRUE(page->listView()->isVisible());
    const CDownLoadData first = page->model()->getDownload(finished.taskId);
    EXPECT_EQ(first.state, DS_Finished);
    EXPECT_EQ(first.fileName, QStringLiteral("Finished-one.mp4"));
    EXPECT_EQ(first.size, 2048);
    EXPECT_EQ(first.folder, folder);
    EXPECT_EQ(first.url, QStringLiteral("https://example.org/finished"));
    EXPECT_EQ(first.deviceId, -1);
    // A row from the history has no run behind it, so there is nothing to ask the library about.
    EXPECT_FALSE(first.polling);
    EXPECT_EQ(page->model()->getDownload(failed.taskId).state, DS_Failed);
    EXPECT_EQ(page->model()->getDownload(7).state, DS_Failed) << "unfinished entries show as failed";
    EXPECT_EQ(page->model()->getDownload(7).url, QStringLiteral("https://example.org/unfinished"));
    // The newest on top, as the downloads were shown before the restart.
    QList<int> order;
    for (int row = 0; row < page->model()->rowCount(); ++row)
        order << page->model()->index(row, 0).data().value<CDownLoadData>().taskId;
    // The order follows the time of registering and not the size of the id: task 7 was registered
    // last and stands on top.
    EXPECT_EQ(order, (QList<int>{7, failed.taskId, finished.taskId}));
}

} // namespace

#include "DownloadPageTest.moc"
