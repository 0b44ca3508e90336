// Search memory over a block of the caller's: node pages from the bottom, cache regions from
// the top, and the other two allocator kinds.
#include "cvnRCSearchMemory.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr uint32_t kBlock = 256 * 1024;
constexpr uint32_t kPage = kRCSearchPageSize;

class SearchMemory : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(memory.SetupAllocator(Request()), 1);
    }
    cvnRCMemoryRequest Request() const
    {
        cvnRCMemoryRequest r;
        r.kind = cvnRCMemoryRequest::kOwnBlock;
        r.blockStart = Start();
        r.blockEnd = Start() + kBlock;
        return r;
    }
    uintptr_t Start() const { return reinterpret_cast<uintptr_t>(block.get()); }
    SearchRegionManager& Regions() { return memory.Regions(); }

    // 16-aligned, so the rounding to 4 keeps the block whole.
    std::unique_ptr<uint64_t[]> block{new uint64_t[kBlock / 8]};
    cvnRCSearchMemory memory{3};
};

TEST_F(SearchMemory, BottomGrowsToOnePageBelowTheTop)
{
    EXPECT_TRUE(memory.OwnBlock());
    EXPECT_EQ(Regions().Pages().cursor, Start() + kPage);   // the first page is the allocator's
    auto* range = static_cast<cvnRCRangeAllocator*>(memory.Allocator());
    EXPECT_EQ(range->Size(), kPage);
    void* first = range->Take(100);
    EXPECT_EQ(first, block.get());
    EXPECT_EQ(range->Take(kPage), nullptr);   // past the limit
    int pages = 1;
    while (memory.GrowNodeMemory() == 1) {
        ++pages;
    }
    EXPECT_EQ(pages, 7);
    EXPECT_EQ(Regions().Pages().cursor, Start() + kBlock - kPage);
    EXPECT_EQ(range->Size(), kBlock - kPage);
    EXPECT_NE(range->Take(kBlock - kPage - 100), nullptr);
    uint32_t size = 0, used = 0;
    ASSERT_EQ(memory.GetMemoryUse(size, used), 1);
    EXPECT_EQ(size, kBlock);
    EXPECT_EQ(used, kBlock - kPage);
}

TEST_F(SearchMemory, RegionsNeverGoBelowTheMidpoint)
{
    cvnRCCacheRegion* region = Regions().GetRegion(0, true);
    ASSERT_NE(region, nullptr);
    while (region->TakePage()) {
    }
    EXPECT_EQ(region->Start(), Start() + kBlock / 2);
    EXPECT_EQ(region->End(), Start() + kBlock);
    EXPECT_EQ(region->PageCount(), 4u);
    EXPECT_EQ(Regions().GetRegion(0, false), region);
    uint32_t size = 0, used = 0;
    memory.GetMemoryUse(size, used);
    EXPECT_EQ(used, kBlock / 2 + 0u);   // four region pages, none of the first page used yet
}

TEST_F(SearchMemory, ASecondSlotReleasesTheFirst)
{
    cvnRCCacheRegion* first = Regions().GetRegion(0, true);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->TakePage());
    EXPECT_EQ(Regions().GetRegion(1, false), nullptr);
    cvnRCCacheRegion* second = Regions().GetRegion(1, true);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Regions().RegionCount(), 1u);
    EXPECT_EQ(Regions().GetRegion(0, false), nullptr);
    EXPECT_EQ(Regions().Pages().top, Start() + kBlock);   // the first slot's page came back
    EXPECT_EQ(Regions().GetRegion(7, true), nullptr);     // no such slot
}

TEST_F(SearchMemory, BottomMeetingARegionTakesItsPages)
{
    cvnRCCacheRegion* region = Regions().GetRegion(2, true);
    ASSERT_NE(region, nullptr);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(region->TakePage());
    }
    const uintptr_t end = region->End();
    // Pages 2 to 4 for the nodes; then the region is in the way.
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(memory.GrowNodeMemory(), 1) << i;
    }
    EXPECT_EQ(Regions().RegionCount(), 0u);
    EXPECT_LE(Regions().Pages().cursor, end);
    EXPECT_EQ(Regions().Pages().top, end);
    EXPECT_FALSE(Regions().Enabled());
    EXPECT_EQ(Regions().GetRegion(2, true), nullptr);
    Regions().ResetForSearch(2, 0, 0, 0);
    EXPECT_EQ(Regions().Quotient(), (kBlock / 2) / (2 * kPage));
    EXPECT_NE(Regions().GetRegion(2, true), nullptr);
}

TEST_F(SearchMemory, TheSameBlockAgainOnlyRewindsTheCursor)
{
    cvnRCCacheRegion* region = Regions().GetRegion(0, true);
    ASSERT_TRUE(region->TakePage());
    memory.GrowNodeMemory();
    Regions().SetBlock(Start(), Start() + kBlock);
    EXPECT_EQ(Regions().Pages().cursor, Start());
    EXPECT_EQ(Regions().GetRegion(0, false), region);
    // Another block starts afresh.
    Regions().SetBlock(Start(), Start() + kBlock - kPage);
    EXPECT_EQ(Regions().RegionCount(), 0u);
    EXPECT_EQ(Regions().Pages().top, Start() + kBlock - kPage);
}

TEST_F(SearchMemory, GiveToNewestAddsHalfItsPagesOnce)
{
    cvnRCCacheRegion* region = Regions().GetRegion(0, true);
    ASSERT_TRUE(region->TakePage());
    ASSERT_TRUE(region->TakePage());
    EXPECT_EQ(Regions().GiveToNewest(), 1u);
    EXPECT_EQ(region->PageCount(), 3u);
    EXPECT_TRUE(region->Spent());
    EXPECT_EQ(Regions().GiveToNewest(), 0u);
}

TEST(SearchMemoryKinds, PoolCallbacksAndBadBlocks)
{
    cvnRCSearchMemory memory(2);
    static int calls;
    calls = 0;   // a repeated run starts again
    cvnRCMemoryRequest callbacks;
    callbacks.kind = cvnRCMemoryRequest::kCallbacks;
    callbacks.allocate = [](uint32_t) -> void* {
        ++calls;
        return nullptr;
    };
    ASSERT_EQ(memory.SetupAllocator(callbacks), 1);
    EXPECT_FALSE(memory.OwnBlock());
    EXPECT_EQ(memory.Allocator()->Alloc(8), nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(memory.GrowNodeMemory(), 0);
    uint32_t size = 0, used = 7;
    ASSERT_EQ(memory.GetMemoryUse(size, used), 1);
    EXPECT_EQ(size, 0xFFFFFFFFu);
    EXPECT_EQ(used, 0u);

    cvnRCMemoryRequest pool;
    ASSERT_EQ(memory.SetupAllocator(pool), 1);
    EXPECT_NE(memory.Allocator(), nullptr);

    // A reversed or sub-page block is refused instead of wrapping the page arithmetic.
    cvnRCMemoryRequest reversed;
    reversed.kind = cvnRCMemoryRequest::kOwnBlock;
    reversed.blockStart = 0x10000;
    reversed.blockEnd = 0x8000;
    EXPECT_EQ(memory.SetupAllocator(reversed), 0);
    EXPECT_EQ(memory.GetMemoryUse(size, used), 0);
    reversed.blockEnd = 0x10000 + kPage - 4;
    EXPECT_EQ(memory.SetupAllocator(reversed), 0);
    cvnRCMemoryRequest unknown;
    unknown.kind = 9;
    EXPECT_EQ(memory.SetupAllocator(unknown), 0);
}

}  // namespace
