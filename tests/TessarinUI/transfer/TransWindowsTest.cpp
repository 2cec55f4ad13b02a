// The category transfer windows end to end, opened as a category page opens
// them, over folder devices: export to a PC folder, device to device with
// the trust question, import with its file checks and the transcoding tip;
// a device lost and the window closed while the copy runs; the result page.

#include "TransferEnv.h"
#include "WindowHost.h"

#include "transfer/FailedFilesDialog.h"
#include "transfer/GroupTypeView.h"
#include "transfer/ImportWindow.h"
#include "transfer/LeftOutFiles.h"
#include "transfer/TransPages.h"
#include "transfer/TransWindows.h"

#include "core/controller/UIController.h"
#include "core/tasks/CoreMetaTypes.h"
#include "core/tasks/OperationIds.h"
#include "widgets/DisconnectNotice.h"
#include "widgets/PWProtectedContent.h"
#include "widgets/Progress.h"
#include "widgets/SyncButton.h"

#include "DevBridgeTestControl.h"

#include "support/MediaFiles.h"
#include "support/PopupAnswerer.h"
#include "support/QtWait.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTextDocumentFragment>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <set>
#include <string>

namespace {

using namespace transfertest;
using testsupport::PopupAnswer;

// Runs action once, from whichever event loop runs, as soon as the window
// lists what it will transfer (its load job has ended).
void onceListed(CTransforWizard& window, std::function<void()> action)
{
    auto* poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, [&window, poll, action] {
        if (!window.statusLabel() || !window.statusLabel()->text().contains(QStringLiteral("selected")))
            return;
        poll->stop();
        poll->deleteLater();
        action();
    });
    poll->start(5);
}

// Anna (device 1) has four photos (one over 4 MiB, so it moves in several
// steps) and two songs; Ben (device 2) is empty.
class TransferWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerCoreMetaTypes();
        popups.passOver([](QWidget* window) { return qobject_cast<CTransforWizard*>(window) != nullptr; });
        anna = &env.addDevice(1, "Anna");
        photos = {{"beach.jpg", {testsupport::photoBytes(300000, 1)}},
                  {"dunes.jpg", {testsupport::photoBytes(90000, 2)}},
                  {"harbour.jpg", {testsupport::photoBytes((6 << 20) + 123, 3)}},
                  {"kept.jpg", {testsupport::photoBytes(1000, 4)}}};
        for (const auto& [name, file] : photos)
            photoKeys[name] = anna->addMedia(DT_Photo, name, file.bytes);
        songs = {{"one.mp3", {testsupport::songBytes(200000, 5)}}, {"two.mp3", {testsupport::songBytes(1 << 20, 6)}}};
        for (const auto& [name, file] : songs)
            songKeys.push_back(anna->addMedia(DT_MusicAllSong, name, file.bytes));
        ben = &env.addDevice(2, "Ben");
        pc = testsupport::makeTempDir("pc");
    }

    void start()
    {
        env.start();
        // As the main window does for every device that becomes ready.
        armDisconnectNotice(1);
        armDisconnectNotice(2);
        host.show();
    }

    // Exports three photos; once the first `arrived` of them are in the
    // folder and the next one waits part-way, then(window) runs.
    WindowRun exportPausedAfter(std::size_t arrived, std::function<void(CTransforWizard&)> then)
    {
        start();
        dialogs.folderAnswers = {qpath(pc)};
        const Files before = firstPhotos(arrived);
        int64_t bytes = 0;
        for (const auto& [name, file] : before)
            bytes += static_cast<int64_t>(file.bytes.size());
        devbridgetest::pauseTransfersAfter(bytes + 1);
        host.duringCopy = [this, before, bytes, then](CTransforWizard& window) {
            testsupport::waitUntil(
                [&] {
                    TaskProgressRecord record;
                    record.reset();
                    return DevBridge_GetProgress(&record, window.operationId()) == 0 && record.done > bytes
                           && env.exportedFiles(pc, DT_Photo) == before;
                },
                10000);
            then(window);
        };
        return host.exportToPc(threePhotos());
    }

    // The three photos an export sends, in the order they go.
    static constexpr const char* ThreePhotos[] = {"beach.jpg", "dunes.jpg", "harbour.jpg"};
    CKvID photo(const char* name) const { return idOf({1, DT_Photo, photoKeys.at(name)}); }
    std::list<CKvID> threePhotos() const
    {
        std::list<CKvID> ids;
        for (const char* name : ThreePhotos)
            ids.push_back(photo(name));
        return ids;
    }
    Files firstPhotos(std::size_t count) const
    {
        Files first;
        for (std::size_t i = 0; i < count; ++i)
            first.insert(*photos.find(ThreePhotos[i]));
        return first;
    }
    std::list<CKvID> allSongs() const
    {
        std::list<CKvID> ids;
        for (int32_t key : songKeys)
            ids.push_back(idOf({1, DT_MusicAllSong, key}));
        return ids;
    }

    TransferEnv env;
    ScriptedFileDialogs dialogs;
    testsupport::PopupAnswerer popups{PopupAnswer::press(QStringLiteral("OK"))};
    WindowHost host{1, DT_Photo};
    testsupport::FixtureDevice* anna = nullptr;
    testsupport::FixtureDevice* ben = nullptr;
    Files photos;
    std::map<std::string, int32_t> photoKeys;
    Files songs;
    std::vector<int32_t> songKeys;
    fs::path pc;
};

