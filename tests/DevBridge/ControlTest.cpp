// The test controls against the library's own calls: held calls released,
// cancelled, unplugged and ended by Uninit; failures injected for N calls;
// backups that take time, are cancelled and fail; switches flipped while
// the device is plugged in.

#include "BridgeTestSupport.h"
#include "Status.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

using namespace devbridgetests;
using devbridgetest::CallMatch;
using testsupport::DeviceFixture;
using testsupport::FixtureDevice;

namespace {

// These ordinals are the first argument of makeStatus, next to a code such as CodeCancelled. A
// call that ends early must answer the status built from its own ordinal, so the tests see which
// call reported the error as well as why.
constexpr int kLoad = 14, kDeleteItems = 23, kGetAttributes = 28, kCreateChild = 12, kCommit = 27;

// One phone with a photo, a note and a message thread, its library started.
struct Library
{
    // Builds the device but does not start the library, so a test can still change the phone's
    // settings before start(). The photo, the note and the thread are each the only item of their
    // category; the counts checked below rest on that.
    Library() : fixture(testsupport::makeTempDir("devices"))
    {
        phone = &fixture.addDevice("phone", 1);
        photo = phone->addMedia(13, "IMG_0001.JPG", "not a picture");
        note = phone->addRecord(26, {{"SUBJECT", "text", "Shopping"}, {"CONTENT", "text", "Milk"}});
        thread = phone->addMessageThread("+49 30 1234", {"Hallo", "Hi!"}, "\xFF\xD8 picture");
    }
    // Holds and failures are set through free functions, not through this object, so what a test
    // leaves behind must be dropped here before the next Library starts. Uninit runs in the body,
    // while sink and fixture, which the library was started with, still exist.
    ~Library()
    {
        devbridgetest::resetControls();
        DevBridge_Uninit();
    }
    void start() { startLibrary(sink, fixture); }

    DeviceFixture fixture;
    FixtureDevice* phone = nullptr;
    RecordingSink sink;
    int32_t photo = 0, note = 0, thread = 0;
};

// The record is reset first and the answer of DevBridge_GetProgress is ignored, so an operation
// the library does not know yet reads as total 0. The backup test's polling loop relies on this.
TaskProgressRecord progressOf(int op)
{
    TaskProgressRecord record;
    record.reset();
    DevBridge_GetProgress(&record, CKvID(op));
    return record;
}

// True when the call has not ended within 60 ms. The futures must come from std::launch::async: a
// deferred one would report deferred, never timeout, and look finished. The wait also paces the
// polling loop of the backup test.
bool stillRunning(std::future<DevBridgeStatus>& call)
{
    return call.wait_for(std::chrono::milliseconds(60)) == std::future_status::timeout;
}

// The answer of a call that must end now; a call that stays stuck fails the
// test and is let go, so that the test ends.
DevBridgeStatus answerOf(std::future<DevBridgeStatus>& call)
{
    if (call.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        ADD_FAILURE() << "the call did not end";
        devbridgetest::resetControls();
    }
    // get() takes the result out of the future, so each call can be answered only once.
    return call.get();
}

// One blocking call of the library: how to make it, and what it did once it ran.
struct BlockingCall
{
    const char* name;
    // What holdCalls must match to stop this call. Its function name also serves to wait for the
    // call and to release it.
    CallMatch hold;
    // The ordinal expected in the status when the call is cancelled, unplugged or ended by Uninit.
    int ordinal;
    bool hasOp; // runs as operation 566
    // Takes the Library as an argument because the table is built before any Library exists and
    // each row runs against several of them.
    std::function<DevBridgeStatus(Library&)> call;
    // Tells by effect whether the call ran. It is asked after a release, and after a cancel of a
    // call that has an operation.
    std::function<bool(Library&)> didItsWork;
};

std::vector<BlockingCall> blockingCalls()
{
    return {
        {"backup load",
         {.function = "DevBridge_LoadCategory"},
         kLoad,
         true,
         [](Library&) {
             return DevBridge_LoadCategory(id({1, 28}), CKvID(566));
         },
         [](Library&) {
             // Category 28 counts its one thread only once the backup is loaded; before that the
             // count fails or is not 1.
             int count = 0;
             return DevBridge_CountChildren(id({1, 28}), L"", &count) == 0 && count == 1;
         }},
        {"delete",
         {.function = "DevBridge_DeleteItems"},
         kDeleteItems,
         false,
         [](Library& l) {
             return DevBridge_DeleteItems({id({1, 13, l.photo})});
         },
         [](Library&) {
             return children(id({1, 13})).empty();
         }},
        {"thumbnail",
         {.function = "DevBridge_GetAttributes", .key = L"A_ICON"},
         kGetAttributes,
         false,
         [](Library& l) {
             std::list<CKvVarValue> values;
             // Asking for A_ICON is what makes this call match the hold. The test's side call asks
             // the same function for A_NAME alone and passes.
             const DevBridgeStatus s = DevBridge_GetAttributes(id({1, 13, l.photo}), {L"A_NAME", L"A_ICON"}, &values);
             // A success with the wrong number of values becomes 0xBAD, so it cannot pass for the
             // expected 0.
             return s == 0 && values.size() != 2 ? DevBridgeStatus(0xBAD) : s;
         },
         [](Library&) { return true; }},
        {"create",
         {.function = "DevBridge_CreateChild"},
         kCreateChild,
         false,
         [](Library&) {
             CKvID created;
             return DevBridge_CreateChild(id({1, 26}), L"", &created, {L"SUBJECT"}, {CKvVarValue(L"New")});
         },
         [](Library&) {
             // The fixture's note and the new one make 2.
             return children(id({1, 26})).size() == 2;
         }},
        {"commit",
         {.function = "DevBridge_Commit"},
         kCommit,
         false,
         [](Library& l) {
             return DevBridge_Commit(id({1, 26, l.note}));
         },
         [](Library& l) {
             // Looks for the subject the test set before the hold, in the file on the device
             // rather than through the library.
             return testsupport::readFileBytes(l.phone->categoryFolder(26) / "items.tsv").find("Renamed")
                    != std::string::npos;
         }},
    };
}

// The trace prints the value as a number: "ending 2" is Unplug.
enum class Ending
{
    Release,
    Cancel,
    Unplug,
    Uninit
};

} // namespace

