// Creating, changing, deleting and committing objects, and that committed
// changes survive unplugging while uncommitted ones do not.

#include "BridgeTestSupport.h"
#include "DataType.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

using namespace devbridgetests;
using testsupport::DeviceFixture;
using testsupport::FixtureDevice;

namespace {

// Each test starts with one plugged-in device, whose id is 1. Ids read device, category, key:
// songs are in category 0, playlists in 3, contacts in 29, and the tests add notes in 26 and
// bookmarks in 20. The playlist "Old" lists only the first song.
class DevBridgeChanges : public ::testing::Test
{
protected:
    void SetUp() override
    {
        phone = &fixture.addDevice("phone", 1);
        phone->set("Device", "AmountDataAvailable", "100000");
        // The songs differ in size and add up to 3000 bytes, so the free space shows which one was
        // deleted. The checks on free space below rely on these numbers.
        song1 = phone->addMedia(0, "One.mp3", std::string(1000, '1'));
        song2 = phone->addMedia(0, "Two.mp3", std::string(2000, '2'));
        playlist = phone->addContainer(3, "Old");
        phone->addEntry(3, playlist, 0, song1);
        contact = phone->addContact("Ann", "Example", {"111", "222", "333"});
        startLibrary(sink, fixture);
    }
    // This runs before the members are destroyed, so sink still exists for an event sent up to
    // then.
    void TearDown() override { DevBridge_Uninit(); }

    // Unplugs and plugs the device in again: everything is read from its folder anew.
    void replug()
    {
        // Events are stepped by hand. The step after each change lets the library see the device
        // gone before it is back, which is what makes it drop its unsaved state.
        phone->setConnected(false);
        devbridgetest::stepEvents();
        phone->setConnected(true);
        devbridgetest::stepEvents();
    }

    // Unplugs and plugs in again by taking the folder away, so that the
    // facts file stays as the library wrote it.
    void takeAwayAndBack()
    {
        // The suffix is added to the string because the path operator "/" would name a child of
        // the folder itself.
        const std::filesystem::path away = phone->folder().string() + ".away";
        std::filesystem::rename(phone->folder(), away);
        devbridgetest::stepEvents();
        std::filesystem::rename(away, phone->folder());
        devbridgetest::stepEvents();
    }

    DeviceFixture fixture;
    // Points at the device that fixture holds, so changes made through it during a test act on the
    // same device the library has open.
    FixtureDevice* phone = nullptr;
    RecordingSink sink;
    int32_t song1 = 0, song2 = 0, playlist = 0, contact = 0;
};

} // namespace

TEST_F(DevBridgeChanges, ANoteCreatedOnTheCategoryIsSavedByCommittingTheCategory)
{
    CKvID newId;
    ASSERT_EQ(DevBridge_CreateChild(id({1, 26}), L"", &newId, {L"SUBJECT", L"CONTENT"},
                                    {CKvVarValue(L"Shopping"), CKvVarValue(L"Milk\nBread")}),
              0u);
    // The returned id leaves out the device and the category. A later call that needs the full id
    // must append it to the parent, as id({1, 26}) + newId does below.
    ASSERT_EQ(newId.size(), 4u) << "the new id is relative: one segment";
    EXPECT_EQ(children(id({1, 26})), (std::vector<int32_t>{newId.toInt()}));
    replug();
    EXPECT_TRUE(children(id({1, 26})).empty()) << "not committed, not kept";

    ASSERT_EQ(DevBridge_CreateChild(id({1, 26}), L"", &newId, {L"SUBJECT", L"CONTENT"},
                                    {CKvVarValue(L"Shopping"), CKvVarValue(L"Milk\tBread\\")}),
              0u);
    // The commit names the category, not the note, and still saves the note created below it. The
    // tab and the trailing backslash must come back unchanged.
    ASSERT_EQ(DevBridge_Commit(id({1, 26})), 0u);
    replug();
    ASSERT_EQ(children(id({1, 26})).size(), 1u);
    EXPECT_EQ(text(id({1, 26}) + newId, L"CONTENT"), L"Milk\tBread\\");
}

