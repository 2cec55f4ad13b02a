// The work objects of the content pages over a folder device, with the
// device library's call log: operation ids, the parallel category refresh
// (signal order, newest-first pictures, the device wait, cancel), child
// lists, and the item operations on success, failure and unplug.

#include "ContentFixtures.h"
#include "ControllerHarness.h"
#include "DataType.h"
#include "ThreadHandOver.h"
#include "content/jobs/BackupExecs.h"
#include "content/jobs/ItemExecs.h"
#include "content/jobs/RefreshExec.h"
#include "core/controller/DevInfoExec.h"
#include "core/controller/LoadedCategories.h"
#include "core/tasks/CoreMetaTypes.h"
#include "core/tasks/OperationIds.h"
#include "core/tasks/SyncExec.h"
#include "core/tasks/SyncTaskMgr.h"
#include "core/text/DisplayText.h"

#include "support/QtWait.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include <cstring>
#include <functional>
#include <future>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

using contenttest::pngBytes;
using controllertest::makeId;

namespace {

constexpr int Device = 1;
// A status the device library could answer.
constexpr DevBridgeStatus Refused = 0xE0045;

class Owner : public QObject, public CThreadOwerObj
{
};

bool onGuiThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

std::string idText(const CKvID& id)
{
    std::string out;
    for (uint32_t i = 0; i < id.size(); i += 4) {
        int32_t segment = 0;
        std::memcpy(&segment, id.data() + i, 4);
        out += "[" + std::to_string(segment) + "]";
    }
    return out;
}

std::vector<std::string> idTexts(const QVector<CKvID>& ids)
{
    std::vector<std::string> out;
    for (const CKvID& id : ids)
        out.push_back(idText(id));
    return out;
}

// One device with items of the categories the work objects touch; messages
// and voice mails sit behind a backup with a password.
class WorkObjects : public ::testing::Test
{
public:
    void SetUp() override
    {
        registerCoreMetaTypes();
        testsupport::FixtureDevice& phone = h.addDevice(Device);
        device = &phone;
        const std::string picture = pngBytes({8, 8}, Qt::green);
        // Newest first, compared unsigned: -1 is the largest time; equal
        // times keep their listed order; an unreadable time goes last.
        photoOld = phone.addMedia(DT_Photo, "old.png", picture, {{"A_CTIME", "int64", "100"}});
        photoNoTime = phone.addMedia(DT_Photo, "none.png", picture);
        photoA = phone.addMedia(DT_Photo, "a.png", picture, {{"A_CTIME", "int64", "300"}});
        photoHuge = phone.addMedia(DT_Photo, "huge.png", picture, {{"A_CTIME", "int64", "-1"}});
        photoB = phone.addMedia(DT_Photo, "b.png", picture, {{"A_CTIME", "int64", "300"}});
        ringtone1 = phone.addMedia(DT_Ringtone, "bell.m4r", "bell");
        ringtone2 = phone.addMedia(DT_Ringtone, "horn.m4r", "horn");
        for (int i = 0; i < 3; ++i)
            songs.push_back(phone.addMedia(DT_MusicAllSong, "song" + std::to_string(i) + ".mp3", "mp3"));
        party = phone.addContainer(DT_Music, "Party");
        quiet = phone.addContainer(DT_Music, "Quiet");
        partyEntry = phone.addEntry(DT_Music, party, DT_MusicAllSong, songs[0]);
        phone.addRecord(DT_Note, {{"SUBJECT", "text", "Shopping"}});
        phone.addContact("Ada", "Lovelace");
        phone.addContact("Bob", "Builder");
        phone.addMessageThread("+49 555", {"Hello", "Hi"});
        phone.set("Backup", "Encrypted", "1").set("Backup", "Password", "secret");
        h.start();
        h.step();
        ASSERT_EQ(DevBridge_OpenDevice(CKvID(Device)), 0u);
        devbridgetest::clearCalls();
    }

    void TearDown() override
    {
        devbridgetest::resetControls();
        EXPECT_TRUE(CSyncTaskMgr::instance()->stopAndWaitAll(10000));
    }

    CKvID category(int type) const { return makeId({Device, type}); }
    CKvID item(int type, int32_t key) const { return makeId({Device, type, key}); }
    std::string itemText(int type, int32_t key) const { return idText(item(type, key)); }

    void unplug()
    {
        device->setConnected(false);
        h.step();
    }