TEST(DevBridgeControl, AHeldCallWaitsUntilReleasedCancelledUnpluggedOrUninitialised)
{
    // Five calls with four endings make 20 runs. Each has a fresh Library, so a photo deleted in
    // one run is there again in the next.
    for (const BlockingCall& c : blockingCalls()) {
        for (Ending ending : {Ending::Release, Ending::Cancel, Ending::Unplug, Ending::Uninit}) {
            SCOPED_TRACE(std::string(c.name) + " ending " + std::to_string(int(ending)));
            Library lib;
            lib.start();
            std::list<CKvVarValue> values;
            // Gives the commit row something to write; its didItsWork searches for this "Renamed".
            ASSERT_EQ(DevBridge_SetAttributes(id({1, 26, lib.note}), {L"SUBJECT"}, {CKvVarValue(L"Renamed")}), 0u);
            // The hold must be in place before the thread starts, or the call could run through
            // unhindered.
            devbridgetest::holdCalls(c.hold);
            auto call = std::async(std::launch::async, [&] { return c.call(lib); });
            // Waits until the call has reached the hold. Without this the ending could come before
            // the call and test nothing.
            ASSERT_TRUE(devbridgetest::waitForHeldCalls(1, c.hold.function));
            EXPECT_TRUE(stillRunning(call));
            EXPECT_EQ(devbridgetest::heldCalls(), 1);
            if (c.hasOp) {
                const TaskProgressRecord during = progressOf(566);
                EXPECT_EQ(during.phase, PhaseInitial);
                EXPECT_EQ(during.finished, 0);
            }
            // Calls the hold does not match go on meanwhile.
            auto other = std::async(std::launch::async, [&] {
                // The statuses are joined with |, so the result is 0 only if both calls answer 0.
                // It runs on its own thread so that a wrongly held call fails in answerOf instead
                // of blocking the test.
                return DevBridge_GetAttributes(id({1, 13, lib.photo}), {L"A_NAME"}, &values)
                       | DevBridge_OpenDevice(CKvID(1));
            });
            EXPECT_EQ(answerOf(other), 0u);

            switch (ending) {
            case Ending::Release:
                devbridgetest::releaseCalls(c.hold.function);
                EXPECT_EQ(answerOf(call), 0u);
                EXPECT_TRUE(c.didItsWork(lib));
                break;
            case Ending::Cancel:
                // Sent for every row, also those that do not run as operation 566; it must answer
                // 0 there too and leave the held call alone.
                EXPECT_EQ(DevBridge_Cancel(CKvID(566)), 0u);
                if (c.hasOp) {
                    EXPECT_EQ(answerOf(call), makeStatus(c.ordinal, devbridge::CodeCancelled));
                    const TaskProgressRecord after = progressOf(566);
                    // A cancelled operation counts as finished and as failed, so a page polling it
                    // can stop.
                    EXPECT_EQ(after.finished, 1);
                    EXPECT_EQ(after.failed, 1);
                    EXPECT_FALSE(c.didItsWork(lib));
                } else {
                    EXPECT_TRUE(stillRunning(call)) << "a call without an operation is not cancelled";
                    devbridgetest::releaseCalls();
                    EXPECT_EQ(answerOf(call), 0u);
                }
                break;
            case Ending::Unplug:
                // Unplugging takes two steps: the fixture changes the device's state, then
                // stepEvents lets the library act on it.
                lib.phone->setConnected(false);
                devbridgetest::stepEvents();
                EXPECT_EQ(answerOf(call), makeStatus(c.ordinal, devbridge::CodeDeviceGone));
                break;
            case Ending::Uninit:
                // Called here while another thread is inside a library call, which must come back
                // with its own status. ~Library calls Uninit a second time afterwards.
                DevBridge_Uninit();
                EXPECT_EQ(answerOf(call), makeStatus(c.ordinal, devbridge::CodeNotInitialised));
                break;
            }
            // Whatever the ending, no call may still be counted as held.
            EXPECT_EQ(devbridgetest::heldCalls(), 0);
        }
    }
}

