// Init and Uninit, events of plugging and unplugging, trust, calls before
// Init, and calls back into the library while the sink handles an event.

#include "BridgeTestSupport.h"
#include "support/MediaFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <thread>

using namespace devbridgetests;
using testsupport::DeviceFixture;

namespace {

// Keeps only device and event of each record, so that one comparison checks a whole sequence, its
// order and its length included.
std::vector<std::pair<int, int>> pairs(const std::vector<Event>& events)
{
    std::vector<std::pair<int, int>> out;
    for (const Event& e : events)
        out.emplace_back(e.device, e.event);
    return out;
}

// Polls every millisecond and gives up after ten seconds, so an event that never comes fails the
// test instead of hanging it. The condition is tested before the deadline, so one that already
// holds returns true at once.
bool waitUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

// The root is set and holds a device numbered 1, so the attribute call is not refused for want of
// a device: what is lacking is Init.
TEST(DevBridgeLifecycle, CallsBeforeInitAnswerWithoutTouchingDevices)
{
    DeviceFixture fixture;
    fixture.addDevice("phone", 1);
    fixture.write();
    devbridgetest::setDevicesRoot(fixture.root().string());

    EXPECT_EQ(DevBridge_SetDownloadDataDir(testsupport::makeTempDir("downloads").wstring() + L"/"), 0u);
    std::list<DownloadRecord> history;
    EXPECT_EQ(DevBridge_GetDownloadHistory(&history), 0u);
    EXPECT_TRUE(history.empty());

    std::list<CKvVarValue> values;
    const DevBridgeStatus status = DevBridge_GetAttributes(CKvID(1), {L"DeviceName"}, &values);
    EXPECT_NE(status, 0u);
    EXPECT_TRUE(values.empty());
    // Cancelling an operation nobody started counts as success, while asking for the progress of
    // the same id fails and leaves the record in its initial phase.
    EXPECT_EQ(DevBridge_Cancel(CKvID(77)), 0u);
    TaskProgressRecord record;
    record.reset();
    EXPECT_NE(DevBridge_GetProgress(&record, CKvID(77)), 0u);
    EXPECT_EQ(record.phase, PhaseInitial);
}

// The event count tells the story: 2 after the start, still 2 after Uninit and a further step, and
// 4 after the second Init, which reports the device that stayed plugged in as if it were new.
TEST(DevBridgeLifecycle, InitUninitInitDeliversEventsAgainAndNoneBetween)
{
    DeviceFixture fixture;
    fixture.addDevice("phone", 3);
    RecordingSink sink;
    startLibrary(sink, fixture);
    EXPECT_EQ(pairs(sink.events()), (std::vector<std::pair<int, int>>{{3, DevInsert}, {3, DevReady}}));

    DevBridge_Uninit();
    devbridgetest::stepEvents();
    EXPECT_EQ(sink.events().size(), 2u);
    std::list<CKvVarValue> values;
    EXPECT_NE(DevBridge_GetAttributes(CKvID(3), {L"DeviceName"}, &values), 0u);

    ASSERT_EQ(DevBridge_Init(&sink), 0u);
    devbridgetest::stepEvents();
    EXPECT_EQ(sink.events().size(), 4u);
    EXPECT_EQ(text(CKvID(3), L"DeviceName"), L"Test iPhone");
    DevBridge_Uninit();
}

TEST(DevBridgeLifecycle, InitAnswersTheConfiguredStatusesFirstAndLater)
{
    RecordingSink sink;
    // The first value answers the first Init and the second value the one after it, even with an
    // Uninit in between.
    devbridgetest::setInitStatus(0x150, DevStatusStillMissing);
    EXPECT_EQ(statusCode(DevBridge_Init(&sink)), 0x150u);
    DevBridge_Uninit();
    EXPECT_EQ(DevBridge_Init(&sink), DevStatusStillMissing);
    // Both values go back to 0 so that the next Init succeeds; the null sink after it is then
    // refused for its own sake and not because of a configured status.
    devbridgetest::setInitStatus(0, 0);
    EXPECT_EQ(DevBridge_Init(&sink), 0u);
    EXPECT_NE(DevBridge_Init(nullptr), 0u);
    DevBridge_Uninit();
}

// The sizes follow the steps: two devices give 4 events, the pad's unplugging makes 5, its return
// adds insert and ready for 7, and the removed phone folder makes 8.
TEST(DevBridgeLifecycle, PluggingAndUnpluggingRaiseInsertReadyAndOffline)
{
    DeviceFixture fixture;
    auto& phone = fixture.addDevice("phone");
    auto& pad = fixture.addDevice("pad", 0, "Test iPad");
    RecordingSink sink;
    startLibrary(sink, fixture);
    ASSERT_EQ(sink.events().size(), 4u);
    for (const Event& e : sink.events())
        EXPECT_GT(e.device, 0) << "device numbers start above 0";
    // The order in which the two devices are reported is not relied on. Each device's insert and
    // ready stand together, so entries 0 and 2 belong to different devices, and the name read for
    // entry 0 decides which one is the pad.
    const int padIndex = text(CKvID(sink.events()[0].device), L"DeviceName") == L"Test iPad" ? sink.events()[0].device
                                                                                             : sink.events()[2].device;

    pad.setConnected(false);
    devbridgetest::stepEvents();
    ASSERT_EQ(sink.events().size(), 5u);
    EXPECT_EQ(sink.events()[4].device, padIndex);
    EXPECT_EQ(sink.events()[4].event, DevOffLine);
    std::list<CKvVarValue> values;
    EXPECT_NE(DevBridge_GetAttributes(CKvID(padIndex), {L"DeviceName"}, &values), 0u);

    pad.setConnected(true);
    devbridgetest::stepEvents();
    ASSERT_EQ(sink.events().size(), 7u);
    EXPECT_EQ(sink.events()[5].device, padIndex) << "a device that comes back keeps its number";
    EXPECT_EQ(sink.events()[6].event, DevReady);

    // Deleting the folder outright has to count as unplugging, just as the connected flag of the
    // pad did.
    std::filesystem::remove_all(phone.folder());
    devbridgetest::stepEvents();
    ASSERT_EQ(sink.events().size(), 8u);
    EXPECT_EQ(sink.events()[7].event, DevOffLine);
    DevBridge_Uninit();
}

TEST(DevBridgeLifecycle, TheSinkMayCallTheLibraryWhileItHoldsTheEventThread)
{
    DeviceFixture fixture;
    fixture.addDevice("phone", 1);
    RecordingSink sink;
    std::vector<DevBridgeStatus> fromOtherThread;
    sink.during = [&](int device, int event) {
        // Acting on the ready event alone gives one round of five answers. Without this check the
        // insert event would add another round and the comparison at the end would fail.
        if (event != DevReady)
            return;
        // The receiver waits for another thread that calls in, as a blocking
        // queued slot waits for the GUI thread.
        std::thread gui([&] {
            TaskProgressRecord record;
            record.reset();
            fromOtherThread.push_back(DevBridge_Cancel(CKvID(4130)));
            fromOtherThread.push_back(DevBridge_OpenDevice(CKvID(device)));
            std::list<CKvVarValue> values;
            fromOtherThread.push_back(DevBridge_GetAttributes(CKvID(device), {L"DeviceName"}, &values));
            std::list<CKvID> list;
            fromOtherThread.push_back(DevBridge_GetChildren(id({device, 29}), L"", &list, CKvID(0)));
        });
        // The handler does not return before the other thread has finished its calls. If the
        // library held a lock those calls need while it runs the sink, both threads would wait for
        // each other for good.
        gui.join();
        std::list<CKvVarValue> values;
        fromOtherThread.push_back(DevBridge_GetAttributes(CKvID(device), {L"ProductType"}, &values));
    };
    startLibrary(sink, fixture);
    // Four answers come from the other thread and the fifth from the handler's own thread, so
    // calling in from inside the event is covered as well.
    EXPECT_EQ(fromOtherThread, (std::vector<DevBridgeStatus>{0, 0, 0, 0, 0}));
    DevBridge_Uninit();
}

// Case i belongs to device i + 1, so device 2 is the one with pending trust. The fourth device is
// trusted and too old at once, and its software state decides the answer.
TEST(DevBridgeLifecycle, OpenDeviceAnswersTheTrustAndSoftwareStates)
{
    struct Case
    {
        const char* trust;
        const char* tooOld;
        uint32_t code;
    };
    const Case cases[] = {{"trusted", "0", 0},
                          {"pending", "0", DevCodeMustTrust},
                          {"denied", "0", 0x26},
                          {"trusted", "1", DevCodeSoftwareTooOld}};
    DeviceFixture fixture;
    for (int i = 0; i < 4; ++i)
        fixture.addDevice("dev" + std::to_string(i + 1), i + 1, "Device")
            .set("State", "Trust", cases[i].trust)
            .set("State", "SoftwareTooOld", cases[i].tooOld);
    RecordingSink sink;
    startLibrary(sink, fixture);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(statusCode(DevBridge_OpenDevice(CKvID(i + 1))), cases[i].code) << i;
        // Asking again must give the same answer: no number of polls is configured here, so a
        // pending device does not become trusted by being polled.
        EXPECT_EQ(statusCode(DevBridge_OpenDevice(CKvID(i + 1))), cases[i].code) << "polling changes nothing " << i;
    }
    // Facts are readable before trust, content is not.
    EXPECT_EQ(text(CKvID(2), L"DeviceName"), L"Device");
    std::list<CKvID> list;
    EXPECT_NE(DevBridge_GetChildren(id({2, 29}), L"", &list, CKvID(0)), 0u);
    // Accepting trust on the device takes effect without a new Init or a replug: the open and the
    // listing refused just before both succeed now.
    ASSERT_TRUE(devbridgetest::acceptTrust(2));
    EXPECT_EQ(DevBridge_OpenDevice(CKvID(2)), 0u);
    EXPECT_EQ(DevBridge_GetChildren(id({2, 29}), L"", &list, CKvID(0)), 0u);
    DevBridge_Uninit();
}

