// Progress kept in a TaskProgressBlock: the running test, the setters, the
// per-type counts and failed items, and updates from several threads.

#include "IOSInfo/TaskProgressHelpers.h"

#include "WideText.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Reads the name from a snapshot, the same way as the other fields, so that the tests need no
// access to the block's live record.
std::wstring itemName(TaskProgressBlock& block)
{
    const TaskProgressRecord record = block.snapshot();
    return widetext::toWide(std::u16string_view(record.name));
}

} // namespace

// Callers without a progress block can pass null throughout. Because null counts as running, work
// that checks isTaskRunning() to know when to stop carries on to its end. The calls below have no
// result to compare; they pass by returning.
TEST(TaskProgress, ANullBlockCountsAsRunningAndEveryHelperLeavesItAlone)
{
    EXPECT_TRUE(isTaskRunning(nullptr));
    setProgressPhase(nullptr, 3);
    setProgressItemCount(nullptr, 1);
    addProgressItemIndex(nullptr, 1);
    addProgressDone(nullptr, 1);
    setProgressItemName(nullptr, L"x");
    setProgressFinished(nullptr);
    addTypeCount(nullptr, 1, 1);
    addFailedItem(nullptr, 1, L"x");

    TaskProgressBlock block;
    EXPECT_FALSE(isTaskRunning(&block)) << "a block runs once its owner says so";
    block.setRunning(true);
    EXPECT_TRUE(isTaskRunning(&block));
    block.setRunning(false);
    EXPECT_FALSE(isTaskRunning(&block));
}

TEST(TaskProgress, SettersChangeTheirOwnFieldOnly)
{
    TaskProgressBlock block;
    setProgressItemName(&block, L"IMG_0001.JPG");
    setProgressItemCount(&block, 12);
    setProgressItemIndex(&block, 4);
    // Adds to the index set just before: 4 + 2 = 6.
    addProgressItemIndex(&block, 2);
    // A value above 32 bits shows that the total is neither stored nor passed on as a narrower
    // integer; the amount added to done below does the same for sums.
    setProgressTotal(&block, int64_t(5) << 32);
    setProgressDone(&block, 100);
    addProgressDone(&block, int64_t(3) << 32);
    setProgressFailed(&block, 2);
    setProgressFinished(&block);
    setProgressItemName(&block, L"");

    TaskProgressRecord record = block.snapshot();
    EXPECT_EQ(record.itemCount, 12);
    EXPECT_EQ(record.itemIndex, 6);
    EXPECT_EQ(record.total, int64_t(5) << 32);
    EXPECT_EQ(record.done, (int64_t(3) << 32) + 100);
    EXPECT_EQ(record.failed, 2);
    EXPECT_EQ(record.finished, 1);
    EXPECT_EQ(itemName(block), L"IMG_0001.JPG") << "an empty name changes nothing";

    setProgressPhase(&block, 13);
    // A snapshot does not follow later changes, so a new one is taken after the phase was set.
    record = block.snapshot();
    EXPECT_EQ(record.phase, 13);
    EXPECT_EQ(itemName(block), L"") << "a new phase clears the item name";
    EXPECT_EQ(record.itemCount, 12);

    // Longer than the record can hold: the name is cut to MaxProgressItemName characters.
    setProgressItemName(&block, std::wstring(300, L'n'));
    EXPECT_EQ(itemName(block), std::wstring(MaxProgressItemName, L'n'));
}

TEST(TaskProgress, TypeCountsAddUpAndFailedItemsDefaultToTheCurrentItem)
{
    TaskProgressBlock block;
    addTypeCount(&block, 13, 5);
    addTypeCount(&block, 13, 2);
    addTypeCount(&block, 29, 1);
    // Comparing the whole map also shows that no other type got an entry: 5 + 2 = 7 for type 13,
    // and 1 for type 29.
    EXPECT_EQ(block.typeCounts, (std::map<int32_t, int32_t>{{13, 7}, {29, 1}}));

    setProgressItemName(&block, L"Holiday.mov");
    // With an empty name the failure is filed under the current item, here Holiday.mov; the next
    // call gives its own name, which wins.
    addFailedItem(&block, 6, L"");
    addFailedItem(&block, 6, L"Other.mov");
    addFailedItem(&block, 29, L"Ann");
    // The list keeps the order in which the failures were added, and each type has a list of its
    // own.
    EXPECT_EQ(block.failedItems[6], (std::vector<std::wstring>{L"Holiday.mov", L"Other.mov"}));
    EXPECT_EQ(block.failedItems[29], (std::vector<std::wstring>{L"Ann"}));
}