    controllertest::ControllerHarness h;
    testsupport::FixtureDevice* device = nullptr;
    int32_t photoOld = 0, photoNoTime = 0, photoA = 0, photoHuge = 0, photoB = 0;
    int32_t ringtone1 = 0, ringtone2 = 0, party = 0, quiet = 0, partyEntry = 0;
    std::vector<int32_t> songs;
};

// What one refresh announced, in the order the GUI thread received it.
struct RefreshLog
{
    explicit RefreshLog(CRefreshExec* exec)
    {
        QObject::connect(exec, &CRefreshExec::sigInitFinished, &context,
                         [this](CKvID id, QVector<CKvID> items, QVector<int> itemDays) {
                             events.push_back("list " + idText(id));
                             lists.push_back({id, items});
                             days[idText(id)] = itemDays;
                             allOnGui = allOnGui && onGuiThread();
                         });
        QObject::connect(exec, &CRefreshExec::sigiCloudSwitchOn, &context, [this](CKvID id, bool on) {
            events.push_back("icloud " + idText(id) + (on ? " on" : " off"));
        });
        QObject::connect(exec, &CRefreshExec::sigPasswordProtected, &context,
                         [this](bool encrypted) { events.push_back(encrypted ? "encrypted" : "plain"); });
    }

    QVector<CKvID> itemsOf(const CKvID& id) const
    {
        for (const auto& [listed, items] : lists) {
            if (listed == id)
                return items;
        }
        return {};
    }

    QObject context;
    std::vector<std::string> events;
    std::vector<std::pair<CKvID, QVector<CKvID>>> lists;
    std::map<std::string, QVector<int>> days;
    bool allOnGui = true;
};

// Runs exec->run on a thread of its own while the GUI thread handles
// events (the threads' lists reach the GUI thread); during runs on the GUI
// thread meanwhile, until it returns true.
quint64 runAside(CRefreshExec* exec, QVector<CKvID> ids, bool reload, const std::function<bool()>& during = {})
{
    auto result = std::async(std::launch::async, [&] { return exec->run(ids, reload); });
    bool duringDone = !during;
    EXPECT_TRUE(testsupport::waitUntil([&] {
        if (!duringDone)
            duringDone = during();
        return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }));
    return result.get();
}

} // namespace

TEST_F(WorkObjects, EveryOperationTakesTheNextIdOfOneCounter)
{
    CRefreshExec refresh(false);
    CGetDetailExec detail;
    const CKvID next = newOperationId();
    EXPECT_GE(refresh.operationId().toInt(), FirstOperationId);
    EXPECT_EQ(detail.operationId().toInt(), refresh.operationId().toInt() + 1);
    EXPECT_EQ(next.toInt(), detail.operationId().toInt() + 1);

    // The id goes with the cancel sent at the task's end, and nowhere else.
    Owner owner;
    auto exec = std::make_unique<CRefreshExec>(false);
    const CKvID op = exec->operationId();
    EXPECT_EQ(runRefreshExec(&owner, std::move(exec), {category(DT_Ringtone)}, false), 0u);
    EXPECT_EQ(h.callLines({"DevBridge_Cancel"}), std::vector<std::string>{"Cancel " + idText(op)});
    for (const devbridgetest::Call& call : devbridgetest::calls()) {
        if (call.function != "DevBridge_Cancel") {
            EXPECT_EQ(call.arguments.find(QString::fromStdString(idText(op)).toStdWString()), std::wstring::npos)
                << call.function;
        }
    }
}