// With the setting at 3, the first two polls answer that trust is needed and the third already
// succeeds. The fourth shows that trust, once given, stays.
TEST(DevBridgeLifecycle, PendingTrustIsGivenAfterTheConfiguredPolls)
{
    DeviceFixture fixture;
    fixture.addDevice("phone", 1).set("State", "Trust", "pending").set("State", "TrustAfterPolls", "3");
    RecordingSink sink;
    startLibrary(sink, fixture);
    EXPECT_EQ(statusCode(DevBridge_OpenDevice(CKvID(1))), DevCodeMustTrust);
    EXPECT_EQ(statusCode(DevBridge_OpenDevice(CKvID(1))), DevCodeMustTrust);
    EXPECT_EQ(DevBridge_OpenDevice(CKvID(1)), 0u);
    EXPECT_EQ(DevBridge_OpenDevice(CKvID(1)), 0u);
    DevBridge_Uninit();
}

TEST(DevBridgeLifecycle, BadDeviceIdsAndUnknownOperationsFailCleanly)
{
    DeviceFixture fixture;
    fixture.addDevice("phone", 1);
    RecordingSink sink;
    startLibrary(sink, fixture);
    std::list<CKvVarValue> values;
    // The ids are a negative number, an empty id, zero, a number no device has, and one made of
    // letters. Opening and reading fail for each of them, but Cancel still answers 0, as it does
    // for an operation it does not know.
    for (const CKvID& bad : {CKvID(-1), CKvID(), CKvID(0), CKvID(9), CKvID("ab", 2)}) {
        EXPECT_NE(DevBridge_OpenDevice(bad), 0u);
        EXPECT_NE(DevBridge_GetAttributes(bad, {L"DeviceName"}, &values), 0u);
        EXPECT_EQ(DevBridge_Cancel(bad), 0u);
    }
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(DevBridge_CloseDevice(CKvID(1)), 0u);
    EXPECT_EQ(sink.events().size(), 2u) << "closing raises no offline event";

    // A finished operation ignores Cancel and keeps its result.
    ASSERT_EQ(DevBridge_LoadCategory(id({1, 26}), CKvID(566)), 0u);
    EXPECT_EQ(DevBridge_Cancel(CKvID(566)), 0u);
    TaskProgressRecord record;
    record.reset();
    ASSERT_EQ(DevBridge_GetProgress(&record, CKvID(566)), 0u);
    EXPECT_NE(record.finished, 0);
    EXPECT_EQ(record.failed, 0);
    DevBridge_Uninit();
}

