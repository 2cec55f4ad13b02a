// The check-state table of the lists: ids recorded once in their order,
// states by id, ids taken out of long probe runs, slots compacted; and the
// hash of ids that keys it, also against ids chosen to share buckets.

#include "content/models/IdStateTable.h"
#include "core/tasks/CoreMetaTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string_view>
#include <vector>

// A key whose hash is given, so that different keys can share one.
struct Key
{
    int value;
    uint hash;
    bool operator==(const Key& other) const { return value == other.value; }
};

uint qHash(const Key& key, uint)
{
    return key.hash;
}

namespace {

using Table = IdStateTable<int>;

std::vector<std::pair<int, int>> entriesOf(const Table& table)
{
    std::vector<std::pair<int, int>> entries;
    table.forEach([&](int id, int state) { entries.emplace_back(id, state); });
    return entries;
}

// Ids that all share one home bucket of a small table, so that they form one probe run.
int colliding(int i)
{
    return i * 4096;
}

// Items of a category whose ids the standard library's byte hash, the same
// in every process, puts into the first 64 buckets of an index of 65,536
// (folded to 32 bits as ids were hashed): keys a device could be made to
// list, chosen offline so that each id lengthens one probe run.
QVector<CKvID> idsChosenToShareBuckets(int count)
{
    constexpr int32_t Segments[] = {1, 17, 0};
    char bytes[sizeof Segments];
    std::memcpy(bytes, Segments, sizeof Segments);
    QVector<CKvID> ids;
    for (int32_t key = 1; ids.size() < count; ++key) {
        std::memcpy(bytes + 8, &key, sizeof key);
        const size_t hash = std::hash<std::string_view>()(std::string_view(bytes, sizeof bytes));
        if (((hash ^ (hash >> 32)) & 0xFFFF) < 64)
            ids.append(CKvID(bytes, sizeof bytes));
    }
    return ids;
}

struct InsertCase
{
    const char* name;
    QVector<int> before;
    QVector<int> added;
    QVector<int> expected; // what insertAll answers
};

// Items of one category differ in their last segment only; each has a hash
// of its own, and the low bits that pick a bucket spread as random ones would.
TEST(IdStateTable, ItemsOfACategoryHashApart)
{
    constexpr int Count = 100000;
    constexpr uint LowBits = 0x1FFFF;
    for (const int category : {17, 5}) {
        SCOPED_TRACE(category);
        const CKvID root = CKvID(1) + CKvID(category);
        std::set<uint> hashes;
        std::set<uint> low;
        for (int item = 1; item <= Count; ++item) {
            const uint hash = qHash(root + CKvID(item));
            hashes.insert(hash);
            low.insert(hash & LowBits);
        }
        EXPECT_GE(hashes.size(), size_t(Count - 10));
        // 100,000 random values fill about 70,000 of 131,072 buckets.
        EXPECT_GE(low.size(), size_t(65000));
    }
    EXPECT_NE(qHash(CKvID(1) + CKvID(17), 1), qHash(CKvID(1) + CKvID(17), 2)) << "the seed counts";
}

// Ids chosen to share buckets cost the index what any ids cost: its steps
// stay well under one a lookup, where a hash that is the same in every run
// made them grow with the square of the ids (200 million steps here).
TEST(IdStateTable, IdsChosenToShareBucketsCostWhatOthersCost)
{
    constexpr int Count = 20000;
    const QVector<CKvID> ids = idsChosenToShareBuckets(Count);
    IdStateTable<CKvID> table;
    ASSERT_EQ(table.insertAll(ids).size(), Count);
    for (const CKvID& id : ids) {
        int* state = table.find(id);
        ASSERT_NE(state, nullptr);
        *state = 2;
    }
    // A later batch, each id once more, looks every one up again.
    EXPECT_TRUE(table.insertAll(ids).isEmpty());
    EXPECT_EQ(table.stateOf(ids.at(Count / 2)), 2);
    EXPECT_LT(table.probeSteps(), quint64(Count) * 2);
}

TEST(IdStateTable, RecordsEachIdOnceInTheOrderTheyCame)
{
    const InsertCase cases[] = {
        {"into an empty table", {}, {1, 2, 3}, {1, 2, 3}},
        {"nothing", {1}, {}, {}},
        {"a repeat first", {}, {5, 5, 6}, {5, 6}},
        {"a repeat inside the batch", {}, {1, 2, 1, 3, 2, 4}, {1, 2, 3, 4}},
        {"a repeat last", {}, {7, 8, 7}, {7, 8}},
        {"ids recorded before", {1, 2}, {3, 2, 4, 1}, {3, 4}},
        {"only recorded ids", {1, 2}, {2, 1}, {}},
        {"one probe run",
         {colliding(1), colliding(2)},
         {colliding(3), colliding(1), colliding(4)},
         {colliding(3), colliding(4)}},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.name);
        Table table;
        table.insertAll(c.before);
        EXPECT_EQ(table.insertAll(c.added), c.expected);
        QVector<int> all = c.before;
        all += c.expected;
        EXPECT_EQ(table.size(), all.size());
        std::vector<std::pair<int, int>> expected;
        for (int id : all)
            expected.emplace_back(id, 0);
        EXPECT_EQ(entriesOf(table), expected);
    }
}

