// Open sets against a priority queue of keys, every node's heap slot checked after each step,
// the tie rules, and the 16-bit slot limit.
#include "cvnRCOpenSet.h"
#include "cvnRCSearchStats.h"
#include "cvnRCWorkSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <queue>
#include <random>
#include <utility>
#include <vector>

namespace {

class Counter : public IOpenSetObserver {
public:
    void Reset(uint32_t oldSize) override { resets.push_back(oldSize); }
    void Removed(uint32_t slot) override { removed.push_back(slot); }
    void Updated(uint32_t slot) override { updated.push_back(slot); }
    void Added(uint32_t slot) override { added.push_back(slot); }
    std::vector<uint32_t> resets, removed, updated, added;
};

class OpenSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (uint32_t i = 0; i < 600; ++i) {
            cvnRCNode n;
            n.segment.endBx = static_cast<int32_t>(i) * 2;
            ASSERT_TRUE(work.Insert(n));
        }
        heap.Bind(&work);
    }
    uint16_t SlotOf(uint32_t node) const { return heap.SlotOf(node); }
    void CheckHeap() const
    {
        for (uint32_t s = 1; s <= heap.Size(); ++s) {
            ASSERT_EQ(SlotOf(heap.At(s).node), s);
            ASSERT_EQ(work.Node(heap.At(s).node)->heapSlot, s);   // the node's record shows it too
            if (s > 1) {
                ASSERT_LE(heap.At(s / 2).key, heap.At(s).key);
            }
        }
    }

    cvnRCWorkSet work{{}, {}};
    Counter counter;
    OpenSet heap{&counter};
};

TEST_F(OpenSetTest, RandomTraceAgreesWithAPriorityQueue)
{
    std::mt19937 rng(7);
    using Item = std::pair<uint32_t, uint32_t>;   // key, node
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
    std::map<uint32_t, uint32_t> live;            // node -> key; stale queue items are skipped
    uint32_t next = 0;
    for (int step = 0; step < 4000; ++step) {
        const uint32_t what = rng() % 10;
        if (what < 4 && next < 600) {
            const uint32_t key = rng() % 50;
            ASSERT_EQ(heap.Push(next, key, 0, 0), 0);
            live[next] = key;
            queue.push({key, next});
            ++next;
        } else if (what < 6 && !live.empty()) {
            auto it = live.begin();
            std::advance(it, rng() % live.size());
            const uint32_t key = rng() % 50;
            heap.Update(SlotOf(it->first), {it->first, key, 1, 2});
            it->second = key;
            queue.push({key, it->first});
        } else if (what < 7 && !live.empty()) {
            auto it = live.begin();
            std::advance(it, rng() % live.size());
            ASSERT_EQ(heap.RemoveAt(SlotOf(it->first)), 1);
            live.erase(it);
        } else {
            while (!queue.empty() && (live.count(queue.top().second) == 0 || live[queue.top().second] != queue.top().first)) {
                queue.pop();
            }
            cvnRCOpenEntry out;
            ASSERT_EQ(heap.Pop(out), queue.empty() ? 0 : 1);
            if (!queue.empty()) {
                // Ties may come out in another order; the key may not.
                EXPECT_EQ(out.key, queue.top().first) << step;
                EXPECT_EQ(live[out.node], out.key);
                live.erase(out.node);
            }
        }
        ASSERT_EQ(heap.Size(), live.size());
        CheckHeap();
    }
}

TEST_F(OpenSetTest, TieRulesAndEdges)
{
    cvnRCOpenEntry out;
    EXPECT_EQ(heap.Pop(out), 0);
    // A single entry: popped, the heap empty, its node's slot reads 1.
    heap.Push(5, 10, 0, 0);
    ASSERT_EQ(heap.Pop(out), 1);
    EXPECT_EQ(out.node, 5u);
    EXPECT_EQ(heap.Size(), 0u);
    EXPECT_EQ(SlotOf(5), 1);
    // An entry with its parent's key stays below it.
    heap.Push(0, 10, 0, 0);
    heap.Push(1, 10, 0, 0);
    EXPECT_EQ(heap.At(2).node, 1u);
    EXPECT_EQ(counter.added.back(), 2u);
    // Equal children: sift down takes the right one.
    heap.Push(2, 10, 0, 0);
    heap.Update(1, {0, 20, 0, 0});
    EXPECT_EQ(heap.At(3).node, 0u);
    EXPECT_EQ(counter.updated.back(), 3u);
    // Removing slot 0 or past the end changes nothing.
    EXPECT_EQ(heap.RemoveAt(0), 0);
    EXPECT_EQ(heap.RemoveAt(4), 0);
    heap.Update(4, {7, 0, 0, 0});
    EXPECT_EQ(heap.Size(), 3u);
    // A key lowered below the root's moves to slot 1.
    heap.Update(SlotOf(0), {0, 1, 0, 0});
    EXPECT_EQ(heap.At(1).node, 0u);
    EXPECT_EQ(SlotOf(0), 1);
    // Removing the last slot needs no sifting.
    ASSERT_EQ(heap.RemoveAt(3), 1);
    EXPECT_EQ(counter.removed.back(), 3u);
    CheckHeap();
    heap.Bind(&work);
    EXPECT_EQ(counter.resets.back(), 2u);
    EXPECT_EQ(heap.Size(), 0u);
    EXPECT_EQ(heap.At(0).key, 0xFFFFFFFFu);
}

