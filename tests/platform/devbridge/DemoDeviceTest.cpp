// The demo generator and the example device read back through the library.

#include "BridgeTestSupport.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace devbridgetests;
namespace fs = std::filesystem;

// The generator runs as a program of its own and has to finish before the library starts, since
// the device is expected among those found at the start. The ids then follow the pattern device,
// data type, item, with each key taken from the children of the level above.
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
    ASSERT_EQ(sink.events().size(), 2u);
    const int d = sink.events()[0].device;
    EXPECT_EQ(text(CKvID(d), L"DeviceName"), L"Demo iPhone");
    const auto photos = children(id({d, 17}));
    ASSERT_EQ(photos.size(), 4u);
    std::list<CKvVarValue> values;
    // The values come in the order of the keys, so the icon is at the front and the time at the
    // back.
    ASSERT_EQ(DevBridge_GetAttributes(id({d, 17, photos[0]}), {L"A_ICON", L"A_CTIME"}, &values), 0u);
    EXPECT_GT(values.front().bytes().size(), 100u);
    EXPECT_LT(*values.back().int64Ptr(), number(id({d, 17, photos[3]}), L"A_CTIME")) << "photos come by date";
    const auto songs = children(id({d, 0}));
    ASSERT_EQ(songs.size(), 2u);
    EXPECT_GT(number(id({d, 0, songs[0]}), L"A_SZIE"), 1000);
    EXPECT_EQ(text(id({d, 0, songs[0]}), L"ATT_SINGER"), L"Zoë Quartet");
    const auto movies = children(id({d, 5}));
    ASSERT_EQ(movies.size(), 1u);
    // Emptied first, so that the front value cannot be the photo's icon from the call above.
    values.clear();
    ASSERT_EQ(DevBridge_GetAttributes(id({d, 5, movies[0]}), {L"A_ICON"}, &values), 0u);
    ASSERT_GT(values.front().bytes().size(), 100u) << "videos have a key frame as thumbnail";
    EXPECT_EQ(values.front().bytes().data()[0], 0xFF);
    const auto contacts = children(id({d, 29}));
    ASSERT_FALSE(contacts.empty());
    EXPECT_EQ(text(id({d, 29, contacts[0]}), L"FIRST_NAME"), L"José");
    EXPECT_FALSE(children(id({d, 3})).empty());
    EXPECT_FALSE(children(id({d, 26})).empty());
    const auto bookmarks = children(id({d, 20}));
    ASSERT_FALSE(bookmarks.empty());
    // Entries of this data type are folders; the record page tests descend into them.
    EXPECT_EQ(number(id({d, 20, bookmarks[0]}), L"A_DATATYPE"), 5120);
    // Type 28 is loaded by a call of its own before its children are read, which the types above
    // do without.
    ASSERT_EQ(DevBridge_LoadCategory(id({d, 28}), CKvID(0)), 0u);
    const auto threads = children(id({d, 28}));
    ASSERT_FALSE(threads.empty());
    // The kind picks out the messages among a thread's children.
    EXPECT_EQ(children(id({d, 28, threads[0]}), L"MESSAGE").size(), 4u);
    DevBridge_Uninit();
}

TEST(DevBridgeDemoDevice, TheExampleDeviceReads)
{
    testsupport::DeviceFixture fixture;
    // The library works on a copy, so whatever it writes stays out of the example folder. Without
    // the recursive option the contents of subfolders would be left behind.
    fs::copy(DEVBRIDGE_EXAMPLE_DIR, fixture.root(), fs::copy_options::recursive);
    RecordingSink sink;
    startLibrary(sink, fixture);
    // The only device gets id 1, which the ids below rely on.
    EXPECT_EQ(text(CKvID(1), L"DeviceName"), L"Example iPhone");
    const auto contacts = children(id({1, 29}));
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_EQ(text(id({1, 29, contacts[1]}), L"LAST_NAME"), L"山田");
    // Line breaks and letters beyond ASCII must come through unchanged.
    EXPECT_EQ(text(id({1, 26, 1}), L"CONTENT"), L"Milk\nBread\nÄpfel");
    // Four segments: entry 2 inside entry 1 of type 3.
    EXPECT_EQ(text(id({1, 3, 1, 2}), L"A_NAME"), L"A Tone");
    EXPECT_EQ(number(id({1, 20, 1}), L"A_DATATYPE"), 5120);
    DevBridge_Uninit();
}
