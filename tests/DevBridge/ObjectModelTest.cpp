// Reading the device: facts, children, attributes, category switches,
// loading, and damaged or hostile device files.

#include "BridgeTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

using namespace devbridgetests;
using testsupport::DeviceFixture;
using testsupport::FixtureDevice;

namespace {

// Builds devices on disk with DeviceFixture, starts the library on them and checks the ids, values
// and statuses its read calls give back. The tests of this class share one phone, filled in SetUp,
// and reach its objects through the keys kept in the members. The tests further down need other
// contents, so each builds its own device, starts the library and shuts it down itself. Tables are
// normally in place before the library starts; the test of damaged files replaces them afterwards
// and relies on a category being read only when first asked for.
class DevBridgeObjects : public ::testing::Test
{
protected:
    // Parents come before what they hold, because each add call returns the key that the next one
    // needs: the playlist before its entry, the contact before its e-mail record, the folder
    // before its bookmark.
    void SetUp() override
    {
        FixtureDevice& phone = fixture.addDevice("phone", 1, "Anna's iPhone");
        photo1 = phone.addMedia(13, "IMG_0001.jpg", jpeg(), {{"A_CTIME", "int64", "1500000000"}});
        // These 20 bytes of plain text serve two checks: no thumbnail can be made of them, yet
        // they count towards the photo usage.
        photo2 = phone.addMedia(13, "IMG_0002.jpg", "not really a picture");
        // The size of 3000 bytes is what the music usage is compared with later.
        song = phone.addMedia(0, "Song.mp3", std::string(3000, 's'), {{"ATT_SINGER", "text", "Zoë"}});
        playlist = phone.addContainer(3, "Favourites");
        // The entry has no singer of its own; it points to the song by category 0 and key, and the
        // singer is later read through it.
        entry = phone.addEntry(3, playlist, 0, song);
        contact = phone.addContact("Jürgen", "Łukasz", {"+49 1", "+49 2"});
        phone.addRecord(29, {{"VALUE", "text", "j@example.org"}, {"TYPE", "text", "work"}}, contact, "EMAIL_ADDRESS");
        folder = phone.addContainer(20, "Work");
        bookmark = phone.addRecord(20, {{"A_NAME", "text", "Example"}, {"URL", "text", "https://example.org"}}, folder);
        startLibrary(sink, fixture);
    }
    // Runs before the members are destroyed, so the library is shut down while the sink and the
    // device folder still exist.
    void TearDown() override { DevBridge_Uninit(); }

    static std::string jpeg()
    {
        // A 1x1 JPEG.
        static const unsigned char bytes[] = {
            0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01,
            0x00, 0x00, 0xFF, 0xDB, 0x00, 0x43, 0x00, 0x08, 0x06, 0x06, 0x07, 0x06, 0x05, 0x08, 0x07, 0x07, 0x07, 0x09,
            0x09, 0x08, 0x0A, 0x0C, 0x14, 0x0D, 0x0C, 0x0B, 0x0B, 0x0C, 0x19, 0x12, 0x13, 0x0F, 0x14, 0x1D, 0x1A, 0x1F,
            0x1E, 0x1D, 0x1A, 0x1C, 0x1C, 0x20, 0x24, 0x2E, 0x27, 0x20, 0x22, 0x2C, 0x23, 0x1C, 0x1C, 0x28, 0x37, 0x29,
            0x2C, 0x30, 0x31, 0x34, 0x34, 0x34, 0x1F, 0x27, 0x39, 0x3D, 0x38, 0x32, 0x3C, 0x2E, 0x33, 0x34, 0x32, 0xFF,
            0xC0, 0x00, 0x0B, 0x08, 0x00, 0x01, 0x00, 0x01, 0x01, 0x01, 0x11, 0x00, 0xFF, 0xC4, 0x00, 0x1F, 0x00, 0x00,
            0x01, 0x05, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02,
            0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0xFF, 0xC4, 0x00, 0xB5, 0x10, 0x00, 0x02, 0x01, 0x03,
            0x03, 0x02, 0x04, 0x03, 0x05, 0x05, 0x04, 0x04, 0x00, 0x00, 0x01, 0x7D, 0x01, 0x02, 0x03, 0x00, 0x04, 0x11,
            0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xA1, 0x08,
            0x23, 0x42, 0xB1, 0xC1, 0x15, 0x52, 0xD1, 0xF0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0A, 0x16, 0x17, 0x18,
            0x19, 0x1A, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x43, 0x44, 0x45,
            0x46, 0x47, 0x48, 0x49, 0x4A, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x63, 0x64, 0x65, 0x66, 0x67,
            0x68, 0x69, 0x6A, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89,
            0x8A, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9,
            0xAA, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9,
            0xCA, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8,
            0xE9, 0xEA, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01,
            0x00, 0x00, 0x3F, 0x00, 0xFB, 0xD3, 0xFF, 0xD9};
        // The length must be given, because the picture contains zero bytes. Built from a plain C
        // string it would end at the fifth byte, after FF D8 FF E0.
        return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }

    DeviceFixture fixture;
    RecordingSink sink;
    int32_t photo1 = 0, photo2 = 0, song = 0, playlist = 0, entry = 0, contact = 0, folder = 0, bookmark = 0;
};

} // namespace

TEST_F(DevBridgeObjects, DeviceFactsAnswerOneValuePerKeyInOrderWithTheirKinds)
{
    // The checks below go by position: eight texts at 0 to 7, five numbers at 8 to 12, and the
    // unknown key at 13. A key added in the middle shifts all that follow it.
    const std::list<std::wstring> keys = {L"DeviceName",
                                          L"DeviceGeneralType",
                                          L"ProductType",
                                          L"ProductVersion",
                                          L"DeviceColor",
                                          L"PhoneNumber",
                                          L"SerialNumber",
                                          L"TimeZone",
                                          L"TotalDataCapacity",
                                          L"AmountDataAvailable",
                                          L"TotalSystemCapacity",
                                          L"MobileApplicationUsage",
                                          L"TimeZoneOffsetFromUTC",
                                          L"NoSuchFact"};
    std::list<CKvVarValue> values;
    ASSERT_EQ(DevBridge_GetAttributes(CKvID(1), keys, &values), 0u);
    // Asserted, not just expected, because the lines below index up to 13 and dereference what
    // they find.
    ASSERT_EQ(values.size(), keys.size());
    std::vector<CKvVarValue> v(values.begin(), values.end());
    EXPECT_STREQ(v[0].wstr(), L"Anna's iPhone");
    EXPECT_STREQ(v[2].wstr(), L"iPhone9,3");
    EXPECT_STREQ(v[3].wstr(), L"10.3.1");
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(v[i].type(), CKvVarValue::TagText) << i;
    for (int i = 8; i < 13; ++i)
        EXPECT_EQ(v[i].type(), CKvVarValue::TagInt64) << i;
    EXPECT_EQ(*v[8].int64Ptr(), 32000000000LL);
    EXPECT_GT(*v[9].int64Ptr(), 0);
    // The offset is in seconds: 3600 is one hour.
    EXPECT_EQ(*v[12].int64Ptr(), 3600);
    // An unknown key does not fail the call. It leaves an empty value in its slot, so the answers
    // stay lined up with the keys.
    EXPECT_TRUE(v[13].isEmpty());
}

TEST_F(DevBridgeObjects, DeviceValuesAnswerTheInformationDialogKeys)
{
    // The first eleven keys, up to MobileApplicationUsage at 10, are numbers and the other ten are
    // texts. The loop below tells them apart by that index alone.
    const std::list<std::wstring> keys = {L"TotalDataCapacity",
                                          L"TotalDataAvailable",
                                          L"TotalPhotoUsage",
                                          L"MusicUsage",
                                          L"RingtoneUsage",
                                          L"VoiceMemoUsage",
                                          L"AudiobookUsage",
                                          L"MovieUsage",
                                          L"MusicVideoUsage",
                                          L"TVEpisodeUsage",
                                          L"MobileApplicationUsage",
                                          L"DeviceName",
                                          L"PhoneNumber",
                                          L"DeviceGeneralType",
                                          L"ProductType",
                                          L"SerialNumber",
                                          L"DeviceID",
                                          L"ModelNumber",
                                          L"ProductVersion",
                                          L"HardwareModel",
                                          L"RegionInfo"};
    std::list<CKvVarValue> values;
    ASSERT_EQ(DevBridge_GetDeviceValues(CKvID(1), keys, &values), 0u);
    ASSERT_EQ(values.size(), keys.size());
    int i = 0;
    for (const CKvVarValue& v : values) {
        EXPECT_EQ(v.type(), i <= 10 ? CKvVarValue::TagInt64 : CKvVarValue::TagText) << i;
        ++i;
    }
    EXPECT_EQ(*std::next(values.begin(), 3)->int64Ptr(), 3000) << "music usage adds up the songs";
    // Position 2 is the photo usage, the sizes of both files added up: the JPEG and the 20 bytes
    // that are no picture.
    EXPECT_EQ(*std::next(values.begin(), 2)->int64Ptr(), static_cast<int64_t>(jpeg().size() + 20));
}

