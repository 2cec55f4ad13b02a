// The copy engine against the folder-device library: every direction byte
// for byte, the sides that lack what their direction needs, cancel before
// and during a copy, a device unplugged part-way, a full device, an
// unreadable source, and the 1-Click rewriting and loading of categories.

#include "TransferEnv.h"

#include "core/controller/DevStateNotify.h"
#include "core/controller/UIController.h"
#include "core/tasks/OperationIds.h"
#include "core/tasks/SyncExec.h"

#include "DataType.h"
#include "DevBridge.h"
#include "DevBridgeTestControl.h"
#include "Status.h"

#include "support/Deadline.h"
#include "support/MediaFiles.h"
#include "support/QtWait.h"
#include "support/TestEnv.h"

#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace transfertest;

// Writes ids the way the library's call log prints them, so that expected and logged arguments
// compare as text. Ids of device 1 with types 27 and 28 become {[1][27],[1][28]}, and an empty
// list becomes {}.
std::wstring listText(const std::list<CKvID>& ids)
{
    std::wstring out = L"{";
    for (const CKvID& id : ids) {
        // The text is just the opening brace before the first id, so the comma starts with the
        // second.
        out += out.size() > 1 ? L"," : L"";
        // An id is a run of four-byte numbers. Each step reads four bytes, so its size has to be a
        // multiple of four.
        for (uint32_t i = 0; i < id.size(); i += 4)
            out += L"[" + std::to_wstring(CKvID(id.data() + i, 4).toInt()) + L"]";
    }
    return out + L"}";
}

// The argument texts of the logged calls of one entry point.
std::vector<std::wstring> argumentsOf(const TransferEnv& env, const std::string& function)
{
    std::vector<std::wstring> out;
    // The order of the calls is kept, so front() and back() give the first and the last one in the
    // tests below.
    for (const devbridgetest::Call& call : env.calls(function))
        out.push_back(call.arguments);
    return out;
}

// Anna (device 1) has photos (one empty, one over 4 MiB, so that it moves
// in several steps), songs, a movie and records; Ben (device 2) is empty.
class CopyEngine : public ::testing::Test
{
protected:
    // Fills the devices but does not start the program, so that a test can still add albums or
    // faults before it calls start().
    void SetUp() override
    {
        anna = &env.addDevice(1, "Anna");
        // The sizes are 300000, 0 and 6291579 bytes. The cancel, unplug and full-device tests
        // compute their limits from them, so a change here moves the point where those stop.
        photos = {{"beach.jpg", {testsupport::photoBytes(300000, 1)}},
                  {"empty.jpg", {}},
                  {"harbour.jpg", {testsupport::photoBytes((6 << 20) + 123, 2)}}};
        // Keys are collected in the order of the names, so index 0 is beach.jpg, 1 is empty.jpg
        // and 2 is harbour.jpg; photo() and the albums rely on that.
        for (const auto& [name, file] : photos)
            photoKeys.push_back(anna->addMedia(DT_Photo, name, file.bytes));
        songs = {{"one.mp3", {testsupport::songBytes(200000, 3)}}, {"two.mp3", {testsupport::songBytes(1 << 20, 4)}}};
        for (const auto& [name, file] : songs)
            songKeys.push_back(anna->addMedia(DT_MusicAllSong, name, file.bytes));
        anna->addMedia(DT_Movies, "clip.mp4", randomBytes(50000, 5));
        anna->addContact("Ada", "Lovelace");
        anna->addContact("Alan", "Turing");
        anna->addMessageThread("+4412345", {"hello", "hi"});
        // Tests go on using anna after this second device is added, so the reference from the
        // first addDevice has to stay valid.
        ben = &env.addDevice(2, "Ben");
        pcFolder = testsupport::makeTempDir("pc");
    }

    // Settings on anna or ben, such as faults, free space or the backup's duration, are made
    // before this call in the tests that need them.
    void start() { env.start(); }

    QString pcPath() const { return QString::fromStdString(pcFolder.string()); }
    // Names one photo of device 1 by device, type and key; at() throws on an index that does not
    // exist.
    CKvID photo(int index) const { return idOf({1, DT_Photo, photoKeys.at(index)}); }
    std::list<CKvID> allPhotos() const { return {photo(0), photo(1), photo(2)}; }

    // Runs one copy to its end and returns its status, with a new engine each time. True for
    // myDeviceMode stands for the My Device page, false for 1-Click. Since the call blocks,
    // anything that has to happen during the copy must be set up before it.
    quint64 copy(bool myDeviceMode, const CPrepareData& src, const CPrepareData& des, bool notDecrypt = false)
    {
        return window.run(std::make_unique<CDoCopyExec>(myDeviceMode, notDecrypt), src, des);
    }