TEST_F(TransferWindows, ExportOfThreePhotosLandsByteForByteAndShowsTheResult)
{
    start();
    dialogs.folderAnswers = {qpath(pc)};
    QString progressText;
    int barValue = -1;
    host.duringCopy = [&](CTransforWizard& window) {
        testsupport::waitUntil([&] { return window.progressWidget()->bar()->progressBar()->value() > 0; }, 30000);
        progressText = window.progressWidget()->bar()->descriptionLabel()->text();
        barValue = window.progressWidget()->bar()->progressBar()->value();
    };
    const WindowRun run = host.exportToPc(threePhotos());

    // An export always leaves the result to the page.
    EXPECT_FALSE(run.accepted);
    EXPECT_EQ(run.copyResult, 0u);
    EXPECT_EQ(env.exportedFiles(pc, DT_Photo), filesOf(photos, {"beach.jpg", "dunes.jpg", "harbour.jpg"}));
    EXPECT_TRUE(TransferEnv::partialFiles(pc).empty());
    // An id of the program's counter, handed to the copy call with the chosen folder.
    const int op = run.operationId.toInt();
    EXPECT_GE(op, FirstOperationId);
    const auto exports = env.calls("DevBridge_ExportItems");
    ASSERT_EQ(exports.size(), 1u);
    EXPECT_NE(exports[0].arguments.find(L"\"" + pc.wstring() + L"\" [" + std::to_wstring(op) + L"]"),
              std::wstring::npos);
    // The window went straight to its progress dialog, with its buttons inside it.
    EXPECT_EQ(run.pagesSeen.value(0), QStringLiteral("1"));
    EXPECT_TRUE(run.becameDialog);
    EXPECT_TRUE(run.buttonsInsideWindow);
    EXPECT_TRUE(progressText.contains(QStringLiteral("Transferring("))
                || progressText.contains(QStringLiteral("Preparing")))
        << progressText.toStdString();
    EXPECT_GT(barValue, 0);
    EXPECT_LE(barValue, 100);

    ASSERT_TRUE(run.result);
    EXPECT_EQ(run.result->parent(), &host);
    EXPECT_EQ(run.result->titleLabel()->text(), QStringLiteral("<b>Transfer Completed!</b>"));
    EXPECT_EQ(run.tipMasks, QVector<int>{CTransRlt::TipCompleted});
    EXPECT_EQ(run.result->typeCounts(), (QMap<int, int>{{DT_Photo, 3}}));
    EXPECT_EQ(run.result->getID(), idOf({1, DT_Photo, op}));
    // Each title, also a re-translated one, records the state of the result.
    EXPECT_EQ(env.usageActions().count(QStringLiteral("trans_anomaly/state/21/1")), 1);
    run.result->retranslate();
    EXPECT_EQ(run.result->titleLabel()->text(), QStringLiteral("<b>Transfer Completed!</b>"));
    EXPECT_EQ(env.usageActions().count(QStringLiteral("trans_anomaly/state/21/1")), 2);
    // The page's close request of another category leaves it; its own hides it.
    run.result->onClose(idOf({1, DT_MusicAllSong, op}));
    EXPECT_TRUE(run.result->isVisible());
    run.result->onClose(idOf({1, DT_Photo, 7}));
    EXPECT_FALSE(run.result->isVisible());
}

TEST_F(TransferWindows, EachWindowTakesTheNextOperationId)
{
    start();
    dialogs.folderAnswers = {qpath(pc), qpath(pc)};
    const int first = host.exportToPc({photo("beach.jpg")}).operationId.toInt();
    EXPECT_GE(first, FirstOperationId);
    EXPECT_EQ(host.exportToPc({photo("dunes.jpg")}).operationId, CKvID(first + 1));
}

TEST_F(TransferWindows, AnExportThatCannotStartOpensNoWindow)
{
    start();
    struct Case
    {
        const char* name;
        QString folder;
        const char* message;
    };
    const QString deep = qpath(pc) + QLatin1Char('/') + QString(230, QLatin1Char('d'));
    fs::create_directories(deep.toStdString());
    for (const Case& c :
         {Case{"dialog closed", QString(), nullptr},
          Case{"export path of 260 characters or more", deep,
               "Cannot export to the target directory, please select another directory and try again."}}) {
        SCOPED_TRACE(c.name);
        dialogs.folderAnswers = {c.folder};
        const int popupsBefore = popups.count();
        const WindowRun run = host.exportToPc(threePhotos());
        EXPECT_FALSE(run.accepted);
        EXPECT_TRUE(run.pagesSeen.isEmpty());
        EXPECT_TRUE(env.calls("DevBridge_ExportItems").empty());
        ASSERT_EQ(popups.count() - popupsBefore, c.message ? 1 : 0);
        if (c.message) {
            EXPECT_EQ(popups.seen().back().text, QString::fromUtf8(c.message));
        }
    }
}