TEST_F(DevBridgeObjects, ChildrenAreRelativeIdsInStoredOrderAndCountAgrees)
{
    // The ids listed hold just the last level, so they compare directly with the keys from SetUp.
    // A full id is made by appending one to its parent.
    EXPECT_EQ(children(id({1, 13})), (std::vector<int32_t>{photo1, photo2}));
    EXPECT_EQ(children(id({1, 29})), (std::vector<int32_t>{contact}));
    // The second argument narrows the list to one kind of record. Without it the contact lists all
    // three: two phone numbers and one e-mail address.
    EXPECT_EQ(children(id({1, 29, contact}), L"PHONE_NUMBER").size(), 2u);
    EXPECT_EQ(children(id({1, 29, contact}), L"EMAIL_ADDRESS").size(), 1u);
    EXPECT_EQ(children(id({1, 29, contact})).size(), 3u);
    EXPECT_EQ(children(CKvID(1)).size(), 31u) << "a device lists its categories";
    EXPECT_TRUE(children(id({1, 5})).empty()) << "an empty category lists nothing";
    // Starts at -1, so that a call which succeeds without setting the count is noticed.
    int count = -1;
    ASSERT_EQ(DevBridge_CountChildren(id({1, 3, playlist}), L"", &count), 0u);
    EXPECT_EQ(count, 1);
    std::list<CKvID> list;
    // Unlike the empty category 5 above, these ids are refused: a contact that does not exist,
    // category 31, and photo2 beneath photo1. Both photos exist, but each level of an id must be
    // the parent of the next.
    EXPECT_NE(DevBridge_GetChildren(id({1, 29, 999}), L"", &list, CKvID(0)), 0u);
    EXPECT_NE(DevBridge_GetChildren(id({1, 31}), L"", &list, CKvID(0)), 0u);
    EXPECT_NE(DevBridge_GetChildren(id({1, 13, photo1, photo2}), L"", &list, CKvID(0)), 0u) << "wrong parent chain";
    EXPECT_EQ(DevBridge_GetChildren(id({1, 13}), L"", &list, CKvID(9999)), 0u) << "any id in the reserved slot";
}