    // Cancels the running copy once the library reports that many bytes of it moved.
    void cancelOnceMoved(int64_t bytes)
    {
        // The timer fires from the event loop that keeps turning while the copy is awaited. It
        // belongs to the window, so it goes with it if the number of bytes is never reached.
        auto* poll = new QTimer(&window);
        QObject::connect(poll, &QTimer::timeout, [this, poll, bytes] {
            TaskProgressRecord record;
            record.reset();
            // The engine may not exist yet or may be gone, and the progress may not be known yet;
            // in those cases the next tick tries again.
            if (window.exec && DevBridge_GetProgress(&record, CKvID(window.lastId)) == 0 && record.done >= bytes) {
                window.exec->cancel();
                // Deleted later, not at once, because this runs inside the timer's own signal;
                // after it no second cancel is sent.
                poll->deleteLater();
            }
        });
        poll->start(5);
    }

    // Declared first and so destroyed last: the window goes before the environment it works in.
    TransferEnv env;
    // Points into env, which keeps the device; nothing here deletes it.
    testsupport::FixtureDevice* anna = nullptr;
    testsupport::FixtureDevice* ben = nullptr;
    Files photos;
    Files songs;
    std::vector<int32_t> photoKeys;
    std::vector<int32_t> songKeys;
    // A temporary folder made anew for each test, so a test may expect it to be empty.
    fs::path pcFolder;
    CopyWindow window;
};

TEST_F(CopyEngine, DeviceToPcLandsByteForByteUnderTheWindowsOperation)
{
    start();
    // Stays at -1 if loading is never switched on, which would then fail the comparison with
    // DevicePageTransfer.
    int stateDuringCopy = -1;
    window.duringLoading = [&](bool loading) {
        if (loading)
            stateDuringCopy = CUIController::instance()->transferState();
    };
    const quint64 status = copy(true, side(TRANS_DEVICE2PC, allPhotos()), side(TRANS_DEVICE2PC, {}, {pcPath()}));

    EXPECT_EQ(status, 0u);
    EXPECT_EQ(env.exportedFiles(pcFolder, DT_Photo), photos);
    EXPECT_TRUE(TransferEnv::partialFiles(pcFolder).empty());
    // One id from the window, the one the copy ran under; loading off, then on before the call.
    EXPECT_EQ(window.handedIds, QVector<int>{5683});
    EXPECT_EQ(window.loading, (QVector<bool>{false, true}));
    // The logged call reads as the list of ids, the folder in quotes and the operation id, so one
    // comparison covers the sources, their order, the target and the id.
    EXPECT_EQ(argumentsOf(env, "DevBridge_ExportItems"),
              std::vector<std::wstring>{listText(allPhotos()) + L" \"" + pcFolder.wstring() + L"\" [5683]"});
    EXPECT_EQ(stateDuringCopy, CUIController::DevicePageTransfer);
    EXPECT_EQ(CUIController::instance()->transferState(), CUIController::NoTransfer);
    // The empty photo counts as copied: an export writes it like the others, while the import
    // below refuses it.
    EXPECT_EQ(resultOf(5683).countPerType, (std::map<int, int>{{DT_Photo, 3}}));
    EXPECT_TRUE(env.usageActions().contains(QStringLiteral("my_device_transferring/number(cnt)/3/1")));
    EXPECT_TRUE(env.usageActions().contains(QStringLiteral("my_device_transferring/time(s)/1/1")))
        << "0 s is sent as 1: " << env.usageActions().join(QLatin1Char(' ')).toStdString();
}

TEST_F(CopyEngine, PcToDeviceLandsByteForByteInTheCategory)
{
    start();
    std::list<QString> files;
    for (const auto& [name, file] : photos) {
        // The photos are first written to the PC folder as plain files, because this direction
        // takes paths as its source and not ids.
        testsupport::writeFileBytes(pcFolder / name, file.bytes);
        files.push_back(QString::fromStdString((pcFolder / name).string()));
    }
    const quint64 status = copy(true, side(TRANS_PC2DEVICE, {}, files), side(TRANS_PC2DEVICE, {idOf({2, DT_Photo})}));

    // An empty file is no picture: it is refused by name, the others land.
    EXPECT_EQ(status, makeStatus(devbridge::PlaceImport, devbridge::CodeUnsupported));
    EXPECT_EQ(env.storedFiles(2, DT_Photo), filesOf(photos, {"beach.jpg", "harbour.jpg"}));
    // Both the stored files and the library's own listing are checked, so a file without an entry,
    // or an entry without a file, would show.
    EXPECT_EQ(env.itemsOf(2, DT_Photo).size(), 2u);
    EXPECT_EQ(resultOf(5683).failedPerType, (std::map<int, std::list<std::wstring>>{{DT_Photo, {L"empty.jpg"}}}));
    EXPECT_TRUE(TransferEnv::partialFiles(env.harness.fixture.root()).empty());
    // All three files go in a single call; the engine does not call once per file.
    EXPECT_EQ(env.calls("DevBridge_ImportFiles").size(), 1u);
}

