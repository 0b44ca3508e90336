#include "CEngTree.h"
#include "RoadEventAllocator.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <tuple>

namespace {

using Key3 = std::tuple<uint16_t, uint16_t, uint32_t>;

TEST(EngTree, PresentKeyKeepsItsValueAndFailedNodeLeavesTheTreeAsItWas)
{
    CCountingAllocator heap;
    CAllocatorRef ref(&heap);
    {
        CEngTree<uint32_t, int> tree(&ref);
        bool inserted = false;
        auto it = tree.InsertUnique(7, 70, &inserted);
        ASSERT_NE(it, tree.End());
        EXPECT_TRUE(inserted);
        it = tree.InsertUnique(7, 99, &inserted);
        EXPECT_FALSE(inserted);
        EXPECT_EQ(it->second, 70);

        heap.allowance = 0;
        EXPECT_EQ(tree.InsertUnique(8, 80, &inserted), tree.End());
        EXPECT_FALSE(inserted);
        EXPECT_EQ(tree.Count(), 1u);
        EXPECT_EQ(tree.Find(8), tree.End());
        heap.allowance = -1;

        tree.EraseKey(7);
        EXPECT_TRUE(tree.Empty());
        EXPECT_EQ(tree.Begin(), tree.End());
        tree.EraseKey(7);   // absent: nothing happens
        EXPECT_EQ(heap.live.load(), 0);
    }
    EXPECT_EQ(heap.live.load(), 0);
}

TEST(EngTree, SegmentKeysGroupTogetherWithTheWholeSegmentIndexLast)
{
    CEngTree<Key3, int> tree;   // no allocator reference: malloc and free
    const Key3 keys[] = {{2, 0xFFFF, 1}, {1, 0, 9}, {2, 0, 5}, {1, 0xFFFF, 3}, {2, 1, 2}, {2, 0, 4}, {1, 2, 1}};
    for (const Key3& k : keys) {
        ASSERT_NE(tree.InsertUnique(k, 0), tree.End());
    }
    const Key3 expected[] = {{1, 0, 9}, {1, 2, 1}, {1, 0xFFFF, 3}, {2, 0, 4}, {2, 0, 5}, {2, 1, 2}, {2, 0xFFFF, 1}};
    size_t i = 0;
    for (auto it = tree.Begin(); it != tree.End(); ++it, ++i) {
        EXPECT_EQ(it->first, expected[i]) << i;
    }
    EXPECT_EQ(i, std::size(expected));
    auto lb = tree.LowerBound(Key3{2, 0xFFFF, 0});
    ASSERT_NE(lb, tree.End());
    EXPECT_EQ(lb->first, (Key3{2, 0xFFFF, 1}));
    EXPECT_EQ(tree.LowerBound(Key3{3, 0, 0}), tree.End());
}

// A random trace of inserts and erases against std::map, with refused nodes on the way.
TEST(EngTree, RandomTraceAgreesWithTheStandardMap)
{
    CCountingAllocator heap;
    CAllocatorRef ref(&heap);
    CEngTree<uint32_t, uint32_t> tree(&ref);
    std::map<uint32_t, uint32_t> model;
    std::mt19937 rng(21);
    for (int step = 0; step < 5000; ++step) {
        const uint32_t key = rng() % 300;
        if (rng() % 3 == 0) {
            tree.EraseKey(key);
            model.erase(key);
        } else {
            heap.allowance = rng() % 10 == 0 ? 0 : -1;
            auto it = tree.InsertUnique(key, step);
            if (it == tree.End()) {
                ASSERT_EQ(heap.allowance, 0);
                ASSERT_EQ(model.count(key), 0u);
            } else {
                model.emplace(key, step);
                ASSERT_EQ(it->second, model[key]);
            }
            heap.allowance = -1;
        }
        ASSERT_EQ(tree.Count(), model.size());
        ASSERT_EQ(heap.live.load(), static_cast<int>(model.size()));
    }
    auto m = model.begin();
    for (auto it = tree.Begin(); it != tree.End(); ++it, ++m) {
        ASSERT_EQ(it->first, m->first);
        ASSERT_EQ(it->second, m->second);
    }
    tree.Clear();
    EXPECT_EQ(heap.live.load(), 0);
}

TEST(EngArray, GrowsByItsStepAndByOneWithStepZero)
{
    CEngArray<uint32_t> stepped(10);
    ASSERT_EQ(stepped.Append(1), 1);
    EXPECT_EQ(stepped.Capacity(), 10u);
    CEngArray<uint32_t> single(0);
    for (uint32_t i = 0; i < 3; ++i) {
        ASSERT_EQ(single.Append(i), 1);
        EXPECT_EQ(single.Capacity(), i + 1);
    }
    EXPECT_EQ(single[2], 2u);
    ASSERT_EQ(single.Reserve(2), 1);   // capacity suffices: nothing changes
    EXPECT_EQ(single.Capacity(), 3u);
    single.Empty();
    EXPECT_EQ(single.Items(), nullptr);
    EXPECT_EQ(single.Count(), 0u);
    EXPECT_EQ(single.GrowStep(), 0u);
}

}  // namespace