TEST_F(DevBridgeObjects, ItemAttributesComeInKeyOrderWithDerivedValues)
{
    // One request mixes stored values, values derived from the file or the category, and an
    // unknown key, to show that the order of the keys alone decides the order of the answers.
    std::list<CKvVarValue> values;
    ASSERT_EQ(DevBridge_GetAttributes(id({1, 13, photo1}),
                                      {L"A_NAME", L"A_CTIME", L"A_SZIE", L"EXTENSION", L"A_DATATYPE", L"A_ICON",
                                       L"A_CONTENT", L"NO_SUCH_KEY"},
                                      &values),
              0u);
    ASSERT_EQ(values.size(), 8u);
    std::vector<CKvVarValue> v(values.begin(), values.end());
    EXPECT_STREQ(v[0].wstr(), L"IMG_0001.jpg");
    EXPECT_EQ(*v[1].int64Ptr(), 1500000000);
    EXPECT_EQ(*v[2].int64Ptr(), static_cast<int64_t>(jpeg().size()));
    EXPECT_STREQ(v[3].wstr(), L"jpg");
    // The data type comes as a 32-bit number, whereas the time and the size above are 64-bit.
    // Reading it through the wrong accessor would give no value.
    EXPECT_EQ(*v[4].int32Ptr(), 13);
    ASSERT_EQ(v[5].type(), CKvVarValue::TagBytes);
    // Checked before the first byte is read, since an empty thumbnail is a valid answer, as photo2
    // shows below.
    ASSERT_GT(v[5].bytes().size(), 2u);
    EXPECT_EQ(v[5].bytes().data()[0], 0xFF) << "the thumbnail is a JPEG";
    EXPECT_EQ(v[6].bytes().size(), jpeg().size());
    EXPECT_TRUE(v[7].isEmpty());

    EXPECT_EQ(text(id({1, 3, playlist, entry}), L"ATT_SINGER"), L"Zoë") << "a playlist entry answers for its song";
    EXPECT_EQ(text(id({1, 29, contact}), L"FIRST_NAME"), L"Jürgen");
    // A container answers 5120 whatever its category, here a bookmark folder in 20 and a playlist
    // in 3. The bookmark inside the folder answers its category, 20.
    EXPECT_EQ(number(id({1, 20, folder}), L"A_DATATYPE"), 5120);
    EXPECT_EQ(number(id({1, 20, folder, bookmark}), L"A_DATATYPE"), 20);
    EXPECT_EQ(number(id({1, 3, playlist}), L"A_DATATYPE"), 5120);

    // Calls append to the list, so without clearing, front() would still be the name of the first
    // photo.
    values.clear();
    ASSERT_EQ(DevBridge_GetAttributes(id({1, 13, photo2}), {L"A_ICON"}, &values), 0u);
    EXPECT_EQ(values.front().bytes().size(), 0u) << "an undecodable picture has no thumbnail";
    values.clear();
    EXPECT_NE(DevBridge_GetAttributes(id({1, 32, 65}), {L"A_NAME"}, &values), 0u) << "letter headings are no objects";
    EXPECT_NE(DevBridge_GetAttributes(id({1, 13, 12345}), {L"A_NAME"}, &values), 0u);
    // The list was cleared before the two failing reads, so this shows that neither of them added
    // anything.
    EXPECT_TRUE(values.empty());
}

TEST(DevBridgeCategories, SwitchesBackupLoadingAndPassword)
{
    DeviceFixture fixture;
    FixtureDevice& phone = fixture.addDevice("phone", 1);
    // These settings drive the checks below: the first moves the notes (26) to iCloud, the other
    // two lock the backup that category 28 is loaded from. Contacts (29) get no setting and so
    // serve as the counterexample.
    phone.set("iCloud", "Notes", "1").set("Backup", "Encrypted", "1").set("Backup", "Password", "s3cret");
    phone.addRecord(26, {{"SUBJECT", "text", "kept in iCloud"}});
    phone.addRecord(28, {{"IDENTIFIER", "text", "+49 30 1234"}});
    RecordingSink sink;
    startLibrary(sink, fixture);

    // The three calls append one value each to the same list, which gives v[0] for notes, v[1] for
    // contacts and v[2] for the backup.
    std::list<CKvVarValue> values;
    ASSERT_EQ(DevBridge_GetAttributes(id({1, 26}), {L"A_DATASYNC"}, &values), 0u);
    ASSERT_EQ(DevBridge_GetAttributes(id({1, 29}), {L"A_DATASYNC"}, &values), 0u);
    ASSERT_EQ(DevBridge_GetAttributes(id({1, 28}), {L"A_BACKUP_WILL_ENCRYPT"}, &values), 0u);
    std::vector<CKvVarValue> v(values.begin(), values.end());
    EXPECT_TRUE(*v[0].boolPtr());
    EXPECT_FALSE(*v[1].boolPtr());
    EXPECT_TRUE(*v[2].boolPtr());
    EXPECT_TRUE(children(id({1, 26})).empty()) << "notes kept in iCloud are not on the device";

    int count = 0;
    // The order of these steps is the test: counting fails before loading, loading fails without a
    // password, a wrong password is refused at once, and only after the right one does the load
    // succeed and the single record show.
    EXPECT_NE(DevBridge_CountChildren(id({1, 28}), L"", &count), 0u) << "the backup is not loaded yet";
    EXPECT_NE(DevBridge_LoadCategory(id({1, 28}), CKvID(566)), 0u) << "encrypted backup without password";
    EXPECT_NE(DevBridge_SetAttribute(id({1, 28}), L"A_BACKUP_PASSWORD", CKvVarValue(L"wrong")), 0u);
    EXPECT_EQ(DevBridge_SetAttribute(id({1, 28}), L"A_BACKUP_PASSWORD", CKvVarValue(L"s3cret")), 0u);
    ASSERT_EQ(DevBridge_LoadCategory(id({1, 28}), CKvID(567)), 0u);
    ASSERT_EQ(DevBridge_CountChildren(id({1, 28}), L"", &count), 0u);
    EXPECT_EQ(count, 1);
    TaskProgressRecord record;
    record.reset();
    // Progress is looked up by the operation id given to LoadCategory, 567, and can still be read
    // after that call has returned. The refused load had its own id, 566, so the two cannot be
    // mixed up.
    ASSERT_EQ(DevBridge_GetProgress(&record, CKvID(567)), 0u);
    EXPECT_EQ(record.finished, 1);
    EXPECT_EQ(record.done, record.total);
    DevBridge_Uninit();
}