TEST_F(CopyEngine, DeviceToDeviceLandsByteForByteOnTheOtherDevice)
{
    start();
    // The ids are taken from the library's listing, so the expected argument has them in that
    // order.
    const std::list<CKvID> source = env.itemsOf(1, DT_MusicAllSong);
    // The destination is a bare device id without a category, yet the songs land among the
    // device's songs.
    const quint64 status = copy(true, side(TRANS_DEVICE2DEVICE, source), side(TRANS_DEVICE2DEVICE, {idOf({2})}));

    EXPECT_EQ(status, 0u);
    EXPECT_EQ(env.storedFiles(2, DT_MusicAllSong), songs);
    EXPECT_EQ(env.itemsOf(2, DT_MusicAllSong).size(), 2u);
    // The destination is opened before the copy.
    EXPECT_FALSE(env.calls("DevBridge_OpenDevice").empty());
    EXPECT_EQ(argumentsOf(env, "DevBridge_CopyItems"), std::vector<std::wstring>{listText(source) + L" [2] [5683]"});
}

// Which sides lead to which call, or to none.
struct SidesCase
{
    const char* name;
    std::list<CKvID> srcIds;
    // Adds one file, a.jpg, to the source's paths.
    bool srcFile;
    std::list<CKvID> desIds;
    // Adds the PC folder to the destination's paths; together with desIds this makes a case with
    // two destinations.
    bool desFolder;
    quint64 status;
    const char* call; // the one copy call made, or nullptr
    // A lone false means that the copy was refused before loading was switched on. With nothing to
    // copy it is still switched on, although no call follows.
    QVector<bool> loading;
};

// The direction is the same in every case, so what decides is which ids and paths are filled in.
// With a device and a folder both given, the device wins and the items go through
// DevBridge_CopyItems.
TEST_F(CopyEngine, SidesDecideTheCallOrItsAbsence)
{
    start();
    const std::string file = (pcFolder / "a.jpg").string();
    testsupport::writeFileBytes(file, "jpg");
    const std::vector<SidesCase> cases = {
        {"nothing to copy", {}, false, {idOf({2, DT_Photo})}, false, 0, nullptr, {false, true}},
        {"files without a destination", {}, true, {}, false, StatusNoDestinationId, nullptr, {false}},
        {"items without a destination", {photo(0)}, false, {}, false, StatusNoDestinationFolder, nullptr, {false}},
        {"both destinations: to the device",
         {photo(0)},
         false,
         {idOf({2})},
         true,
         0,
         "DevBridge_CopyItems",
         {false, true}},
        {"a bare device is no source", {idOf({1})}, false, {}, true, 0, nullptr, {false, true}},
        {"the PC's id is no source", {idOf({-1})}, false, {idOf({2})}, false, 0, nullptr, {false, true}},
    };
    for (const SidesCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one environment and window, so the calls and loading changes of the case
        // before are dropped first.
        devbridgetest::clearCalls();
        window.loading.clear();
        CPrepareData src = side(TRANS_DEVICE2PC, c.srcIds);
        if (c.srcFile)
            src.paths.push_back(QString::fromStdString(file));
        CPrepareData des = side(TRANS_DEVICE2PC, c.desIds);
        if (c.desFolder)
            des.paths.push_back(pcPath());
        EXPECT_EQ(copy(true, src, des), c.status);
        // All three copy calls are counted, so a case also fails when a second, unexpected one is
        // made.
        for (const char* function : {"DevBridge_ImportFiles", "DevBridge_ExportItems", "DevBridge_CopyItems"})
            EXPECT_EQ(env.calls(function).size(), c.call && std::string(c.call) == function ? 1u : 0u) << function;
        EXPECT_EQ(window.loading, c.loading);
    }
}

TEST_F(CopyEngine, CancelPartWayLeavesNoFileThatLooksWhole)
{
    start();
    // The large photo stops after its first step until the cancel.
    const int64_t firstStep = 300000 + (4 << 20);
    // The limit is 300000 + 0 + 4194304 = 4494304 bytes: the first two photos in full and 4 MiB of
    // the third, which still has 2097275 to go. The pause and the watcher below use the same
    // number, so the cancel comes while the copy stands still.
    devbridgetest::pauseTransfersAfter(firstStep);
    cancelOnceMoved(firstStep);
    const quint64 status = copy(true, side(TRANS_DEVICE2PC, allPhotos()), side(TRANS_DEVICE2PC, {}, {pcPath()}));

    EXPECT_EQ(status, DevStatusCancelled);
    const auto exported = env.exportedFiles(pcFolder, DT_Photo);
    // Files finished before the cancel stay. Only the one under way is removed, and it is reported
    // as failed.
    EXPECT_EQ(exported, filesOf(photos, {"beach.jpg", "empty.jpg"}));
    EXPECT_TRUE(TransferEnv::partialFiles(pcFolder).empty());
    const OperationResult result = resultOf(5683);
    EXPECT_EQ(result.failedPerType, (std::map<int, std::list<std::wstring>>{{DT_Photo, {L"harbour.jpg"}}}));
}

