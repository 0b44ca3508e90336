// Growth, the retry sequence and the arena start of item buffers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "CBlockArena.h"
#include "CItemBuffer.h"
#include "EngAllocators.h"
#include "IEngAllocator.h"

namespace {

// Heap-backed allocator that records every request and refuses those above a limit.
class RecordingAllocator final : public IEngAllocator {
public:
    void* Alloc(uint32_t size) override
    {
        requests.push_back({'A', size});
        return size > limit ? nullptr : std::malloc(size);
    }
    void* Realloc(void* block, uint32_t size) override
    {
        requests.push_back({'R', size});
        return size > limit ? nullptr : std::realloc(block, size);
    }
    int Free(void* block) override
    {
        ++frees;
        std::free(block);
        return 1;
    }
    uint32_t GetUsed() override { return kEngAllocatorUnknown; }
    uint32_t GetCapacity() override { return kEngAllocatorUnknown; }

    struct Request {
        char kind;
        uint32_t size;
        bool operator==(const Request&) const = default;
    };
    std::vector<Request> requests;
    uint32_t limit = UINT32_MAX;
    int frees = 0;
};

class CItemBufferTest : public ::testing::Test {
protected:
    void SetUp() override { CBlockArena::Engine().Setup(area, sizeof area); }
    void TearDown() override { CBlockArena::Engine().Setup(nullptr, 0); }