// A note made or changed now carries now, kept over unplugging; what the
// caller gives itself is kept.
TEST_F(DevBridgeChanges, NotesCarryTheTimeTheyWereMadeAndChanged)
{
    // Both dates lie well in the past and differ from each other, so a date that was replaced or
    // swapped shows.
    const int32_t old = phone->addRecord(26, {{"SUBJECT", "text", "Old"},
                                              {"CONTENT", "text", "Old"},
                                              {"DATE_CREATED", "int64", "1400000000"},
                                              {"DATE_MODIFIED", "int64", "1400000100"}});
    const std::filesystem::path pc = testsupport::makeTempDir("pc") / "Packing.txt";
    testsupport::writeFileBytes(pc, "Packing\nboots");
    // The library is already running, so the added note has to be written to the tables and read
    // by a replug before it can be changed.
    phone->writeTables();
    replug();
    // The clock is read before the first note is made and again after the last replug. A date set
    // by the library must lie between the two, both ends included.
    const int64_t before = std::time(nullptr);
    CKvID made;
    ASSERT_EQ(DevBridge_CreateChild(id({1, 26}), L"", &made, {L"SUBJECT", L"CONTENT"},
                                    {CKvVarValue(L"Made"), CKvVarValue(L"Made now")}),
              0u);
    CKvID given;
    ASSERT_EQ(DevBridge_CreateChild(
                  id({1, 26}), L"", &given, {L"SUBJECT", L"DATE_CREATED", L"DATE_MODIFIED"},
                  {CKvVarValue(L"Given"), CKvVarValue::fromInt64(1500000000), CKvVarValue::fromInt64(1500000100)}),
              0u);
    ASSERT_EQ(DevBridge_SetAttributes(id({1, 26, old}), {L"CONTENT"}, {CKvVarValue(L"Changed")}), 0u);
    ASSERT_EQ(DevBridge_Commit(id({1, 26})), 0u);
    // The import comes after the commit and none follows it, so the imported note must be saved by
    // the import itself.
    ASSERT_EQ(DevBridge_ImportFiles({pc.wstring()}, id({1, 26}), CKvID(9)), 0u);
    replug();
    const int64_t after = std::time(nullptr);

    CKvID imported;
    // The import returns no id, so the note is found by its subject. "Packing" is both the file's
    // name without its extension and the first line of its text.
    for (int32_t key : children(id({1, 26})))
        if (text(id({1, 26, key}), L"SUBJECT") == L"Packing")
            imported = id({1, 26, key});
    ASSERT_FALSE(imported.isNull());
    struct Case
    {
        const char* what;
        CKvID note;
        const wchar_t* key;
    } const now[] = {{"made", id({1, 26}) + made, L"DATE_CREATED"},
                     {"made", id({1, 26}) + made, L"DATE_MODIFIED"},
                     {"changed", id({1, 26, old}), L"DATE_MODIFIED"},
                     {"imported", imported, L"DATE_CREATED"},
                     {"imported", imported, L"DATE_MODIFIED"}};
    // The changed note is checked here only for its modified date; its creation date must stay at
    // 1400000000, as checked below.
    for (const Case& c : now) {
        EXPECT_GE(number(c.note, c.key), before) << c.what;
        EXPECT_LE(number(c.note, c.key), after) << c.what;
    }
    EXPECT_EQ(number(id({1, 26, old}), L"DATE_CREATED"), 1400000000);
    EXPECT_EQ(number(id({1, 26}) + given, L"DATE_CREATED"), 1500000000);
    EXPECT_EQ(number(id({1, 26}) + given, L"DATE_MODIFIED"), 1500000100);
}