TEST_F(TransferWindows, SongsCopyToTheSecondDevice)
{
    start();
    const WindowRun run = host.copyToDevice(allSongs(), 2);

    EXPECT_TRUE(run.accepted);
    EXPECT_EQ(run.copyResult, 0u);
    EXPECT_EQ(env.storedFiles(2, DT_MusicAllSong), songs);
    EXPECT_TRUE(run.becameDialog);
    EXPECT_TRUE(run.buttonsInsideWindow);
    // Accepted: the page shows no result page, and the window's goes with it.
    EXPECT_FALSE(run.result);
}

TEST_F(TransferWindows, DeviceToDeviceEndsWhenTheDestinationIsNotTrusted)
{
    ben->set("State", "Trust", "pending");
    env.harness.delegate.trustAnswer = [](int, bool) { return false; };
    start();
    const WindowRun run = host.copyToDevice(allSongs(), 2);

    EXPECT_FALSE(run.accepted);
    EXPECT_TRUE(run.pagesSeen.isEmpty());
    EXPECT_TRUE(env.calls("DevBridge_CopyItems").empty());
    EXPECT_TRUE(env.storedFiles(2, DT_MusicAllSong).empty());
    const std::vector<int> asked = env.harness.delegate.trustAsked();
    EXPECT_NE(std::find(asked.begin(), asked.end(), 2), asked.end());
}

// The user said the computer may be trusted, but the device has not taken
// it yet: the window waits on its first page, whose Cancel ends it.
TEST_F(TransferWindows, AWindowWaitingForItsDestinationCanBeLeft)
{
    ben->set("State", "Trust", "pending");
    start();
    QString waitingPage;
    host.whenShown = [&](CTransforWizard& window) {
        // The load job has run and found the destination not ready.
        onceListed(window, [&] {
            waitingPage = QString::number(window.pageKind()) + QLatin1Char(' ') + window.rightButton()->text();
            ASSERT_TRUE(window.rightButton()->isVisible());
            window.rightButton()->click();
        });
    };
    const WindowRun run = host.copyToDevice(allSongs(), 2);

    EXPECT_EQ(waitingPage, QStringLiteral("0 Cancel"));
    EXPECT_FALSE(run.accepted);
    EXPECT_TRUE(env.calls("DevBridge_CopyItems").empty());
}

// The same wait, left through Transfer: the trust page, the user taps
// "Trust" on the device and clicks OK, and the songs go over.
TEST_F(TransferWindows, AWindowWaitingForItsDestinationLeadsToTheTrustPage)
{
    ben->set("State", "Trust", "pending");
    start();
    QString listed;
    QString trustButtons;
    host.whenShown = [&](CTransforWizard& window) {
        onceListed(window, [&] {
            listed = window.statusLabel()->text();
            ASSERT_TRUE(window.leftButton()->isEnabled());
            window.leftButton()->click();
            ASSERT_EQ(window.pageKind(), CTransforWizard::TrustPage);
            trustButtons = window.leftButton()->text() + QLatin1Char('/') + window.rightButton()->text();
            ASSERT_TRUE(devbridgetest::acceptTrust(2));
            window.rightButton()->click();
        });
    };
    const WindowRun run = host.copyToDevice(allSongs(), 2);

    EXPECT_EQ(listed, QStringLiteral("You have selected <b>2</b> items:"));
    EXPECT_EQ(trustButtons, QStringLiteral("Abort/OK"));
    EXPECT_TRUE(run.accepted);
    EXPECT_EQ(env.storedFiles(2, DT_MusicAllSong), songs);
}

TEST_F(TransferWindows, DeviceToDeviceNeedsASecondDevice)
{
    ben->setConnected(false);
    anna->setConnected(false);
    start();
    const WindowRun run = host.copyToDevice(allSongs(), 2);
    EXPECT_FALSE(run.accepted);
    ASSERT_EQ(popups.count(), 1);
    EXPECT_EQ(popups.seen()[0].text, QStringLiteral("Please connect 2 devices at least."));
}