TEST_F(CopyEngine, CancelWhileTheCallIsHeldEndsIt)
{
    start();
    // The library call is stopped on its way in, so the cancel arrives when no byte has moved yet.
    devbridgetest::holdCalls({.function = "DevBridge_CopyItems"});
    testsupport::whenReady(
        &window, [] { return devbridgetest::heldCalls("DevBridge_CopyItems") == 1; },
        [this] {
            // The engine may be gone by the time the condition holds, so it is looked up again
            // here.
            if (window.exec)
                window.exec->cancel();
        });
    const quint64 status = copy(true, side(TRANS_DEVICE2DEVICE, allPhotos()), side(TRANS_DEVICE2DEVICE, {idOf({2})}));

    EXPECT_EQ(status, DevStatusCancelled);
    EXPECT_TRUE(env.storedFiles(2, DT_Photo).empty());
    const std::vector<std::wstring> cancels = argumentsOf(env, "DevBridge_Cancel");
    ASSERT_FALSE(cancels.empty()) << "no cancel reached the library";
    // The cancel has to carry the id of the copy itself; the last one sent counts.
    EXPECT_EQ(cancels.back(), L"[5683]");
}

// A creator that hands out no id: the copy runs under one of the process's
// own, and a cancel reaches it there.
TEST_F(CopyEngine, CopyWithoutAnIdFromItsCreatorRunsUnderAFreshOneThatCancelReaches)
{
    start();
    devbridgetest::holdCalls({.function = "DevBridge_ExportItems"});
    // The engine is made here and not through copy(), since the window's run would hand it an id.
    auto engine = std::make_unique<CDoCopyExec>(true, false);
    // Taken before the engine is moved away. A QPointer turns null when the object is deleted, so
    // the callbacks below can test it.
    QPointer<CDoCopyExec> exec = engine.get();
    testsupport::whenReady(
        &window, [] { return devbridgetest::heldCalls("DevBridge_ExportItems") == 1; },
        [exec] {
            if (exec)
                exec->cancel();
        });
    // This copy does not go through the window's run, so it gets its own time limit: past it the
    // copy is cancelled and the controls are reset, instead of the test waiting without end.
    const testsupport::Deadline deadline("the copy", CopyWindow::CopyDeadlineMs, [exec] {
        if (exec)
            exec->cancel();
        devbridgetest::resetControls();
    });
    const quint64 status = DO_EXEC(nullptr, &window, std::move(engine), &CDoCopyExec::doCopy,
                                   side(TRANS_DEVICE2PC, allPhotos()), side(TRANS_DEVICE2PC, {}, {pcPath()}));

    EXPECT_EQ(status, DevStatusCancelled);
    const std::vector<std::wstring> exports = argumentsOf(env, "DevBridge_ExportItems");
    const std::vector<std::wstring> cancels = argumentsOf(env, "DevBridge_Cancel");
    ASSERT_EQ(exports.size(), 1u);
    ASSERT_FALSE(cancels.empty());
    // The operation id is the last argument, so the text after the last blank is the id in its
    // brackets.
    const std::wstring op = exports.front().substr(exports.front().rfind(L' ') + 1);
    EXPECT_EQ(cancels.back(), op);
    // substr(1) drops the opening bracket, and stoll stops reading at the closing one.
    EXPECT_GE(std::stoll(op.substr(1)), FirstOperationId) << "an id of the process's counter";
    EXPECT_TRUE(TransferEnv::partialFiles(pcFolder).empty());
}

TEST_F(CopyEngine, CancelBeforeTheCopyStartsKeepsItFromStarting)
{
    start();
    // Loading is switched off before it is switched on, so a cancel at the off change comes before
    // the library call. The engine already exists then, and no null check is needed.
    window.duringLoading = [this](bool loading) {
        if (!loading)
            window.exec->cancel();
    };
    EXPECT_EQ(copy(true, side(TRANS_DEVICE2PC, allPhotos()), side(TRANS_DEVICE2PC, {}, {pcPath()})),
              DevStatusCancelled);
    EXPECT_TRUE(env.calls("DevBridge_ExportItems").empty());
    EXPECT_TRUE(fs::is_empty(pcFolder));
    // A copy that never started must not leave the program marked as transferring.
    EXPECT_EQ(CUIController::instance()->transferState(), CUIController::NoTransfer);
}