TEST(DevBridgeCategories, TwoThreadsLoadingCategoriesAtOnceSeeWholeCategories)
{
    DeviceFixture fixture;
    FixtureDevice& phone = fixture.addDevice("phone", 1);
    // Both categories get 300 objects, so a thread can expect the same count whichever one it
    // loads.
    for (int i = 0; i < 300; ++i) {
        phone.addContact("Name" + std::to_string(i), "Last");
        phone.addRecord(26, {{"SUBJECT", "text", "note " + std::to_string(i)}});
    }
    RecordingSink sink;
    startLibrary(sink, fixture);
    // The threads only count failures, and the main thread checks the sum once they have ended.
    std::atomic<int> bad{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is copied, because the loop goes on changing it while the thread runs. The rest is
        // taken by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                // Neighbouring threads take different categories and swap them each round: in
                // round 0 threads 0 and 2 load notes while 1 and 3 load contacts, in round 1 the
                // other way round.
                const int type = (t + round) % 2 ? 29 : 26;
                if (DevBridge_LoadCategory(id({1, type}), CKvID(0)) != 0)
                    ++bad;
                std::list<CKvID> list;
                // A category seen while another thread is still filling it would list fewer than
                // 300.
                if (DevBridge_GetChildren(id({1, type}), L"", &list, CKvID(0)) != 0 || list.size() != 300)
                    ++bad;
                std::list<CKvVarValue> values;
                // back() needs a list that is not empty. Either category knows only one of the two
                // keys; the other comes back empty and does not make the call fail.
                if (!list.empty()
                    && DevBridge_GetAttributes(id({1, type}) + list.back(), {L"FIRST_NAME", L"SUBJECT"}, &values) != 0)
                    ++bad;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(bad.load(), 0);
    DevBridge_Uninit();
}

TEST(DevBridgeBadInput, DamagedFilesGiveAStatusAndLoseNothingElse)
{
    DeviceFixture fixture;
    FixtureDevice& phone = fixture.addDevice("phone", 1);
    phone.addContact("Ann", "Example");
    phone.addRecord(26, {{"SUBJECT", "text", "fine"}});
    phone.write();
    RecordingSink sink;
    startLibrary(sink, fixture);
    // Written after the start, over the good table with the note "fine", so category 26 now has no
    // readable header at all.
    phone.writeRawTable(26, "\x01\x02 this is no table\n");
    // Row by row: the row with key x and the second row 1 are dropped, and a bad time does not
    // cost row 2 its place. Row 4 names itself as parent and moves to the top level. Rows 5 and 6
    // name each other; the ring is cut at 5, which moves to the top and keeps 6 as its child.
    phone.writeRawTable(13, "KEY\tPARENT\tKIND\tFILE\tREF\tCONTAINER\tA_CTIME:int64\n"
                            "1\t\t\tfiles/ok.jpg\t\t\t12\n"
                            "x\tbad key\n"
                            "2\t\t\t../../../etc/passwd\t\t\tnot a number\n"
                            "3\t\t\t/etc/passwd\t\t\t\n"
                            "1\t\t\tfiles/dup.jpg\t\t\t\n"
                            "4\t4\t\t\t\t\t\n"
                            "5\t6\t\t\t\t\t\n"
                            "6\t5\t\t\t\t\t\n");
    std::list<CKvID> list;
    // Loading and listing must both report the damage; a list that came back empty with status 0
    // would look like a category without notes.
    EXPECT_NE(DevBridge_LoadCategory(id({1, 26}), CKvID(0)), 0u);
    EXPECT_NE(DevBridge_GetChildren(id({1, 26}), L"", &list, CKvID(0)), 0u);
    EXPECT_EQ(children(id({1, 29})).size(), 1u) << "other categories still work";
    EXPECT_EQ(children(id({1, 13})), (std::vector<int32_t>{1, 2, 3, 4, 5})) << "rings of parents are broken";
    EXPECT_EQ(children(id({1, 13, 5})), (std::vector<int32_t>{6}));
    std::list<CKvVarValue> values;
    // Reading the content of rows 2 and 3 succeeds but gives no bytes, since one path climbs out
    // of the folder and the other is absolute.
    ASSERT_EQ(DevBridge_GetAttributes(id({1, 13, 2}), {L"A_CONTENT"}, &values), 0u);
    ASSERT_EQ(DevBridge_GetAttributes(id({1, 13, 3}), {L"A_CONTENT"}, &values), 0u);
    for (const CKvVarValue& v : values)
        EXPECT_EQ(v.bytes().size(), 0u) << "files outside the device folder are never read";
    for (int32_t key : {2, 3}) {
        EXPECT_EQ(text(id({1, 13, key}), L"A_NAME"), L"<none>") << "no name from a file outside the folder";
        EXPECT_EQ(number(id({1, 13, key}), L"A_SZIE"), -1) << "no size from a file outside the folder";
    }
    DevBridge_Uninit();
}

TEST(DevBridgeBadInput, ARowWhoseFileLinksOutOfTheFolderGetsNothingFromThatFile)
{
    DeviceFixture fixture;
    FixtureDevice& phone = fixture.addDevice("phone", 1);
    phone.write();
    const std::filesystem::path outside = testsupport::makeTempDir("outside") / "secret.jpg";
    // An unusual size, so that it would stand out if it turned up as the size of the row.
    testsupport::writeFileBytes(outside, std::string(4321, 's'));
    std::filesystem::create_directories(phone.categoryFolder(13) / "files");
    // The path in the table stays inside the folder as text; only following the link shows that
    // the file lies elsewhere. A check of the path's wording alone would let it through.
    std::filesystem::create_symlink(outside, phone.categoryFolder(13) / "files" / "out.jpg");
    phone.writeRawTable(13, "KEY\tPARENT\tKIND\tFILE\tREF\tCONTAINER\n1\t\t\tfiles/out.jpg\t\t\n");
    RecordingSink sink;
    startLibrary(sink, fixture);
    EXPECT_EQ(number(id({1, 13, 1}), L"A_SZIE"), 0) << "not the size of the file outside";
    std::list<CKvVarValue> values;
    // Here the read itself fails and adds nothing, whereas the paths in the test above gave status
    // 0 with empty bytes. The size differs too: 0 here, -1 there.
    EXPECT_NE(DevBridge_GetAttributes(id({1, 13, 1}), {L"A_CONTENT"}, &values), 0u);
    EXPECT_TRUE(values.empty());
    DevBridge_Uninit();
}

TEST(DevBridgeBadInput, TablesWithCrLfLineEndsReadAsWithLf)
{
    DeviceFixture fixture;
    FixtureDevice& phone = fixture.addDevice("phone", 1);
    phone.write();
    // In the C++ text \\r puts a backslash and an r into the file, and the \r\n after it is the
    // real line end. Row 3 must lose only the latter and keep the CR that its escape stands for.
    phone.writeRawTable(29, "# written on Windows\r\n"
                            "KEY\tPARENT\tKIND\tFILE\tREF\tCONTAINER\tFIRST_NAME:text\tLAST_NAME:text\r\n"
                            "1\t\t\t\t\t\tAnn\tLee\r\n"
                            "2\t1\tPHONE_NUMBER\t\t\t\t\t\r\n"
                            "3\t\t\t\t\t\tBob\tKeep\\r\r\n");
    RecordingSink sink;
    startLibrary(sink, fixture);
    // Row 2 is not listed here because its parent is 1. It shows up one level down, as the phone
    // number of that contact.
    EXPECT_EQ(children(id({1, 29})), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(children(id({1, 29, 1}), L"PHONE_NUMBER"), (std::vector<int32_t>{2})) << "the kind has no CR";
    // The last name ends its line, so a CR left over from the line end would show here as part of
    // the value.
    EXPECT_EQ(text(id({1, 29, 1}), L"LAST_NAME"), L"Lee");
    EXPECT_EQ(text(id({1, 29, 3}), L"LAST_NAME"), L"Keep\r") << "an escaped CR in a value stays";
    DevBridge_Uninit();
}
