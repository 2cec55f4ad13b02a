/*
 * Checks a value that carries a type tag and at most one payload: a number, text, bytes, a
 * boolean, an array or a counted object. The tag decides which accessor answers, and the others
 * give null. Indexing an empty value turns it into an array, while indexing that fails leads to a
 * stand-by value of the calling thread. The tests on held objects count live instances, to show
 * that copies, assignments and array elements each keep the object and that the last one to go
 * frees it.
 */
#include "KvVarValue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cwchar>
#include <thread>
#include <vector>

namespace {

// Counts the objects alive, to see when the last reference went.
class CountedRef : public IKvRef
{
public:
    // The counter is held by reference and must outlive the object. It is atomic because the
    // object may be made and freed on different threads.
    explicit CountedRef(std::atomic<int>& alive) : m_alive(alive) { ++m_alive; }
    ~CountedRef() override { --m_alive; }

private:
    std::atomic<int>& m_alive;
};

struct Accessors
{
    const int32_t* i32;
    const int64_t* i64;
    const wchar_t* text;
    CKvID bytes;
    const bool* flag;
};

// Asks every accessor of one value, so a case can also show which ones stay silent. The pointers
// belong to the value, which has to stay alive while they are used.
Accessors read(const CKvVarValue& v)
{
    return {v.int32Ptr(), v.int64Ptr(), v.wstr(), v.bytes(), v.boolPtr()};
}

} // namespace

TEST(KvVarValue, EachKindAnswersOnlyItsOwnAccessor)
{
    const unsigned char picture[] = {1, 2, 3};
    struct Case
    {
        const char* what;
        CKvVarValue value;
        int32_t type;
        bool i32, i64, text, bytes, flag;
    };
    // The tags are written as numbers, so a changed constant fails here. Kinds 5 and 6 answer the
    // same accessor, as do 7 and 8. A null text pointer and a null id give the empty value of type
    // 0, not text or bytes without content. 1LL << 40 does not fit 32 bits, so a shortened number
    // would show.
    const Case cases[] = {
        {"default", CKvVarValue(), 0, false, false, false, false, false},
        {"int32 kind 5", CKvVarValue::fromInt32(-4), 5, true, false, false, false, false},
        {"int32 kind 6", CKvVarValue::fromInt32(-4, CKvVarValue::TagInt32Alt), 6, true, false, false, false, false},
        {"int64 kind 7", CKvVarValue::fromInt64(1LL << 40), 7, false, true, false, false, false},
        {"int64 kind 8", CKvVarValue::fromInt64(1LL << 40, CKvVarValue::TagInt64Alt), 8, false, true, false, false,
         false},
        {"wide C string", CKvVarValue(L"Bob"), 10, false, false, true, false, false},
        {"std::wstring", CKvVarValue(std::wstring(L"Bob")), 10, false, false, true, false, false},
        {"bytes", CKvVarValue(CKvID(picture, 3)), 11, false, false, false, true, false},
        {"boolean", CKvVarValue::fromBool(true), 12, false, false, false, false, true},
        {"null text", CKvVarValue(static_cast<const wchar_t*>(nullptr)), 0, false, false, false, false, false},
        {"empty bytes", CKvVarValue(CKvID()), 0, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Accessors a = read(c.value);
        EXPECT_EQ(c.value.type(), c.type);
        EXPECT_EQ(c.value.isEmpty(), c.type == 0);
        EXPECT_EQ(a.i32 != nullptr, c.i32);
        EXPECT_EQ(a.i64 != nullptr, c.i64);
        EXPECT_EQ(a.text != nullptr, c.text);
        EXPECT_EQ(!a.bytes.isNull(), c.bytes);
        EXPECT_EQ(a.flag != nullptr, c.flag);
        if (c.i32) {
            EXPECT_EQ(*a.i32, -4);
        }
        if (c.i64) {
            EXPECT_EQ(*a.i64, 1LL << 40);
        }
        if (c.text) {
            EXPECT_STREQ(a.text, L"Bob");
        }
        if (c.bytes) {
            EXPECT_EQ(a.bytes, CKvID(picture, 3));
        }
        if (c.flag) {
            EXPECT_TRUE(*a.flag);
        }
    }
}

TEST(KvVarValue, TextPayloadHoldsTheTerminatingZero)
{
    // Empty text is still text, unlike the null pointer above, which gives type 0.
    const CKvVarValue empty(L"");
    EXPECT_EQ(empty.type(), CKvVarValue::TagText);
    EXPECT_STREQ(empty.wstr(), L"");
    const CKvVarValue text(std::wstring(L"\u00e9t\u00e9 \U0001F600"));
    // Three letters, a space and one emoji make five characters where wchar_t has 32 bits; with 16
    // bits the emoji would take two.
    EXPECT_EQ(std::wcslen(text.wstr()), 5u);
    EXPECT_EQ(text.wstr(), std::wstring(L"\u00e9t\u00e9 \U0001F600"));
}

TEST(KvVarValue, BytesShareTheCallersBuffer)
{
    const unsigned char picture[] = {9, 8, 7, 6};
    const CKvID buffer(picture, 4);
    const CKvVarValue value(buffer);
    // The same address shows that the bytes were not copied, neither into the value nor, below, on
    // assignment.
    EXPECT_EQ(value.bytes().data(), buffer.data());
    CKvVarValue copy;
    copy = value;
    EXPECT_EQ(copy.bytes().data(), buffer.data());
}

TEST(KvVarValue, ElementAccessOnAnEmptyValueBuildsAnArray)
{
    CKvVarValue value;
    // Index 2 on an empty value makes three empty elements, 0 to 2, and gives the last one for
    // writing.
    CKvVarValue& third = value[2];
    EXPECT_EQ(value.type(), CKvVarValue::TagArray);
    EXPECT_EQ(third.type(), CKvVarValue::TagEmpty);
    auto* array = dynamic_cast<CKvVarValue::CVarContainerArray*>(value.object());
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->items().size(), 3u);

    third = CKvVarValue(L"name");
    value[0] = CKvVarValue::fromInt32(5);
    EXPECT_EQ(array->items().size(), 3u) << "lower indexes do not grow the array";
    EXPECT_STREQ(value[2].wstr(), L"name");
    EXPECT_EQ(*value[0].int32Ptr(), 5);
    EXPECT_TRUE(value[1].isEmpty());
    // Naming an element is enough to grow the array from three to five, even though nothing is
    // assigned.
    value[4];
    EXPECT_EQ(array->items().size(), 5u);
}