TEST_F(CopyEngine, OneClickSourceLostWhileItsCategoryLoadsStopsBeforeTheCopy)
{
    start();
    // Contacts need their category loaded before they can be copied. Holding that call keeps the
    // transfer in the load while the devices go offline.
    devbridgetest::holdCalls({.function = "DevBridge_LoadCategory"});
    testsupport::whenReady(
        &window, [] { return devbridgetest::heldCalls("DevBridge_LoadCategory") == 1; },
        [this] {
            // Another device's loss changes nothing; the source's stops the transfer.
            env.harness.inject(7, DevOffLine);
            // The held load is still there, so the notice for device 7, which takes no part in the
            // transfer, did not end it.
            EXPECT_EQ(devbridgetest::heldCalls("DevBridge_LoadCategory"), 1);
            env.harness.inject(1, DevOffLine);
        });
    const quint64 status = copy(false, side(TRANS_DEVICE2DEVICE, {idOf({1, DT_Contact}), idOf({1, DT_Photo})}),
                                side(TRANS_DEVICE2DEVICE, {idOf({2})}));

    EXPECT_EQ(status, DevStatusCancelled);
    const std::vector<std::wstring> cancels = argumentsOf(env, "DevBridge_Cancel");
    ASSERT_FALSE(cancels.empty()) << "no cancel reached the library";
    EXPECT_EQ(cancels.front(), L"[5683]") << "the load's operation";
    // Neither the listing that follows a load nor the copy itself may happen once the source is
    // gone.
    EXPECT_TRUE(env.calls("DevBridge_GetChildren").empty());
    EXPECT_TRUE(env.calls("DevBridge_CopyItems").empty());
    EXPECT_TRUE(env.storedFiles(2, DT_Photo).empty());
}

// 1-Click messages come from a backup that takes seconds: a cancel that
// comes as the load is announced, while its call is on its way into the
// library, or while the backup runs, ends the transfer there.
enum class CancelAt
{
    // From the window's loading callback, before the library is called at all.
    LoadAnnounced,
    // The library call has been made but is held, so the backup has not begun.
    LoadHeld,
    // The progress shows that at least one byte has moved.
    BackupRunning
};

TEST_F(CopyEngine, OneClickCancelAroundTheBackupLoadEndsTheLoad)
{
    // Four seconds leave enough time to catch the backup while it runs, and make a load that
    // ignored the cancel show as finished.
    anna->set("Backup", "DurationMs", "4000");
    start();
    const auto backupRanToItsEnd = [] {
        TaskProgressRecord record;
        record.reset();
        // A total of 0 means that nothing was measured yet, so it does not count as finished.
        return DevBridge_GetProgress(&record, CKvID(5683)) == 0 && record.total > 0 && record.done >= record.total;
    };
    for (CancelAt at : {CancelAt::LoadAnnounced, CancelAt::LoadHeld, CancelAt::BackupRunning}) {
        SCOPED_TRACE(static_cast<int>(at));
        devbridgetest::clearCalls();
        // The window's next id is 5683 again in every round, which the progress check above has
        // written in as a fixed number.
        window.lastId = 5682;
        window.loading.clear();
        window.duringLoading = nullptr;
        switch (at) {
        case CancelAt::LoadAnnounced:
            window.duringLoading = [this](bool loading) {
                // Only the first time loading is switched on triggers the cancel, since that is
                // the announcement of the load.
                if (loading && window.loading.count(true) == 1)
                    window.exec->cancel();
            };
            break;
        case CancelAt::LoadHeld:
            devbridgetest::holdCalls({.function = "DevBridge_LoadCategory"});
            testsupport::whenReady(
                &window, [] { return devbridgetest::heldCalls("DevBridge_LoadCategory") == 1; },
                [this] {
                    if (window.exec)
                        window.exec->cancel();
                    // A cancel that misses the held load: it is let go, to run to its end.
                    testsupport::whenReady(
                        &window, [] { return devbridgetest::heldCalls() == 0; }, [] { devbridgetest::releaseCalls(); },
                        20000);
                });
            break;
        case CancelAt::BackupRunning:
            // One byte is the smallest sign that the backup has started, so the cancel falls close
            // to its beginning.
            cancelOnceMoved(1);
            break;
        }
        const quint64 status = copy(false, side(TRANS_DEVICE2PC, {idOf({1, DT_Message})}),
                                    side(TRANS_DEVICE2PC, {}, {pcPath()}));

        EXPECT_EQ(status, DevStatusCancelled);
        // A cancel at the announcement has to prevent the call; in the other two rounds the call
        // was already made, exactly once.
        EXPECT_EQ(env.calls("DevBridge_LoadCategory").size(), at == CancelAt::LoadAnnounced ? 0u : 1u);
        EXPECT_FALSE(backupRanToItsEnd());
        EXPECT_TRUE(env.calls("DevBridge_GetChildren").empty());
        EXPECT_TRUE(env.calls("DevBridge_ExportItems").empty());
        EXPECT_TRUE(fs::is_empty(pcFolder));
        // Clears the hold of this round, so that the next one does not find its load call held.
        devbridgetest::resetControls();
    }
}

