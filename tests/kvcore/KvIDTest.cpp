/*
 * Checks an id that is a run of bytes read as signed 32-bit segments: how it orders, splits, joins
 * and shares its storage. Two helpers build the ids, one from whole segments and one from raw
 * bytes, so that ids ending in stray bytes can stand beside regular ones. The earlier tests fix
 * order and reading. The later ones deal with the buffer that copies share: a change through one
 * copy must not show in another, and direct writing is open only to a sole holder. The last test
 * repeats the copying on eight threads.
 */
#include "KvID.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <map>
#include <thread>
#include <vector>

namespace {

// Starts from the empty id and appends one segment at a time, so {1, 3} gives 8 bytes.
CKvID idOf(std::initializer_list<int32_t> segments)
{
    CKvID id;
    for (int32_t s : segments)
        id.append(CKvID(s));
    return id;
}

// Takes the bytes as they are, so the length need not be a multiple of four: {1, 0, 0, 0, 9} is
// one segment and a stray byte.
CKvID rawBytes(std::initializer_list<unsigned char> bytes)
{
    std::vector<unsigned char> v(bytes);
    return CKvID(v.data(), static_cast<uint32_t>(v.size()));
}

} // namespace

TEST(KvID, OrderingAndEquality)
{
    struct Case
    {
        const char* what;
        CKvID a;
        CKvID b;
        bool less; // a < b
        bool equal; // a == b
    };
    // The two flags are separate because a pair that is not less may be equal or greater. In {1,
    // 9, 0} against {1, 10} the second segment decides, 9 before 10, although the first id is
    // longer. The lowest 32-bit number is written as a difference because 2147483648 does not fit
    // an int.
    const Case cases[] = {
        {"two empty ids", CKvID(), CKvID(), false, true},
        {"empty before any id", CKvID(), idOf({-5}), true, false},
        {"nothing before empty", idOf({-5}), CKvID(), false, false},
        {"segments compare signed", idOf({-1}), idOf({0}), true, false},
        {"large positive after negative", idOf({0x7fffffff}), idOf({-2147483647 - 1}), false, false},
        {"first differing segment decides", idOf({1, 9, 0}), idOf({1, 10}), true, false},
        {"prefix sorts first", idOf({1, 3}), idOf({1, 3, 0}), true, false},
        {"longer with equal prefix after", idOf({1, 3, 0}), idOf({1, 3}), false, false},
        {"equal ids", idOf({2, 29, 7}), idOf({2, 29, 7}), false, true},
        {"bytes little endian", rawBytes({1, 0, 0, 0}), CKvID(1), false, true},
        {"part segment counts by length", rawBytes({1, 0, 0, 0, 9}), idOf({1}), false, false},
        {"part segment equal prefix shorter first", idOf({1}), rawBytes({1, 0, 0, 0, 9}), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a < c.b, c.less);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
        // The first check covered a < b only; equal ids must not be ordered the other way round
        // either.
        if (c.equal) {
            EXPECT_FALSE(c.b < c.a);
        }
    }
}

TEST(KvID, OrderIsAStrictWeakOrderingForMaps)
{
    std::map<CKvID, int> byId;
    const std::vector<CKvID> ids = {idOf({1, 3}),    CKvID(),    idOf({0}),   idOf({1}),
                                    idOf({1, 3, 2}), idOf({-1}), idOf({1, 2})};
    for (size_t i = 0; i < ids.size(); ++i)
        byId[ids[i]] = static_cast<int>(i);
    // Replaces the 0 stored for the first id in the list, so the map stays at seven entries.
    byId[idOf({1, 3})] = 100; // same key, no new entry
    ASSERT_EQ(byId.size(), ids.size());
    std::vector<CKvID> order;
    for (const auto& [id, _] : byId)
        order.push_back(id);
    // The empty id leads, then the first segments by sign and size, and {1} comes before the ids
    // that continue it.
    const std::vector<CKvID> expected = {CKvID(),      idOf({-1}),   idOf({0}),      idOf({1}),
                                         idOf({1, 2}), idOf({1, 3}), idOf({1, 3, 2})};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(byId[idOf({1, 3})], 100);
}