TEST(KvVarValue, FailedElementAccessGivesTheMissingValueAndWritesAreLost)
{
    CKvVarValue text(L"abc");
    // Text is not turned into an array, so the access fails and leaves the text alone.
    CKvVarValue& missing = text[0];
    EXPECT_EQ(missing.type(), 0) << "the missing value has no payload";
    missing = CKvVarValue(L"lost");
    // The next failed access must find the missing value empty again, without the text just
    // written to it.
    EXPECT_EQ(text[0].wstr(), nullptr);
    EXPECT_STREQ(text.wstr(), L"abc");

    CKvVarValue array;
    array[0] = CKvVarValue(L"x");
    // Failed accesses on one thread give the same object, so comparing addresses is enough to
    // recognise them.
    EXPECT_EQ(&array[-1], &missing) << "negative index";
    EXPECT_EQ(&array[0][0], &missing) << "element access on a text element";

    // The missing value is per thread.
    const CKvVarValue* other = nullptr;
    // The address may only be compared, not read: the other thread's value ends with that thread.
    std::thread([&] { other = &text[0]; }).join();
    EXPECT_NE(other, &missing);
}

TEST(KvVarValue, HeldObjectLivesUntilTheLastValueHoldingItIsGone)
{
    std::atomic<int> alive = 0;
    auto* object = new CountedRef(alive);
    {
        CKvVarValue first = CKvVarValue::fromObject(object);
        // A new object starts with one reference and the value adds its own, so this goes from 2
        // to 1.
        object->Release(); // the value holds the only reference now
        ASSERT_EQ(alive, 1);
        EXPECT_EQ(first.type(), CKvVarValue::TagObject);
        EXPECT_EQ(first.object(), object);
        {
            CKvVarValue copy(first);
            CKvVarValue assigned;
            assigned = copy;
            // Takes the count from 3 to 2; the first value and its copy still hold the object.
            assigned = CKvVarValue(L"replaced"); // drops one reference
            EXPECT_EQ(alive, 1);
        }
        EXPECT_EQ(alive, 1);
        CKvVarValue list;
        list[1] = first; // an array element holds it too
        // From here the array element is the only holder, and the object goes when the list does
        // at the end of the block.
        first = CKvVarValue();
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

TEST(KvVarValue, AddRefAndReleaseReturnTheNewCount)
{
    std::atomic<int> alive = 0;
    auto* object = new CountedRef(alive);
    EXPECT_EQ(object->AddRef(), 2);
    EXPECT_EQ(object->Release(), 1);
    // At 0 the object deletes itself, so the pointer must not be used after this line.
    EXPECT_EQ(object->Release(), 0);
    EXPECT_EQ(alive, 0);
}

// Values holding one array are copied and dropped on many threads at once.
TEST(KvVarValue, ReferenceCountsAcrossThreads)
{
    std::atomic<int> alive = 0;
    auto* object = new CountedRef(alive);
    CKvVarValue shared = CKvVarValue::fromObject(object, CKvVarValue::TagObjectAlt);
    object->Release();

    constexpr int threads = 8;
    std::vector<std::thread> pool;
    std::vector<std::vector<CKvVarValue>> kept(threads);
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            CKvVarValue local(shared);
            for (int i = 0; i < 2000; ++i) {
                CKvVarValue copy(local);
                CKvVarValue assigned;
                assigned = copy;
                if (i % 250 == 0)
                    kept[t].push_back(assigned);
                CKvVarValue scratch; // element access on each thread's own values
                // Builds an array of one to four elements around the object and drops it in the
                // same round, so references held by elements are counted too.
                scratch[i % 4] = copy;
                if (CKvVarValue(L"t")[0].type() != 0)
                    ADD_FAILURE() << "text value became an array";
            }
        });
    }
    for (auto& th : pool)
        th.join();
    EXPECT_EQ(alive, 1);
    // Leaves the shared value as the only holder. A release too many would have freed the object
    // by now, and one too few would keep it alive after the last line.
    kept.clear();
    EXPECT_EQ(alive, 1);
    shared = CKvVarValue();
    EXPECT_EQ(alive, 0);
}