TEST_F(WorkObjects, RefreshListsEveryCategoryOnceWithPicturesNewestFirst)
{
    Owner owner;
    auto exec = std::make_unique<CRefreshExec>(false);
    RefreshLog log(exec.get());
    const QVector<CKvID> ids{category(DT_Ringtone), category(DT_Photo), category(DT_Note), category(DT_Contact),
                             category(DT_Message)};
    EXPECT_EQ(runRefreshExec(&owner, std::move(exec), ids, false), 0u);

    // Notes and contacts say whether iCloud keeps them before their lists
    // come; messages whether their backup is encrypted. One list each, on
    // the GUI thread.
    ASSERT_EQ(log.lists.size(), 5u);
    EXPECT_TRUE(log.allOnGui);
    auto position = [&](const std::string& event) {
        return std::find(log.events.begin(), log.events.end(), event) - log.events.begin();
    };
    for (int type : {DT_Note, DT_Contact}) {
        const std::string id = idText(category(type));
        EXPECT_LT(position("icloud " + id + " off"), position("list " + id)) << type;
    }
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "encrypted"), 1);
    for (const CKvID& id : ids)
        EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "list " + idText(id)), 1) << idText(id);

    EXPECT_EQ(
        idTexts(log.itemsOf(category(DT_Photo))),
        (std::vector<std::string>{itemText(DT_Photo, photoHuge), itemText(DT_Photo, photoA), itemText(DT_Photo, photoB),
                                  itemText(DT_Photo, photoOld), itemText(DT_Photo, photoNoTime)}));
    // Each picture comes with the day of the time it was sorted by (time 0
    // when it has none); other categories come without days.
    EXPECT_EQ(log.days[idText(category(DT_Photo))],
              (QVector<int>{dateKey(Device, -1), dateKey(Device, 300), dateKey(Device, 300), dateKey(Device, 100),
                            dateKey(Device, 0)}));
    EXPECT_TRUE(log.days[idText(category(DT_Ringtone))].isEmpty());
    EXPECT_EQ(idTexts(log.itemsOf(category(DT_Ringtone))),
              (std::vector<std::string>{itemText(DT_Ringtone, ringtone1), itemText(DT_Ringtone, ringtone2)}));
    // Contacts come with their letter headings (the grouped list).
    EXPECT_EQ(log.itemsOf(category(DT_Contact)).size(), 4);
    // The backup was never made: messages list nothing yet.
    EXPECT_TRUE(log.itemsOf(category(DT_Message)).isEmpty());

    // Without reload only notes and contacts are loaded, once each; the
    // pictures' times are read once, all in one call, not one call a
    // picture nor at every comparison.
    std::vector<std::string> loads = h.callLines({"DevBridge_LoadCategory"});
    std::sort(loads.begin(), loads.end());
    EXPECT_EQ(loads, (std::vector<std::string>{"LoadCategory " + idText(category(DT_Note)) + " [0]",
                                               "LoadCategory " + idText(category(DT_Contact)) + " [0]"}));
    const auto timeReads = [&](const std::string& function) {
        std::vector<std::wstring> reads;
        for (const devbridgetest::Call& call : h.calls(function)) {
            if (call.arguments.find(L"{A_CTIME}") != std::wstring::npos)
                reads.push_back(call.arguments);
        }
        return reads;
    };
    EXPECT_TRUE(timeReads("DevBridge_GetAttributes").empty());
    EXPECT_EQ(timeReads("DevBridge_GetAttributesOfMany"), std::vector<std::wstring>{L"[] 5 ids {A_CTIME}"});
    EXPECT_TRUE(isCategoryLoaded(category(DT_Note)));
}

// With reload every category loads on a thread of its own, all at once.
TEST_F(WorkObjects, RefreshLoadsCategoriesInParallel)
{
    devbridgetest::holdCalls({.function = "DevBridge_LoadCategory"});
    Owner owner;
    auto exec = std::make_unique<CRefreshExec>(false);
    RefreshLog log(exec.get());
    int mostHeld = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        mostHeld = std::max(mostHeld, devbridgetest::heldCalls("DevBridge_LoadCategory"));
        if (mostHeld >= 3)
            devbridgetest::releaseCalls();
    });
    watch.start(2);
    const QVector<CKvID> ids{category(DT_Photo), category(DT_Ringtone), category(DT_MusicAllSong)};
    EXPECT_EQ(runRefreshExec(&owner, std::move(exec), ids, true), 0u);
    EXPECT_EQ(mostHeld, 3);
    EXPECT_EQ(log.lists.size(), 3u);
    EXPECT_EQ(log.itemsOf(category(DT_MusicAllSong)).size(), 3);
}

// A reload loads every category once: notes and contacts, which are loaded
// before their iCloud state is asked, are not loaded again for their list.
TEST_F(WorkObjects, ReloadLoadsEveryCategoryOnce)
{
    Owner owner;
    auto exec = std::make_unique<CRefreshExec>(false);
    RefreshLog log(exec.get());
    const QVector<CKvID> ids{category(DT_Ringtone), category(DT_Note), category(DT_Contact)};
    EXPECT_EQ(runRefreshExec(&owner, std::move(exec), ids, true), 0u);
    EXPECT_EQ(log.lists.size(), 3u);
    EXPECT_EQ(log.itemsOf(category(DT_Contact)).size(), 4);
    std::vector<std::string> loads = h.callLines({"DevBridge_LoadCategory"});
    std::sort(loads.begin(), loads.end());
    std::vector<std::string> expected;
    for (const CKvID& id : ids)
        expected.push_back("LoadCategory " + idText(id) + " [0]");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(loads, expected);
}

TEST_F(WorkObjects, RefreshOfNothingReturnsAtOnce)
{
    CRefreshExec exec(false);
    RefreshLog log(&exec);
    EXPECT_EQ(exec.run({}, true), 0u);
    EXPECT_TRUE(log.events.empty());
    EXPECT_TRUE(h.callLines({"DevBridge_OpenDevice", "DevBridge_LoadCategory"}).empty());
}