TEST(DevBridgeLifecycle, EveryCallIsLoggedWithItsArguments)
{
    DeviceFixture fixture;
    fixture.addDevice("phone", 1);
    RecordingSink sink;
    startLibrary(sink, fixture);
    // Drops whatever was logged during the start, so the two calls below are the only entries and
    // can be addressed by position.
    devbridgetest::clearCalls();
    std::list<CKvVarValue> values;
    DevBridge_GetAttributes(id({1, 29, 5}), {L"FIRST_NAME", L"LAST_NAME"}, &values);
    DevBridge_SetAttribute(id({1, 28}), L"A_BACKUP_PASSWORD", CKvVarValue(L"secret"));
    // Ids are logged as one bracketed number for each level and the asked keys as a list in
    // braces. For the password key the value is replaced by asterisks, so the log line does not
    // even show its length.
    const auto calls = devbridgetest::calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].function, "DevBridge_GetAttributes");
    EXPECT_EQ(calls[0].arguments, L"[1][29][5] {FIRST_NAME,LAST_NAME}");
    EXPECT_EQ(calls[1].arguments, L"[1][28] A_BACKUP_PASSWORD ***") << "passwords stay out of the log";
    EXPECT_LT(calls[0].serial, calls[1].serial);
    DevBridge_Uninit();
}