TEST_F(CopyEngine, WindowsOfflineNoticeStopsTheCopyOfItsDevicesOnly)
{
    start();
    devbridgetest::holdCalls({.function = "DevBridge_CopyItems"});
    testsupport::whenReady(
        &window, [] { return devbridgetest::heldCalls("DevBridge_CopyItems") == 1; },
        [this] {
            // Neither -1 nor 3 is the source or the destination, which are 1 and 2, so no cancel
            // may follow from these two notices.
            emit window.sigDevOffline(-1);
            emit window.sigDevOffline(3);
            EXPECT_TRUE(env.calls("DevBridge_Cancel").empty());
            emit window.sigDevOffline(2); // the destination
        });
    EXPECT_EQ(copy(true, side(TRANS_DEVICE2DEVICE, allPhotos()), side(TRANS_DEVICE2DEVICE, {idOf({2})})),
              DevStatusCancelled);
}

TEST_F(CopyEngine, DeviceUnpluggedPartWayFailsTheRestAndLeavesNoHalfFile)
{
    // The limit of 1048576 bytes lies beyond the 300000 of beach.jpg and well within the 6291579
    // of harbour.jpg, so the device goes away in the middle of the last file.
    anna->set("Faults", "UnplugAfterBytes", std::to_string(1 << 20));
    start();
    const quint64 status = copy(true, side(TRANS_DEVICE2PC, allPhotos()), side(TRANS_DEVICE2PC, {}, {pcPath()}));

    EXPECT_EQ(status, makeStatus(devbridge::PlaceExport, devbridge::CodeDeviceGone));
    EXPECT_EQ(env.exportedFiles(pcFolder, DT_Photo), filesOf(photos, {"beach.jpg", "empty.jpg"}));
    EXPECT_TRUE(TransferEnv::partialFiles(pcFolder).empty());
    EXPECT_EQ(resultOf(5683).failedPerType, (std::map<int, std::list<std::wstring>>{{DT_Photo, {L"harbour.jpg"}}}));
}

TEST_F(CopyEngine, FullDeviceTakesWhatFitsAndReportsTheRest)
{
    // beach.jpg with 300000 bytes fits into the 500000 free, and harbour.jpg with 6291579 does
    // not.
    ben->set("Device", "AmountDataAvailable", std::to_string(500000));
    start();
    std::list<QString> files;
    // harbour.jpg comes before empty.jpg here, and the failures are expected in that same order.
    // The status is the one for full storage, although an empty file alone would be refused as
    // unsupported.
    for (const char* name : {"beach.jpg", "harbour.jpg", "empty.jpg"}) {
        testsupport::writeFileBytes(pcFolder / name, photos.at(name).bytes);
        files.push_back(QString::fromStdString((pcFolder / name).string()));
    }
    const quint64 status = copy(true, side(TRANS_PC2DEVICE, {}, files), side(TRANS_PC2DEVICE, {idOf({2, DT_Photo})}));

    EXPECT_EQ(status, makeStatus(devbridge::PlaceImport, devbridge::CodeStorageFull));
    EXPECT_EQ(env.storedFiles(2, DT_Photo), filesOf(photos, {"beach.jpg"}));
    EXPECT_TRUE(TransferEnv::partialFiles(env.harness.fixture.root()).empty());
    EXPECT_EQ(resultOf(5683).failedPerType,
              (std::map<int, std::list<std::wstring>>{{DT_Photo, {L"harbour.jpg", L"empty.jpg"}}}));
}

TEST_F(CopyEngine, UnreadableSourceFailsAloneAndTheOthersArrive)
{
    // The fault is given as type and key with a slash between them; key 0 of the list is
    // beach.jpg, the first photo to be read.
    anna->set("Faults", "UnreadableItems", "17/" + std::to_string(photoKeys.at(0)));
    start();
    const quint64 status = copy(true, side(TRANS_DEVICE2PC, allPhotos()), side(TRANS_DEVICE2PC, {}, {pcPath()}));

    // The status reports the failure although the other two files arrived; which ones failed is
    // found in the result's lists.
    EXPECT_EQ(status, makeStatus(devbridge::PlaceExport, devbridge::CodeReadFailed));
    EXPECT_EQ(env.exportedFiles(pcFolder, DT_Photo), filesOf(photos, {"empty.jpg", "harbour.jpg"}));
    const OperationResult result = resultOf(5683);
    EXPECT_EQ(result.failedPerType, (std::map<int, std::list<std::wstring>>{{DT_Photo, {L"beach.jpg"}}}));
    // Only the photos that arrived are counted, so three sources give 2.
    EXPECT_EQ(result.countPerType, (std::map<int, int>{{DT_Photo, 2}}));
}