// The source device goes while the export moves its bytes: the notice
// names it, the window closes, and the page shows what had already arrived.
TEST_F(TransferWindows, DeviceLostDuringTheCopyShowsTheNoticeAndTheResult)
{
    const WindowRun run = exportPausedAfter(2, [this](CTransforWizard&) {
        anna->setConnected(false);
        env.harness.step();
    });

    EXPECT_FALSE(run.accepted);
    ASSERT_GE(popups.count(), 1);
    EXPECT_TRUE(popups.seen()[0].text.contains(QStringLiteral("\"Anna\" disconnected")))
        << popups.seen()[0].text.toStdString();
    ASSERT_TRUE(run.result);
    EXPECT_EQ(run.result->anomalyState(), 2);
    EXPECT_EQ(run.result->lostName(), QStringLiteral("Anna"));
    // The result page words the loss as the notice does.
    const QList<QLabel*> labels = run.result->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const QLabel* label) {
        return QTextDocumentFragment::fromHtml(label->text())
            .toPlainText()
            .contains(QStringLiteral("Device \"Anna\" disconnected"));
    }));
    ASSERT_TRUE(run.result->partialLabel());
    EXPECT_TRUE(
        run.result->partialLabel()->text().contains(QStringLiteral("<b>") + qpath(pc) + QStringLiteral("</b>")));
    EXPECT_EQ(env.exportedFiles(pc, DT_Photo), filesOf(photos, {"beach.jpg", "dunes.jpg"}));
    EXPECT_TRUE(TransferEnv::partialFiles(pc).empty());
}

// Ben's folder exchanged with another device's while a copy onto Ben
// moves its bytes: Ben is lost, as if unplugged, and nothing of the copy
// lands on the other device, which now stands at Ben's place.
TEST_F(TransferWindows, ADestinationExchangedWithAnotherDeviceDuringTheCopyIsLost)
{
    testsupport::DeviceFixture elsewhere(testsupport::makeTempDir("elsewhere"));
    testsupport::FixtureDevice& carl = elsewhere.addDevice("carl", 3, "Carl");
    carl.addMedia(DT_MusicAllSong, "carl.mp3", randomBytes(1000, 7));
    elsewhere.write();
    const Files carlsSongs = filesIn(carl.categoryFolder(DT_MusicAllSong) / "files");
    const std::string carlsTable = testsupport::readFileBytes(carl.categoryFolder(DT_MusicAllSong) / "items.tsv");
    start();
    devbridgetest::pauseTransfersAfter(300000); // one.mp3 copied, two.mp3 under way
    host.duringCopy = [&](CTransforWizard&) {
        testsupport::waitUntil([&] { return env.storedFiles(2, DT_MusicAllSong).size() == 1; }, 10000);
        ASSERT_EQ(::renameat2(AT_FDCWD, ben->folder().c_str(), AT_FDCWD, carl.folder().c_str(), RENAME_EXCHANGE), 0);
        env.harness.step();
    };
    const WindowRun run = host.copyToDevice(allSongs(), 2);

    EXPECT_FALSE(run.accepted);
    ASSERT_GE(popups.count(), 1);
    EXPECT_TRUE(popups.seen()[0].text.contains(QStringLiteral("\"Ben\" disconnected")))
        << popups.seen()[0].text.toStdString();
    ASSERT_TRUE(run.result);
    EXPECT_EQ(run.result->anomalyState(), 1) << "the loss, with nothing copied";
    EXPECT_EQ(run.result->lostName(), QStringLiteral("Ben"));
    const QList<QLabel*> labels = run.result->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const QLabel* label) {
        return QTextDocumentFragment::fromHtml(label->text())
            .toPlainText()
            .contains(QStringLiteral("Device \"Ben\" disconnected"));
    }));
    EXPECT_EQ(statusCode(static_cast<DevBridgeStatus>(run.copyResult)), static_cast<uint32_t>(DevCodeDeviceGone));
    // Carl, now at Ben's place, is as he was; Ben lists nothing of the copy.
    EXPECT_EQ(env.storedFiles(2, DT_MusicAllSong), carlsSongs);
    EXPECT_EQ(testsupport::readFileBytes(ben->categoryFolder(DT_MusicAllSong) / "items.tsv"), carlsTable);
    EXPECT_FALSE(fs::exists(carl.categoryFolder(DT_MusicAllSong) / "items.tsv"))
        << "Ben, now at Carl's place, had no song";
}

// The page closes the window while the copy runs (its own work saw the
// device go, or the user left): the copy stops and the result says so.
TEST_F(TransferWindows, ClosingTheWindowDuringTheCopyCancelsIt)
{
    const WindowRun run = exportPausedAfter(2, [this](CTransforWizard&) { emit host.sigCloseTranWin(); });

    EXPECT_FALSE(run.accepted);
    EXPECT_EQ(run.copyResult, DevStatusCancelled);
    ASSERT_TRUE(run.result);
    EXPECT_EQ(run.result->titleLabel()->text(), QStringLiteral("<b>Transfer Cancelled!</b>"));
    EXPECT_TRUE(run.tipMasks.value(0) & CTransRlt::TipCancelled);
    EXPECT_EQ(env.exportedFiles(pc, DT_Photo), filesOf(photos, {"beach.jpg", "dunes.jpg"}));
    EXPECT_TRUE(TransferEnv::partialFiles(pc).empty());
    EXPECT_FALSE(env.calls("DevBridge_Cancel").empty());
}

// How many photos arrived before the person cancels.
class TransferWindowsCancelled : public TransferWindows, public ::testing::WithParamInterface<std::size_t>
{
};