TEST(DevBridgeLifecycle, ADamagedFactsFileStillGivesADeviceWithTheFactsThatCanBeRead)
{
    DeviceFixture fixture;
    auto& phone = fixture.addDevice("phone", 1);
    phone.addContact("Ann", "Example");
    fixture.write();
    // This has to come after write(), which would otherwise put good facts back over the damaged
    // ones. The contact written earlier stays on disk, which is why one child is still found
    // below.
    testsupport::writeFileBytes(phone.folder() / "device.ini",
                                "garbage line\n\x01\x02\n[Device\nDeviceName=lost\n[Device]\nDeviceName=Kept\n"
                                "TotalDataCapacity=not a number\n[State]\nTrust=trusted\n");
    RecordingSink sink;
    devbridgetest::setDevicesRoot(fixture.root().string());
    devbridgetest::setManualEvents(true);
    ASSERT_EQ(DevBridge_Init(&sink), 0u);
    devbridgetest::stepEvents();
    ASSERT_EQ(sink.events().size(), 2u);
    // The first name stands under a section header that lacks its closing bracket and is passed
    // over; the one under the complete header counts.
    EXPECT_EQ(text(CKvID(1), L"DeviceName"), L"Kept");
    // A value that is not a number reads as 0 and does not spoil the other facts.
    EXPECT_EQ(number(CKvID(1), L"TotalDataCapacity"), 0);
    EXPECT_EQ(children(id({1, 29})).size(), 1u);
    DevBridge_Uninit();
}

TEST(DevBridgeLifecycle, CancelAndProgressAnswerWhileTheEventThreadWaitsInAnOfflineHandler)
{
    DeviceFixture fixture;
    auto& phone = fixture.addDevice("phone", 1);
    // The limit is 3 MiB and the two files are made with a size of 2 MiB each, so the device goes
    // away during the second file, about halfway through it.
    phone.set("Faults", "UnplugAfterBytes", std::to_string(3 << 20));
    const auto pc = testsupport::makeTempDir("pc");
    std::list<std::wstring> files;
    for (const char* name : {"a.mp3", "b.mp3"}) {
        testsupport::writeFileBytes(pc / name, testsupport::mediaBytes(name, 2 << 20, 'x'));
        files.push_back((pc / name).wstring());
    }
    RecordingSink sink;
    std::vector<DevBridgeStatus> answers;
    sink.during = [&](int, int event) {
        if (event != DevOffLine)
            return;
        std::thread gui([&] {
            TaskProgressRecord record;
            record.reset();
            answers.push_back(DevBridge_GetProgress(&record, CKvID(21)));
            answers.push_back(DevBridge_Cancel(CKvID(21)));
            // The third answer is 0 only if the progress read above says finished. That holds
            // because the import has already returned when the step below raises the offline
            // event.
            answers.push_back(record.finished ? 0u : 1u);
        });
        gui.join();
    };
    startLibrary(sink, fixture);
    EXPECT_NE(DevBridge_ImportFiles(files, id({1, 0}), CKvID(21)), 0u);
    devbridgetest::stepEvents();
    EXPECT_EQ(answers, (std::vector<DevBridgeStatus>{0, 0, 0}));
    DevBridge_Uninit();
}

