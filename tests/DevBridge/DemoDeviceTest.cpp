// The demo generator and the example device read back through the library.

#include "BridgeTestSupport.h"
#include "support/ChildProcess.h"
#include "support/DemoDevice.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace devbridgetests;
namespace fs = std::filesystem;

namespace {

// Returns the generator's exit code. The tests in this file tell three apart: 0 for a device made,
// 1 for a folder that already holds one, 2 for options it refuses.
int makeDemo(const fs::path& folder, std::vector<std::string> options)
{
    // The folder goes in front of the options, as in the direct runs below. The list was passed by
    // value, so the caller's own stays as it was.
    options.insert(options.begin(), folder.string());
    return testsupport::runProgram(testsupport::suiteProgram("make-demo-device"), options);
}

// Bookmarks below a folder, folders not counted.
int bookmarksBelow(const CKvID& folder)
{
    int count = 0;
    // An A_DATATYPE of 5120 marks a folder, which adds what its own subtree holds and nothing for
    // itself. Two bookmarks beside a subfolder of three give 1 + 1 + 3 = 5; an empty folder gives
    // 0.
    for (int32_t child : children(folder))
        count += number(folder + CKvID(child), L"A_DATATYPE") == 5120 ? bookmarksBelow(folder + CKvID(child)) : 1;
    return count;
}

} // namespace

TEST(DevBridgeDemoDevice, TheGeneratorBuildsADeviceTheLibraryReads)
{
    testsupport::DeviceFixture fixture;
    const fs::path folder = fixture.root() / "Demo iPhone";
    ASSERT_EQ(testsupport::runProgram(testsupport::suiteProgram("make-demo-device"),
                                      {folder.string(), "--photos", "4", "--songs", "2", "--videos", "1"}),
              0);
    EXPECT_EQ(testsupport::runProgram(testsupport::suiteProgram("make-demo-device"), {folder.string()}), 1)
        << "an existing device is never overwritten";

    RecordingSink sink;
    startLibrary(sink, fixture);
    // One device gives two events, as two devices give four in the tests below. The size is
    // asserted because the next line indexes the list.
    ASSERT_EQ(sink.events().size(), 2u);
    const int d = sink.events()[0].device;
    EXPECT_EQ(text(CKvID(d), L"DeviceName"), L"Demo iPhone");
    const auto photos = children(id({d, 17}));
    ASSERT_EQ(photos.size(), 4u);
    std::list<CKvVarValue> values;
    // The values come back in the order the names were asked for: A_ICON in front, A_CTIME at the
    // back.
    ASSERT_EQ(DevBridge_GetAttributes(id({d, 17, photos[0]}), {L"A_ICON", L"A_CTIME"}, &values), 0u);
    EXPECT_GT(values.front().bytes().size(), 100u);
    // The first photo must be older than the last; equal dates fail, and the two photos between
    // are not compared.
    EXPECT_LT(*values.back().int64Ptr(), number(id({d, 17, photos[3]}), L"A_CTIME")) << "photos come by date";
    const auto songs = children(id({d, 0}));
    ASSERT_EQ(songs.size(), 2u);
    EXPECT_GT(number(id({d, 0, songs[0]}), L"A_SZIE"), 1000);
    EXPECT_EQ(text(id({d, 0, songs[0]}), L"ATT_SINGER"), L"Zoë Quartet");
    const auto movies = children(id({d, 5}));
    ASSERT_EQ(movies.size(), 1u);
    // Emptied first so that front() below can't be the photo's icon from the earlier call.
    values.clear();
    ASSERT_EQ(DevBridge_GetAttributes(id({d, 5, movies[0]}), {L"A_ICON"}, &values), 0u);
    ASSERT_GT(values.front().bytes().size(), 100u) << "videos have a key frame as thumbnail";
    // A JPEG begins with the bytes FF D8. The size assertion above also makes sure there is a byte
    // to read here.
    EXPECT_EQ(values.front().bytes().data()[0], 0xFF);
    const auto contacts = children(id({d, 29}));
    ASSERT_FALSE(contacts.empty());
    EXPECT_EQ(text(id({d, 29, contacts[0]}), L"FIRST_NAME"), L"José");
    EXPECT_FALSE(children(id({d, 3})).empty());
    EXPECT_FALSE(children(id({d, 26})).empty());
    const auto bookmarks = children(id({d, 20}));
    ASSERT_FALSE(bookmarks.empty());
    EXPECT_EQ(number(id({d, 20, bookmarks[0]}), L"A_DATATYPE"), 5120);
    // Category 28 is loaded by its own call before its threads are listed; the categories above
    // are listed without one.
    ASSERT_EQ(DevBridge_LoadCategory(id({d, 28}), CKvID(0)), 0u);
    const auto threads = children(id({d, 28}));
    ASSERT_FALSE(threads.empty());
    EXPECT_EQ(children(id({d, 28, threads[0]}), L"MESSAGE").size(), 4u);
    // The library is shut down while the sink and the device folder still exist; both are
    // destroyed when the test returns.
    DevBridge_Uninit();
}