TEST_F(DevBridgeChanges, AContactEditIsPendingUntilItsCommit)
{
    // The keys are read before the edit, in the order 111, 222, 333, so rows[1] is the number 222.
    const auto rows = children(id({1, 29, contact}), L"PHONE_NUMBER");
    ASSERT_EQ(rows.size(), 3u);
    const CKvID c = id({1, 29, contact});
    ASSERT_EQ(
        DevBridge_SetAttributes(c, {L"FIRST_NAME", L"COMPANY_NAME"}, {CKvVarValue(L"Anna"), CKvVarValue(L"ACME")}), 0u);
    ASSERT_EQ(DevBridge_DeleteObject(c + CKvID(rows[1])), 0u);
    CKvID row;
    ASSERT_EQ(DevBridge_CreateChild(c, L"PHONE_NUMBER", &row, {L"TYPE", L"VALUE"},
                                    {CKvVarValue(L"work"), CKvVarValue(L"444")}),
              0u);

    int count = 0;
    ASSERT_EQ(DevBridge_CountChildren(c, L"PHONE_NUMBER", &count), 0u);
    // Three rows from the fixture and the new one make 4, with the deleted row still among them.
    EXPECT_EQ(count, 4) << "a deleted row stays listed until the commit";
    EXPECT_TRUE(DevBridge_IsDeleted(CKvID(rows[1]))) << "asked with the child id as listed";
    EXPECT_FALSE(DevBridge_IsDeleted(CKvID(rows[0])));
    // The edit can be read back at once, before it is committed.
    EXPECT_EQ(text(c, L"FIRST_NAME"), L"Anna");

    ASSERT_EQ(DevBridge_Commit(c), 0u);
    replug();
    EXPECT_EQ(text(c, L"FIRST_NAME"), L"Anna");
    EXPECT_EQ(text(c, L"COMPANY_NAME"), L"ACME");
    // The commit drops 222 and keeps the order of the rest, with the new row last: 111, 333, 444.
    // That is why index 1 holds 333 and index 2 holds 444.
    const auto after = children(c, L"PHONE_NUMBER");
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(text(c + CKvID(after[2]), L"VALUE"), L"444");
    EXPECT_EQ(text(c + CKvID(after[1]), L"VALUE"), L"333");
}

TEST_F(DevBridgeChanges, APlaylistTakesSongsThroughTheIdItsCreationReturned)
{
    CKvID newId;
    ASSERT_EQ(DevBridge_CreateChild(id({1, 3}), L"", &newId, {L"A_NAME"}, {CKvVarValue(L"Road trip")}), 0u);
    ASSERT_EQ(newId.size(), 4u);
    // Passed on unchanged, as the playlist dialog does.
    ASSERT_EQ(DevBridge_AddToContainer({id({1, 0, song1}), id({1, 0, song2})}, L"", newId), 0u);
    // No commit comes before this replug, so creating the playlist and filling it must reach the
    // disk without one. The container id passed above had only its own segment, while the songs
    // had full ids.
    replug();
    const CKvID created = id({1, 3}) + newId;
    EXPECT_EQ(text(created, L"A_NAME"), L"Road trip");
    const auto entries = children(created);
    ASSERT_EQ(entries.size(), 2u);
    // An entry answers with the name of the song it stands for, and the entries keep the order in
    // which the songs were passed.
    EXPECT_EQ(text(created + CKvID(entries[1]), L"A_NAME"), L"Two.mp3");
    EXPECT_EQ(children(id({1, 3})).size(), 2u);
}

TEST_F(DevBridgeChanges, DeletingSongsRemovesTheirFilesAndPlaylistEntries)
{
    const auto songFile = phone->categoryFolder(0) / "files" / "One.mp3";
    ASSERT_TRUE(std::filesystem::exists(songFile));
    ASSERT_EQ(DevBridge_DeleteItems({id({1, 0, song1})}), 0u);
    EXPECT_FALSE(std::filesystem::exists(songFile));
    EXPECT_EQ(children(id({1, 0})), (std::vector<int32_t>{song2}));
    // The playlist listed only the deleted song, so it is now empty.
    EXPECT_TRUE(children(id({1, 3, playlist})).empty());
    // 100000 bytes were free and the song had 1000, which gives 101000. This is read before the
    // replug, so the running library must have updated it as well.
    EXPECT_EQ(number(CKvID(1), L"AmountDataAvailable"), 101000) << "the song's space is free again";
    // There was no commit, so the deletion must have been saved by the call itself.
    replug();
    EXPECT_EQ(children(id({1, 0})), (std::vector<int32_t>{song2}));
    // The unknown id stands first, so the call must go on past it to reach the second song, and
    // must still return an error at the end.
    EXPECT_NE(DevBridge_DeleteItems({id({1, 0, 424242}), id({1, 0, song2})}), 0u) << "unknown ids are reported";
    EXPECT_TRUE(children(id({1, 0})).empty()) << "the known ones are deleted still";
}