TEST(IdStateTable, AFirstBatchWithoutRepeatsIsSharedNotCopied)
{
    QVector<int> ids;
    for (int i = 1; i <= 1000; ++i)
        ids.append(i);
    Table table;
    EXPECT_EQ(table.insertAll(ids).constData(), ids.constData());
    // A later batch of new ids is answered as it came, too.
    const QVector<int> more{2000, 2001};
    EXPECT_EQ(table.insertAll(more).constData(), more.constData());
    EXPECT_EQ(table.size(), 1002);
}

// A first batch finds repeats through bits of the hashes: keys that share a
// bit, or a whole hash, are not repeats unless they are equal.
TEST(IdStateTable, AFirstBatchKeepsTheFirstOfEachRepeatedKeyOnly)
{
    QVector<Key> keys;
    QVector<Key> expected;
    for (int i = 0; i < 3000; ++i) {
        // Three keys to a hash, hashes that share their low bits.
        const Key key{i, static_cast<uint>(i / 3) << 20};
        keys.append(key);
        expected.append(key);
        if (i % 7 == 0)
            keys.append(Key{i / 2, static_cast<uint>(i / 2 / 3) << 20});
    }
    IdStateTable<Key> table;
    const QVector<Key> kept = table.insertAll(keys);
    ASSERT_EQ(kept.size(), expected.size());
    for (int i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept.at(i).value, expected.at(i).value) << i;
    EXPECT_EQ(table.size(), expected.size());
    *table.find(Key{2999, 999u << 20}) = 2;
    EXPECT_EQ(table.stateOf(Key{2998, 999u << 20}), 0);
    EXPECT_EQ(table.stateOf(Key{2999, 999u << 20}), 2);
    EXPECT_EQ(table.insertAll({Key{5, 1u << 20}, Key{3000, 1000u << 20}}).size(), 1);
}

