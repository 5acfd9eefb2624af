// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ByteArena.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace kel {
namespace {

// Blocks of 8 to 32 bytes that remember which blocks are live.
struct CountedBlocks {
    // The expected block sizes below, 8, 16 and 32, show the arena starting its blocks at kFirst
    // and doubling them up to kLargest.
    static constexpr std::size_t kFirst = 8;
    static constexpr std::size_t kLargest = 32;
    // live maps each block that has not been freed to its size, and sizes records every allocation
    // in order. Both are static and so shared by every arena, which is why SetUp clears them.
    static inline std::map<const char*, std::size_t> live;
    static inline std::vector<std::size_t> sizes;
    static char* allocate(std::size_t size) {
        char* bytes = new char[size];
        live[bytes] = size;
        sizes.push_back(size);
        return bytes;
    }
    static void free(char* bytes, std::size_t size) {
        // Fails the test if a block is handed back with a size other than the one it was allocated
        // with.
        ASSERT_EQ(live.at(bytes), size);
        live.erase(bytes);
        delete[] bytes;
    }
};

class ByteArenaTest : public ::testing::Test {
protected:
    void SetUp() override {
        CountedBlocks::live.clear();
        CountedBlocks::sizes.clear();
    }
};

// Worked trace: "abcdef" fills 6 of block 8; "ghi" does not fit the 2 left, so a block of 16
// opens; the 12 letters fit in the 13 left; the 20 x's open a block of 32; "" needs no room; "yz"
// fits; 50 bytes exceed 32 and get their own block of 50; 18 bytes, then 20, each open a new block
// of 32.
TEST_F(ByteArenaTest, BlocksDoubleToTheLargestAndALongTextGetsItsOwn) {
    ByteArena<CountedBlocks> arena;
    std::vector<std::string> texts = {"abcdef",
                                      "ghi",
                                      "jklmnopqrstu",
                                      std::string(20, 'x'),
                                      "",
                                      "yz",
                                      std::string(50, 'L'),
                                      "after the long one",
                                      "0123456789abcdef0123"};
    std::vector<std::string_view> stored;
    int opened = 0;
    for (const std::string& text : texts)
        stored.push_back(arena.store(text, [&] { ++opened; }));
    // Every view still reads its text after all the blocks opened later.
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(stored[i], texts[i]) << i;
    EXPECT_EQ(CountedBlocks::sizes, (std::vector<std::size_t>{8, 16, 32, 50, 32, 32}));
    // The callback runs once for each block opened, six in all, matching blockCount.
    EXPECT_EQ(opened, 6);
    EXPECT_EQ(arena.blockCount(), 6u);
}

// "seven!!" is 7 bytes long, so blocks of 8, 16, 32 and 32 hold 1, 2, 4 and 3 of the ten copies,
// giving four live blocks. Releasing blocks 0 and 1 frees the 8 and the 16.
TEST_F(ByteArenaTest, ReleasedAndDestroyedBlocksGoBackWithTheirSizes) {
    {
        ByteArena<CountedBlocks> arena;
        for (int i = 0; i < 10; ++i)
            arena.store("seven!!");
        ASSERT_EQ(CountedBlocks::live.size(), 4u);
        arena.release(0);
        arena.release(1);
        EXPECT_EQ(CountedBlocks::live.size(), 2u);
        // Moving keeps the views: the blocks themselves stay where they are.
        const std::string_view last = arena.store("moved");
        ByteArena<CountedBlocks> moved = std::move(arena);
        EXPECT_EQ(last, "moved");
        EXPECT_EQ(moved.store("more"), "more");
    }
    // Destroying the moved-to arena frees every remaining block with its own size, so none is left
    // live.
    EXPECT_TRUE(CountedBlocks::live.empty());
}

} // namespace
} // namespace kel