TEST(KvID, SegmentAccessors)
{
    // The answer -1 means that there is no whole first segment, but CKvID(-1) gives it too. A
    // caller that must tell them apart has to look at the length as well.
    EXPECT_EQ(CKvID().toInt(), -1);
    EXPECT_EQ(rawBytes({1, 2, 3}).toInt(), -1);
    EXPECT_EQ(CKvID(-7).toInt(), -7);
    EXPECT_TRUE(CKvID().isNull());
    // Taking a part that is not there gives the null id: an empty id has no last segment, and a
    // single segment leaves nothing for the tail.
    EXPECT_TRUE(CKvID().last().isNull());
    EXPECT_TRUE(CKvID(5).tail().isNull());
    EXPECT_EQ(CKvID(5).last(), CKvID(5));
    EXPECT_EQ(idOf({4, 3, 2}).tail(), idOf({3, 2}));
    EXPECT_EQ(idOf({4, 3, 2}).last(), CKvID(2));

    const unsigned char picture[] = {0xff, 0xd8, 0xff, 0x00, 0x10};
    CKvID buffer(picture, sizeof picture);
    ASSERT_EQ(buffer.size(), sizeof picture);
    EXPECT_EQ(std::memcmp(buffer.data(), picture, sizeof picture), 0);
    // The length decides, so a valid pointer with length 0 still gives the null id.
    EXPECT_TRUE(CKvID(picture, 0).isNull());
}

// What an id names, read from its segments: [device][data type][item ...].
TEST(KvID, ShapeOfAnId)
{
    struct Case
    {
        const char* what;
        CKvID id;
        bool whole;
        uint32_t segments;
        int32_t device;
        int32_t type;
        int32_t third; // segment(2)
        bool isDevice;
        bool isCategory;
        bool isItem;
    };
    // In the three number columns -1 stands for an absent segment or for a stored -1. Stray bytes
    // do not hide the segments before them, but they rule out every kind: the five bytes {2, 0, 0,
    // 0, 9} still answer device 2, yet the id is neither whole nor a device. From three whole
    // segments on, an id is an item, however deep it goes.
    const Case cases[] = {
        {"empty", CKvID(), false, 0, -1, -1, -1, false, false, false},
        {"three stray bytes", rawBytes({1, 2, 3}), false, 0, -1, -1, -1, false, false, false},
        {"device", CKvID(2), true, 1, 2, -1, -1, true, false, false},
        {"the PC, no device", CKvID(-1), true, 1, -1, -1, -1, true, false, false},
        {"device and a stray byte", rawBytes({2, 0, 0, 0, 9}), false, 1, 2, -1, -1, false, false, false},
        {"category", idOf({2, 29}), true, 2, 2, 29, -1, false, true, false},
        {"category of data type 0", idOf({0, 0}), true, 2, 0, 0, -1, false, true, false},
        {"category and stray bytes", rawBytes({2, 0, 0, 0, 11, 0, 0, 0, 1, 2}), false, 2, 2, 11, -1, false, false,
         false},
        {"item", idOf({2, 29, 42}), true, 3, 2, 29, 42, false, false, true},
        {"album", idOf({1, 11, 65069}), true, 3, 1, 11, 65069, false, false, true},
        {"photo inside an album", idOf({1, 11, 7, 300}), true, 4, 1, 11, 7, false, false, true},
        {"negative segments", idOf({-3, -4, -5}), true, 3, -3, -4, -5, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.id.isWhole(), c.whole);
        EXPECT_EQ(c.id.segmentCount(), c.segments);
        EXPECT_EQ(c.id.deviceOf(), c.device);
        EXPECT_EQ(c.id.deviceOf(), c.id.toInt());
        EXPECT_EQ(c.id.typeOf(), c.type);
        EXPECT_EQ(c.id.segment(2), c.third);
        EXPECT_EQ(c.id.isDevice(), c.isDevice);
        EXPECT_EQ(c.id.isCategory(), c.isCategory);
        EXPECT_EQ(c.id.isItem(), c.isItem);
        // For an id without a whole segment this asks for segment 0.
        EXPECT_EQ(c.id.segment(c.segments), -1) << "one past the last segment";
        for (uint32_t i = 0; i < c.segments; ++i) {
            // Reads the segment straight from the buffer as a second opinion on segment(). The
            // bytes are copied because a byte pointer may not simply be read as an int32_t.
            int32_t expected = 0;
            std::memcpy(&expected, c.id.data() + 4 * i, 4);
            EXPECT_EQ(c.id.segment(i), expected) << "segment " << i;
        }
    }
    EXPECT_EQ(idOf({1, 2, 3, 4, 5}).segment(4), 5);
    // The byte offset of this index wraps in 32 bits: 4294967295 * 4 + 4 is 0 there, so a bounds
    // check on that sum would let the index through.
    EXPECT_EQ(idOf({1, 2, 3}).segment(UINT32_MAX), -1);
}

TEST(KvID, RelativeChildIds)
{
    // The device library answers children relative to the parent.
    const CKvID device(1);
    // The child's answer is 29 alone; only joined to its parent does it become the full path {1,
    // 29}.
    const CKvID category = device + CKvID(29);
    EXPECT_EQ(category.toInt(), 1);
    EXPECT_EQ(category.tail(), CKvID(29));
    EXPECT_EQ(category.last(), CKvID(29));
    EXPECT_EQ(category.size(), 8u);

    const CKvID item = category + CKvID(42);
    EXPECT_EQ(item, idOf({1, 29, 42}));
    EXPECT_EQ(item.last(), CKvID(42));
    EXPECT_EQ(item.tail(), idOf({29, 42}));

    // Joining keeps repeated segments, and the empty id changes nothing on either side.
    EXPECT_EQ(device + device, idOf({1, 1}));
    EXPECT_EQ(device + CKvID(), device);
    EXPECT_EQ(CKvID() + device, device);
}