// Escape does not close a window; its Cancel button on the progress dialog
// does, before the first photo arrived as after two: either is cancelled,
// not failed, and keeps what arrived whole.
TEST_P(TransferWindowsCancelled, CancelOnTheProgressDialogStopsTheCopy)
{
    bool openAfterEscape = false;
    const WindowRun run = exportPausedAfter(GetParam(), [&](CTransforWizard& window) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&window, &escape);
        openAfterEscape = window.isRunning() && window.isCopying();
        ASSERT_TRUE(window.leftButton()->isVisible());
        EXPECT_EQ(window.leftButton()->text(), QStringLiteral("Cancel"));
        window.leftButton()->click();
    });

    EXPECT_TRUE(openAfterEscape);
    EXPECT_EQ(run.copyResult, DevStatusCancelled);
    ASSERT_TRUE(run.result);
    EXPECT_EQ(run.result->titleLabel()->text(), QStringLiteral("<b>Transfer Cancelled!</b>"));
    EXPECT_EQ(run.tipMasks.value(0) & (CTransRlt::TipCompleted | CTransRlt::TipCancelled | CTransRlt::TipFailed),
              CTransRlt::TipCancelled);
    EXPECT_EQ(env.exportedFiles(pc, DT_Photo), firstPhotos(GetParam()));
    EXPECT_TRUE(TransferEnv::partialFiles(pc).empty());
}

INSTANTIATE_TEST_SUITE_P(PhotosArrived, TransferWindowsCancelled, ::testing::Values(std::size_t{0}, std::size_t{2}),
                         [](const auto& info) { return "After" + std::to_string(info.param); });

// The two buttons follow the page, and the window's answers to its workers
// and to the progress it polls; no copy runs (the window is never shown).
TEST_F(TransferWindows, ButtonsProgressAndAnswersOfAWindow)
{
    env.start();
    CTransDeviceToDevice window(true, &host);
    window.addDstDevice(2);
    struct Case
    {
        int kind;
        const char* left;
        const char* right;
        bool leftConfirms;
    };
    for (const Case& c : {Case{CTransforWizard::SourcePage, "Transfer", "Cancel", true},
                          Case{CTransforWizard::TrustPage, "Abort", "OK", false},
                          Case{CTransforWizard::ICloudPage, "Back", "Next", false},
                          Case{CTransforWizard::DecryptPage, "Back", "Not Decrypt", false},
                          Case{CTransforWizard::TranscodePage, "Transcode", "Skip", true}}) {
        SCOPED_TRACE(c.kind);
        window.showPage(c.kind);
        EXPECT_EQ(window.pageKind(), c.kind);
        EXPECT_EQ(window.leftButton()->text(), QString::fromUtf8(c.left));
        EXPECT_EQ(window.rightButton()->text(), QString::fromUtf8(c.right));
        EXPECT_EQ(window.confirmButton(), c.leftConfirms ? window.leftButton() : window.rightButton());
        EXPECT_TRUE(window.isAncestorOf(window.leftButton()));
    }
    // A typed password turns "Not Decrypt" into "Decrypt".
    window.showPage(CTransforWizard::DecryptPage);
    window.passwordPanel()->onTextChanged(QStringLiteral("secret"));
    EXPECT_EQ(window.rightButton()->text(), QStringLiteral("Decrypt"));
    EXPECT_EQ(window.password(), QStringLiteral("secret"));

    // A null answer is refused. Before its first copy the window names no
    // operation; a copy's ids come from the process-wide counter, minted
    // before it starts (EachWindowTakesTheNextOperationId).
    window.onGetSrcList(nullptr);
    EXPECT_EQ(window.operationId(), CKvID(4130));

    // The progress shows at least as many items as the window was given.
    window.setSrcItems(allSongs());
    window.showPage(CTransforWizard::ProgressPage);
    EXPECT_FALSE(window.rightButton()->isVisible());
    EXPECT_TRUE(window.isWindow());
    for (const auto& [count, shown] : {std::pair{1, 2}, std::pair{7, 7}}) {
        TaskProgressRecord record;
        record.reset();
        record.phase = DT_MusicAllSong;
        record.itemIndex = 1;
        record.itemCount = count;
        window.updateProgress(record);
        EXPECT_TRUE(window.progressWidget()->bar()->descriptionLabel()->text().startsWith(
            QStringLiteral("Transferring(1/%1):").arg(shown)));
    }
}

// The windows' source device is not one of the page's devices, so a
// password handed to it is refused: the page stays and nothing is copied.
TEST_F(TransferWindows, ARefusedBackupPasswordKeepsTheDecryptPage)
{
    env.start();
    CTransExportToPCWin window(true, &host);
    window.setSrcItems(threePhotos());
    window.showPage(CTransforWizard::DecryptPage);
    window.passwordPanel()->onTextChanged(QStringLiteral("secret"));
    ASSERT_EQ(window.confirmButton(), window.rightButton());
    window.rightButton()->click();

    EXPECT_EQ(window.pageKind(), CTransforWizard::DecryptPage);
    EXPECT_TRUE(window.rightButton()->isEnabled());
    const auto asked = env.calls("DevBridge_SetAttribute");
    ASSERT_FALSE(asked.empty());
    EXPECT_NE(asked[0].arguments.find(L"A_BACKUP_PASSWORD"), std::wstring::npos);
    EXPECT_TRUE(env.calls("DevBridge_ExportItems").empty());
}

