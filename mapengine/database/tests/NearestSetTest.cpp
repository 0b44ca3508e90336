// The bounded nearest-candidate set against a plain model of its rules, its tree's red-black
// shape after every insert, and its behaviour when storage runs out.
#include "CNearestSet.h"

#include "EngAllocators.h"
#include "IEngAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

// Walks the subtree checking order, parent links and colours; answers its black height, or -1.
int CheckSubtree(const CNearestTree& tree, uint32_t index, uint32_t parent, const CNearestKey* lo,
                 const CNearestKey* hi, uint32_t& nodes)
{
    if (index == 0) {
        return 1;
    }
    const CNearestTree::Node& n = tree.NodeAt(index);
    ++nodes;
    auto less = [](const CNearestKey& a, const CNearestKey& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); };
    if (n.parent != parent || (lo != nullptr && !less(*lo, n.key)) || (hi != nullptr && !less(n.key, *hi))) {
        return -1;
    }
    const uint32_t left = CNearestTree::Left(n);
    if (CNearestTree::IsRed(n) && ((left != 0 && CNearestTree::IsRed(tree.NodeAt(left))) ||
                                   (n.right != 0 && CNearestTree::IsRed(tree.NodeAt(n.right))))) {
        return -1;
    }
    const int hl = CheckSubtree(tree, left, index, lo, &n.key, nodes);
    const int hr = CheckSubtree(tree, n.right, index, &n.key, hi, nodes);
    if (hl < 0 || hl != hr) {
        return -1;
    }
    return hl + (CNearestTree::IsRed(n) ? 0 : 1);
}

::testing::AssertionResult IsRedBlack(const CNearestTree& tree)
{
    if (tree.Root() != 0 && CNearestTree::IsRed(tree.NodeAt(tree.Root()))) {
        return ::testing::AssertionFailure() << "red root";
    }
    uint32_t nodes = 0;
    if (CheckSubtree(tree, tree.Root(), CNearestTree::kNoParent, nullptr, nullptr, nodes) < 0) {
        return ::testing::AssertionFailure() << "order, links or colours broken";
    }
    if (nodes != tree.KeyCount()) {
        return ::testing::AssertionFailure() << nodes << " nodes reachable, " << tree.KeyCount() << " keys";
    }
    return ::testing::AssertionSuccess();
}

// The set's rules stated plainly: ties at the worst distance are kept, a nearer candidate drops
// every tied worst one, a point is taken once for the set's life.
class ModelSet {
public:
    explicit ModelSet(uint32_t n) : m_n(n) {}
    void Offer(uint32_t distance, std::pair<int, int> key)
    {
        if (!m_seen.insert(key).second) {
            return;
        }
        const uint32_t number = static_cast<uint32_t>(m_seen.size() - 1);
        if (m_kept.size() < m_n) {
            m_kept.push_back({distance, number});
            return;
        }
        uint32_t worst = 0;
        for (const auto& k : m_kept) {
            worst = std::max(worst, k.first);
        }
        if (distance > worst) {
            return;
        }
        if (distance < worst) {
            std::erase_if(m_kept, [&](const auto& k) { return k.first == worst; });
        }
        m_kept.push_back({distance, number});
    }
    size_t Count() const { return m_kept.size(); }
    std::vector<std::pair<uint32_t, uint32_t>> Nearest() const
    {
        auto sorted = m_kept;
        std::sort(sorted.begin(), sorted.end());
        sorted.resize(std::min<size_t>(sorted.size(), m_n));
        return sorted;
    }

private:
    uint32_t m_n;
    std::set<std::pair<int, int>> m_seen;
    std::vector<std::pair<uint32_t, uint32_t>> m_kept;
};

CNearestCandidate Candidate(uint32_t distance, uint32_t tag = 0)
{
    CNearestCandidate c;
    c.distance = distance;
    c.position.chainCell = tag;
    return c;
}

std::vector<uint32_t> NearestDistances(const CNearestSet& set)
{
    std::vector<CNearestEntry> out(set.GetCount() + 1);
    const uint32_t n = set.CopyNearest(out.data(), set.Capacity());
    std::vector<uint32_t> d;
    for (uint32_t i = 0; i < n; ++i) {
        d.push_back(out[i].candidate.distance);
    }
    return d;
}

TEST(NearestSet, RandomCandidatesFollowTheModelAndComeOutNearestFirst)
{
    std::mt19937 random(20);
    for (uint32_t n = 1; n <= 20; ++n) {
        SCOPED_TRACE(n);
        CNearestSet set(n);
        ASSERT_TRUE(set.Valid());
        ModelSet model(n);
        // A small grid of points and few distances make repeats and ties common.
        std::uniform_int_distribution<int> coord(-6, 6);
        std::uniform_int_distribution<uint32_t> dist(0, 12);
        for (int i = 0; i < 400; ++i) {
            const CNearestKey key{coord(random), coord(random)};
            const uint32_t d = dist(random);
            ASSERT_EQ(set.Offer(Candidate(d, static_cast<uint32_t>(i)), key), 1);
            model.Offer(d, {key.x, key.y});
            ASSERT_TRUE(IsRedBlack(set.Tree())) << "after offer " << i;
            ASSERT_EQ(set.GetCount(), model.Count()) << "after offer " << i;
        }
        std::vector<CNearestEntry> out(n);
        const uint32_t got = set.CopyNearest(out.data(), n);
        const auto expected = model.Nearest();
        ASSERT_EQ(got, expected.size());
        for (uint32_t i = 0; i < got; ++i) {
            EXPECT_EQ(out[i].candidate.distance, expected[i].first) << i;
            EXPECT_EQ(out[i].keyNumber, expected[i].second) << i;
        }
    }
}