// A device that unplugs itself part-way (its fault) while the event thread
// has just read its folder as connected: that look reports it offline and
// nothing more; it arrives again at a later look, never in the same one, so
// a transfer's end never finds the device it lost back already.
// A device its unplug fault took away and that is plugged in again before
// the next look goes offline and arrives again in that one look.
TEST(DevBridgeLifecycle, ADevicePluggedInAgainBeforeTheNextLookComesBackInIt)
{
    DeviceFixture fixture;
    auto& phone = fixture.addDevice("phone", 1);
    // The device leaves after 1 MiB of a 2 MiB song, so the import is certain to be cut off and to
    // fail.
    phone.set("Faults", "UnplugAfterBytes", std::to_string(1 << 20));
    const auto pc = testsupport::makeTempDir("pc");
    testsupport::writeFileBytes(pc / "a.mp3", testsupport::songBytes(2 << 20, 'x'));
    RecordingSink sink;
    startLibrary(sink, fixture);
    ASSERT_EQ(sink.events().size(), 2u);
    EXPECT_NE(DevBridge_ImportFiles({(pc / "a.mp3").wstring()}, id({1, 0}), CKvID(21)), 0u);
    // No step has run since the import failed, so the loss is not reported yet. The single step
    // that follows must deliver offline, insert and ready in this order, under the same device
    // number.
    phone.reconnect();
    devbridgetest::stepEvents();
    EXPECT_EQ(pairs(sink.events()),
              (std::vector<std::pair<int, int>>{
                  {1, DevInsert}, {1, DevReady}, {1, DevOffLine}, {1, DevInsert}, {1, DevReady}}));
    EXPECT_EQ(DevBridge_OpenDevice(CKvID(1)), 0u);
    DevBridge_Uninit();
}

// However the looks of the devices fall around the moment the unplug fault
// takes a device away, it stays gone while its folder says it is unplugged.
TEST(DevBridgeLifecycle, ADeviceItsFaultUnplugsStaysGoneWhileItsFolderSaysSo)
{
    DeviceFixture fixture;
    auto& phone = fixture.addDevice("phone", 1);
    // The fault strikes after 64 KiB of a 128 KiB song, so every round's import is cut off, and
    // the small size keeps the many rounds short.
    phone.set("Faults", "UnplugAfterBytes", std::to_string(64 << 10));
    const auto pc = testsupport::makeTempDir("pc");
    testsupport::writeFileBytes(pc / "a.mp3", testsupport::songBytes(128 << 10, 'x'));
    RecordingSink sink;
    startLibrary(sink, fixture);
    const auto count = [&](int event) {
        // Both iterators must come from one copy of the events, because the looking thread goes on
        // adding to the sink while this thread counts.
        const auto events = sink.events();
        return std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.event == event; });
    };
    std::atomic<bool> done{false};
    std::atomic<int> looks{0};
    // Looks run without pause beside the imports, so over the rounds they fall before, during and
    // after the moment the device goes away.
    std::thread looker([&] {
        while (!done) {
            devbridgetest::stepEvents();
            ++looks;
        }
    });
    constexpr int kRounds = 60;
    // Stops at the first failed round, since later ones could each spend several ten-second waits.
    // The loop uses EXPECT and not ASSERT: an early return would destroy the looking thread before
    // it is joined, which ends the whole program.
    for (int round = 1; round <= kRounds && !HasFailure(); ++round) {
        EXPECT_NE(DevBridge_ImportFiles({(pc / "a.mp3").wstring()}, id({1, 0}), CKvID(21)), 0u);
        EXPECT_TRUE(waitUntil([&] { return count(DevOffLine) == round; })) << "round " << round;
        const int seen = looks;
        // The counter goes up after a look ends, so the first increase may belong to a look
        // already under way. Waiting for three makes sure at least two whole looks began after the
        // offline event was seen.
        EXPECT_TRUE(waitUntil([&] { return looks >= seen + 3; })) << "a few more looks";
        // The start gives one insert and each reconnect one more, so in round 2 there are 2 before
        // the device is plugged in again. One more than that would mean it came back too early;
        // after the reconnect, round + 1 ready events are due.
        EXPECT_EQ(count(DevInsert), round) << "round " << round << ": back while its folder says unplugged";
        phone.reconnect();
        EXPECT_TRUE(waitUntil([&] { return count(DevReady) == round + 1; })) << "round " << round;
    }
    // Must be set before the join, as the looking thread leaves its loop only on this flag.
    done = true;
    looker.join();
    DevBridge_Uninit();
}