// Slots are kept for the nodes of the bound work set: a node past its table, or any node while
// no set is bound, is ordered but has no slot to answer, and a new binding forgets the old ones.
TEST_F(OpenSetTest, SlotsBelongToTheBoundWorkSet)
{
    ASSERT_EQ(heap.Push(3, 20, 0, 0), 0);
    ASSERT_EQ(heap.Push(0xFFFFFF00u, 10, 0, 0), 0);   // past the table: no slot array that large
    EXPECT_EQ(heap.SlotOf(0xFFFFFF00u), kRCNoHeapSlot);
    EXPECT_EQ(heap.At(1).node, 0xFFFFFF00u);
    EXPECT_EQ(SlotOf(3), 2);
    heap.Bind(&work);
    EXPECT_EQ(SlotOf(3), kRCNoHeapSlot);
    ASSERT_EQ(heap.Push(4, 5, 0, 0), 0);
    EXPECT_EQ(SlotOf(4), 1);
    heap.Bind(nullptr);
    ASSERT_EQ(heap.Push(4, 5, 0, 0), 0);
    ASSERT_EQ(heap.Push(6, 1, 0, 0), 0);
    EXPECT_EQ(heap.SlotOf(4), kRCNoHeapSlot);
    EXPECT_EQ(heap.SlotOf(6), kRCNoHeapSlot);
    cvnRCOpenEntry out;
    ASSERT_EQ(heap.Pop(out), 1);
    EXPECT_EQ(out.node, 6u);
}

TEST(OpenSetLimit, RefusesPastTheSixteenBitSlot)
{
    cvnRCWorkSet work({}, {});
    cvnRCNode n;
    for (uint32_t i = 0; i <= kRCOpenSetMaxEntries; ++i) {
        ASSERT_TRUE(work.Insert(n));
    }
    OpenSet heap(nullptr);
    heap.Bind(&work);
    // Falling keys: every push climbs to the root, so every node's slot changes.
    for (uint32_t i = 0; i < kRCOpenSetMaxEntries; ++i) {
        ASSERT_EQ(heap.Push(i, kRCOpenSetMaxEntries - i, 0, 0), 0);
    }
    EXPECT_EQ(heap.Push(kRCOpenSetMaxEntries, 0, 0, 0), kRCOpenSetNoMemory);
    EXPECT_EQ(heap.Size(), kRCOpenSetMaxEntries);
    EXPECT_EQ(heap.At(1).node, kRCOpenSetMaxEntries - 1);
    for (uint32_t s = 1; s <= heap.Size(); s += 997) {
        EXPECT_EQ(heap.SlotOf(heap.At(s).node), s);
    }
    EXPECT_EQ(heap.SlotOf(heap.At(kRCOpenSetMaxEntries).node), kRCOpenSetMaxEntries);
}

TEST(OpenSetPairTest, TwoHeapsOneObserver)
{
    Counter counter;
    OpenSetPair pair;
    ASSERT_EQ(pair.Create(&counter), 1);
    ASSERT_NE(pair.Front(0), nullptr);
    ASSERT_NE(pair.Front(1), nullptr);
    EXPECT_EQ(pair.Front(2), nullptr);
    pair.Front(0)->Push(0, 1, 0, 0);
    pair.Front(1)->Push(0, 2, 0, 0);
    EXPECT_EQ(counter.added.size(), 2u);
    pair.Destroy();
    EXPECT_EQ(pair.Front(0), nullptr);
}

TEST(OpenSetPairTest, SearchCountersSeeBothHeaps)
{
    cvnRCWorkSet work{{}, {}};
    for (uint32_t i = 0; i < 8; ++i) {
        ASSERT_TRUE(work.Insert(cvnRCNode{}));
    }
    cvnRCSearchStats stats;
    OpenSetPair pair;
    ASSERT_EQ(pair.Create(&stats), 1);
    OpenSet& a = *pair.Front(0);
    OpenSet& b = *pair.Front(1);
    a.Bind(&work);
    b.Bind(&work);
    for (uint32_t i = 0; i < 3; ++i) {
        ASSERT_EQ(a.Push(i, 10 + i, 0, 0), 0);
    }
    ASSERT_EQ(b.Push(5, 1, 0, 0), 0);
    ASSERT_EQ(b.Push(6, 2, 0, 0), 0);
    cvnRCOpenEntry top;
    ASSERT_EQ(a.Pop(top), 1);
    cvnRCOpenEntry lower = a.At(1);
    lower.key = 1;
    a.Update(1, lower);
    ASSERT_EQ(b.Push(7, 3, 0, 0), 0);   // 5 held again: the peak stays
    EXPECT_EQ(stats.Get(cvnRCSearchStats::kOpenAdded), 6u);
    EXPECT_EQ(stats.Get(cvnRCSearchStats::kOpenRemoved), 1u);
    EXPECT_EQ(stats.Get(cvnRCSearchStats::kOpenUpdated), 1u);
    EXPECT_EQ(stats.Get(cvnRCSearchStats::kOpenPeak), 5u);
    EXPECT_EQ(stats.Held(), 5u);
    a.Bind(&work);   // emptied for the next level: what they held is given back
    EXPECT_EQ(stats.Held(), 3u);
    b.Bind(&work);
    EXPECT_EQ(stats.Held(), 0u);
    EXPECT_EQ(stats.Get(cvnRCSearchStats::kOpenPeak), 5u);
}

}  // namespace
