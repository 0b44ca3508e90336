#include "CTimeRuleTree.h"
#include "IEngAllocator.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

// Counts its live blocks; refuses once its budget is spent.
class CountingAllocator : public IEngAllocator {
public:
    void* Alloc(uint32_t size) override
    {
        if (budget == 0) {
            return nullptr;
        }
        --budget;
        void* block = std::malloc(size);
        live.insert(block);
        return block;
    }
    void* Realloc(void*, uint32_t) override { return nullptr; }
    int Free(void* block) override
    {
        EXPECT_EQ(live.erase(block), 1u);
        std::free(block);
        return 1;
    }
    uint32_t GetUsed() override { return static_cast<uint32_t>(live.size()); }
    uint32_t GetCapacity() override { return kEngAllocatorUnknown; }

    std::set<void*> live;
    int budget = INT_MAX;
};

CLocationReference Reference(int32_t key, int16_t word = 0)
{
    CLocationReference r{};
    r.eventKey = key;
    r.eventWord = word;
    return r;
}

// 24-byte attribute records: words a and b first, the last byte says whether it applies.
std::vector<uint8_t> Attributes(const std::vector<std::array<uint32_t, 3>>& records)
{
    std::vector<uint8_t> bytes(records.size() * CTimeRuleAttributeSource::kRecordSize);
    for (size_t i = 0; i < records.size(); ++i) {
        std::memcpy(&bytes[i * 24], &records[i][0], 4);
        std::memcpy(&bytes[i * 24 + 4], &records[i][1], 4);
        bytes[i * 24 + 23] = static_cast<uint8_t>(records[i][2]);
    }
    return bytes;
}

TEST(TimeRuleTreeTest, AddingAKeyAgainRefillsItsOneEntry)
{
    CountingAllocator allocator;
    CTimeRuleTree tree(&allocator);
    const std::vector<uint8_t> first = Attributes({{1, 2, 1}, {3, 4, 1}, {5, 6, 1}});
    const CTimeRuleAttributeSource firstSource{first.data(), 3};
    const CLocSegmentRef refs[3] = {{10, 1, 2, 3, 4, 5, 1}, {11, 1, 2, 3, 6, 7, 0}, {12, 1, 2, 3, 8, 9, 0}};
    ASSERT_EQ(tree.Add(&firstSource, refs, 3, 1, 1.0f, Reference(42, 5), {{1, 2, 3, 4}}, {{5, 6, 7, 8}}), 1);

    // The second add: fewer segments, attributes of which only the middle one applies.
    const std::vector<uint8_t> second = Attributes({{7, 8, 0}, {9, 10, 2}, {11, 12, 0}});
    const CTimeRuleAttributeSource secondSource{second.data(), 3};
    ASSERT_EQ(tree.Add(&secondSource, refs + 2, 1, 2, 0.0f, Reference(42, -3), {{-1, -2, -3, -4}}, {{0, 0, 1, 1}}), 1);

    EXPECT_EQ(tree.Count(), 1u);
    EXPECT_EQ(allocator.live.size(), 1u);
    const CTimeRuleEntry* e = tree.Find(42);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->ruleType, 2);
    EXPECT_EQ(e->ruleValue, 0.0f);
    EXPECT_EQ(e->eventKey, 42);
    EXPECT_EQ(e->eventWord, -3);
    EXPECT_EQ(e->firstBox.values[3], -4);
    EXPECT_EQ(e->secondBox.values[2], 1);
    ASSERT_EQ(e->attributeCount, 1u);
    EXPECT_EQ(e->attributes[0].first, 9u);
    EXPECT_EQ(e->attributes[0].second, 10u);
    ASSERT_EQ(e->segments.count, 1u);
    EXPECT_EQ(e->segments.items[0].cellId, 12);
    EXPECT_EQ(e->segments.items[0].firstSegment, 8);
    EXPECT_EQ(e->segments.items[0].lastSegment, 9);
}

TEST(TimeRuleTreeTest, AttributesThatDoNotApplyOrNoSource)
{
    CTimeRuleTree tree;
    const std::vector<uint8_t> none = Attributes({{1, 2, 0}, {3, 4, 0}});
    const CTimeRuleAttributeSource source{none.data(), 2};
    ASSERT_EQ(tree.Add(&source, nullptr, 0, 0, 1.0f, Reference(1), {}, {}), 1);
    ASSERT_EQ(tree.Add(nullptr, nullptr, 0, 0, 1.0f, Reference(2), {}, {}), 1);
    for (int32_t key : {1, 2}) {
        const CTimeRuleEntry* e = tree.Find(key);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->attributeCount, 0u);
        EXPECT_EQ(e->segments.count, 0u);
    }
}

