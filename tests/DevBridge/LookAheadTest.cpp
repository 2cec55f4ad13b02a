// The look-ahead of a transfer: each file is looked at once, in order, no
// further ahead of the copies than its window; looks left behind are
// dropped; ending it ends a look that waits.

#include "LookAhead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using devbridge::LookAhead;
using devbridge::LookedFile;

namespace {

// A look that tells which item it was by the size it states.
LookedFile lookOf(std::size_t index)
{
    LookedFile file;
    file.st.st_size = static_cast<off_t>(index);
    return file;
}

} // namespace

// Items 0-19, of which the even ones are looked at; the copy takes every
// fourth only (the others failed before their turn) and is slow, so the
// looks run ahead as far as the window lets them.
TEST(LookAhead, LooksAtEachItemOnceInOrderAndNoFurtherAheadThanItsWindow)
{
    constexpr std::size_t Window = 3;
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < 20; i += 2)
        indices.push_back(i);
    std::mutex mutex;
    std::vector<std::size_t> looked;
    long taken = 0; // positions among indices the copy has passed
    long furthest = -1; // how far ahead of them a look started
    {
        LookAhead ahead(
            indices,
            [&](std::size_t index, const auto&) {
                std::lock_guard lock(mutex);
                furthest = std::max(furthest, static_cast<long>(index / 2) - taken);
                looked.push_back(index);
                return lookOf(index);
            },
            [] { return false; }, Window);
        for (std::size_t i = 0; i < 20; i += 4) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            {
                std::lock_guard lock(mutex);
                taken = static_cast<long>(i / 2) + 1;
            }
            EXPECT_EQ(ahead.take(i).st.st_size, static_cast<off_t>(i));
        }
        // One that is not among them is looked at on the spot.
        EXPECT_EQ(ahead.take(21).st.st_size, 21);
    }
    std::vector<std::size_t> expected = indices;
    expected.push_back(21);
    EXPECT_EQ(looked, expected) << "each once, in order";
    EXPECT_EQ(furthest, static_cast<long>(Window) - 1) << "looks ran ahead, by the window and no further";
}

// The copy stops while a look waits on a file (a stalled read): ending the
// look-ahead tells that look to stop and returns once it has.
TEST(LookAhead, EndingItStopsTheLookUnderWay)
{
    std::atomic<bool> waiting{false};
    std::atomic<bool> told{false};
    const auto started = std::chrono::steady_clock::now();
    {
        LookAhead ahead(
            {0, 1},
            [&](std::size_t, const std::function<bool()>& stopped) {
                waiting = true;
                while (!stopped() && std::chrono::steady_clock::now() - started < std::chrono::seconds(20))
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                told = stopped();
                return LookedFile();
            },
            [] { return false; });
        while (!waiting)
            std::this_thread::yield();
    }
    EXPECT_TRUE(told);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}