class ImportWindow : public TransferWindows
{
protected:
    QString pcFile(const char* name, const std::string& bytes) const
    {
        testsupport::writeFileBytes(pc / name, bytes);
        return qpath(pc / name);
    }
};

TEST_F(ImportWindow, OnlyFilesOfTheCategorysTypesAreImported)
{
    start();
    const QString one = pcFile("one.mp3", songs.at("one.mp3").bytes);
    const QString text = pcFile("notes.txt", "plain text");
    const QString two = pcFile("TWO.MP3", songs.at("two.mp3").bytes);
    dialogs.fileAnswers = {{one, text, two}};
    const WindowRun run = host.importInto(idOf({2, DT_MusicAllSong}));

    EXPECT_EQ(run.copyResult, 0u);
    EXPECT_EQ(env.storedFiles(2, DT_MusicAllSong),
              (Files{{"one.mp3", songs.at("one.mp3")}, {"TWO.MP3", songs.at("two.mp3")}}));
    // The file the window did not take is named on the result with its reason.
    EXPECT_FALSE(run.accepted);
    ASSERT_TRUE(run.result);
    const QVector<FailedFile> named = run.result->failedFiles();
    ASSERT_EQ(named.size(), 1);
    EXPECT_EQ(named[0].name, text);
    EXPECT_EQ(named[0].reason, leftOutReasonText(LeftOutReason::NotThisCategory));
    // The dialog offered the category's patterns; no message was needed.
    ASSERT_EQ(dialogs.filtersAsked.size(), 1);
    EXPECT_TRUE(dialogs.filtersAsked[0].contains(QStringLiteral("*.mp3")));
    EXPECT_EQ(popups.count(), 0);
    EXPECT_TRUE(run.buttonsInsideWindow);
}

// The window lists the files chosen (first, then with Add) through a scan
// on a worker that it hands the paths listed so far: the scan never calls
// into the window, however many files there are, and a file chosen again
// is not listed twice.
TEST_F(ImportWindow, ListsChosenFilesWithoutAskingTheWindowPerFile)
{
    start();
    // Calls other threads queue to the window.
    class QueuedCalls : public QObject
    {
    public:
        int count = 0;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::MetaCall && qobject_cast<CTransImportToDevice*>(watched))
                ++count;
            return false;
        }
    } queued;
    qApp->installEventFilter(&queued);
    constexpr int Many = 400;
    QStringList first;
    for (int i = 0; i < Many; ++i)
        first << pcFile(("song" + std::to_string(i) + ".mp3").c_str(), "bytes " + std::to_string(i));
    const QStringList again = {first.at(0), first.at(Many - 1), pcFile("new.mp3", "new")};
    dialogs.fileAnswers = {first, again};
    CTransImportToDevice window(idOf({2, DT_MusicAllSong}), true, &host);

    const auto listed = [&] {
        std::set<QString> paths;
        for (const QVariant& path : window.sourceList())
            paths.insert(path.toString());
        return paths;
    };
    ASSERT_TRUE(window.chooseSources(true));
    EXPECT_EQ(listed(), std::set<QString>(first.begin(), first.end()));
    EXPECT_LT(queued.count, 10) << "one call per file";
    ASSERT_TRUE(window.chooseSources(true));
    EXPECT_EQ(listed(), std::set<QString>{pcFile("new.mp3", "new")}) << "files listed before are left out";
    qApp->removeEventFilter(&queued);
}

// Files of which nothing is taken, a text file the category does not take
// and a song the library refuses, store nothing: the result reads as failed
// in title and tip bar, names its first files, each PC file by its path.
TEST_F(ImportWindow, AChoiceOfWhichNothingIsTakenEndsAsFailedNamingTheFiles)
{
    start();
    const QString empty = pcFile("empty.mp3", "");
    const QString text = pcFile("notes.txt", "plain text");
    dialogs.fileAnswers = {{empty, text}};
    const WindowRun run = host.importInto(idOf({2, DT_MusicAllSong}));

    EXPECT_FALSE(run.accepted);
    ASSERT_TRUE(run.result);
    EXPECT_EQ(run.result->totalCount(), 0);
    QStringList named;
    for (const FailedFile& file : run.result->failedFiles())
        named << file.name;
    named.sort();
    EXPECT_EQ(named, (QStringList{empty, text}));
    EXPECT_TRUE(run.result->isFailed());
    EXPECT_FALSE(run.result->isCompleted());
    EXPECT_EQ(run.result->titleLabel()->text(), transferTitleText(TransferEnd::Failed));
    ASSERT_EQ(run.tipMasks.size(), 1);
    EXPECT_EQ(run.tipMasks[0] & (CTransRlt::TipCompleted | CTransRlt::TipCancelled | CTransRlt::TipFailed),
              CTransRlt::TipFailed);
    ASSERT_TRUE(run.result->failLabel());
    const QString tip = run.result->failLabel()->text();
    EXPECT_TRUE(tip.contains(QStringLiteral("notes.txt (") + leftOutReasonText(LeftOutReason::NotThisCategory)))
        << tip.toStdString();
}