// Ids whose last segments alone tell them apart are checked for repeats
// through those segments; ids that differ before them never count as
// repeats, whatever their last segments.
TEST(IdStateTable, AFirstBatchOfIdsFindsRepeatsByWholeIds)
{
    const CKvID movies = CKvID(1) + CKvID(5);
    const CKvID photos = CKvID(1) + CKvID(17);
    const CKvID album = photos + CKvID(3);
    const auto item = [](const CKvID& parent, int32_t key) { return parent + CKvID(key); };
    struct Case
    {
        const char* name;
        QVector<CKvID> ids;
        QVector<CKvID> expected;
    };
    const Case cases[] = {
        {"one category, no repeat", {item(movies, 1), item(movies, 2)}, {item(movies, 1), item(movies, 2)}},
        {"one category, repeats",
         {item(movies, 4), item(movies, 2), item(movies, 4), item(movies, 3), item(movies, 2)},
         {item(movies, 4), item(movies, 2), item(movies, 3)}},
        {"the same key in two categories",
         {item(movies, 7), item(photos, 7), item(movies, 7)},
         {item(movies, 7), item(photos, 7)}},
        {"the same key in a category and an album of it",
         {item(photos, 3), item(album, 3), item(photos, 3), item(album, 3)},
         {item(photos, 3), item(album, 3)}},
        {"the least and the greatest keys",
         {item(movies, INT32_MIN), item(movies, INT32_MAX), item(movies, -1), item(movies, INT32_MIN)},
         {item(movies, INT32_MIN), item(movies, INT32_MAX), item(movies, -1)}},
        {"keys far apart",
         {item(movies, 1), item(movies, 1 << 20), item(movies, 1), item(movies, 1 << 30)},
         {item(movies, 1), item(movies, 1 << 20), item(movies, 1 << 30)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IdStateTable<CKvID> table;
        EXPECT_EQ(table.insertAll(c.ids), c.expected);
        EXPECT_EQ(table.size(), c.expected.size());
    }

    // A large category: the later of each repeated item goes.
    QVector<CKvID> ids;
    QVector<CKvID> expected;
    for (int key = 1; key <= 100000; ++key) {
        ids.append(item(movies, key));
        expected.append(ids.last());
        if (key % 1000 == 0)
            ids.append(item(movies, key / 2));
    }
    IdStateTable<CKvID> table;
    EXPECT_EQ(table.insertAll(ids), expected);
}

TEST(IdStateTable, StatesByIdAndTakenIds)
{
    Table table;
    QVector<int> ids;
    for (int i = 1; i <= 40; ++i)
        ids.append(colliding(i));
    table.insertAll(ids);
    EXPECT_EQ(table.stateOf(colliding(3)), 0) << "every state is 0 until one is set";
    EXPECT_EQ(table.stateOf(colliding(99)), 0);
    EXPECT_EQ(table.find(colliding(99)), nullptr);
    for (int i = 1; i <= 40; ++i)
        *table.find(colliding(i)) = i % 3;
    EXPECT_EQ(table.take(colliding(99), -5), -5);

    // Taking ids out of the middle of the run leaves every other one found.
    std::map<int, int> left;
    for (int i = 1; i <= 40; ++i)
        left[colliding(i)] = i % 3;
    for (int i : {20, 1, 40, 21, 19}) {
        EXPECT_EQ(table.take(colliding(i)), i % 3);
        left.erase(colliding(i));
    }
    EXPECT_EQ(table.size(), 35);
    for (const auto& [id, state] : left)
        EXPECT_EQ(table.stateOf(id), state) << id;
    EXPECT_EQ(table.find(colliding(20)), nullptr);
    EXPECT_EQ(table.stateOf(colliding(20)), 0);

    // A taken id comes back with state 0, after the others.
    EXPECT_EQ(table.insertAll({colliding(20)}), QVector<int>{colliding(20)});
    ASSERT_NE(table.find(colliding(20)), nullptr);
    EXPECT_EQ(table.stateOf(colliding(20)), 0);
    const auto entries = entriesOf(table);
    ASSERT_EQ(entries.size(), 36u);
    EXPECT_EQ(entries.front(), std::make_pair(colliding(2), 2));
    EXPECT_EQ(entries.back(), std::make_pair(colliding(20), 0));

    // States change through forEach.
    table.forEach([](int, int& state) { state = 2; });
    for (const auto& [id, state] : entriesOf(table))
        EXPECT_EQ(state, 2) << id;
}

TEST(IdStateTable, TakingMostIdsKeepsTheRestAndTheirOrder)
{
    Table table;
    QVector<int> ids;
    for (int i = 0; i < 1000; ++i)
        ids.append(i * 7 + 1);
    table.insertAll(ids);
    for (int i = 0; i < 1000; ++i)
        *table.find(i * 7 + 1) = i % 2 ? 2 : 1;
    // Past half taken, the slots are compacted; the rest stays as it was.
    std::vector<std::pair<int, int>> expected;
    for (int i = 0; i < 1000; ++i) {
        if (i % 4 == 0)
            expected.emplace_back(i * 7 + 1, i % 2 ? 2 : 1);
        else
            EXPECT_EQ(table.take(i * 7 + 1), i % 2 ? 2 : 1);
    }
    EXPECT_EQ(table.size(), 250);
    EXPECT_EQ(entriesOf(table), expected);
    for (const auto& [id, state] : expected)
        EXPECT_EQ(table.stateOf(id), state) << id;
    EXPECT_EQ(table.insertAll({2, 1}), (QVector<int>{2}));
    table.clear();
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(table.find(1), nullptr);
    EXPECT_TRUE(entriesOf(table).empty());
}

} // namespace