// Deleted media leave every container that listed them: photos their
// albums as songs their playlists; the entries of the media kept stay.
TEST_F(DevBridgeChanges, DeletedPhotosLeaveTheirAlbums)
{
    // The photo to be deleted is in two albums, one shared with the kept photo and one of its own.
    // This shows that every album is searched and that an album left empty is not removed.
    const int32_t kept = phone->addMedia(DT_Photo, "Kept.jpg", std::string(300, 'k'));
    const int32_t gone = phone->addMedia(DT_Photo, "Gone.jpg", std::string(400, 'g'));
    const int32_t both = phone->addContainer(DT_Album, "Both");
    phone->addEntry(DT_Album, both, DT_Photo, gone);
    const int32_t keptEntry = phone->addEntry(DT_Album, both, DT_Photo, kept);
    const int32_t onlyGone = phone->addContainer(DT_Album, "Only the gone one");
    phone->addEntry(DT_Album, onlyGone, DT_Photo, gone);
    // The photos were added after the library had started, so files and tables are written again
    // and then read by a replug.
    phone->write();
    replug();
    ASSERT_EQ(children(id({1, DT_Album, both})).size(), 2u);

    ASSERT_EQ(DevBridge_DeleteItems({id({1, DT_Photo, gone})}), 0u);
    EXPECT_EQ(children(id({1, DT_Photo})), (std::vector<int32_t>{kept}));
    // The entry's key is compared, not just the count: the entry that stays must keep its key when
    // the one before it goes.
    EXPECT_EQ(children(id({1, DT_Album, both})), (std::vector<int32_t>{keptEntry}));
    EXPECT_TRUE(children(id({1, DT_Album, onlyGone})).empty());
    EXPECT_EQ(children(id({1, DT_Album})).size(), 2u) << "the albums themselves stay";
    replug();
    EXPECT_EQ(children(id({1, DT_Album, both})), (std::vector<int32_t>{keptEntry})) << "as saved";
    EXPECT_TRUE(children(id({1, DT_Album, onlyGone})).empty());
}

TEST_F(DevBridgeChanges, RenamingAnItemIsSavedOnlyByItsCommit)
{
    const CKvID s = id({1, 0, song2});
    ASSERT_EQ(DevBridge_SetAttributes(s, {L"A_NAME"}, {CKvVarValue(L"Second")}), 0u);
    EXPECT_EQ(text(s, L"A_NAME"), L"Second");
    // The new name was visible above but not committed, so the reload brings back the old one. The
    // name has to be set again before the commit below can save it.
    replug();
    EXPECT_EQ(text(s, L"A_NAME"), L"Two.mp3");
    ASSERT_EQ(DevBridge_SetAttributes(s, {L"A_NAME"}, {CKvVarValue(L"Second")}), 0u);
    ASSERT_EQ(DevBridge_Commit(s), 0u);
    replug();
    EXPECT_EQ(text(s, L"A_NAME"), L"Second");
}