TEST(NearestSet, TiesAtTheWorstAreKeptUntilANearerOneComes)
{
    // N = 2: three candidates at 5 stay; a 3 removes them all.
    CNearestSet two(2);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(two.Offer(Candidate(5), {i, 0}), 1);
    }
    EXPECT_EQ(two.GetCount(), 3u);
    ASSERT_EQ(two.Offer(Candidate(3), {9, 9}), 1);
    EXPECT_EQ(two.GetCount(), 1u);
    EXPECT_EQ(NearestDistances(two), std::vector<uint32_t>{3});

    // N = 3 with 3, 5, 5, 5: the heap's array puts the 3 last, yet it is handed out first.
    CNearestSet three(3);
    const uint32_t distances[] = {3, 5, 5, 5};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(three.Offer(Candidate(distances[i]), {i, i}), 1);
    }
    ASSERT_EQ(three.GetCount(), 4u);
    EXPECT_EQ(three.EntryAt(4).candidate.distance, 3u);
    EXPECT_EQ(NearestDistances(three), (std::vector<uint32_t>{3, 5, 5}));

    // N = 1 and a tie: both held, the earlier one handed out.
    CNearestSet one(1);
    ASSERT_EQ(one.Offer(Candidate(7, 100), {1, 1}), 1);
    ASSERT_EQ(one.Offer(Candidate(7, 200), {2, 2}), 1);
    EXPECT_EQ(one.GetCount(), 2u);
    CNearestEntry first;
    ASSERT_EQ(one.CopyNearest(&first, 1), 1u);
    EXPECT_EQ(first.candidate.position.chainCell, 100u);
}

TEST(NearestSet, APointIsTakenOnceEvenAfterItWasDropped)
{
    CNearestSet set(1);
    ASSERT_EQ(set.Offer(Candidate(1), {0, 0}), 1);
    // Too far: dropped, but its point is remembered.
    ASSERT_EQ(set.Offer(Candidate(9), {5, 7}), 1);
    ASSERT_EQ(set.Offer(Candidate(0), {5, 7}), 1);
    EXPECT_EQ(NearestDistances(set), std::vector<uint32_t>{1});
    // Equal x, different y are different points.
    ASSERT_EQ(set.Offer(Candidate(0), {5, 8}), 1);
    EXPECT_EQ(NearestDistances(set), std::vector<uint32_t>{0});
    EXPECT_EQ(set.Tree().Find({5, 7}), 1);
    EXPECT_EQ(set.Tree().Find({5, 8}), 2);
    EXPECT_EQ(set.Tree().Find({5, 9}), -1);
}

// Runtime heap that refuses once a byte budget is spent.
class BudgetAllocator final : public IEngAllocator {
public:
    explicit BudgetAllocator(uint32_t budget) : m_budget(budget) {}
    void* Alloc(uint32_t size) override { return Take(size) ? std::malloc(size) : nullptr; }
    void* Realloc(void* block, uint32_t size) override { return Take(size) ? std::realloc(block, size) : nullptr; }
    int Free(void* block) override
    {
        std::free(block);
        return 1;
    }
    uint32_t GetUsed() override { return kEngAllocatorUnknown; }
    uint32_t GetCapacity() override { return kEngAllocatorUnknown; }

private:
    bool Take(uint32_t size)
    {
        if (size > m_budget) {
            return false;
        }
        m_budget -= size;
        return true;
    }
    uint32_t m_budget;
};

TEST(NearestSet, StorageThatRunsOutFailsTheOffer)
{
    BudgetAllocator none(0);
    CNearestSet without(4, &none);
    EXPECT_FALSE(without.Valid());
    EXPECT_EQ(without.Offer(Candidate(1), {0, 0}), 0);

    // Room for the first blocks only: the second candidate needs a heap slot more.
    const uint32_t initial = 2 * 2 * sizeof(CNearestTree::Node) + 2 * sizeof(CNearestEntry);
    BudgetAllocator tight(initial);
    CNearestSet set(2, &tight);
    ASSERT_TRUE(set.Valid());
    int accepted = 0;
    int result = 1;
    for (int i = 0; i < 10 && result == 1; ++i) {
        result = set.Offer(Candidate(static_cast<uint32_t>(10 - i)), {i, 0});
        accepted += result;
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(accepted, 1);   // the dummy entry takes one of the two first slots
    EXPECT_EQ(set.GetCount(), 1u);
    EXPECT_TRUE(IsRedBlack(set.Tree()));
}

}  // namespace