TEST(TaskProgress, UpdatesFromSeveralThreadsAreNeverLost)
{
    TaskProgressBlock block;
    block.setRunning(true);
    constexpr int Threads = 8;
    constexpr int Rounds = 5000;
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t) {
        // The thread number is captured by value because the loop goes on changing t; the block is
        // captured by reference and outlives the workers, which are joined below.
        workers.emplace_back([&block, t] {
            for (int i = 0; i < Rounds; ++i) {
                addProgressDone(&block, 3);
                addProgressItemIndex(&block, 1);
                setProgressItemName(&block, L"worker " + std::to_wstring(t));
                // Four threads count for type 0 and four for type 1, so threads compete for the
                // same entry as well as for the map.
                addTypeCount(&block, t % 2, 1);
                // True for i = 0, 1000, 2000, 3000 and 4000, so each thread reports five failures.
                if (i % 1000 == 0)
                    addFailedItem(&block, t, L"");
                if (!isTaskRunning(&block))
                    ADD_FAILURE() << "still running";
            }
        });
    }
    // A reader polls the record meanwhile, as the GUI timer does.
    for (int i = 0; i < 1000; ++i)
        EXPECT_LE(block.snapshot().done, int64_t(3) * Threads * Rounds);
    // The maps are read directly from the block below, which is only sound once no worker can
    // still change them.
    for (std::thread& w : workers)
        w.join();

    const TaskProgressRecord record = block.snapshot();
    // 8 threads of 5000 rounds adding 3 each make 120000; a single lost update would leave the sum
    // short.
    EXPECT_EQ(record.done, int64_t(3) * Threads * Rounds);
    EXPECT_EQ(record.itemIndex, Threads * Rounds);
    EXPECT_EQ(block.typeCounts[0] + block.typeCounts[1], Threads * Rounds);
    for (int t = 0; t < Threads; ++t)
        EXPECT_EQ(block.failedItems[t].size(), std::size_t(Rounds / 1000)) << t;
}

// Items of one type failing on several threads at once, as the copy and the
// parser threads report them, while the item name changes: every failure is
// kept, in each thread's order, under its own name or the name current then.
TEST(TaskProgress, FailedItemsOfOneTypeFromSeveralThreadsAreAllKept)
{
    TaskProgressBlock block;
    constexpr int Threads = 8;
    constexpr int Rounds = 20000;
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t) {
        workers.emplace_back([&block, t] {
            // Six characters, since the thread number has one digit; the checks below rely on that
            // length and on the digit's place.
            const std::wstring own = L"item " + std::to_wstring(t);
            for (int i = 0; i < Rounds; ++i) {
                setProgressItemName(&block, own);
                // Even rounds give a name such as "item 3 #0"; odd rounds leave it empty and take
                // the current name, which any thread may have set last.
                addFailedItem(&block, 13, i % 2 ? L"" : own + L" #" + std::to_wstring(i));
                addTypeCount(&block, 13, 1);
            }
        });
    }
    for (std::thread& w : workers)
        w.join();

    const std::vector<std::wstring>& failed = block.failedItems[13];
    ASSERT_EQ(failed.size(), std::size_t(Threads * Rounds));
    EXPECT_EQ(block.typeCounts[13], Threads * Rounds);
    // For each thread, the round number its next numbered failure must carry.
    std::vector<int> next(Threads, 0);
    for (const std::wstring& name : failed) {
        // The digit follows "item ", at index 5; at() throws if a name is too short to have one.
        const int t = name.at(5) - L'0';
        ASSERT_TRUE(t >= 0 && t < Threads && name.compare(0, 6, L"item " + std::to_wstring(t)) == 0)
            << std::string(name.begin(), name.end());
        // A longer name carries a round number and so tells which thread reported it. A bare "item
        // N" only tells whose name was current, so no order can be checked.
        if (name.size() > 6) {
            EXPECT_EQ(name, L"item " + std::to_wstring(t) + L" #" + std::to_wstring(next[t]));
            // Only even rounds are numbered, hence steps of two.
            next[t] += 2;
        }
    }
    // The last even round is 19998, so each counter ends at 20000 if no numbered failure is
    // missing.
    for (int t = 0; t < Threads; ++t)
        EXPECT_EQ(next[t], Rounds) << t;
}
