// The bump arena and the sign split.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "CEngArena.h"
#include "DbEngMemory.h"
#include "EnginePoolTest.h"

namespace {

TEST(EngArenaTest, AllocationsStopAtTheEndUntilItIsExtended)
{
    alignas(16) uint8_t area[64];
    CEngArena arena(area, area + 32);
    EXPECT_EQ(arena.GetCapacity(), 32u);
    EXPECT_EQ(arena.Alloc(20), area);
    EXPECT_EQ(arena.Alloc(13), nullptr);
    EXPECT_EQ(arena.GetUsed(), 20u);   // a refused allocation keeps the top
    EXPECT_EQ(arena.Alloc(12), area + 20);
    EXPECT_EQ(arena.Alloc(1), nullptr);
    // Extended through the memory interface, as a consumer that does not know the arena does.
    IEngAllocator& memory = arena;
    EXPECT_EQ(memory.Extend(16), &arena);   // smaller: no change
    EXPECT_EQ(arena.GetCapacity(), 32u);
    EXPECT_EQ(memory.Extend(64), &arena);
    EXPECT_EQ(arena.GetCapacity(), 64u);
    EXPECT_EQ(memory.Alloc(8), area + 32);
    EXPECT_EQ(arena.GetUsed(), 40u);
}

TEST(EngArenaTest, FreeReleasesNothing)
{
    alignas(16) uint8_t area[32];
    CEngArena arena(area, area + 32);
    void* block = arena.Alloc(16);
    EXPECT_EQ(arena.Free(block), 1);
    EXPECT_EQ(arena.Free(area + 31), 1);
    EXPECT_EQ(arena.Free(area + 32), 0);
    EXPECT_EQ(arena.Free(nullptr), 0);
    EXPECT_EQ(arena.GetUsed(), 16u);
    EXPECT_EQ(arena.Alloc(16), area + 16);
}

TEST(EngArenaTest, OnlyTheLastBlockIsResized)
{
    alignas(16) uint8_t area[64];
    CEngArena arena(area, area + 64);
    EXPECT_EQ(arena.Realloc(area, 8), nullptr);   // nothing handed out yet
    auto* first = static_cast<uint8_t*>(arena.Alloc(8));
    auto* second = static_cast<uint8_t*>(arena.Alloc(8));
    std::memset(second, 0x5A, 8);
    // Growing the first block would run into the second one's bytes.
    EXPECT_EQ(arena.Realloc(first, 24), nullptr);
    EXPECT_EQ(second[0], 0x5A);
    EXPECT_EQ(arena.GetUsed(), 16u);
    EXPECT_EQ(arena.Realloc(second, 40), second);
    EXPECT_EQ(arena.GetUsed(), 48u);
    EXPECT_EQ(arena.Realloc(second, 57), nullptr);   // past the end
    EXPECT_EQ(arena.Realloc(second, 4), second);
    EXPECT_EQ(arena.GetUsed(), 12u);
    EXPECT_EQ(arena.Realloc(nullptr, 4), second + 4);
}

TEST(SignedSplitTest, SignWholeAndFraction)
{
    const struct {
        double value;
        double scale;
        int32_t sign;
        int32_t whole;
        int32_t fraction;
    } cases[] = {
        {0.0, 100, 0, 0, 0},     {12.345, 100, 1, 12, 34},    {-12.345, 100, -1, 12, 34},
        {0.5, 60, 1, 0, 30},     {-0.25, 3600, -1, 0, 900},   {7.0, 1000, 1, 7, 0},
        {1e12, 10, 1, INT32_MAX, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const CSignedSplit split(c.value, c.scale, 77, 3);
        EXPECT_EQ(split.sign, c.sign);
        EXPECT_EQ(split.whole, c.whole);
        EXPECT_EQ(split.fraction, c.fraction);
        EXPECT_EQ(split.tag, 77);
        EXPECT_EQ(split.flag, 3);
    }
}

class DbEngMemoryTest : public cvnMapTesting::EnginePoolTest {};

TEST_F(DbEngMemoryTest, ForwardersTakeAndGiveBackEngineMemory)
{
    void* pooled = DbPoolAlloc(32);
    ASSERT_NE(pooled, nullptr);
    EXPECT_EQ(Pool::live, 1);
    std::memset(pooled, 1, 32);
    DbPoolFreeIfSet(pooled);
    DbPoolFreeIfSet(nullptr);
    void* block = DbAlloc(32);
    ASSERT_NE(block, nullptr);
    EngFreeIfSet(block);
    EngFreeIfSet(nullptr);
}

}  // namespace