TEST_F(ImportWindow, NothingImportableNamesTheFolder)
{
    start();
    dialogs.fileAnswers = {{pcFile("a.txt", "x"), pcFile("b.doc", "y")}};
    const WindowRun run = host.importInto(idOf({2, DT_MusicAllSong}));

    EXPECT_FALSE(run.accepted);
    EXPECT_TRUE(run.pagesSeen.isEmpty());
    ASSERT_EQ(popups.count(), 1);
    EXPECT_EQ(popups.seen()[0].text,
              QStringLiteral("Oops, Tessarin loaded 0 file from folder '%1' for you this time.").arg(qpath(pc)));
    EXPECT_TRUE(env.calls("DevBridge_ImportFiles").empty());
}

// Anna's 12 contacts exported by the program, then imported into Ben's.
TEST_F(ImportWindow, AContactsExportCountsAsItsRecords)
{
    for (int i = 0; i < 12; ++i)
        anna->addContact("First" + std::to_string(i), "Last" + std::to_string(i));
    start();
    const fs::path exportFolder = testsupport::makeTempDir("export");
    {
        CopyWindow copy;
        ASSERT_EQ(copy.run(std::make_unique<CDoCopyExec>(true, false), side(TRANS_DEVICE2PC, {idOf({1, DT_Contact})}),
                           side(TRANS_DEVICE2PC, {}, {qpath(exportFolder)})),
                  0u);
    }
    QString page;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(exportFolder))
        if (entry.path().filename() == "contact.html")
            page = qpath(entry.path());
    ASSERT_FALSE(page.isEmpty());

    int countShown = -1;
    host.whenShown = [&](CTransforWizard& window) {
        // Imported files are counted by the category they go to.
        testsupport::waitUntil([&] { return window.countOfType(CT_Contact) > 0 || !window.isRunning(); }, 10000);
        countShown = window.countOfType(CT_Contact);
    };
    dialogs.fileAnswers = {{page}};
    const WindowRun run = host.importInto(idOf({2, DT_Contact}));

    EXPECT_TRUE(run.accepted);
    EXPECT_EQ(countShown, 12);
    EXPECT_EQ(env.itemsOf(2, DT_Contact).size(), 12u);
}

TEST_F(ImportWindow, ARecordCategoryWithoutAnExportSaysSo)
{
    start();
    dialogs.fileAnswers = {{pcFile("page.html", "<html><body>not an export</body></html>")}};
    const WindowRun run = host.importInto(idOf({2, DT_Contact}));

    EXPECT_FALSE(run.accepted);
    ASSERT_EQ(popups.count(), 1);
    EXPECT_EQ(popups.seen()[0].text, QStringLiteral("There is no item in the imported file."));
    EXPECT_TRUE(env.calls("DevBridge_ImportFiles").empty());
}

// Videos the device cannot play: the window asks before the copy.
TEST_F(ImportWindow, SkippingTranscodingLeavesThoseVideosOut)
{
    start();
    const std::string movie = testsupport::videoBytes("mp4", 5000, 9);
    dialogs.fileAnswers = {{pcFile("clip.avi", randomBytes(4000, 8)), pcFile("film.mp4", movie)}};
    QString tipButtons;
    host.whenShown = [&](CTransforWizard& window) {
        testsupport::waitUntil([&] { return window.pageKind() == CTransforWizard::TranscodePage; }, 10000);
        tipButtons = window.leftButton()->text() + QLatin1Char('/') + window.rightButton()->text();
        window.rightButton()->click();
    };
    const WindowRun run = host.importInto(idOf({2, DT_Movies}));

    EXPECT_EQ(tipButtons, QStringLiteral("Transcode/Skip"));
    EXPECT_EQ(env.storedFiles(2, DT_Movies), (Files{{"film.mp4", {movie}}}));
    // The page shows the result, which names the video left out; nothing failed.
    EXPECT_FALSE(run.accepted);
    ASSERT_TRUE(run.result);
    QStringList named;
    for (const FailedFile& file : run.result->failedFiles())
        named << file.name + QLatin1Char('|') + file.reason;
    EXPECT_EQ(named, QStringList{qpath(pc / "clip.avi") + QLatin1Char('|')
                                 + leftOutReasonText(LeftOutReason::ConversionSkipped)});
    ASSERT_FALSE(run.tipMasks.isEmpty());
    EXPECT_TRUE(run.tipMasks.last() & CTransRlt::TipLeftOutLinks);
    EXPECT_FALSE(run.tipMasks.last() & CTransRlt::TipFailedLinks);
}

