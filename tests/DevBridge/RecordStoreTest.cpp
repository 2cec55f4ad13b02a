// The records of a category in memory: never moved by later adds (a
// category of a hundred thousand contacts is not copied block by block as
// it grows), and taken over from a table read in its order.

#include "Category.h"

#include <gtest/gtest.h>

#include <vector>

using devbridge::Record;
using devbridge::RecordStore;

namespace {

Record recordWithKey(int32_t key)
{
    Record record;
    record.key = key;
    record.kind = "PHONE_NUMBER";
    return record;
}

} // namespace

TEST(RecordStore, AddingRecordsMovesNoneOfThoseHeld)
{
    RecordStore store;
    std::vector<const Record*> held;
    constexpr int32_t Count = 100000;
    for (int32_t key = 1; key <= Count; ++key) {
        ASSERT_TRUE(store.add(recordWithKey(key)));
        held.push_back(store.find(key));
    }
    for (int32_t key = 1; key <= Count; ++key)
        ASSERT_EQ(store.find(key), held[static_cast<std::size_t>(key - 1)]) << "record " << key << " was moved";
}

TEST(RecordStore, AssignKeepsTheOrderAndDropsRepeatedKeys)
{
    RecordStore store;
    ASSERT_TRUE(store.add(recordWithKey(99)));
    std::vector<Record> table;
    for (int32_t key : {3, 1, 3, 2, 1})
        table.push_back(recordWithKey(key));
    EXPECT_EQ(store.assign(std::move(table)), (std::vector<int32_t>{3, 1}));
    std::vector<int32_t> listed;
    for (const Record& record : store)
        listed.push_back(record.key);
    EXPECT_EQ(listed, (std::vector<int32_t>{3, 1, 2}));
    EXPECT_FALSE(store.count(99));
    EXPECT_EQ(store.find(2)->key, 2);
}