TEST(DevBridgeDemoDevice, TheExampleDeviceReads)
{
    testsupport::DeviceFixture fixture;
    // Copying into the existing root puts the example's contents there, not the example folder
    // itself. Without the recursive option its subfolders would be left out.
    fs::copy(DEVBRIDGE_EXAMPLE_DIR, fixture.root(), fs::copy_options::recursive);
    RecordingSink sink;
    startLibrary(sink, fixture);
    EXPECT_EQ(text(CKvID(1), L"DeviceName"), L"Example iPhone");
    const auto contacts = children(id({1, 29}));
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_EQ(text(id({1, 29, contacts[1]}), L"LAST_NAME"), L"山田");
    // The example's data is fixed, so ids are written out here instead of being looked up. The
    // text also takes line feeds and a non-ASCII letter through the library.
    EXPECT_EQ(text(id({1, 26, 1}), L"CONTENT"), L"Milk\nBread\nÄpfel");
    EXPECT_EQ(text(id({1, 3, 1, 2}), L"A_NAME"), L"A Tone");
    EXPECT_EQ(number(id({1, 20, 1}), L"A_DATATYPE"), 5120);
    DevBridge_Uninit();
}

TEST(DevBridgeDemoDevice, TwoDemoDevicesAreListedAsTwoDifferentDevices)
{
    testsupport::DeviceFixture fixture;
    ASSERT_EQ(
        makeDemo(fixture.root() / "Demo iPhone", {"--index", "1", "--photos", "2", "--songs", "0", "--videos", "0"}),
        0);
    // Contacts, notes, bookmarks and threads get four different counts (20, 7, 8, 4), so a number
    // that lands in the wrong category fails below.
    ASSERT_EQ(
        makeDemo(fixture.root() / "Demo iPad",
                 {"--ipad",    "--index",     "2", "--name",    "Demo iPad", "--photos",   "3",  "--photo-size",
                  "1600x1200", "--songs",     "0", "--videos",  "0",         "--contacts", "20", "--notes",
                  "7",         "--bookmarks", "8", "--threads", "4",         "--messages", "3",  "--attachment-threads",
                  "2"}),
        0);
    RecordingSink sink;
    startLibrary(sink, fixture);
    ASSERT_EQ(sink.events().size(), 4u);
    // The ids follow the --index values and the order of making, not the folder names: "Demo iPad"
    // sorts before "Demo iPhone" but is device 2.
    EXPECT_EQ(text(CKvID(1), L"DeviceName"), L"Demo iPhone");
    EXPECT_EQ(text(CKvID(2), L"DeviceName"), L"Demo iPad");
    EXPECT_EQ(text(CKvID(2), L"DeviceGeneralType"), L"iPad");
    EXPECT_NE(text(CKvID(2), L"ProductType").find(L"iPad"), std::wstring::npos);
    for (const wchar_t* key : {L"SerialNumber", L"DeviceID", L"UniqueDeviceID", L"WiFiAddress", L"BluetoothAddress"}) {
        SCOPED_TRACE(std::wstring(key));
        // The length is checked too, because an empty value would also differ from a filled one.
        EXPECT_GE(text(CKvID(1), key).size(), 12u);
        EXPECT_NE(text(CKvID(1), key), text(CKvID(2), key));
    }
    EXPECT_FALSE(text(CKvID(1), L"PhoneNumber").empty());
    EXPECT_TRUE(text(CKvID(2), L"PhoneNumber").empty()) << "an iPad without a phone number";

    // The iPad's contents follow its options.
    const auto photos = children(id({2, 17}));
    ASSERT_EQ(photos.size(), 3u);
    EXPECT_EQ(number(id({2, 17, photos[0]}), L"A_WIDTH"), 1600);
    EXPECT_EQ(number(id({2, 17, photos[0]}), L"A_HEIGTH"), 1200);
    EXPECT_GT(number(id({2, 17, photos[0]}), L"A_SZIE"), 100000) << "a grained picture weighs like a photo";
    EXPECT_EQ(children(id({2, 29})).size(), 20u);
    EXPECT_EQ(children(id({2, 26})).size(), 7u);
    EXPECT_EQ(bookmarksBelow(id({2, 20})), 8);
    ASSERT_EQ(DevBridge_LoadCategory(id({2, 28}), CKvID(0)), 0u);
    const auto threads = children(id({2, 28}));
    ASSERT_EQ(threads.size(), 4u);
    for (std::size_t t = 0; t < threads.size(); ++t) {
        const CKvID thread = id({2, 28, threads[t]});
        const auto messages = children(thread, L"MESSAGE");
        ASSERT_EQ(messages.size(), 3u);
        // Starts at -1 so that a call that succeeds without writing a count fails the comparison,
        // even for threads 2 and 3, where 0 is expected.
        int attachments = -1;
        ASSERT_EQ(DevBridge_CountChildren(thread + CKvID(messages[0]), L"ATTACHMENT", &attachments), 0u);
        EXPECT_EQ(attachments, t < 2 ? 1 : 0) << "thread " << t;
    }
    const CKvID attached = id({2, 28, threads[0]}) + CKvID(children(id({2, 28, threads[0]}), L"MESSAGE")[0]);
    const auto attachment = children(attached, L"ATTACHMENT");
    ASSERT_EQ(attachment.size(), 1u);
    std::list<CKvVarValue> values;
    ASSERT_EQ(DevBridge_GetAttributes(attached + CKvID(attachment[0]), {L"A_CONTENT"}, &values), 0u);
    ASSERT_GT(values.front().bytes().size(), 1000u);
    EXPECT_EQ(values.front().bytes().data()[0], 0xFF) << "the attachment is a picture";
    DevBridge_Uninit();
}