    alignas(16) uint8_t area[1024];
    RecordingAllocator allocator;
};

TEST_F(CItemBufferTest, OpenDerivesCapacityAndStep)
{
    struct Case {
        uint32_t itemSize, initialBytes, stepBytes;
        int result;
        uint32_t capacity, step;
    };
    const Case cases[] = {
        {32, 0, 0, 1, 1, 1},
        {16, 100, 40, 1, 6, 2},
        {8, 7, 7, 1, 1, 1},
        {0, 64, 64, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemSize * 1000 + c.initialBytes);
        CItemBuffer buffer(true, allocator);
        EXPECT_EQ(buffer.Open(c.itemSize, c.initialBytes, c.stepBytes, false), c.result);
        EXPECT_EQ(buffer.Capacity(), c.capacity);
        EXPECT_EQ(buffer.Count(), 0u);
        if (c.result) {
            EXPECT_EQ(buffer.GrowthStep(), c.step);
            EXPECT_EQ(allocator.requests.back(), (RecordingAllocator::Request{'A', c.capacity * c.itemSize}));
        }
    }
}

TEST_F(CItemBufferTest, AppendGrowsOnceByTheStepAndKeepsItems)
{
    CItemBuffer buffer(true, allocator);
    ASSERT_EQ(buffer.Open(sizeof(int), 0, 10 * sizeof(int), false), 1);
    for (int i = 0; i < 3; ++i) {
        uint32_t count = 0;
        auto* item = static_cast<int*>(buffer.Append(1, &count));
        ASSERT_NE(item, nullptr);
        *item = 100 + i;
        EXPECT_EQ(count, static_cast<uint32_t>(i + 1));
    }
    EXPECT_EQ(buffer.Capacity(), 11u);
    EXPECT_EQ(buffer.HighWater(), 3u);
    ASSERT_EQ(allocator.requests.size(), 2u);
    EXPECT_EQ(allocator.requests[1], (RecordingAllocator::Request{'R', 11 * sizeof(int)}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(*static_cast<int*>(buffer.Item(i)), 100 + i);
    }
    buffer.Close();
    EXPECT_EQ(allocator.frees, 1);
    EXPECT_EQ(buffer.Data(), nullptr);
    buffer.Close();
    EXPECT_EQ(allocator.frees, 1);
}

TEST_F(CItemBufferTest, FailedGrowthRetriesSmallerThenGivesUp)
{
    constexpr uint32_t kItem = 4;
    struct Case {
        uint32_t limitItems;  // largest capacity the allocator grants
        std::vector<uint32_t> askedGrowths;
        bool grows;
    };
    const Case cases[] = {
        {0, {100, 50, 25, 12, 10}, false},
        {1 + 25, {100, 50, 25}, true},
        {1 + 10, {100, 50, 25, 12, 10}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limitItems);
        RecordingAllocator alloc;
        CItemBuffer buffer(true, alloc);
        ASSERT_EQ(buffer.Open(kItem, kItem, 100 * kItem, false), 1);
        *static_cast<uint32_t*>(buffer.Append()) = 0xC0FFEE;
        alloc.requests.clear();
        alloc.limit = c.limitItems * kItem;

        uint32_t count = 0;
        void* first = buffer.Grow(10, false, &count);
        std::vector<uint32_t> asked;
        for (const auto& r : alloc.requests) {
            EXPECT_EQ(r.kind, 'R');
            asked.push_back(r.size / kItem - 1);
        }
        EXPECT_EQ(asked, c.askedGrowths);
        EXPECT_EQ(first != nullptr, c.grows);
        EXPECT_EQ(buffer.Count(), c.grows ? 11u : 1u);
        EXPECT_EQ(buffer.Capacity(), c.grows ? 1 + c.askedGrowths.back() : 1u);
        EXPECT_EQ(*static_cast<uint32_t*>(buffer.Item(0)), 0xC0FFEEu);
        if (c.grows) {
            EXPECT_EQ(first, buffer.Item(1));
            EXPECT_EQ(count, 11u);
        }
    }
}

TEST_F(CItemBufferTest, FixedBufferGrowsOnlyWhenForced)
{
    CItemBuffer buffer(false, allocator);
    ASSERT_EQ(buffer.Open(8, 8, 8, false), 1);
    ASSERT_NE(buffer.Append(), nullptr);
    EXPECT_EQ(buffer.Append(), nullptr);
    EXPECT_EQ(buffer.Count(), 1u);
    EXPECT_EQ(allocator.requests.size(), 1u);
    EXPECT_NE(buffer.Grow(1, true), nullptr);
    EXPECT_EQ(buffer.Count(), 2u);
}

TEST_F(CItemBufferTest, ArenaStartMovesToAllocatorOnGrowth)
{
    const size_t freeBefore = CBlockArena::Engine().LargestFree();
    CItemBuffer buffer(true, allocator);
    ASSERT_EQ(buffer.Open(4, 16, 16, true), 1);
    EXPECT_TRUE(buffer.InArena());
    EXPECT_TRUE(allocator.requests.empty());
    for (uint32_t i = 0; i < 5; ++i) {
        *static_cast<uint32_t*>(buffer.Append()) = i;
    }
    EXPECT_FALSE(buffer.InArena());
    EXPECT_EQ(allocator.requests, (std::vector<RecordingAllocator::Request>{{'A', 8 * 4}}));
    EXPECT_EQ(CBlockArena::Engine().LargestFree(), freeBefore);
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(*static_cast<uint32_t*>(buffer.Item(i)), i);
    }

    // Closing an arena buffer gives the block back, not to the allocator.
    CItemBuffer small(true, allocator);
    ASSERT_EQ(small.Open(4, 16, 16, true), 1);
    EXPECT_LT(CBlockArena::Engine().LargestFree(), freeBefore);
    small.Close();
    EXPECT_EQ(CBlockArena::Engine().LargestFree(), freeBefore);
    EXPECT_EQ(allocator.frees, 0);

    // A request the arena cannot give comes from the allocator.
    CItemBuffer large(true, allocator);
    ASSERT_EQ(large.Open(4, 4096, 16, true), 1);
    EXPECT_FALSE(large.InArena());
}

TEST_F(CItemBufferTest, IndexPicksTheEngineAllocator)
{
    const EngAllocatorConfig pool{kEngAllocatorPool, nullptr, 0, nullptr, nullptr, nullptr, nullptr};
    ASSERT_EQ(EngCreateAllocators(pool, pool), 1);
    {
        CItemBuffer buffer(true, 1u);  // the runtime heap
        ASSERT_EQ(buffer.Open(8, 8, 8, false), 1);
        ASSERT_NE(buffer.Append(3), nullptr);
        EXPECT_EQ(buffer.Count(), 3u);
    }
    EngFreeAllocators();
}

TEST_F(CItemBufferTest, NoAllocatorMeansNoMemory)
{
    CItemBuffer buffer(true, 4u);
    EXPECT_EQ(buffer.Open(8, 64, 64, false), 0);
    EXPECT_EQ(buffer.Append(), nullptr);

    // Arena memory still works, but the buffer cannot move out of it.
    ASSERT_EQ(buffer.Open(8, 8, 8, true), 1);
    ASSERT_NE(buffer.Append(), nullptr);
    EXPECT_EQ(buffer.Append(), nullptr);
    EXPECT_EQ(buffer.Count(), 1u);
}

TEST_F(CItemBufferTest, GrowthPastThe32BitSizeFails)
{
    CItemBuffer buffer(true, allocator);
    ASSERT_EQ(buffer.Open(1u << 20, 1u << 20, 1u << 20, false), 1);
    allocator.requests.clear();
    EXPECT_EQ(buffer.Grow(5000, false), nullptr);
    EXPECT_TRUE(allocator.requests.empty());
    EXPECT_EQ(buffer.Count(), 0u);
}

}  // namespace