TEST(DevBridgeControl, AHeldTransferEndsWithTwoOnCancelAndAReleasedCallCanStillBeFailed)
{
    Library lib;
    lib.start();
    const auto pc = testsupport::makeTempDir("pc");
    devbridgetest::holdCalls({.function = "DevBridge_ExportItems"});
    auto exported = std::async(std::launch::async, [&] {
        return DevBridge_ExportItems({id({1, 13})}, pc.wstring().c_str(), CKvID(5683));
    });
    ASSERT_TRUE(devbridgetest::waitForHeldCalls(1));
    EXPECT_EQ(DevBridge_Cancel(CKvID(5683)), 0u);
    EXPECT_EQ(answerOf(exported), 2u) << "a cancelled transfer answers 2";
    // The transfer was held before it wrote anything, so the cancel must leave the folder empty.
    EXPECT_TRUE(std::filesystem::is_empty(pc));

    // Held, then failed when let go: a busy state that ends in an error.
    devbridgetest::holdCalls({.function = "DevBridge_DeleteItems"});
    // Hold and failure match the same call. The hold comes first: the call waits, and only on
    // release takes the injected status.
    devbridgetest::failCalls({.function = "DevBridge_DeleteItems"}, 0x170047);
    auto deleted = std::async(std::launch::async, [&] { return DevBridge_DeleteItems({id({1, 13, lib.photo})}); });
    ASSERT_TRUE(devbridgetest::waitForHeldCalls(1, "DevBridge_DeleteItems"));
    devbridgetest::releaseCalls();
    EXPECT_EQ(answerOf(deleted), 0x170047u);
    // The injected status replaces the work: the photo is still there.
    EXPECT_EQ(children(id({1, 13})).size(), 1u);
}