TEST_F(DevBridgeChanges, BadKeysValuesAndNamesAreRefusedAndChangeNothing)
{
    struct Case
    {
        CKvID target;
        std::list<std::wstring> keys;
        std::list<CKvVarValue> values;
    };
    // Each row is wrong in one way: an unknown key, a number for a text key, two keys with one
    // value, a contact that does not exist, a name that is a path, a category in place of an item,
    // and a device key that cannot be set.
    const Case setCases[] = {
        {id({1, 29, contact}), {L"NO_SUCH_KEY"}, {CKvVarValue(L"x")}},
        {id({1, 29, contact}), {L"FIRST_NAME"}, {CKvVarValue::fromInt32(5)}},
        {id({1, 29, contact}), {L"FIRST_NAME", L"LAST_NAME"}, {CKvVarValue(L"one value")}},
        {id({1, 29, 99999}), {L"FIRST_NAME"}, {CKvVarValue(L"x")}},
        {id({1, 3, playlist}), {L"A_NAME"}, {CKvVarValue(L"../../escape")}},
        {id({1, 29}), {L"A_NAME"}, {CKvVarValue(L"x")}},
        {CKvID(1), {L"SerialNumber"}, {CKvVarValue(L"x")}},
    };
    for (const Case& c : setCases)
        EXPECT_NE(DevBridge_SetAttributes(c.target, c.keys, c.values), 0u);
    // The third row had a usable value for FIRST_NAME but none for LAST_NAME. The name must still
    // be "Ann", so a refused call may not apply its first pair.
    EXPECT_EQ(text(id({1, 29, contact}), L"FIRST_NAME"), L"Ann");
    EXPECT_EQ(text(id({1, 3, playlist}), L"A_NAME"), L"Old");

    for (const wchar_t* name : {L"a/b", L"..", L".", L"", L"   "}) {
        // The id is new in each turn, so finding it null shows that the refused creation did not
        // fill it in.
        CKvID newId;
        EXPECT_NE(DevBridge_CreateChild(id({1, 3}), L"", &newId, {L"A_NAME"}, {CKvVarValue(name)}), 0u) << name;
        EXPECT_TRUE(newId.isNull());
    }
    CKvID newId;
    EXPECT_NE(DevBridge_CreateChild(id({1, 0}), L"", &newId, {L"A_NAME"}, {CKvVarValue(L"song")}), 0u)
        << "songs are imported, not created";
    EXPECT_NE(DevBridge_CreateChild(id({1, 29}), L"", nullptr, {}, {}), 0u);
    EXPECT_NE(DevBridge_Commit(CKvID()), 0u);
    EXPECT_NE(DevBridge_AddToContainer({id({1, 29, contact})}, L"", id({1, 3, playlist})), 0u);
    // Only "Old" is listed, so none of the refused names left a playlist behind.
    EXPECT_EQ(children(id({1, 3})).size(), 1u);
    EXPECT_EQ(DevBridge_SetAttributes(CKvID(1), {L"DeviceName"}, {CKvVarValue(L"Renamed")}), 0u);
    EXPECT_EQ(text(CKvID(1), L"DeviceName"), L"Renamed");
    // Unlike the serial number, the device name can be set. It is in the facts file right after
    // the call, without a commit.
    EXPECT_NE(testsupport::readFileBytes(phone->folder() / "device.ini").find("DeviceName=Renamed"), std::string::npos);
}

TEST_F(DevBridgeChanges, BookmarksAreCreatedInFoldersAndCommittedByTheirFullId)
{
    CKvID folder;
    // 5120 is the data type of a folder: the next test gets the same value for an entry created
    // without a URL.
    ASSERT_EQ(DevBridge_CreateChild(id({1, 20}), L"", &folder, {L"A_NAME", L"A_DATATYPE"},
                                    {CKvVarValue(L"Reading"), CKvVarValue::fromInt32(5120)}),
              0u);
    ASSERT_EQ(DevBridge_Commit(id({1, 20}) + folder), 0u);
    CKvID bookmark;
    // Ids grow by one segment for each level, so the bookmark's full id has four: device,
    // category, folder, bookmark.
    const CKvID folderId = id({1, 20}) + folder;
    ASSERT_EQ(DevBridge_CreateChild(folderId, L"", &bookmark, {L"A_NAME", L"URL"},
                                    {CKvVarValue(L"Tessarin"), CKvVarValue(L"https://example.org/ü")}),
              0u);
    ASSERT_EQ(DevBridge_Commit(folderId + bookmark), 0u);
    replug();
    EXPECT_EQ(number(folderId, L"A_DATATYPE"), 5120);
    // The address holds a letter outside ASCII, which must survive the save and the reload.
    EXPECT_EQ(text(folderId + bookmark, L"URL"), L"https://example.org/ü");
}

TEST_F(DevBridgeChanges, ABookmarkCreatedWithoutAUrlIsAFolder)
{
    CKvID folder;
    ASSERT_EQ(DevBridge_CreateChild(id({1, 20}), L"", &folder, {L"A_NAME"}, {CKvVarValue(L"Reading")}), 0u);
    // This entry names the URL key, and the checks below expect it to be no folder: it takes no
    // child and its type is not 5120.
    CKvID untitled;
    ASSERT_EQ(DevBridge_CreateChild(id({1, 20}), L"", &untitled, {L"A_NAME", L"URL"},
                                    {CKvVarValue(L"No address yet"), CKvVarValue(L"")}),
              0u);
    // One commit of the category saves both new entries.
    ASSERT_EQ(DevBridge_Commit(id({1, 20})), 0u);
    const CKvID folderId = id({1, 20}) + folder;
    // Only a folder takes children.
    CKvID inside;
    EXPECT_EQ(DevBridge_CreateChild(folderId, L"", &inside, {L"A_NAME", L"URL"},
                                    {CKvVarValue(L"Tessarin"), CKvVarValue(L"https://example.org")}),
              0u);
    EXPECT_NE(DevBridge_CreateChild(id({1, 20}) + untitled, L"", &inside, {L"A_NAME"}, {CKvVarValue(L"x")}), 0u);
    // The bookmark inside was created after the category's commit, so its folder is committed too.
    ASSERT_EQ(DevBridge_Commit(folderId), 0u);
    replug();
    EXPECT_EQ(number(folderId, L"A_DATATYPE"), 5120);
    EXPECT_NE(number(id({1, 20}) + untitled, L"A_DATATYPE"), 5120);
}