// beach.jpg in two albums, harbour.jpg in one, empty.jpg in none; both songs in a playlist.
void fillAlbumsAndPlaylist(testsupport::FixtureDevice* device, const std::vector<int32_t>& photoKeys,
                           const std::vector<int32_t>& songKeys)
{
    // The container's key is needed to add entries to it. Entries refer to photos by key, so
    // beach.jpg can be in both albums while it is stored once.
    const int32_t holiday = device->addContainer(DT_Album, "Holiday");
    device->addEntry(DT_Album, holiday, DT_Photo, photoKeys.at(0));
    device->addEntry(DT_Album, holiday, DT_Photo, photoKeys.at(2));
    const int32_t best = device->addContainer(DT_Album, "Best");
    device->addEntry(DT_Album, best, DT_Photo, photoKeys.at(0));
    // Playlists are containers of type DT_Music, while the songs in them are items of type
    // DT_MusicAllSong.
    const int32_t running = device->addContainer(DT_Music, "Running");
    for (int32_t song : songKeys)
        device->addEntry(DT_Music, running, DT_MusicAllSong, song);
}

TEST_F(CopyEngine, OneClickCopiesEveryPhotoAndSongOnceWithTheirAlbumsAndPlaylists)
{
    fillAlbumsAndPlaylist(anna, photoKeys, songKeys);
    start();
    // DT_Photo is given twice on purpose, as the tiles report it for photos and albums. It is
    // passed on twice, yet each photo arrives once.
    const std::list<CKvID> chosen = {idOf({1, DT_MusicAllSong}), idOf({1, DT_Photo}), idOf({1, DT_Movies}),
                                     idOf({1, DT_Photo})};
    const quint64 status = copy(false, side(TRANS_DEVICE2DEVICE, chosen), side(TRANS_DEVICE2DEVICE, {idOf({2})}));

    EXPECT_EQ(status, 0u);
    std::list<CKvID> sent = chosen;
    // In 1-Click mode the engine adds the playlist and album categories behind the chosen ones,
    // once each, even with photos chosen twice.
    sent.insert(sent.end(), {idOf({1, DT_Music}), idOf({1, DT_Album})});
    EXPECT_EQ(argumentsOf(env, "DevBridge_CopyItems"), std::vector<std::wstring>{listText(sent) + L" [2] [5683]"});
    // Stored under unique names, so an item copied twice would show as a second file.
    EXPECT_EQ(env.storedFiles(2, DT_MusicAllSong), songs);
    EXPECT_EQ(env.storedFiles(2, DT_Photo), photos) << "photos in no album arrive too";
    using Containers = std::map<std::wstring, std::multiset<std::wstring>>;
    // The names in a container are kept as a multiset, so a photo entered twice in the same album
    // would not go unnoticed.
    EXPECT_EQ(env.containersOf(2, DT_Album),
              (Containers{{L"Best", {L"beach.jpg"}}, {L"Holiday", {L"beach.jpg", L"harbour.jpg"}}}));
    EXPECT_EQ(env.containersOf(2, DT_Music), (Containers{{L"Running", {L"one.mp3", L"two.mp3"}}}));
    EXPECT_EQ(resultOf(5683).countPerType, (std::map<int, int>{{DT_MusicAllSong, 2}, {DT_Photo, 3}, {DT_Movies, 1}}))
        << "each item counted once";
    const QStringList usage = env.usageActions();
    // The number is the sum of the items copied: 2 songs, 3 photos and 1 movie make 6.
    EXPECT_TRUE(usage.contains(QStringLiteral("1click_trans_file_select/number(cnt)/6/1")));
    EXPECT_FALSE(usage.join(QLatin1Char(' ')).contains(QStringLiteral("my_device")));
}

TEST_F(CopyEngine, OneClickItemsAsThePreparePageHandsThemOverBringTheirAlbumsAndPlaylists)
{
    fillAlbumsAndPlaylist(anna, photoKeys, songKeys);
    start();
    // Single items are chosen here instead of whole categories, so the albums and playlists have
    // to follow from the items' types.
    std::list<CKvID> chosen = env.itemsOf(1, DT_Photo);
    chosen.splice(chosen.end(), env.itemsOf(1, DT_MusicAllSong));
    // Makes sure that all 3 photos and 2 songs were listed, since with an empty list the copy
    // would have nothing to prove.
    ASSERT_EQ(chosen.size(), photos.size() + songs.size());
    const quint64 status = copy(false, side(TRANS_DEVICE2DEVICE, chosen), side(TRANS_DEVICE2DEVICE, {idOf({2})}));

    EXPECT_EQ(status, 0u);
    EXPECT_EQ(env.storedFiles(2, DT_Photo), photos);
    EXPECT_EQ(env.storedFiles(2, DT_MusicAllSong), songs);
    using Containers = std::map<std::wstring, std::multiset<std::wstring>>;
    EXPECT_EQ(env.containersOf(2, DT_Album),
              (Containers{{L"Best", {L"beach.jpg"}}, {L"Holiday", {L"beach.jpg", L"harbour.jpg"}}}));
    EXPECT_EQ(env.containersOf(2, DT_Music), (Containers{{L"Running", {L"one.mp3", L"two.mp3"}}}));
    EXPECT_EQ(resultOf(5683).countPerType, (std::map<int, int>{{DT_MusicAllSong, 2}, {DT_Photo, 3}}));
}

