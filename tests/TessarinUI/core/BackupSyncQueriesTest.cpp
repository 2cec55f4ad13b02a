#include "BackupSyncQueries.h"

#include "DevBridge.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

CKvID idOf(std::initializer_list<int> segments)
{
    CKvID id;
    for (int segment : segments)
        id.append(CKvID(segment));
    return id;
}

// The device library's side of the calls: scripted answers per (id, key).
struct FakeAttributes
{
    std::map<std::pair<CKvID, std::wstring>, CKvVarValue> values;
    DevBridgeStatus status = 0;
    std::vector<std::pair<CKvID, std::list<std::wstring>>> calls;
} g_device;

TEST(BackupSyncQueries, DataSyncAsksTheCategoryOfNotesAndContactsOnly)
{
    g_device.values[{idOf({2, 29}), L"A_DATASYNC"}] = CKvVarValue::fromBool(true);
    g_device.values[{idOf({2, 26}), L"A_DATASYNC"}] = CKvVarValue::fromBool(false);

    EXPECT_TRUE(isDataSyncOn(idOf({2, 29, 7, 1})));
    EXPECT_FALSE(isDataSyncOn(idOf({2, 26})));
    ASSERT_EQ(g_device.calls.size(), 2u);
    EXPECT_EQ(g_device.calls[0].first, idOf({2, 29}));
    EXPECT_EQ(g_device.calls[0].second, std::list<std::wstring>{L"A_DATASYNC"});

    EXPECT_FALSE(isDataSyncOn(idOf({2, 17})));
    EXPECT_FALSE(isDataSyncOn(CKvID()));
    EXPECT_EQ(g_device.calls.size(), 2u) << "photos and empty ids are not asked about";
}

TEST(BackupSyncQueries, BackupEncryptionOfTheCategory)
{
    g_device.values[{idOf({1, 28}), L"A_BACKUP_WILL_ENCRYPT"}] = CKvVarValue::fromBool(true);
    EXPECT_TRUE(isBackupEncrypted(idOf({1, 28, 4})));
    EXPECT_FALSE(isBackupEncrypted(idOf({1, 27})));
    EXPECT_EQ(g_device.calls.back().first, idOf({1, 27}));
}

TEST(BackupSyncQueries, UnreadableOrWrongKindsCountAsFalse)
{
    g_device.values[{idOf({0, 29}), L"A_DATASYNC"}] = CKvVarValue::fromInt32(1);
    EXPECT_FALSE(isDataSyncOn(idOf({0, 29})));

    g_device.values[{idOf({0, 27}), L"A_BACKUP_WILL_ENCRYPT"}] = CKvVarValue::fromBool(true);
    g_device.status = 0xE1F0001;
    EXPECT_FALSE(isBackupEncrypted(idOf({0, 27})));
}

} // namespace

DevBridgeStatus DevBridge_GetAttributes(const CKvID& id, const std::list<std::wstring>& keys,
                                        std::list<CKvVarValue>* values)
{
    g_device.calls.emplace_back(id, keys);
    if (g_device.status != 0)
        return g_device.status;
    for (const std::wstring& key : keys) {
        auto it = g_device.values.find({id, key});
        values->push_back(it == g_device.values.end() ? CKvVarValue() : it->second);
    }
    return 0;
}
