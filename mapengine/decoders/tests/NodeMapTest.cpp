#include "CBitSet128.h"
#include "CNodeMap.h"
#include "IEngAllocator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Serves blocks from the runtime heap while its allowance lasts; counts the live ones.
class CountingAllocator final : public IEngAllocator {
public:
    void* Alloc(uint32_t size) override
    {
        if (allowance == 0)
            return nullptr;
        if (allowance > 0)
            --allowance;
        ++live;
        return std::malloc(size);
    }
    void* Realloc(void* block, uint32_t size) override { return std::realloc(block, size); }
    int Free(void* block) override
    {
        if (block != nullptr)
            --live;
        std::free(block);
        return 1;
    }
    uint32_t GetUsed() override { return kEngAllocatorUnknown; }
    uint32_t GetCapacity() override { return kEngAllocatorUnknown; }

    int live = 0;
    int allowance = -1;
};

CFeatureId Id(uint32_t record, uint32_t layer = 3, uint32_t level = 1, uint16_t element = 0)
{
    return {record, element, static_cast<uint16_t>(layer | level << 7 | 0x1C00)};
}

TEST(NodeMap, KeysOrderFieldByFieldWithUnsignedRecords)
{
    CountingAllocator allocator;
    {
        CNodeMap map(&allocator);
        ASSERT_TRUE(map.IsReady());
        // Inserted out of order: record numbers 0xFFFFFFFF, 0x80000000, 5 at one node.
        for (uint32_t record : {0xFFFFFFFFu, 0x80000000u, 5u})
            ASSERT_TRUE(map.Insert(20, 40, Id(record), static_cast<int32_t>(record & 0xFF), nullptr));
        ASSERT_TRUE(map.Insert(20, 40, Id(5, 3, 1, 2), 9, nullptr));   // the element comes last
        ASSERT_TRUE(map.Insert(20, 40, Id(5, 2, 1), 9, nullptr));      // layer before level
        ASSERT_TRUE(map.Insert(-2, 40, Id(5), 9, nullptr));            // x first, signed
        std::vector<CNodeKey> keys;
        map.ForEach([&](const CNodeKey& key, const CNodeEntry&) { keys.push_back(key); });
        ASSERT_EQ(keys.size(), 6u);
        EXPECT_EQ(keys[0].x, -1);
        EXPECT_EQ(keys[1].layer, 2);
        EXPECT_EQ(keys[2].recordNumber, 5u);
        EXPECT_EQ(keys[3].value, 2);
        EXPECT_EQ(keys[4].recordNumber, 0x80000000u);
        EXPECT_EQ(keys[5].recordNumber, 0xFFFFFFFFu);
        EXPECT_EQ(keys[5].x, 10);   // doubled positions halved
        EXPECT_EQ(keys[5].level, 1);
        EXPECT_GT(allocator.live, 0);
    }
    EXPECT_EQ(allocator.live, 0);
}

TEST(NodeMap, EntriesKeepTheirFirstValuesAndStates)
{
    CountingAllocator allocator;
    CNodeMap map(&allocator);
    int32_t value = 0;
    int32_t second = 0;
    EXPECT_FALSE(map.Find(8, 8, Id(1), value, &second));
    EXPECT_EQ(map.GetState(8, 8, Id(1), 1), nullptr);
    const int32_t seven = 7;
    ASSERT_TRUE(map.Insert(8, 9, Id(1), 42, &seven));
    const int32_t eight = 8;
    EXPECT_TRUE(map.Insert(8, 8, Id(1), 43, &eight));   // the same key: bit 0 of y is a flag
    EXPECT_EQ(map.Size(), 1u);
    ASSERT_TRUE(map.Find(8, 8, Id(1), value, &second));
    EXPECT_EQ(value, 42);
    EXPECT_EQ(second, 7);
    EXPECT_TRUE(map.Find(8, 8, Id(1), value, nullptr));

    CNodeSearchState* first = map.GetState(8, 8, Id(1), 1);
    CNodeSearchState* other = map.GetState(8, 8, Id(1), 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(first, other);
    EXPECT_EQ(map.GetState(8, 8, Id(1), 0), other);
    EXPECT_EQ(first->notComputed, 1u);
    EXPECT_EQ(first->segment.attributes, 0xFFFFFDFFu);
    EXPECT_EQ(first->segment.featureId.recordNumber, 0xFFFFFFFFu);
    first->notComputed = 0;   // filled in place by the map database
    EXPECT_EQ(map.GetState(8, 8, Id(1), 1)->notComputed, 0u);

    allocator.allowance = 0;
    EXPECT_FALSE(map.Insert(100, 100, Id(2), 1, nullptr));
    EXPECT_TRUE(map.Insert(8, 8, Id(1), 1, nullptr));   // present: nothing to allocate
    EXPECT_EQ(map.Size(), 1u);
}

TEST(BitSet128, WordsHoldTheBitsFromTheTop)
{
    CBitSet128 set;
    set.words[0] = 1;
    set.words[4] = 0x80000001u;
    set.words[3] = 0x1u;
    set.words[1] = 0x80000000u;
    struct {
        uint32_t index, bit;
    } const cases[] = {{0, 1}, {1, 0}, {31, 1}, {32, 1}, {33, 0}, {64, 0}, {127, 1}, {128, 0}, {1000, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CBitSet128::Test(set, c.index), c.bit) << c.index;
    set.words[0] = 0;
    EXPECT_EQ(CBitSet128::Test(set, 31), 0u);
}

}  // namespace