TEST_F(ImportWindow, CancellingTheImportAsksFirst)
{
    start();
    devbridgetest::pauseTransfersAfter(250000);
    dialogs.fileAnswers = {
        {pcFile("one.mp3", songs.at("one.mp3").bytes), pcFile("two.mp3", songs.at("two.mp3").bytes)}};
    popups.answerNext(PopupAnswer::press(QStringLiteral("No")));
    popups.answerNext(PopupAnswer::press(QStringLiteral("Yes")));
    bool copyingAfterNo = false;
    host.duringCopy = [&](CTransforWizard& window) {
        testsupport::waitUntil([&] { return !env.storedFiles(2, DT_MusicAllSong).empty(); }, 10000);
        window.leftButton()->click();
        copyingAfterNo = window.isCopying();
        window.leftButton()->click();
    };
    const WindowRun run = host.importInto(idOf({2, DT_MusicAllSong}));

    EXPECT_TRUE(copyingAfterNo);
    ASSERT_EQ(popups.count(), 2);
    EXPECT_EQ(popups.seen()[0].text, QStringLiteral("Are you sure you want to cancel the transcoding?"));
    EXPECT_FALSE(run.accepted);
    EXPECT_EQ(run.copyResult, DevStatusCancelled);
    EXPECT_EQ(env.storedFiles(2, DT_MusicAllSong), filesOf(songs, {"one.mp3"}));
}

// The progress line and percentage of the records the library reports.
TEST(TransferProgress, TextAndPercentOfARecord)
{
    struct Case
    {
        int phase;
        int index, count;
        const char16_t* name;
        int64_t total, done;
        QString text;
        int percent;
    };
    const QString photoName = fileTypeInfoByType(DT_Photo).displayName;
    for (const Case& c : {
             Case{PhaseTranscoding, 0, 0, u"clip.mov", 0, 40, QStringLiteral("Transcoding:clip.mov"), 40},
             Case{PhaseInitial, 0, 0, u"", 300, 150, QStringLiteral("Preparing..."), 50},
             Case{PhaseInitial, 0, 0, u"list", 200, 1, QStringLiteral("Preparing:list"), 0},
             Case{PhasePreparing, 0, 0, u"x", 100, 100, QStringLiteral("Preparing..."), 100},
             Case{DT_Photo, 3, 10, u"IMG_0001.JPG", 0, 0, QStringLiteral("Transferring(3/10):IMG_0001.JPG"), 0},
             Case{DT_Photo, 3, 10, u"", 10, 30, QStringLiteral("Transferring(3/10):") + photoName, 100},
             Case{DT_Photo, 1, 2, u"a", 100, -5, QStringLiteral("Transferring(1/2):a"), 0},
         }) {
        SCOPED_TRACE(c.text.toStdString());
        TaskProgressRecord record;
        record.reset();
        record.phase = c.phase;
        record.itemIndex = c.index;
        record.itemCount = c.count;
        record.total = c.total;
        record.done = c.done;
        std::char_traits<char16_t>::copy(record.name, c.name, std::char_traits<char16_t>::length(c.name) + 1);
        EXPECT_EQ(CTransProgressWidget::progressText(record), c.text);
        CTransProgressWidget widget(true, TRANS_DEVICE2PC, nullptr);
        bool transcoding = false;
        QObject::connect(&widget, &CTransProgressWidget::sigTranscoding, [&](bool on) { transcoding = on; });
        widget.setProgress(record);
        EXPECT_EQ(widget.bar()->progressBar()->value(), c.percent);
        EXPECT_TRUE(widget.bar()->percentTextLabel()->text().contains(QStringLiteral(">%1%<").arg(c.percent)))
            << widget.bar()->percentTextLabel()->text().toStdString();
        EXPECT_EQ(transcoding, c.phase == PhaseTranscoding);
    }
}

TEST(TransferProgress, TitleOfAResultRecordsTheAnomalyState)
{
    PlaceholderRes res;
    EXPECT_EQ(CTransRlt::titleText(false, 0), QStringLiteral("<b>Transfer Completed!</b>"));
    EXPECT_EQ(CTransRlt::titleText(true, 2), QStringLiteral("<b>Transfer Cancelled!</b>"));
    EXPECT_EQ(res.usageActions(), QStringList{QStringLiteral("trans_anomaly/state/22/1")});
}

TEST(TransferProgress, ExportFolderPathNamesTheFolderTheExportMakes)
{
    const fs::path pc = testsupport::makeTempDir("pc");
    EXPECT_EQ(exportFolderPath(QString()), QString());
    const QString path = exportFolderPath(qpath(pc));
    EXPECT_TRUE(path.startsWith(qpath(pc) + QStringLiteral("/Exported by Tessarin"))) << path.toStdString();
    fs::create_directories(path.toStdString());
    EXPECT_NE(exportFolderPath(qpath(pc)), path);
}

} // namespace
