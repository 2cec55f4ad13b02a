/*
 * Checks the questions whether a type syncs with iCloud and whether a device's backup is
 * encrypted, against a device library that reads two devices written to a temporary folder. Each
 * test puts ids to the queries and compares the answers. The library's call log then shows which
 * questions reached it and with what id, so the setup empties the log once the devices have been
 * announced.
 */
#include "core/controller/BackupSyncQueries.h"

#include "DevBridge.h"
#include "DevBridgeTestControl.h"
#include "support/DeviceFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::DeviceFixture;
using testsupport::FixtureDevice;

// Joins single segments into one id: {1, 26, 7} is device 1, type 26, item 7.
CKvID idOf(std::initializer_list<int> segments)
{
    CKvID id;
    for (int segment : segments)
        id.append(CKvID(segment));
    return id;
}

class NoSink : public IKvSink
{
public:
    int onEvent(const CKvID&, int) override { return 0; }
};

// Device 1 keeps its notes in iCloud and encrypts its backup; device 2 does neither.
class BackupSyncQueriesTest : public testing::Test
{
protected:
    // The folder and the manual event mode are set before the library starts, so it finds the
    // fixture's devices and announces them only in stepEvents().
    void SetUp() override
    {
        FixtureDevice& cloudy = fixture.addDevice("cloudy", 1);
        cloudy.set("iCloud", "Notes", "1").set("Backup", "Encrypted", "1").set("Backup", "Password", "pw");
        fixture.addDevice("plain", 2);
        fixture.write();
        devbridgetest::setDevicesRoot(fixture.root().string());
        devbridgetest::setManualEvents(true);
        ASSERT_EQ(DevBridge_Init(&sink), 0u);
        devbridgetest::stepEvents();
        devbridgetest::clearCalls();
    }
    void TearDown() override { DevBridge_Uninit(); }

    // The ids that GetAttributes was asked about, as the library logs them.
    static std::vector<std::wstring> attributeCalls()
    {
        std::vector<std::wstring> asked;
        for (const auto& call : devbridgetest::calls())
            if (call.function == "DevBridge_GetAttributes")
                asked.push_back(call.arguments);
        return asked;
    }

    DeviceFixture fixture;
    NoSink sink;
};

// Each of the four queries costs one library call, also those answered false. The second asks
// about an item, and its logged id must be cut back to the category.
TEST_F(BackupSyncQueriesTest, DataSyncOfNotesAndContacts)
{
    EXPECT_TRUE(isDataSyncOn(idOf({1, 26})));
    EXPECT_TRUE(isDataSyncOn(idOf({1, 26, 7})));
    EXPECT_FALSE(isDataSyncOn(idOf({1, 29})));
    EXPECT_FALSE(isDataSyncOn(idOf({2, 26})));
    const auto asked = attributeCalls();
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_NE(asked[1].find(L"[1][26] "), std::wstring::npos) << "an item asks its category";
    EXPECT_EQ(asked[1].find(L"[7]"), std::wstring::npos);
}

// Types without a sync setting, and an empty id, are answered without a library call.
TEST_F(BackupSyncQueriesTest, OtherTypesAreNotAskedAbout)
{
    EXPECT_FALSE(isDataSyncOn(idOf({1, 17})));
    EXPECT_FALSE(isDataSyncOn(idOf({1, 28, 3})));
    EXPECT_FALSE(isDataSyncOn(CKvID()));
    EXPECT_TRUE(attributeCalls().empty());
}

TEST_F(BackupSyncQueriesTest, BackupEncryption)
{
    EXPECT_TRUE(isBackupEncrypted(idOf({1, 28})));
    EXPECT_TRUE(isBackupEncrypted(idOf({1, 27, 4})));
    EXPECT_FALSE(isBackupEncrypted(idOf({2, 28})));
}

// Unlike the unsupported types, an unknown device does reach the library, once per query; its lack
// of an answer becomes false.
TEST_F(BackupSyncQueriesTest, UnknownDevicesAnswerFalse)
{
    EXPECT_FALSE(isDataSyncOn(idOf({9, 26})));
    EXPECT_FALSE(isBackupEncrypted(idOf({9, 28})));
    EXPECT_EQ(attributeCalls().size(), 2u);
}

} // namespace
