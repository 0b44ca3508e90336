// First-fit blocks of a fixed area with a table of 50 entries.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "CBlockArena.h"

namespace {

constexpr size_t kGranule = CBlockArena::kGranule;

class CBlockArenaTest : public ::testing::Test {
protected:
    void SetUp() override { arena.Setup(area, sizeof area); }

    alignas(16) uint8_t area[4096];
    CBlockArena arena;
};

TEST_F(CBlockArenaTest, RoundsSizesAndReusesFreedBlocks)
{
    uint8_t* a = static_cast<uint8_t*>(arena.Alloc(5));
    ASSERT_EQ(a, area);
    uint8_t* b = static_cast<uint8_t*>(arena.Alloc(1));
    EXPECT_EQ(b, a + kGranule);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u);

    EXPECT_EQ(arena.Free(a), 1);
    EXPECT_EQ(arena.Free(a), 0);
    EXPECT_EQ(arena.Free(area + 3), 0);
    EXPECT_EQ(arena.Alloc(kGranule), a);

    // Two freed neighbours merge at the next compaction and serve a larger request.
    EXPECT_EQ(arena.Free(a), 1);
    EXPECT_EQ(arena.Free(b), 1);
    EXPECT_EQ(arena.BlockCount(), 3u);
    arena.Compact();
    EXPECT_EQ(arena.BlockCount(), 1u);
    EXPECT_EQ(arena.LargestFree(), sizeof area);
    EXPECT_EQ(arena.Alloc(2 * kGranule), a);
}

TEST_F(CBlockArenaTest, RefusesWhatItCannotServe)
{
    EXPECT_EQ(arena.Alloc(0), nullptr);
    EXPECT_EQ(arena.Alloc(sizeof area + 1), nullptr);
    EXPECT_EQ(arena.Alloc(SIZE_MAX), nullptr);
    EXPECT_EQ(arena.Alloc(sizeof area), area);
    EXPECT_EQ(arena.Alloc(1), nullptr);

    CBlockArena unset;
    EXPECT_EQ(unset.Alloc(16), nullptr);
    EXPECT_EQ(unset.LargestFree(), 0u);
}

TEST_F(CBlockArenaTest, FullTableRefusesOnlyAllocationsThatSplit)
{
    std::vector<void*> blocks;
    for (size_t i = 0; i + 1 < CBlockArena::kMaxBlocks; ++i) {
        blocks.push_back(arena.Alloc(kGranule));
        ASSERT_NE(blocks.back(), nullptr);
    }
    ASSERT_EQ(arena.BlockCount(), CBlockArena::kMaxBlocks);
    const size_t rest = sizeof area - (CBlockArena::kMaxBlocks - 1) * kGranule;
    EXPECT_EQ(arena.LargestFree(), rest);

    ASSERT_EQ(arena.Free(blocks[0]), 1);
    EXPECT_EQ(arena.Alloc(kGranule), blocks[0]);  // exact fit needs no new entry
    EXPECT_EQ(arena.Alloc(kGranule), nullptr);    // the large free block would need a split
    EXPECT_EQ(arena.Alloc(rest), area + (CBlockArena::kMaxBlocks - 1) * kGranule);
}

// The engine's arena is entered from several threads at once.
TEST(CBlockArenaThreads, ConcurrentUsersGetDisjointBlocks)
{
    alignas(16) static uint8_t shared[64 * 1024];
    CBlockArena arena;
    arena.Setup(shared, sizeof shared);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&arena, t] {
            for (int round = 0; round < 2000; ++round) {
                auto* p = static_cast<uint8_t*>(arena.Alloc(32));
                if (p == nullptr) {
                    continue;
                }
                for (int i = 0; i < 32; ++i) {
                    p[i] = static_cast<uint8_t>(t);
                }
                for (int i = 0; i < 32; ++i) {
                    ASSERT_EQ(p[i], static_cast<uint8_t>(t));
                }
                ASSERT_EQ(arena.Free(p), 1);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(arena.LargestFree(), sizeof shared);
}

}  // namespace