// The device is listed as ready but does not open: the run waits for it,
// and leaves that wait when the device goes (0xE1F0001) or when it is
// cancelled (0xE5A0001), touching no category.
TEST_F(WorkObjects, DeviceWaitEndsOnUnplugAndOnCancel)
{
    for (const bool unplugged : {false, true}) {
        SCOPED_TRACE(unplugged ? "unplugged" : "cancelled");
        devbridgetest::failCalls({.function = "DevBridge_OpenDevice"}, Refused, -1);
        devbridgetest::clearCalls();
        CRefreshExec exec(false);
        RefreshLog log(&exec);
        const quint64 status = runAside(&exec, {category(DT_Photo)}, true, [&] {
            if (h.calls("DevBridge_OpenDevice").size() < 2)
                return false;
            if (unplugged)
                unplug();
            else
                exec.cancel();
            return true;
        });
        EXPECT_EQ(status, unplugged ? StatusDeviceGone : StatusRefreshCancelled);
        EXPECT_TRUE(log.events.empty());
        EXPECT_TRUE(h.callLines({"DevBridge_LoadCategory", "DevBridge_GetChildren"}).empty());
        if (!unplugged) {
            EXPECT_EQ(h.callLines({"DevBridge_Cancel"}),
                      std::vector<std::string>{"Cancel " + idText(exec.operationId())});
        }
        devbridgetest::clearFailures();
    }
}

// Cancelled while a category thread is inside the device library: the run
// waits for its threads (none outlives it), reports 0xE5A0001 and
// announces no list that ended after the cancel.
TEST_F(WorkObjects, CancelWhileThreadsRunReportsCancelledAndWaitsForThem)
{
    devbridgetest::holdCalls({.function = "DevBridge_LoadCategory", .idPrefix = category(DT_Photo)});
    CRefreshExec exec(false);
    RefreshLog log(&exec);
    bool cancelled = false;
    const quint64 status = runAside(&exec, {category(DT_Ringtone), category(DT_Photo)}, true, [&] {
        if (devbridgetest::heldCalls("DevBridge_LoadCategory") < 1 || log.lists.empty())
            return false;
        exec.cancel();
        cancelled = true;
        devbridgetest::releaseCalls();
        return true;
    });
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(status, StatusRefreshCancelled);
    ASSERT_EQ(log.lists.size(), 1u);
    EXPECT_EQ(log.lists.front().first, category(DT_Ringtone));
}