TEST(DevBridgeLifecycle, UninitReturnsWhileTheSinkWaitsForTheCallingThread)
{
    DeviceFixture fixture;
    fixture.addDevice("phone", 1);
    fixture.write();
    devbridgetest::setDevicesRoot(fixture.root().string());
    devbridgetest::setManualEvents(true);
    // Outlive the test: the event thread may still be on its way out of the handler.
    static RecordingSink sink;
    static std::atomic<bool> entered{false}, released{false}, left{false};
    // Captures nothing, because it may still run when the test's own variables are gone; it
    // touches only the static flags.
    sink.during = [](int, int) {
        entered = true;
        while (!released) // as a blocking queued receiver waits for the GUI thread
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        left = true;
    };
    ASSERT_EQ(DevBridge_Init(&sink), 0u);
    // Only asks for the step and does not wait for it. A call that waited would never return,
    // since the handler is held until this thread sets the released flag.
    devbridgetest::requestEventStep();
    // Uninit must find the handler already inside its wait; without this loop it could run before
    // the event was raised, and the case would not be tested.
    while (!entered)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    DevBridge_Uninit(); // returns although the handler waits for this thread
    released = true;
    while (!left)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(sink.events().size(), 1u) << "the ready event is not delivered after Uninit";
}

namespace {

// How another device comes to stand at the place of a plugged-in one.
struct Replacement
{
    const char* how;
    // The devices come from separate fixtures, and only the folder of the first lies under the
    // root the library looks at. After the call, the facts found at that place must be those of
    // another device named Other iPhone.
    std::function<void(testsupport::FixtureDevice& plugged, testsupport::FixtureDevice& other)> put;
};

// Swaps the two folders in one atomic step, so no look can find the place empty in between, as it
// could with separate renames. Both must exist on the same file system. A failed assertion leaves
// only this helper, and the test goes on to its own checks.
void exchangeFolders(const std::filesystem::path& a, const std::filesystem::path& b)
{
    ASSERT_EQ(::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE), 0);
}

const Replacement kReplacements[] = {
    {"folders exchanged", [](testsupport::FixtureDevice& plugged,
                             testsupport::FixtureDevice& other) { exchangeFolders(plugged.folder(), other.folder()); }},
    {"moved away, the other moved in",
     [](testsupport::FixtureDevice& plugged, testsupport::FixtureDevice& other) {
         // The first folder goes to the other fixture's side, out of the watched root, where it
         // would still count as a device. It has to go first, because a folder cannot be renamed
         // onto one that is not empty.
         std::filesystem::rename(plugged.folder(), other.folder().parent_path() / "moved away");
         std::filesystem::rename(other.folder(), plugged.folder());
     }},
    {"facts of another serial number written in its folder",
     [](testsupport::FixtureDevice& plugged, testsupport::FixtureDevice&) {
         // The folder itself stays, so only the facts tell that the device has changed. They have
         // to be written out, because the library reads them from disk.
         plugged.set("Device", "SerialNumber", "ANOTHER").set("Device", "DeviceName", "Other iPhone").writeFacts();
     }},
};

} // namespace

// The device plugged in is the device of that folder: another that takes
// its place goes for an unplug of the one and a plug-in of the other.
TEST(DevBridgeLifecycle, AnotherDeviceAtThePlaceOfAPluggedOneIsAnotherDevice)
{
    for (const Replacement& replacement : kReplacements) {
        SCOPED_TRACE(replacement.how);
        DeviceFixture fixture(testsupport::makeTempDir("devices"));
        testsupport::FixtureDevice& phone = fixture.addDevice("phone", 1, "Anna's iPhone");
        DeviceFixture elsewhere(testsupport::makeTempDir("elsewhere"));
        // Both devices have the number 1, so the events cannot tell them apart; the name read
        // after the step shows which one is there.
        testsupport::FixtureDevice& other = elsewhere.addDevice("other", 1, "Other iPhone");
        // The library is started on the first fixture only, so this one has to be written here for
        // its folder to exist before the exchange.
        elsewhere.write();
        RecordingSink sink;
        startLibrary(sink, fixture);
        ASSERT_EQ(pairs(sink.events()), (std::vector<std::pair<int, int>>{{1, DevInsert}, {1, DevReady}}));

        replacement.put(phone, other);
        devbridgetest::stepEvents();
        EXPECT_EQ(pairs(sink.events()),
                  (std::vector<std::pair<int, int>>{
                      {1, DevInsert}, {1, DevReady}, {1, DevOffLine}, {1, DevInsert}, {1, DevReady}}));
        EXPECT_EQ(text(CKvID(1), L"DeviceName"), L"Other iPhone");
        // A second look must find nothing new. If the library still compared the folder with the
        // first device, it would report another unplug and plug-in at each look.
        devbridgetest::stepEvents();
        EXPECT_EQ(sink.events().size(), 5u) << "the other device stays";
        DevBridge_Uninit();
    }
}