TEST(KvID, ChangingACopyNeverChangesTheOriginal)
{
    const CKvID original = idOf({1, 2});
    // Kept to show at the end that the original still has the very same buffer, not just equal
    // bytes.
    const unsigned char* bytes = original.data();

    CKvID appended = original;
    EXPECT_EQ(appended.data(), bytes) << "copies share one buffer";
    appended.append(CKvID(3));
    CKvID grown = original;
    // Growing from 8 to 12 bytes has to move to a buffer of its own, with the first 8 bytes
    // carried over. Nothing is expected of the 4 new bytes.
    ASSERT_TRUE(grown.resize(12));
    CKvID assigned;
    assigned = original;
    // The right side is built from the shared buffer before the result replaces it.
    assigned = assigned + CKvID(9);

    EXPECT_EQ(original, idOf({1, 2}));
    EXPECT_EQ(original.data(), bytes);
    EXPECT_EQ(appended, idOf({1, 2, 3}));
    EXPECT_EQ(grown.size(), 12u);
    EXPECT_EQ(std::memcmp(grown.data(), bytes, 8), 0);
    EXPECT_NE(grown.data(), bytes);
    EXPECT_EQ(assigned, idOf({1, 2, 9}));
}

TEST(KvID, ResizeOnlyGrowsAndSelfOperationsAreHarmless)
{
    CKvID id = idOf({1, 2});
    const unsigned char* bytes = id.data();
    // The id already has 8 bytes, so both calls succeed without work; asking for 3 does not cut
    // it.
    EXPECT_TRUE(id.resize(8));
    EXPECT_TRUE(id.resize(3));
    EXPECT_EQ(id.data(), bytes);
    EXPECT_EQ(id, idOf({1, 2}));

    // Appending an id to itself leaves it as it was, while + on the same operands doubles it to
    // four segments.
    id.append(id);
    EXPECT_EQ(id, idOf({1, 2}));
    id = id;
    EXPECT_EQ(id, idOf({1, 2}));
    EXPECT_EQ(id + id, idOf({1, 2, 1, 2}));

    CKvID empty;
    EXPECT_TRUE(empty.resize(4));
    EXPECT_EQ(empty.size(), 4u);
}

TEST(KvID, WritableDataOnlyWhileUnshared)
{
    CKvID buffer = CKvID::withLength(4);
    ASSERT_NE(buffer.writableData(), nullptr);
    const int32_t seven = 7;
    std::memcpy(buffer.writableData(), &seven, 4);
    CKvID copy = buffer;
    // With two holders a write through one would show in the other, so both are refused.
    EXPECT_EQ(buffer.writableData(), nullptr);
    EXPECT_EQ(copy.writableData(), nullptr);
    EXPECT_EQ(copy, CKvID(7));
    // Giving the copy another value drops its reference, which makes the first holder the only one
    // again.
    copy = CKvID();
    EXPECT_NE(buffer.writableData(), nullptr);
    EXPECT_EQ(CKvID::withLength(0).writableData(), nullptr);
}

// Many threads copy and drop ids that share buffers; the counts must stay
// exact (run under ThreadSanitizer and AddressSanitizer).
TEST(KvID, SharedBuffersAcrossThreads)
{
    CKvID shared = idOf({3, 17, 99});
    constexpr int threads = 8;
    // One list per thread, all made before the threads start, so no two threads touch the same
    // vector.
    std::vector<std::vector<CKvID>> kept(threads);
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            CKvID local = shared; // each thread reads its own copy
            for (int i = 0; i < 2000; ++i) {
                CKvID copy = local;
                CKvID child = copy + CKvID(i);
                // Keeps 20 copies per thread that outlive the thread's own ones, so references are
                // dropped on this thread too.
                if (i % 100 == 0)
                    kept[t].push_back(copy);
                if (child.last().toInt() != i || copy != local)
                    ADD_FAILURE() << "id changed under another thread";
            }
        });
    }
    for (auto& th : pool)
        th.join();
    // All 160 kept copies must still point at the one buffer; the joined children got their own.
    for (const auto& list : kept)
        for (const CKvID& id : list)
            EXPECT_EQ(id.data(), shared.data());
    kept.clear();
    // Writing is allowed only at a count of exactly one, so a single lost release would give null
    // here.
    EXPECT_NE(shared.writableData(), nullptr) << "every other reference was released";
}