// Tests take copies of the devices the tool made once: two asked for with
// the same options by one test are still two devices, each whole.
TEST(DevBridgeDemoDevice, MadeOnceDevicesAreCopiedAsDistinctDevices)
{
    testsupport::DeviceFixture fixture;
    const std::vector<std::string> options{"--photos", "2", "--songs", "1", "--videos", "0"};
    ASSERT_TRUE(testsupport::makeDemoDevice(fixture.root() / "First", options));
    ASSERT_TRUE(testsupport::makeDemoDevice(fixture.root() / "Second", options));
    // The refused folder must not turn into a third device either: the event count below stays at
    // four.
    EXPECT_FALSE(testsupport::makeDemoDevice(fixture.root() / "Refused", {"--photos", "-1"}));
    RecordingSink sink;
    startLibrary(sink, fixture);
    ASSERT_EQ(sink.events().size(), 4u);
    EXPECT_NE(text(CKvID(1), L"SerialNumber"), text(CKvID(2), L"SerialNumber"));
    for (int device : {1, 2}) {
        EXPECT_EQ(children(id({device, 17})).size(), 2u) << device;
        EXPECT_EQ(children(id({device, 0})).size(), 1u) << device;
    }
    DevBridge_Uninit();
}

TEST(DevBridgeDemoDevice, PhotosGoUpToTwelveMegapixelsAndBadOptionsAreRefused)
{
    testsupport::DeviceFixture fixture;
    const fs::path folder = fixture.root() / "Big";
    // One row for each way to be refused: a width one pixel over 4032, both sides too large, no
    // height, an empty picture, a negative count, more threads with attachments than threads, a
    // missing value and an unknown option.
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--photo-size", "4033x3024"},
                                               {"--photo-size", "5000x4000"},
                                               {"--photo-size", "640"},
                                               {"--photo-size", "0x0"},
                                               {"--photos", "-1"},
                                               {"--threads", "1", "--attachment-threads", "2"},
                                               {"--contacts"},
                                               {"--unknown"}}) {
        EXPECT_EQ(makeDemo(folder, bad), 2) << bad[0];
        EXPECT_FALSE(fs::exists(folder)) << "nothing is made for bad options";
    }
    // The limit itself is accepted: 4032 x 3024 is 12,192,768 pixels. The folder must still be
    // absent here, since the generator exits with 1 for an existing device.
    ASSERT_EQ(makeDemo(folder, {"--photos", "1", "--photo-size", "4032x3024", "--songs", "0", "--videos", "0"}), 0);
    RecordingSink sink;
    startLibrary(sink, fixture);
    const auto photos = children(id({1, 17}));
    ASSERT_EQ(photos.size(), 1u);
    EXPECT_EQ(number(id({1, 17, photos[0]}), L"A_WIDTH"), 4032);
    EXPECT_GT(number(id({1, 17, photos[0]}), L"A_SZIE"), 1 << 20);
    DevBridge_Uninit();
}