TEST(DevBridgeControl, InjectedFailuresAnswerTheNextCallsThenTheLibraryAnswersAgain)
{
    struct Case
    {
        const char* name;
        CallMatch match;
        // How many matching calls fail; -1 fails them until clearFailures.
        int count;
        std::function<DevBridgeStatus(Library&)> call;
        std::function<DevBridgeStatus(Library&)> notMatched; // a similar call the failure leaves alone
    };
    // Answers 0 only for a success with exactly one value, and passes an error on only if the list
    // stayed empty. A failure that still hands out values turns into 0xBAD.
    auto attribute = [](const CKvID& item, const wchar_t* key) {
        std::list<CKvVarValue> values;
        const DevBridgeStatus s = DevBridge_GetAttributes(item, {key}, &values);
        return s == 0 ? (values.size() == 1 ? 0u : 0xBADu) : (values.empty() ? s : 0xBADu);
    };
    const Case cases[] = {
        {"delete twice",
         {.function = "DevBridge_DeleteItems", .idPrefix = id({1, 26})},
         2,
         [](Library& l) {
             return DevBridge_DeleteItems({id({1, 26, l.note})});
         },
         [](Library&) { return DevBridge_DeleteItems({}); }},
        {"content of camera roll items",
         {.function = "DevBridge_GetAttributes", .key = L"A_CONTENT", .idPrefix = id({1, 13})},
         1,
         [&](Library& l) {
             return attribute(id({1, 13, l.photo}), L"A_CONTENT");
         },
         [&](Library& l) {
             // Each call differs from the match in one point: the first has the key but another
             // category, the second the item but another key.
             return attribute(id({1, 26, l.note}), L"A_CONTENT") | attribute(id({1, 13, l.photo}), L"A_NAME");
         }},
        {"commit",
         {.function = "DevBridge_Commit"},
         1,
         [](Library& l) {
             return DevBridge_Commit(id({1, 26, l.note}));
         },
         [](Library&) { return DevBridge_OpenDevice(CKvID(1)); }},
        {"create until cleared",
         {.function = "DevBridge_CreateChild", .idPrefix = id({1, 26})},
         -1,
         [](Library&) {
             CKvID created;
             const DevBridgeStatus s = DevBridge_CreateChild(id({1, 26}), L"", &created, {L"SUBJECT"},
                                                             {CKvVarValue(L"New")});
             // A failed create must not hand out an id; if it does, the answer becomes 0xBAD.
             return s == 0 || created.isNull() ? s : 0xBADu;
         },
         [](Library&) {
             CKvID created;
             // The same function in category 29, outside the prefix {1, 26}.
             return DevBridge_CreateChild(id({1, 29}), L"", &created, {L"FIRST_NAME"}, {CKvVarValue(L"Ann")});
         }},
        {"load with an operation",
         {.function = "DevBridge_LoadCategory"},
         1,
         [](Library&) {
             return DevBridge_LoadCategory(id({1, 26}), CKvID(566));
         },
         [](Library&) { return DevBridge_OpenDevice(CKvID(1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Library lib;
        lib.start();
        // 0x77 is 119, none of the ordinals at the top, so the status cannot be mistaken for one
        // of those calls' own errors.
        const DevBridgeStatus injected = makeStatus(0x77, 0x46);
        devbridgetest::failCalls(c.match, injected, c.count);
        // An open-ended failure is sampled with 3 calls and then cleared by hand.
        const int failing = c.count < 0 ? 3 : c.count;
        for (int i = 0; i < failing; ++i) {
            EXPECT_EQ(c.call(lib), injected) << "call " << i;
            // Made between the failing calls to show that an unmatched call neither fails nor uses
            // up the count. For "delete twice" the order is fail, pass, fail, pass, and then the
            // third delete works.
            EXPECT_EQ(c.notMatched(lib), 0u);
        }
        if (c.match.function == "DevBridge_LoadCategory") {
            // An injected failure must also close the operation, as a real one would, or a page
            // polling it would wait on.
            const TaskProgressRecord failed = progressOf(566);
            EXPECT_EQ(failed.finished, 1);
            EXPECT_EQ(failed.failed, 1);
        }
        if (c.count < 0)
            devbridgetest::clearFailures();
        EXPECT_EQ(c.call(lib), 0u) << "the library answers again";
    }
}

TEST(DevBridgeControl, ABackupAdvancesOverItsTimeAndCanBeCancelledUnpluggedOrFail)
{
    enum class End
    {
        Runs,
        Cancel,
        Unplug
    };
    struct Case
    {
        const char* name;
        // The three settings are text because they go into the device's settings as they stand; ""
        // sets no value of its own.
        const char* durationMs;
        const char* sizeBytes;
        const char* failAtPercent;
        End end;
        DevBridgeStatus status;
        // The size in bytes where one is set, otherwise 100, so that done then reads as a
        // percentage.
        int64_t total;
    };
    const Case cases[] = {
        {"runs", "1500", "6000000000", "", End::Runs, 0, 6'000'000'000},
        {"cancelled", "20000", "", "", End::Cancel, makeStatus(kLoad, devbridge::CodeCancelled), 100},
        {"unplugged", "20000", "", "", End::Unplug, makeStatus(kLoad, devbridge::CodeDeviceGone), 100},
        {"fails half way", "600", "", "50", End::Runs, makeStatus(kLoad, devbridge::CodeBackupFailed), 100},
        {"fails at once", "0", "", "0", End::Runs, makeStatus(kLoad, devbridge::CodeBackupFailed), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Library lib;
        lib.phone->set("Backup", "DurationMs", c.durationMs)
            .set("Backup", "SizeBytes", c.sizeBytes)
            .set("Backup", "FailAtPercent", c.failAtPercent);
        lib.start();
        // Taken before the load starts, so the time measured cannot come out shorter than the load
        // itself.
        const auto started = std::chrono::steady_clock::now();
        auto load = std::async(std::launch::async, [] { return DevBridge_LoadCategory(id({1, 28}), CKvID(567)); });
        std::vector<int64_t> seen;
        // Each turn waits up to 60 ms in stillRunning, so the continue below does not spin.
        while (stillRunning(load)) {
            const TaskProgressRecord r = progressOf(567);
            if (r.total == 0)
                continue; // the call has not registered its work yet
            EXPECT_EQ(r.total, c.total);
            // Only changes are kept, so the size of seen counts the distinct steps.
            if (seen.empty() || r.done != seen.back())
                seen.push_back(r.done);
            // Ends the load only once it has moved, so it is truly interrupted midway. These rows
            // last 20 s while answerOf waits 10 s: a cancel or unplug that is ignored shows up as
            // a stuck call and not as a late success.
            if (c.end != End::Runs && r.done > 0) {
                if (c.end == End::Cancel)
                    DevBridge_Cancel(CKvID(567));
                else
                    lib.phone->setConnected(false), devbridgetest::stepEvents();
                break;
            }
        }
        const DevBridgeStatus status = answerOf(load);
        EXPECT_EQ(status, c.status);
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "done only grows";
        const TaskProgressRecord last = progressOf(567);
        EXPECT_EQ(last.finished, 1);
        EXPECT_EQ(last.failed, status ? 1 : 0);
        EXPECT_EQ(last.total, c.total);
        int count = 0;
        if (status == 0) {
            // Only the "runs" row gets here with status 0; 1500 is its DurationMs.
            EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));
            // At one look per 60 ms, 1500 ms give about 25 looks, so 3 distinct values leave room
            // for a slow machine.
            EXPECT_GE(seen.size(), 3u) << "the page sees the backup move";
            EXPECT_EQ(last.done, last.total);
            EXPECT_EQ(DevBridge_CountChildren(id({1, 28}), L"", &count), 0u);
            const auto messages = children(id({1, 28, lib.thread}), L"MESSAGE");
            ASSERT_EQ(messages.size(), 2u);
            // The thread's picture belongs to the first message only.
            EXPECT_EQ(children(id({1, 28, lib.thread, messages[0]}), L"ATTACHMENT").size(), 1u);
            EXPECT_TRUE(children(id({1, 28, lib.thread, messages[1]}), L"ATTACHMENT").empty());
        } else if (c.end != End::Unplug) {
            // The cancelled row has "" here, whose first character is the terminator, and skips
            // the check.
            if (c.failAtPercent[0]) {
                // Percent and done can be compared directly because the total of the failing rows
                // is 100: failing at 50 percent leaves done at 50.
                EXPECT_EQ(last.done, std::atoll(c.failAtPercent));
            }
            EXPECT_NE(DevBridge_CountChildren(id({1, 28}), L"", &count), 0u) << "a failed backup loads nothing";
        }
    }
}

TEST(DevBridgeControl, SwitchesFlippedWhilePluggedInCountAtTheNextLoad)
{
    Library lib;
    // Set before the start, so the library's first view has the notes in iCloud and a backup that
    // fails.
    lib.phone->set("iCloud", "Notes", "1").set("Backup", "FailAtPercent", "10");
    lib.start();
    auto dataSync = [] {
        std::list<CKvVarValue> values;
        EXPECT_EQ(DevBridge_GetAttributes(id({1, 26}), {L"A_DATASYNC"}, &values), 0u);
        // True only for a single value that is a boolean and set. A value of another type gives a
        // null pointer, which is checked before it is read.
        return values.size() == 1 && values.front().boolPtr() && *values.front().boolPtr();
    };
    EXPECT_TRUE(dataSync());
    // The phone does hold a note, but while notes are in iCloud the category lists none.
    EXPECT_TRUE(children(id({1, 26})).empty());
    EXPECT_NE(DevBridge_LoadCategory(id({1, 28}), CKvID(0)), 0u);

    // The user turns iCloud off for notes and the backup goes well again.
    lib.phone->set("iCloud", "Notes", "0").set("Backup", "FailAtPercent", "").writeFacts();
    EXPECT_TRUE(dataSync()) << "seen at the next load, not before";
    // What the library writes itself keeps the switches as they are now.
    ASSERT_EQ(DevBridge_SetAttribute(CKvID(1), L"DeviceName", CKvVarValue(L"Renamed")), 0u);
    ASSERT_EQ(DevBridge_LoadCategory(id({1, 26}), CKvID(0)), 0u);
    EXPECT_FALSE(dataSync());
    // The note comes back under the key it was given by the fixture.
    EXPECT_EQ(children(id({1, 26})), std::vector<int32_t>{lib.note});
    EXPECT_EQ(DevBridge_LoadCategory(id({1, 28}), CKvID(0)), 0u);
    // The file must hold both changes: the name written by the library and the switch written by
    // the test. A library writing back the value it started with would bring Notes=1 back.
    const std::string facts = testsupport::readFileBytes(lib.phone->folder() / "device.ini");
    EXPECT_NE(facts.find("DeviceName=Renamed"), std::string::npos);
    EXPECT_NE(facts.find("Notes=0"), std::string::npos);

    // And back on: the notes are in iCloud again after the next load.
    lib.phone->set("iCloud", "Notes", "1").writeFacts();
    ASSERT_EQ(DevBridge_LoadCategory(id({1, 26}), CKvID(0)), 0u);
    EXPECT_TRUE(dataSync());
    EXPECT_TRUE(children(id({1, 26})).empty());
}

// The log of calls is the tests' own: this program run again without asking
// for it (the variable the test environment sets) keeps no call at all.
TEST(DevBridgeCallLog, IsKeptOnlyInAProcessThatAsksForIt)
{
    constexpr const char* probe = "TESSARIN_CALL_LOG_PROBE";
    // Set only by the parent run below, so it tells the two runs of this test apart.
    const bool child = std::getenv(probe) != nullptr;
    // The child inherits the parent's environment, including the request for the log, and has to
    // drop it itself.
    if (child)
        unsetenv("TESSARIN_DEVBRIDGE_CALL_LOG");
    // Drops the calls of tests run earlier in this process, so the count covers only the block
    // below.
    devbridgetest::clearCalls();
    {
        Library library;
        library.start();
        EXPECT_EQ(children(id({1, 26})).size(), 1u);
    }
    const std::size_t logged = devbridgetest::calls().size();
    // The child stops here; going on would start yet another child.
    if (child) {
        EXPECT_EQ(logged, 0u);
        return;
    }
    EXPECT_GT(logged, 0u) << "asked for here";

    setenv(probe, "1", 1);
    // On Linux /proc/self/exe is the running program itself. The filter limits the child to this
    // test, and its exit code is 0 only if the checks there passed.
    const int code = testsupport::runProgram("/proc/self/exe", {"--gtest_filter=DevBridgeCallLog.*"});
    // Removed again so that this process is not taken for the child if the test runs once more.
    unsetenv(probe);
    EXPECT_EQ(code, 0) << "the run without the log kept calls";
}