TEST(TimeRuleTreeTest, RemovingAnAbsentKeyChangesNothing)
{
    CountingAllocator allocator;
    CTimeRuleTree tree(&allocator);
    ASSERT_EQ(tree.Add(nullptr, nullptr, 0, 0, 0.0f, Reference(7), {}, {}), 1);
    EXPECT_EQ(tree.Remove(8), 1);
    EXPECT_EQ(tree.Remove(-7), 1);
    EXPECT_EQ(tree.Count(), 1u);
    EXPECT_NE(tree.Find(7), nullptr);
    EXPECT_EQ(tree.Remove(7), 1);
    EXPECT_EQ(tree.Count(), 0u);
    EXPECT_EQ(tree.Find(7), nullptr);
    EXPECT_TRUE(allocator.live.empty());
    EXPECT_EQ(tree.Remove(7), 1);
}

// Random adds and removes over signed keys, the extremes among them, against std::map.
TEST(TimeRuleTreeTest, FindsWhatAnOrderedMapHolds)
{
    CountingAllocator allocator;
    std::map<int32_t, int32_t> expected;
    {
        CTimeRuleTree tree(&allocator);
        std::mt19937 random(5);
        std::uniform_int_distribution<int32_t> small(-300, 300);
        std::vector<int32_t> keys = {INT32_MIN, INT32_MAX, 0, -1};
        for (int i = 0; i < 4000; ++i) {
            const int32_t key = i < 4 ? keys[static_cast<size_t>(i)] : small(random);
            if (random() % 3 == 0 && i >= 4) {
                EXPECT_EQ(tree.Remove(key), 1);
                expected.erase(key);
            } else {
                const CLocSegmentRef ref{i, 0, 0, 0, 0, 0, 0};
                ASSERT_EQ(tree.Add(nullptr, &ref, 1, i, 1.0f, Reference(key), {}, {}), 1);
                expected[key] = i;
            }
        }
        ASSERT_EQ(tree.Count(), expected.size());
        EXPECT_EQ(allocator.live.size(), expected.size());
        for (int32_t key = -310; key <= 310; ++key) {
            const CTimeRuleEntry* e = tree.Find(key);
            const auto it = expected.find(key);
            ASSERT_EQ(e != nullptr, it != expected.end()) << key;
            if (e != nullptr) {
                EXPECT_EQ(e->ruleType, it->second) << key;
                EXPECT_EQ(e->segments.items[0].cellId, it->second) << key;
            }
        }
        for (int32_t key : {INT32_MIN, INT32_MAX}) {
            ASSERT_NE(tree.Find(key), nullptr);
            EXPECT_EQ(tree.Find(key)->eventKey, key);
        }
    }
    EXPECT_TRUE(allocator.live.empty());   // the destructor gave every node back
}

TEST(TimeRuleTreeTest, ANodeThatCannotBeHadIsNotAdded)
{
    CountingAllocator allocator;
    allocator.budget = 1;
    CTimeRuleTree tree(&allocator);
    ASSERT_EQ(tree.Add(nullptr, nullptr, 0, 0, 0.0f, Reference(1), {}, {}), 1);
    EXPECT_EQ(tree.Add(nullptr, nullptr, 0, 0, 0.0f, Reference(2), {}, {}), 0);
    EXPECT_EQ(tree.Count(), 1u);
    EXPECT_EQ(tree.Find(2), nullptr);
    // An existing key needs no node.
    EXPECT_EQ(tree.Add(nullptr, nullptr, 0, 9, 0.0f, Reference(1), {}, {}), 1);
    EXPECT_EQ(tree.Find(1)->ruleType, 9);
}

TEST(TimeRuleTreeTest, TheTreeLivesOnTheEngineHeap)
{
    auto* tree = new CTimeRuleTree(nullptr);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->Add(nullptr, nullptr, 0, 0, 0.0f, Reference(3), {}, {}), 1);
    delete tree;
}

} // namespace