TEST_F(WorkObjects, DetailListsChildrenOrNothingWhenCancelled)
{
    struct Case
    {
        const char* what;
        CKvID id;
        quint64 result;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"playlist", item(DT_Music, party), 1, {idText(item(DT_Music, party) + CKvID(partyEntry))}},
        {"empty playlist", item(DT_Music, quiet), 0, {}},
        {"ringtones", category(DT_Ringtone), 1, {itemText(DT_Ringtone, ringtone1), itemText(DT_Ringtone, ringtone2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Owner owner;
        CGetDetailResult result;
        auto exec = std::make_unique<CGetDetailExec>();
        QObject::connect(exec.get(), &CGetDetailExec::sigEmitResult, &result, &CGetDetailResult::onReceiveResult);
        EXPECT_EQ(DO_EXEC(nullptr, &owner, std::move(exec), &CGetDetailExec::run, c.id, true), c.result);
        EXPECT_EQ(idTexts(result.items()), c.items);
        EXPECT_EQ(result.count(), static_cast<int>(c.items.size()));
    }

    CGetDetailExec cancelled;
    bool emitted = false;
    QObject::connect(&cancelled, &CGetDetailExec::sigEmitResult, [&] { emitted = true; });
    cancelled.cancel();
    EXPECT_EQ(cancelled.run(category(DT_Ringtone), true), ExecNoResult);
    EXPECT_FALSE(emitted);
}

// The page's destructor waits until the delete has left the device library.
TEST_F(WorkObjects, DeleteCancelledInsideTheLibraryCompletesWhenItReturns)
{
    devbridgetest::holdCalls({.function = "DevBridge_DeleteItems"});
    CDoDeleteItemExec exec;
    std::atomic<int> returned{0};
    QObject::connect(&exec, &CDoDeleteItemExec::sigDeviceCallReturned, [&] { ++returned; });
    auto result = std::async(std::launch::async, [&] { return exec.run({item(DT_Ringtone, ringtone1)}); });
    ASSERT_TRUE(devbridgetest::waitForHeldCalls(1, "DevBridge_DeleteItems"));
    EXPECT_FALSE(exec.hasReturned());
    EXPECT_EQ(returned.load(), 0);
    exec.cancel();
    devbridgetest::releaseCalls();
    EXPECT_EQ(result.get(), StatusItemJobCancelled);
    EXPECT_TRUE(exec.hasReturned());
    EXPECT_EQ(returned.load(), 1);
}

// Messages need a backup until one was made; the check says whether it
// will be encrypted, then how many items the backup holds. While a backup of
// the device runs, the data counts as readable without asking the device.
TEST_F(WorkObjects, NeedBackupCheckBeforeAndAfterTheBackup)
{
    {
        SCOPED_TRACE("while a backup runs");
        devbridgetest::clearCalls();
        Owner owner;
        auto exec = std::make_unique<CCheckNeedBackupExec>();
        EXPECT_EQ(DO_EXEC(nullptr, &owner, std::move(exec), &CCheckNeedBackupExec::run, category(DT_Message), true),
                  0u);
        EXPECT_TRUE(h.calls("DevBridge_CountChildren").empty());
    }
    for (const bool backedUp : {false, true}) {
        SCOPED_TRACE(backedUp ? "after the backup" : "before");
        devbridgetest::clearCalls();
        Owner owner;
        CCheckNeedBackupResult answer;
        auto exec = std::make_unique<CCheckNeedBackupExec>();
        QObject::connect(exec.get(), &CCheckNeedBackupExec::sigEmitResult, &answer,
                         &CCheckNeedBackupResult::onGetResult);
        EXPECT_EQ(DO_EXEC(nullptr, &owner, std::move(exec), &CCheckNeedBackupExec::run, category(DT_Message), false),
                  backedUp ? 0u : 1u);
        EXPECT_EQ(answer.encrypted(), !backedUp);
        EXPECT_EQ(answer.count(), backedUp ? 1 : 0);
        EXPECT_EQ(h.callLines({"DevBridge_CountChildren"}),
                  std::vector<std::string>{"CountChildren " + idText(category(DT_Message)) + " \"\""});

        ASSERT_EQ(setBackupPassword(category(DT_Message), QStringLiteral("secret")), 0u);
        ASSERT_EQ(DevBridge_LoadCategory(category(DT_Message), CKvID(0)), 0u);
    }
}

TEST_F(WorkObjects, DeviceFactsAreReadFromTheDevice)
{
    struct Case
    {
        int device;
        quint64 result;
        int factsOf;
        std::wstring name;
    };
    for (const Case& c : {Case{Device, 0, Device, L"Test iPhone"}, Case{7, static_cast<quint64>(-1), -1, L""}}) {
        SCOPED_TRACE(c.device);
        Owner owner;
        CRefreshInfoRlt facts;
        auto exec = std::make_unique<CDevInfoExec>();
        QObject::connect(exec.get(), &CDevInfoExec::getRefreshInfo, &facts, &CRefreshInfoRlt::onGetRefreshInfo);
        devbridgetest::clearCalls();
        EXPECT_EQ(DO_EXEC(nullptr, &owner, std::move(exec), &CDevInfoExec::run, c.device), c.result);
        EXPECT_EQ(facts.devInfo().devID, c.factsOf);
        EXPECT_EQ(facts.devInfo().deviceName, c.name);
        // Asked of the device, not taken from the controller's cache.
        EXPECT_FALSE(h.calls("DevBridge_GetAttributes").empty());
    }
}

// Each item operation: its result and the exact device calls it makes.
struct ItemCase
{
    const char* name;
    // Prepares the device (failures, unplug) before the run.
    std::function<void(WorkObjects*)> prepare;
    // Runs the operation through DO_EXEC; its result.
    std::function<quint64(WorkObjects*, Owner*)> run;
    // AnyFailure: any status but 0.
    quint64 result;
    // The expected calls, built from the fixture's keys.
    std::function<std::vector<std::string>(WorkObjects*)> calls;
};

void PrintTo(const ItemCase& c, std::ostream* out)
{
    *out << c.name;
}

class ItemOperations : public WorkObjects, public ::testing::WithParamInterface<ItemCase>
{
};

namespace {

std::string id(std::initializer_list<int32_t> segments)
{
    return idText(makeId(segments));
}

void nothing(WorkObjects*)
{
}

void refuse(const char* function)
{
    devbridgetest::failCalls({.function = function}, Refused);
}

quint64 deleteRingtones(WorkObjects* f, Owner* owner)
{
    std::list<CKvID> items{makeId({Device, DT_Ringtone, f->ringtone1}), makeId({Device, DT_Ringtone, f->ringtone2})};
    return DO_EXEC(nullptr, owner, std::make_unique<CDoDeleteItemExec>(), &CDoDeleteItemExec::run, items);
}

std::vector<std::string> deleteRingtonesCalls(WorkObjects* f)
{
    return {"DeleteItems {" + id({Device, DT_Ringtone, f->ringtone1}) + "," + id({Device, DT_Ringtone, f->ringtone2})
            + "}"};
}

// Adds songs 1 and 2 (none when empty) to the quiet playlist.
quint64 addToPlaylist(WorkObjects* f, Owner* owner, bool empty)
{
    auto exec = std::make_unique<CAddToPlaylistExec>();
    QObject::connect(
        exec.get(), &CAddToPlaylistExec::sigGetSelectedItems, exec.get(),
        [f, empty](std::list<CKvID>& items) {
            if (!empty && onGuiThread()) {
                items = {makeId({Device, DT_MusicAllSong, f->songs[1]}),
                         makeId({Device, DT_MusicAllSong, f->songs[2]})};
            }
            handOver(&items);
        },
        Qt::BlockingQueuedConnection);
    return DO_EXEC(nullptr, owner, std::move(exec), &CAddToPlaylistExec::run, makeId({Device, DT_Music}),
                   static_cast<int>(f->quiet));
}

std::vector<std::string> addToPlaylistCalls(WorkObjects* f)
{
    return {"AddToContainer {" + id({Device, DT_MusicAllSong, f->songs[1]}) + ","
            + id({Device, DT_MusicAllSong, f->songs[2]}) + "} \"\" " + id({Device, DT_Music, f->quiet})};
}

quint64 createAlbum(WorkObjects*, Owner* owner, const QString& name = QStringLiteral("Summer"))
{
    return DO_EXEC(nullptr, owner, std::make_unique<CCreateNewNameItemExec>(), &CCreateNewNameItemExec::run,
                   makeId({Device, DT_Album}), name, true);
}

quint64 createPlaylist(WorkObjects* f, Owner* owner, const QString& name)
{
    std::list<CKvID> songs{makeId({Device, DT_MusicAllSong, f->songs[0]})};
    return DO_EXEC(nullptr, owner, std::make_unique<CDoCreatePlaylistExec>(), &CDoCreatePlaylistExec::run,
                   makeId({Device, DT_Music}), name, songs);
}

quint64 checkPassword(Owner* owner, const QString& password)
{
    return DO_EXEC(nullptr, owner, std::make_unique<CCheckPasswordExec>(), &CCheckPasswordExec::run,
                   makeId({Device, DT_VoiceMail}), password);
}

constexpr quint64 AnyFailure = ~quint64(0) - 1;

// New items of the folder library get keys from 1000 on.
const std::string firstNewKey = "[1000]";

} // namespace

TEST_P(ItemOperations, ResultAndDeviceCalls)
{
    const ItemCase& c = GetParam();
    c.prepare(this);
    devbridgetest::clearCalls();
    Owner owner;
    const quint64 result = c.run(this, &owner);
    if (c.result == AnyFailure)
        EXPECT_NE(result, 0u);
    else
        EXPECT_EQ(result, c.result);
    const std::vector<std::string> operations = h.callLines({"DevBridge_DeleteItems", "DevBridge_AddToContainer",
                                                             "DevBridge_CreateChild", "DevBridge_Commit",
                                                             "DevBridge_SetAttribute", "DevBridge_CountChildren"});
    EXPECT_EQ(operations, c.calls(this));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ItemOperations,
    ::testing::Values(
        ItemCase{"DeleteTwoRingtones", nothing, deleteRingtones, 0, deleteRingtonesCalls},
        ItemCase{"DeleteRefused", [](WorkObjects*) { refuse("DevBridge_DeleteItems"); }, deleteRingtones, Refused,
                 deleteRingtonesCalls},
        ItemCase{"AddTwoSongsToPlaylist", nothing, [](WorkObjects* f, Owner* o) { return addToPlaylist(f, o, false); },
                 0, addToPlaylistCalls},
        ItemCase{"AddWithNothingSelectedCallsNothing", nothing,
                 [](WorkObjects* f, Owner* o) { return addToPlaylist(f, o, true); },
                 CAddToPlaylistExec::NothingSelected, [](WorkObjects*) { return std::vector<std::string>{}; }},
        ItemCase{"AddRefused", [](WorkObjects*) { refuse("DevBridge_AddToContainer"); },
                 [](WorkObjects* f, Owner* o) { return addToPlaylist(f, o, false); }, Refused, addToPlaylistCalls},
        // The album is committed under the id its creation handed out.
        ItemCase{"CreateAlbumAndCommitIt", nothing, [](WorkObjects* f, Owner* o) { return createAlbum(f, o); }, 0,
                 [](WorkObjects*) {
                     return std::vector<std::string>{"CreateChild " + id({Device, DT_Album})
                                                         + " \"\" {A_NAME} {\"Summer\"}",
                                                     "Commit " + firstNewKey};
                 }},
        // A refused creation commits nothing and is reported.
        ItemCase{"CreateAlbumRefusedCommitsNothing", [](WorkObjects*) { refuse("DevBridge_CreateChild"); },
                 [](WorkObjects* f, Owner* o) { return createAlbum(f, o); }, Refused,
                 [](WorkObjects*) {
                     return std::vector<std::string>{"CreateChild " + id({Device, DT_Album})
                                                     + " \"\" {A_NAME} {\"Summer\"}"};
                 }},
        ItemCase{"CreatePlaylistWithASong", nothing,
                 [](WorkObjects* f, Owner* o) { return createPlaylist(f, o, QStringLiteral("Road")); }, 0,
                 [](WorkObjects* f) {
                     return std::vector<std::string>{
                         "CreateChild " + id({Device, DT_Music}) + " \"\" {A_NAME} {\"Road\"}",
                         "AddToContainer {" + id({Device, DT_MusicAllSong, f->songs[0]}) + "} \"\" " + firstNewKey};
                 }},
        // A name a container of the category has (blanks and case aside) creates nothing.
        ItemCase{"CreatePlaylistOfATakenNameCallsNothing", nothing,
                 [](WorkObjects* f, Owner* o) { return createPlaylist(f, o, QStringLiteral(" PARTY ")); },
                 StatusNameTaken, [](WorkObjects*) { return std::vector<std::string>{}; }},
        ItemCase{"CreateAlbumOfATakenNameCallsNothing",
                 [](WorkObjects*) {
                     CKvID trips;
                     ASSERT_EQ(DevBridge_CreateChild(makeId({Device, DT_Album}), L"", &trips, {L"A_NAME"},
                                                     {CKvVarValue(std::wstring(L"Trips"))}),
                               0u);
                     devbridgetest::clearCalls();
                 },
                 [](WorkObjects* f, Owner* o) { return createAlbum(f, o, QStringLiteral("trips")); }, StatusNameTaken,
                 [](WorkObjects*) { return std::vector<std::string>{}; }},
        ItemCase{"CreatePlaylistWithoutNameCallsNothing", nothing,
                 [](WorkObjects* f, Owner* o) { return createPlaylist(f, o, QString()); }, 0,
                 [](WorkObjects*) { return std::vector<std::string>{}; }},
        // A refused creation fills nothing: no container id goes to the device.
        ItemCase{
            "CreatePlaylistRefusedAddsNothing", [](WorkObjects*) { refuse("DevBridge_CreateChild"); },
            [](WorkObjects* f, Owner* o) { return createPlaylist(f, o, QStringLiteral("Road")); }, Refused,
            [](WorkObjects*) {
                return std::vector<std::string>{"CreateChild " + id({Device, DT_Music}) + " \"\" {A_NAME} {\"Road\"}"};
            }},
        // Messages first; a refusal there leaves voice mails untried.
        ItemCase{"RightPasswordGoesToBothBackupCategories", nothing,
                 [](WorkObjects*, Owner* o) { return checkPassword(o, QStringLiteral("secret")); }, 0,
                 [](WorkObjects*) {
                     return std::vector<std::string>{
                         "SetAttribute " + id({Device, DT_Message}) + " A_BACKUP_PASSWORD ***",
                         "SetAttribute " + id({Device, DT_VoiceMail}) + " A_BACKUP_PASSWORD ***"};
                 }},
        ItemCase{
            "RefusedPasswordStopsAtMessages",
            [](WorkObjects*) {
                devbridgetest::failCalls({.function = "DevBridge_SetAttribute", .key = L"A_BACKUP_PASSWORD"}, Refused);
            },
            [](WorkObjects*, Owner* o) { return checkPassword(o, QStringLiteral("secret")); }, Refused,
            [](WorkObjects*) {
                return std::vector<std::string>{"SetAttribute " + id({Device, DT_Message}) + " A_BACKUP_PASSWORD ***"};
            }},
        // Unplugged: each operation still makes only its own calls, which fail.
        ItemCase{"DeleteOnUnpluggedDevice", [](WorkObjects* f) { f->unplug(); }, deleteRingtones, AnyFailure,
                 deleteRingtonesCalls},
        ItemCase{"CreateAlbumOnUnpluggedDevice", [](WorkObjects* f) { f->unplug(); },
                 [](WorkObjects* f, Owner* o) { return createAlbum(f, o); }, AnyFailure,
                 [](WorkObjects*) {
                     return std::vector<std::string>{"CreateChild " + id({Device, DT_Album})
                                                     + " \"\" {A_NAME} {\"Summer\"}"};
                 }}),
    [](const ::testing::TestParamInfo<ItemCase>& info) { return std::string(info.param.name); });

namespace {

// A device's pictures as it lists them (-1: without a time), and the
// listing positions in the order the refresh hands them over.
struct ListingOrder
{
    const char* name;
    std::vector<int64_t> times;
    std::vector<int> newestFirst;
};

class RefreshOrder : public ::testing::TestWithParam<ListingOrder>
{
public:
    void TearDown() override { EXPECT_TRUE(CSyncTaskMgr::instance()->stopAndWaitAll(10000)); }

protected:
    struct Refreshed
    {
        QVector<CKvID> photos;
        QVector<int> days;
    };

    // The photos of the started device as its refresh hands them over, with their days.
    static Refreshed refreshPhotos(controllertest::ControllerHarness& h)
    {
        h.step();
        EXPECT_EQ(DevBridge_OpenDevice(CKvID(Device)), 0u);
        Owner owner;
        auto exec = std::make_unique<CRefreshExec>(false);
        RefreshLog log(exec.get());
        const CKvID photos = makeId({Device, DT_Photo});
        EXPECT_EQ(runRefreshExec(&owner, std::move(exec), {photos}, false), 0u);
        return {log.itemsOf(photos), log.days[idText(photos)]};
    }
};

constexpr int64_t NoTime = -1;

} // namespace

// Whatever order the device lists its pictures in, they come newest first,
// equal times in their listed order, pictures without a time last, each
// with the day of its time.
TEST_P(RefreshOrder, PicturesComeNewestFirstWithTheirDays)
{
    registerCoreMetaTypes();
    controllertest::ControllerHarness h;
    testsupport::FixtureDevice& phone = h.addDevice(Device);
    const std::string picture = pngBytes({8, 8}, Qt::green);
    std::vector<int32_t> listed;
    for (int64_t time : GetParam().times) {
        const std::string name = "p" + std::to_string(listed.size()) + ".png";
        listed.push_back(time == NoTime
                             ? phone.addMedia(DT_Photo, name, picture)
                             : phone.addMedia(DT_Photo, name, picture, {{"A_CTIME", "int64", std::to_string(time)}}));
    }
    h.start();
    const Refreshed refreshed = refreshPhotos(h);

    std::vector<std::string> expected;
    QVector<int> days;
    for (int position : GetParam().newestFirst) {
        expected.push_back(idText(makeId({Device, DT_Photo, listed[static_cast<size_t>(position)]})));
        const int64_t time = GetParam().times[static_cast<size_t>(position)];
        days << dateKey(Device, time == NoTime ? 0 : time);
    }
    EXPECT_EQ(idTexts(refreshed.photos), expected);
    EXPECT_EQ(refreshed.days, days);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefreshOrder,
    ::testing::Values(ListingOrder{"NewestFirst", {900000, 500000, 500000, 100000}, {0, 1, 2, 3}},
                      ListingOrder{"OldestFirst", {NoTime, 100000, 500000, 500000, 900000}, {4, 2, 3, 1, 0}},
                      ListingOrder{"Mixed", {500000, NoTime, 900000, 100000, 500000}, {2, 0, 4, 3, 1}},
                      ListingOrder{"AllAtOnce", {700000, 700000, 700000}, {0, 1, 2}},
                      // Out of order only in the first pair: newest first but for its first, oldest
                      // first but for its first.
                      ListingOrder{"NewestFirstButItsStart", {100000, 900000, 500000, 300000}, {1, 2, 3, 0}},
                      ListingOrder{"OldestFirstButItsStart", {500000, 100000, 300000, 900000}, {3, 0, 2, 1}}),
    [](const ::testing::TestParamInfo<ListingOrder>& info) { return std::string(info.param.name); });

// A category large enough to be listed and read in parts side by side: every
// picture comes once, newest first, equal times in their listed order, with
// the day of its time; pictures without a time count as time 0.
TEST_F(RefreshOrder, ALargeCategoryReadInPartsComesNewestFirstWithTheirDays)
{
    registerCoreMetaTypes();
    controllertest::ControllerHarness h;
    testsupport::FixtureDevice& phone = h.addDevice(Device);
    h.start();
    constexpr int Count = 3 * 65536 + 123;
    std::map<int32_t, int64_t> timeOf;
    std::string table = "KEY\tPARENT\tKIND\tFILE\tREF\tCONTAINER\tA_NAME:text\tA_CTIME:int64\n";
    for (int32_t key = 1; key <= Count; ++key) {
        // Few distinct times, so that many are equal; every 97th without one.
        const int64_t time = key % 97 == 0 ? 0 : 1600000000 + (key * 7919LL % 5000) * 3600;
        timeOf[key] = time;
        table += std::to_string(key) + "\t\t\t\t\t\tIMG_" + std::to_string(key) + ".JPG\t"
                 + (time ? std::to_string(time) : std::string()) + "\n";
    }
    phone.writeRawTable(DT_Photo, table);
    const Refreshed refreshed = refreshPhotos(h);

    std::list<CKvID> listed;
    ASSERT_EQ(DevBridge_GetChildren(makeId({Device, DT_Photo}), L"", &listed, CKvID(0)), 0u);
    ASSERT_EQ(listed.size(), static_cast<size_t>(Count));
    std::vector<int32_t> expected;
    for (const CKvID& child : listed)
        expected.push_back(child.toInt());
    std::stable_sort(expected.begin(), expected.end(), [&](int32_t a, int32_t b) { return timeOf[a] > timeOf[b]; });
    const QVector<CKvID>& items = refreshed.photos;
    const QVector<int>& days = refreshed.days;
    ASSERT_EQ(items.size(), Count);
    ASSERT_EQ(days.size(), Count);
    for (int i = 0; i < Count; ++i) {
        const int32_t key = expected[static_cast<size_t>(i)];
        ASSERT_EQ(items[i], makeId({Device, DT_Photo, key})) << "position " << i;
        ASSERT_EQ(days[i], dateKey(Device, timeOf[key])) << "position " << i;
    }
}
