// The heap measure follows blocks allocated and freed, under the allocator
// of the build it runs in: small blocks from the heap's arenas and a large
// one mapped by itself.

#include "HeapInUse.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t MiB = 1024 * 1024;

struct BlockCase
{
    const char* name;
    std::size_t blockBytes;
    std::size_t count;
};

// Keeps the blocks in use in the compiler's view, so that none is left out.
[[gnu::noinline]] void touch(std::vector<std::unique_ptr<char[]>>& blocks, std::size_t blockBytes)
{
    for (auto& block : blocks) {
        for (std::size_t i = 0; i < blockBytes; i += 4096)
            block[i] = 1;
        asm volatile("" : : "r"(block.get()) : "memory");
    }
}

TEST(HeapInUse, FollowsBlocksAllocatedAndFreed)
{
    const std::array<BlockCase, 2> cases{{
        {"small blocks", 64, 4 * MiB / 64},
        {"one large block", 4 * MiB, 1},
    }};
    for (const BlockCase& c : cases) {
        const std::size_t before = heapBytesInUse();
        {
            std::vector<std::unique_ptr<char[]>> blocks;
            blocks.reserve(c.count);
            for (std::size_t i = 0; i < c.count; ++i)
                blocks.emplace_back(new char[c.blockBytes]);
            touch(blocks, c.blockBytes);
            EXPECT_GE(heapBytesInUse(), before + 4 * MiB) << c.name;
        }
        EXPECT_LT(heapBytesInUse(), before + MiB) << c.name;
    }
}

} // namespace