TEST_F(CopyEngine, OneClickExportsEveryPhotoOnce)
{
    fillAlbumsAndPlaylist(anna, photoKeys, songKeys);
    start();
    // Whole categories are exported to the PC here, with albums and a playlist present, and
    // beach.jpg must not come out once more for each of its albums.
    const std::list<CKvID> chosen = {idOf({1, DT_Photo}), idOf({1, DT_MusicAllSong})};
    EXPECT_EQ(copy(false, side(TRANS_DEVICE2PC, chosen), side(TRANS_DEVICE2PC, {}, {pcPath()})), 0u);
    EXPECT_EQ(env.exportedFiles(pcFolder, DT_Photo), photos);
    EXPECT_EQ(env.exportedFiles(pcFolder, DT_MusicAllSong), songs);
}

TEST_F(CopyEngine, MyDeviceModePassesTheSourcesAsTheyCame)
{
    start();
    // The same categories as in the 1-Click test, but in My Device mode nothing is added for
    // albums or playlists and no category is loaded first.
    const std::list<CKvID> chosen = {idOf({1, DT_MusicAllSong}), idOf({1, DT_Photo})};
    EXPECT_EQ(copy(true, side(TRANS_DEVICE2DEVICE, chosen), side(TRANS_DEVICE2DEVICE, {idOf({2})})), 0u);
    EXPECT_EQ(argumentsOf(env, "DevBridge_CopyItems"), std::vector<std::wstring>{listText(chosen) + L" [2] [5683]"});
    EXPECT_EQ(env.storedFiles(2, DT_Photo), photos);
    EXPECT_TRUE(env.calls("DevBridge_LoadCategory").empty());
}

// 1-Click loads of backup-based categories: once per group, under the
// current operation id, then a fresh id for what follows.
struct LoadCase
{
    const char* name;
    std::list<CKvID> sources;
    // Skips the loading, so the copy runs under the first id it was handed.
    bool notDecrypt;
    std::vector<std::wstring> loads;
    // Only listings of device 1's types in the twenties are compared; the others are left out by
    // the loop below.
    std::vector<std::wstring> listings;
    // The last of these is the id the copy itself has to run under.
    QVector<int> handedIds;
};

TEST_F(CopyEngine, OneClickLoadsEachGroupOfBackupCategoriesOnce)
{
    start();
    // The ids run on from case to case: the first uses 5683 for the load and 5684 for the rest,
    // the second only 5685, the third 5686 and 5687. A new case that loads something moves all the
    // numbers after it by two. Each pair is loaded once, through its first category, and then both
    // are listed.
    const std::vector<LoadCase> cases = {
        {"voice mail and messages",
         {idOf({1, 27}), idOf({1, 28})},
         false,
         {L"[1][27] [5683]"},
         {L"[1][27] \"\" [5684]", L"[1][28] \"\" [5684]"},
         {5683, 5684}},
        {"not decrypted", {idOf({1, 27}), idOf({1, 28})}, true, {}, {}, {5685}},
        {"notes and contacts",
         {idOf({1, 26}), idOf({1, 29})},
         false,
         {L"[1][26] [5686]"},
         {L"[1][26] \"\" [5687]", L"[1][29] \"\" [5687]"},
         {5686, 5687}},
        {"a message item", {idOf({1, 28, 1})}, false, {}, {}, {5688}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        devbridgetest::clearCalls();
        // Only the record of ids is emptied; the counter behind it is left alone, so the numbers
        // go on rising.
        window.handedIds.clear();
        copy(false, side(TRANS_DEVICE2PC, c.sources), side(TRANS_DEVICE2PC, {}, {pcPath()}), c.notDecrypt);
        EXPECT_EQ(argumentsOf(env, "DevBridge_LoadCategory"), c.loads);
        std::vector<std::wstring> listings;
        for (const std::wstring& call : argumentsOf(env, "DevBridge_GetChildren"))
            if (call.find(L"[1][2") == 0)
                listings.push_back(call);
        EXPECT_EQ(listings, c.listings);
        EXPECT_EQ(window.handedIds, c.handedIds);
        const std::vector<std::wstring> exports = argumentsOf(env, "DevBridge_ExportItems");
        // Needed before front() is read below; it also shows that every case, loaded or not, ends
        // in exactly one export.
        ASSERT_EQ(exports.size(), 1u);
        const std::wstring lastId = L" [" + std::to_wstring(c.handedIds.back()) + L"]";
        // Compares only the end of the logged arguments, where the operation id stands; the
        // sources and the folder are not checked here.
        EXPECT_EQ(exports.front().substr(exports.front().size() - lastId.size()), lastId)
            << "the copy runs under the last id";
    }
    // Looked for after all the cases: it comes from the second one, the only one that runs without
    // decrypting.
    EXPECT_TRUE(env.usageActions().contains(QStringLiteral("itunes_backup/not_decrypt/1/1")));
}

} // namespace