TEST_F(DevBridgeChanges, ADeviceNameIsKeptExactlyAndMovesNoOtherFact)
{
    // The first name imitates lines of the facts file. Written as it is, it could unplug the
    // device through Connected=0 and set its capacity to 0. The others try quotes, blanks at both
    // ends and backslashes, which a reader of such a file might strip or unescape.
    for (const wchar_t* name :
         {L"Anna\n[State]\nConnected=0\n[Device]\nTotalDataCapacity=0", L"\"Anna\"", L"  Anna\t", L"C:\\Users\\anna"}) {
        ASSERT_EQ(DevBridge_SetAttributes(CKvID(1), {L"DeviceName"}, {CKvVarValue(name)}), 0u);
        takeAwayAndBack();
        ASSERT_EQ(DevBridge_SetAttributes(CKvID(1), {L"DeviceName"}, {CKvVarValue(name)}), 0u);
        takeAwayAndBack(); // saved and read twice: nothing drifts
        EXPECT_EQ(text(CKvID(1), L"DeviceName"), name);
        // SetUp does not set the capacity, so this is the fixture's own value. It does not fit in
        // 32 bits.
        EXPECT_EQ(number(CKvID(1), L"TotalDataCapacity"), 32000000000) << "the facts stay in their section";
        // An unplugged device would list no songs, so finding both shows that the name did not
        // change the connection.
        EXPECT_EQ(children(id({1, 0})).size(), 2u) << "the device is still plugged in";
    }
}

TEST_F(DevBridgeChanges, StoredFreeSpaceAgreesWithTheTablesAfterAnInterruptedChange)
{
    // What a write cut off between the tables and the facts leaves: the
    // stored pair (free space, bytes listed then) against what the tables
    // list now (3000 bytes of songs).
    struct Case
    {
        const char* what;
        const char* storedFree;
        const char* storedUsed;
        int64_t expected;
    };
    // The expected value is the stored free space plus the stored used bytes minus the 3000 bytes
    // listed now: 100000 + 0 - 3000 = 97000, and 100000 + 5000 - 3000 = 102000. Without a stored
    // pair there is nothing to correct.
    const Case cases[] = {
        {"the tables list songs the facts do not know of yet", "100000", "0", 97000},
        {"the tables dropped songs the facts still count", "100000", "5000", 102000},
        {"the facts agree", "100000", "3000", 100000},
        {"no stored pair: the free space is taken as it is", "100000", nullptr, 100000},
    };
    for (const Case& c : cases) {
        phone->set("Device", "AmountDataAvailable", c.storedFree);
        // The device keeps its facts from one case to the next, so the last case must overwrite
        // the 3000 left by the one before; -1 stands for no stored value.
        if (c.storedUsed)
            phone->set("Device", "UsedBytes", c.storedUsed);
        else
            phone->set("Device", "UsedBytes", "-1");
        phone->setConnected(false);
        devbridgetest::stepEvents();
        phone->setConnected(true);
        devbridgetest::stepEvents();
        EXPECT_EQ(number(CKvID(1), L"AmountDataAvailable"), c.expected) << c.what;
    }
    // A deletion stores the pair, which then agrees with the tables.
    ASSERT_EQ(DevBridge_DeleteItems({id({1, 0, song1})}), 0u);
    // The folder is moved so that the pair is read back just as the library saved it: 101000 free
    // with 2000 bytes listed. Had the old 3000 stayed in the facts, the result would be 102000.
    takeAwayAndBack();
    EXPECT_EQ(number(CKvID(1), L"AmountDataAvailable"), 101000);
}
