// Work sets against std::multiset under each node order, with the red-black invariants
// checked after every change, and the cases of the order and the lookups.
#include "cvnRCSearchMemory.h"
#include "cvnRCSearchStats.h"
#include "cvnRCWorkSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <dlfcn.h>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// While set, plain new refuses blocks of this size and more, as a heap that ran dry would; the
// rest goes on to the definition the program would have bound without this one.
thread_local std::size_t t_refuseFrom = 0;

}  // namespace

void* operator new(std::size_t size)
{
    if (t_refuseFrom != 0 && size >= t_refuseFrom) {
        throw std::bad_alloc();
    }
    using Plain = void* (*)(std::size_t);
    static const Plain next = reinterpret_cast<Plain>(dlsym(RTLD_NEXT, "_Znwm"));
    if (next == nullptr) {
        std::abort();
    }
    return next(size);
}

namespace {

cvnRCNode At(int32_t x, int32_t y, uint32_t record = 1, uint32_t a = 1, uint32_t b = 2)
{
    cvnRCNode n;
    n.segment.featureId.recordNumber = record;
    n.segment.featureId.elementIndex = 0;
    n.segment.featureId.layerWord = 1;
    n.segment.endWordA = static_cast<uint16_t>(a);
    n.segment.endWordB = static_cast<uint16_t>(b);
    n.segment.endBx = x * 2;
    n.segment.endBy = y * 2;
    n.segment.attributes = CRoadSegment::kFilled;
    return n;
}

cvnRCNode Random(std::mt19937& rng)
{
    auto bits = [&](uint32_t n) { return static_cast<uint32_t>(rng()) & ((1u << n) - 1); };
    cvnRCNode n = At(static_cast<int32_t>(bits(2)) - 1, static_cast<int32_t>(bits(1)), bits(2), bits(2), bits(2));
    n.segment.featureId.layerWord = static_cast<uint16_t>(bits(1) | bits(1) << 15);
    n.segment.endWordA = static_cast<uint16_t>(n.segment.endWordA | bits(2) << 14);
    n.segment.attributes |= bits(2) | bits(1) << 21;
    n.restrictions = bits(1);
    n.flags = static_cast<uint8_t>(bits(3) << 2);
    n.exitKey = bits(1) != 0 ? 255 : static_cast<uint8_t>(bits(2));
    return n;
}

// Black root, no red node with a red child, one black height, consistent links and order.
int BlackHeight(const cvnRCWorkSet& set, uint32_t i, uint32_t& count)
{
    if (i == 0) {
        return 1;
    }
    ++count;
    const cvnRCNode& n = *set.Record(i);
    const uint32_t left = n.left & 0x7FFFFFFF;
    const bool red = (n.left >> 31) != 0;
    for (uint32_t child : {left, n.right}) {
        if (child != 0) {
            EXPECT_EQ(set.Record(child)->up, static_cast<int32_t>(i));
            EXPECT_FALSE(red && (set.Record(child)->left >> 31) != 0) << "red under red at " << i;
        }
    }
    if (left != 0) {
        EXPECT_LE(set.Order().Compare(*set.Record(left), n), 0);
    }
    if (n.right != 0) {
        EXPECT_GE(set.Order().Compare(*set.Record(n.right), n), 0);
    }
    const int hl = BlackHeight(set, left, count);
    const int hr = BlackHeight(set, n.right, count);
    EXPECT_EQ(hl, hr) << "black heights differ at " << i;
    return hl + (red ? 0 : 1);
}

void CheckTree(const cvnRCWorkSet& set)
{
    if (set.Root() != 0) {
        EXPECT_EQ(set.Record(set.Root())->left >> 31, 0u);
        EXPECT_EQ(set.Record(set.Root())->up, -1);
    }
    uint32_t count = 0;
    BlackHeight(set, set.Root(), count);
    EXPECT_EQ(count, set.Size());
}

std::vector<uint32_t> InOrder(const cvnRCWorkSet& set)
{
    std::vector<uint32_t> out;
    for (int32_t i = set.Root() == 0 ? -1 : set.First(static_cast<int32_t>(set.Root())); i > 0; i = set.Next(i)) {
        out.push_back(static_cast<uint32_t>(i) - 1);
    }
    return out;
}

class WorkSetOrders : public ::testing::TestWithParam<uint32_t> {};

TEST_P(WorkSetOrders, AgreesWithAMultiset)
{
    cvnRCNodeOrder order{GetParam(), 2, GetParam() == 3 ? 1u : 0u};
    cvnRCWorkSet set(order, {});
    std::vector<cvnRCNode> nodes;
    auto less = [&](uint32_t a, uint32_t b) { return order.Compare(nodes[a], nodes[b]) < 0; };
    std::multiset<uint32_t, decltype(less)> model(less);
    std::mt19937 rng(GetParam() + 11);
    for (int step = 0; step < 1500; ++step) {
        if (model.empty() || rng() % 3 != 0) {
            nodes.push_back(Random(rng));
            ASSERT_TRUE(set.Insert(nodes.back()));
            model.insert(static_cast<uint32_t>(nodes.size() - 1));
        } else {
            auto it = model.begin();
            std::advance(it, rng() % model.size());
            const uint32_t k = *it;
            model.erase(it);
            set.Remove(k + 1);
        }
        if (step % 50 == 0 || step > 1400) {
            CheckTree(set);
            ASSERT_EQ(InOrder(set), std::vector<uint32_t>(model.begin(), model.end())) << step;
        }
        // Lookups of a random node, present or not.
        const cvnRCNode probe = Random(rng);
        nodes.push_back(probe);
        const uint32_t p = static_cast<uint32_t>(nodes.size() - 1);
        const auto range = model.equal_range(p);
        const int32_t found = set.Find(probe);
        if (range.first == range.second) {
            EXPECT_EQ(found, -1);
        } else {
            ASSERT_GE(found, 0);
            EXPECT_EQ(order.Compare(nodes[static_cast<uint32_t>(found)], probe), 0);
        }
        // The first node at the probe's point, in the order, through the point lookup.
        set.ComputeBox();
        const int32_t atPoint = set.FindAtPoint(probe);
        const auto first = std::find_if(model.begin(), model.end(), [&](uint32_t k) {
            return nodes[k].X() == probe.X() && nodes[k].Y() == probe.Y();
        });
        EXPECT_EQ(atPoint, first == model.end() ? -1 : static_cast<int32_t>(*first)) << step;
        const bool any = set.LowerBound(probe);
        const auto lower = model.lower_bound(p);
        EXPECT_EQ(any, lower != model.end());
        if (lower != model.end()) {
            EXPECT_EQ(static_cast<uint32_t>(set.Cursor()) - 1, *lower) << step;
        }
        nodes.pop_back();
    }
    EXPECT_EQ(set.Size(), model.size());
}

INSTANTIATE_TEST_SUITE_P(AllModes, WorkSetOrders, ::testing::Values(0u, 1u, 2u, 3u));

TEST(WorkSet, EmptySetAndTheFirstNode)
{
    cvnRCWorkSet set({}, {});
    EXPECT_EQ(set.Find(At(1, 1)), -1);
    EXPECT_FALSE(set.LowerBound(At(1, 1)));
    const cvnRCNode& sentinel = *set.Record(0);
    EXPECT_EQ(sentinel.distance, 0xFFFFFFFFu);
    EXPECT_EQ(sentinel.flags, 2);
    EXPECT_EQ(sentinel.heapSlot, 0xFFFF);
    EXPECT_EQ(sentinel.parent, 0xFFFF);
    EXPECT_EQ(sentinel.segment.attributes, CRoadSegment::kEmptyAttributes);
    ASSERT_TRUE(set.Insert(At(1, 1)));
    EXPECT_EQ(set.Root(), 1u);
    EXPECT_EQ(set.Record(1)->left >> 31, 0u);
    // Mode 0: a second node at the point is equal, goes right, and the first is the bound.
    ASSERT_TRUE(set.Insert(At(1, 1, 9)));
    EXPECT_EQ(set.Record(1)->right, 2u);
    ASSERT_TRUE(set.LowerBound(At(1, 1, 5)));
    EXPECT_EQ(set.Cursor(), 1);
}

TEST(WorkSet, OrderCases)
{
    // Mode 2 with exit key 255: segments differing only in direction are distinct, the
    // ascending one after the other.
    const cvnRCNodeOrder two{2, 0, 0};
    const cvnRCNode ascending = At(0, 0, 1, 1, 2);
    cvnRCNode descending = At(0, 0, 1, 3, 2);
    EXPECT_GT(two.Compare(ascending, descending), 0);
    descending.exitKey = 4;
    cvnRCNode other = ascending;
    other.exitKey = 4;
    other.segment.featureId.recordNumber = 77;
    EXPECT_EQ(two.Compare(other, descending), 0);   // a real key decides alone
    other.flags = kRCUsedMarked;
    EXPECT_GT(two.Compare(other, descending), 0);
    // Mode 3, threshold 1: two class-0 nodes are equal whatever their exit keys.
    const cvnRCNodeOrder three{3, 1, 0};
    cvnRCNode a = At(0, 0, 1);
    cvnRCNode b = At(0, 0, 2);
    a.exitKey = 3;
    b.exitKey = 200;
    EXPECT_EQ(three.Compare(a, b), 0);
    b.segment.attributes |= 1;   // class 1 is not low: the low one first
    EXPECT_LT(three.Compare(a, b), 0);
    // Mode 1: a traffic stretch comes first, a greater restriction mask later.
    const cvnRCNodeOrder one{1, 0, 0};
    cvnRCNode c = At(0, 0);
    c.flags = kRCTrafficStretch;
    EXPECT_LT(one.Compare(c, At(0, 0)), 0);
    c.restrictions = 1;
    EXPECT_GT(one.Compare(c, At(0, 0)), 0);
    // Points first, x before y.
    EXPECT_LT(one.Compare(At(-1, 5), At(0, 0)), 0);
}

TEST(WorkSet, SlotsPayloadAndPoints)
{
    cvnRCWorkSet set({}, {});
    ASSERT_TRUE(set.Insert(At(1, 1)));
    ASSERT_TRUE(set.Insert(At(2, 2)));
    set.Remove(2);
    const uint32_t records = set.Table().Records();
    ASSERT_TRUE(set.Insert(At(3, 3), 2));
    EXPECT_EQ(set.Table().Records(), records);
    EXPECT_EQ(set.Find(At(3, 3)), 1);
    EXPECT_FALSE(set.Insert(At(3, 3), 9));   // past the table
    cvnRCNode payload = At(1, 1);
    payload.distance = 42;
    EXPECT_TRUE(set.SetPayload(0, payload));
    EXPECT_EQ(set.Node(0)->distance, 42u);
    EXPECT_EQ(set.Node(0)->up, -1);   // the links stay
    EXPECT_FALSE(set.SetPayload(set.Size(), payload));
    // Outside the box nothing is looked up; inside, all nodes at a point are walked.
    ASSERT_TRUE(set.Insert(At(1, 1, 5)));
    set.ComputeBox();
    EXPECT_EQ(set.FindAtPoint(At(9, 9)), -1);
    EXPECT_EQ(set.FindAtPoint(At(2, 2)), -1);   // inside, nobody there
    EXPECT_EQ(set.FindAtPoint(At(1, 1)), 0);
    EXPECT_EQ(set.Cursor(), 3);   // the second node at the point
}

TEST(WorkSet, PointLookupsKeepUpWithManyPointsComingGoingAndMoving)
{
    // Thousands of points, up to seven records each under the exit-key order (more than a
    // point keeps beside itself), most points emptied and others filled, records moved and
    // given other exit keys in place: every lookup agrees with a plain scan of the live records.
    const cvnRCNodeOrder order{2, 0, 0};
    cvnRCWorkSet set(order, {});
    std::vector<cvnRCNode> nodes;   // by node index
    std::vector<bool> live;
    std::mt19937 rng(5);
    auto make = [&](int32_t x, int32_t y, uint8_t key) {
        cvnRCNode n = At(x, y, static_cast<uint32_t>(nodes.size()));
        n.exitKey = key;
        return n;
    };
    auto insert = [&](const cvnRCNode& n) {
        ASSERT_TRUE(set.Insert(n));
        nodes.push_back(n);
        live.push_back(true);
    };
    // sorted: no payload changed a key in place, so that the tree answers as well as the points.
    auto check = [&](const char* phase, bool sorted) {
        set.ComputeBox();
        std::map<std::pair<int32_t, int32_t>, std::vector<uint32_t>> at;
        for (uint32_t k = 0; k < nodes.size(); ++k) {
            if (live[k]) {
                at[{nodes[k].X(), nodes[k].Y()}].push_back(k);
            }
        }
        std::map<std::pair<int32_t, int32_t>, uint32_t> firstInOrder;   // the first at each point
        for (const uint32_t k : sorted ? InOrder(set) : std::vector<uint32_t>{}) {
            firstInOrder.emplace(std::make_pair(nodes[k].X(), nodes[k].Y()), k);
        }
        for (int32_t x = 0; x < 60; ++x) {
            for (int32_t y = 0; y < 60; ++y) {
                const auto it = at.find({x, y});
                const std::vector<uint32_t> none;
                const std::vector<uint32_t>& here = it == at.end() ? none : it->second;
                for (uint8_t key = 0; key < 8; ++key) {
                    const cvnRCNode probe = make(x, y, key);
                    int32_t expected = -1;
                    uint32_t equal = 0;
                    for (const uint32_t k : here) {
                        if (order.Compare(probe, nodes[k]) == 0) {
                            expected = static_cast<int32_t>(k);
                            ++equal;
                        }
                    }
                    const int32_t found = set.Find(probe);
                    if (equal <= 1) {
                        ASSERT_EQ(found, expected) << phase << " " << x << "," << y << " key " << int(key);
                    } else if (sorted) {
                        ASSERT_GE(found, 0) << phase << " " << x << "," << y << " key " << int(key);
                        EXPECT_EQ(order.Compare(probe, nodes[static_cast<uint32_t>(found)]), 0);
                    }
                }
                const int32_t first = set.FindAtPoint(make(x, y, 0));
                if (here.empty()) {
                    ASSERT_EQ(first, -1) << phase << " " << x << "," << y;
                } else if (sorted) {
                    ASSERT_EQ(first, static_cast<int32_t>(firstInOrder.at({x, y}))) << phase << " " << x << "," << y;
                }
            }
        }
    };
    for (int32_t x = 0; x < 60; ++x) {
        for (int32_t y = 0; y < 30; ++y) {
            const uint32_t count = 1 + rng() % 7;
            for (uint32_t i = 0; i < count; ++i) {
                insert(make(x, y, static_cast<uint8_t>(rng() % 8)));
            }
        }
    }
    check("filled", true);
    CheckTree(set);
    // Empty most of the points, then fill as many new ones.
    for (uint32_t k = 0; k < nodes.size(); ++k) {
        if (nodes[k].X() % 4 != 0) {
            set.Remove(k + 1);
            live[k] = false;
        }
    }
    for (int32_t x = 0; x < 60; ++x) {
        for (int32_t y = 30; y < 60; ++y) {
            insert(make(x, y, static_cast<uint8_t>(rng() % 8)));
        }
    }
    check("refilled", true);
    CheckTree(set);
    ASSERT_EQ(InOrder(set).size(), set.Size());
    // Records moved to other points, and others given another exit key where they stand.
    for (uint32_t k = 0; k < nodes.size(); k += 7) {
        if (!live[k] || k >= set.Size()) {   // SetPayload takes node indices below the size
            continue;
        }
        cvnRCNode changed = nodes[k];
        if (k % 2 == 0) {
            changed.segment.endBx = static_cast<int32_t>(rng() % 60) * 2;
            changed.segment.endBy = static_cast<int32_t>(rng() % 60) * 2;
        } else {
            changed.exitKey = static_cast<uint8_t>((changed.exitKey + 1) % 8);
        }
        ASSERT_TRUE(set.SetPayload(k, changed));
        nodes[k] = changed;
    }
    check("moved", false);
}

TEST(WorkSet, CountsInsertionsAndLookupsIntoTheSearchCounters)
{
    cvnRCWorkSet set({}, {});
    ASSERT_TRUE(set.Insert(At(1, 1)));   // before the counters are bound: not counted
    cvnRCSearchStats stats;
    set.SetStats(&stats);
    ASSERT_TRUE(set.Insert(At(2, 2)));
    ASSERT_TRUE(set.Insert(At(3, 3), 1));   // into a slot: an insertion all the same
    EXPECT_FALSE(set.Insert(At(3, 3), 9));  // refused: not counted
    set.Find(At(2, 2));
    set.Find(At(7, 7));
    set.LowerBound(At(1, 1));
    set.ComputeBox();
    EXPECT_EQ(set.FindAtPoint(At(9, 9)), -1);   // outside the box: no lookup
    EXPECT_EQ(set.FindAtPoint(At(2, 2)), 1);    // one lookup, though it walks the tree
    EXPECT_EQ(stats.Get(cvnRCSearchStats::kInsertions), 2u);
    EXPECT_EQ(stats.Get(cvnRCSearchStats::kInsertionsPeak), 2u);
    EXPECT_EQ(stats.Get(cvnRCSearchStats::kLookups), 4u);
    uint32_t out[kRCSearchCounterCount];
    stats.GetStats(out);
    EXPECT_EQ(out[cvnRCSearchStats::kLookups], 4u);
    stats.Clear();
    EXPECT_EQ(stats.Get(cvnRCSearchStats::kLookups), 0u);
}

TEST(WorkSet, PagesOfAnOwnBlockAndOfTheHeap)
{
    constexpr uint32_t kBlock = 8 * kRCSearchPageSize;
    std::unique_ptr<uint64_t[]> block(new uint64_t[kBlock / 8]);
    cvnRCSearchMemory memory(2);
    cvnRCMemoryRequest request;
    request.kind = cvnRCMemoryRequest::kOwnBlock;
    request.blockStart = reinterpret_cast<uintptr_t>(block.get());
    request.blockEnd = request.blockStart + kBlock;
    ASSERT_EQ(memory.SetupAllocator(request), 1);
    cvnRCWorkSet inBlock({}, {memory.Allocator(), &memory, true});
    // Pages of 128 records, the block's pages taken as needed; seven pages hold 3584.
    uint32_t n = 0;
    while (inBlock.Insert(At(static_cast<int32_t>(n), 0))) {
        ++n;
    }
    EXPECT_EQ(n + 1, 7u * kRCSearchPageSize / 64);
    EXPECT_EQ(inBlock.Node(n - 1)->X(), static_cast<int32_t>(n - 1));
    CheckTree(inBlock);

    cvnRCWorkSet onHeap({}, {});
    for (uint32_t i = 0; i < 2000; ++i) {
        ASSERT_TRUE(onHeap.Insert(At(static_cast<int32_t>(i % 37), static_cast<int32_t>(i))));
    }
    // 300 records first, then pages of 100: the sentinel and 2000 nodes take 19 pages.
    EXPECT_EQ(onHeap.Table().PageCount(), 19u);
    for (const uint32_t k : {0u, 298u, 299u, 399u, 1999u}) {
        EXPECT_EQ(onHeap.Node(k)->Y(), static_cast<int32_t>(k)) << k;
    }
    onHeap.Reset();
    EXPECT_EQ(onHeap.Size(), 0u);
    EXPECT_EQ(onHeap.Table().Records(), 1u);
}

using Model = std::multiset<uint32_t, std::function<bool(uint32_t, uint32_t)>>;

// The point lookups against the model at the probe's point: the exact record Find answers for
// a key held once, and the records at the point in the order, through FindAtPoint and through
// SeekPoint, each stepped with NextAtPoint.
void CheckPoint(cvnRCWorkSet& set, const std::vector<cvnRCNode>& nodes, const Model& model, const cvnRCNode& probe,
                const std::string& where)
{
    std::vector<uint32_t> expected;
    int32_t equalAt = -1;
    uint32_t equal = 0;
    for (const uint32_t k : model) {
        if (nodes[k].X() == probe.X() && nodes[k].Y() == probe.Y()) {
            expected.push_back(k);
        }
        if (set.Order().Compare(nodes[k], probe) == 0) {
            equalAt = static_cast<int32_t>(k);
            ++equal;
        }
    }
    const int32_t found = set.Find(probe);
    if (equal <= 1) {
        EXPECT_EQ(found, equalAt) << where;
    } else {
        ASSERT_GE(found, 0) << where;
        EXPECT_EQ(set.Order().Compare(nodes[static_cast<uint32_t>(found)], probe), 0) << where;
    }
    std::vector<uint32_t> viaFind;
    const int32_t first = set.FindAtPoint(probe);
    for (int32_t t = first < 0 ? -1 : first + 1; t > 0; t = set.NextAtPoint(t)) {
        viaFind.push_back(static_cast<uint32_t>(t) - 1);
    }
    EXPECT_EQ(viaFind, expected) << where;
    // A hit leaves the cursor at its successor in the order (a miss leaves it alone). Past the
    // point that asks for the whole order: read only where the set keeps it already or the
    // successor stands at the point.
    if (!expected.empty() && (expected.size() > 1 || set.Ordered())) {
        auto next = std::find(model.begin(), model.end(), expected[0]);
        ++next;
        EXPECT_EQ(set.Cursor(), next == model.end() ? -1 : static_cast<int32_t>(*next) + 1) << where;
    }
    std::vector<uint32_t> viaSeek;
    EXPECT_EQ(set.SeekPoint(probe), !expected.empty()) << where;
    for (int32_t t = set.Cursor(); t > 0; t = set.NextAtPoint(t)) {
        viaSeek.push_back(static_cast<uint32_t>(t) - 1);
    }
    EXPECT_EQ(viaSeek, expected) << where;
}

cvnRCNode Spread(std::mt19937& rng)
{
    // Random keys over 256 points: a few records a point, as in a search.
    cvnRCNode n = Random(rng);
    n.segment.endBx = static_cast<int32_t>(rng() % 16) * 2;
    n.segment.endBy = static_cast<int32_t>(rng() % 16) * 2;
    return n;
}

TEST_P(WorkSetOrders, ListsAtThePointsAnswerUntilTheWholeOrderIsAskedFor)
{
    // Keys held once, records removed and their table slots filled again: the lists at the
    // points answer every lookup and no tree is built. The first walk of the whole order builds
    // it from the lists, in the model's order and red-black; the lookups go on agreeing after.
    cvnRCNodeOrder order{GetParam(), 2, GetParam() == 3 ? 1u : 0u};
    cvnRCWorkSet set(order, {});
    std::vector<cvnRCNode> nodes;
    Model model([&](uint32_t a, uint32_t b) { return order.Compare(nodes[a], nodes[b]) < 0; });
    std::vector<uint32_t> freed;
    std::mt19937 rng(GetParam() + 23);
    auto step = [&](int i) {
        const cvnRCNode n = Spread(rng);
        nodes.push_back(n);
        const uint32_t p = static_cast<uint32_t>(nodes.size() - 1);
        const bool held = model.count(p) != 0;
        nodes.pop_back();
        if (model.empty() || (rng() % 3 != 0 && !held)) {
            if (!freed.empty() && rng() % 2 == 0) {
                const uint32_t k = freed.back();   // a removed node's slot, as a replaced node takes
                freed.pop_back();
                nodes[k] = n;
                ASSERT_TRUE(set.Insert(n, static_cast<int32_t>(k + 1)));
                model.insert(k);
            } else {
                nodes.push_back(n);
                ASSERT_TRUE(set.Insert(n));
                model.insert(p);
            }
        } else if (!model.empty()) {
            auto it = model.begin();
            std::advance(it, rng() % model.size());
            const uint32_t k = *it;
            model.erase(it);
            set.Remove(k + 1);
            freed.push_back(k);
        }
        set.ComputeBox();
        CheckPoint(set, nodes, model, Spread(rng), "step " + std::to_string(i));
    };
    for (int i = 0; i < 1500; ++i) {
        step(i);
        if (HasFatalFailure()) {
            return;
        }
    }
    // Mode 0 holds one record a point: every other one found equal was not inserted.
    EXPECT_FALSE(set.Ordered());
    EXPECT_EQ(set.Size(), model.size());
    ASSERT_EQ(InOrder(set), std::vector<uint32_t>(model.begin(), model.end()));
    EXPECT_TRUE(set.Ordered());
    CheckTree(set);
    for (int i = 1500; i < 2000; ++i) {
        step(i);
        if (HasFatalFailure()) {
            return;
        }
    }
    CheckTree(set);
    EXPECT_EQ(InOrder(set), std::vector<uint32_t>(model.begin(), model.end()));
}

TEST_P(WorkSetOrders, LookupsAnswerAsATreeKeptFromTheStart)
{
    // Keys held more than once, records removed and their slots written again, against a twin
    // that keeps its tree from the first insertion: whenever the tree is built, a find among
    // equal keys names the node the twin names, and a point lookup leaves the cursor at the
    // twin's successor, even across points and changes since.
    cvnRCNodeOrder order{GetParam(), 2, GetParam() == 3 ? 1u : 0u};
    cvnRCWorkSet set(order, {});
    cvnRCWorkSet twin(order, {});
    EXPECT_EQ(twin.Root(), 0u);
    ASSERT_TRUE(twin.Ordered());
    std::vector<uint32_t> held;
    std::vector<uint32_t> freed;
    uint32_t appended = 0;
    std::mt19937 rng(GetParam() + 57);
    auto spread = [&] {
        cvnRCNode n = Random(rng);
        n.segment.endBx = static_cast<int32_t>(rng() % 6) * 2;
        n.segment.endBy = static_cast<int32_t>(rng() % 6) * 2;
        return n;
    };
    for (int i = 0; i < 3000; ++i) {
        const std::string where = "step " + std::to_string(i);
        if (held.empty() || rng() % 3 != 0) {
            const cvnRCNode n = spread();
            int32_t slot = -1;
            if (!freed.empty() && rng() % 2 == 0) {
                slot = static_cast<int32_t>(freed.back() + 1);
                held.push_back(freed.back());
                freed.pop_back();
            } else {
                held.push_back(appended++);
            }
            ASSERT_TRUE(set.Insert(n, slot)) << where;
            ASSERT_TRUE(twin.Insert(n, slot)) << where;
        } else {
            const size_t at = rng() % held.size();
            set.Remove(held[at] + 1);
            twin.Remove(held[at] + 1);
            freed.push_back(held[at]);
            held.erase(held.begin() + static_cast<std::ptrdiff_t>(at));
        }
        // A point lookup whose cursor is read only after a few more changes.
        set.ComputeBox();
        twin.ComputeBox();
        const cvnRCNode probe = spread();
        ASSERT_EQ(set.FindAtPoint(probe), twin.FindAtPoint(probe)) << where;
        const int32_t expected = twin.Cursor();
        if (i % 200 == 199) {
            const cvnRCNode n = spread();
            ASSERT_TRUE(set.Insert(n));
            ASSERT_TRUE(twin.Insert(n));
            held.push_back(appended++);
            EXPECT_EQ(set.Cursor(), expected) << where;
            ASSERT_EQ(set.Root(), twin.Root()) << where;
        }
        if (set.Ordered()) {
            const cvnRCNode other = spread();
            EXPECT_EQ(set.Find(other), twin.Find(other)) << where;
            EXPECT_EQ(set.LowerBound(other), twin.LowerBound(other)) << where;
            EXPECT_EQ(set.Cursor(), twin.Cursor()) << where;
        }
    }
    CheckTree(set);
}

TEST(WorkSet, AFewRecordsRewrittenOverAndOverKeepTheTreeInTheEnd)
{
    // A replaced node's slot written again and again: what the lists keep for the tree built
    // later stays within a few times the table, so the tree is kept from some write on, and
    // the answers stay those of a tree kept from the start.
    cvnRCWorkSet set({2, 0, 0}, {});
    cvnRCWorkSet twin({2, 0, 0}, {});
    twin.Root();
    for (int32_t x = 0; x < 4; ++x) {
        ASSERT_TRUE(set.Insert(At(x, 0)));
        ASSERT_TRUE(twin.Insert(At(x, 0)));
    }
    for (int i = 0; i < 400; ++i) {
        cvnRCNode n = At(i % 7, 0);
        n.exitKey = static_cast<uint8_t>(i % 5);
        set.Remove(2);
        twin.Remove(2);
        ASSERT_TRUE(set.Insert(n, 2));
        ASSERT_TRUE(twin.Insert(n, 2));
    }
    EXPECT_TRUE(set.Ordered());
    CheckTree(set);
    EXPECT_EQ(set.Root(), twin.Root());
    for (int32_t x = 0; x < 7; ++x) {
        EXPECT_EQ(set.Find(At(x, 0)), twin.Find(At(x, 0))) << x;
    }
}

TEST(WorkSet, APointLookupLeavesTheCursorAtItsSuccessorOfThatMoment)
{
    // The point's only record: the successor is the next point's, and a record put in between
    // afterwards does not move it, with or without the tree kept.
    for (const bool tree : {false, true}) {
        SCOPED_TRACE(tree);
        cvnRCWorkSet set({}, {});
        if (tree) {
            set.Root();
        }
        ASSERT_TRUE(set.Insert(At(1, 1)));
        ASSERT_TRUE(set.Insert(At(3, 3)));
        set.ComputeBox();
        ASSERT_EQ(set.FindAtPoint(At(1, 1)), 0);
        ASSERT_TRUE(set.Insert(At(2, 2)));
        EXPECT_EQ(set.Cursor(), 2);
        ASSERT_EQ(set.FindAtPoint(At(3, 3)), 1);
        EXPECT_EQ(set.Cursor(), -1);   // the last in the order
    }
}

TEST_P(WorkSetOrders, AnInsertionRightAfterItsLookupLandsAsAnyOther)
{
    // As a search admits a move: a lookup of the key, then its insertion (appended or into a
    // freed slot), over enough points that the point index grows several times between them;
    // now and then a record of another key at the same point goes in between, so the lookup's
    // miss no longer holds. Every lookup after agrees with the model, and so does the order.
    cvnRCNodeOrder order{GetParam(), 2, GetParam() == 3 ? 1u : 0u};
    cvnRCWorkSet set(order, {});
    std::vector<cvnRCNode> nodes;
    Model model([&](uint32_t a, uint32_t b) { return order.Compare(nodes[a], nodes[b]) < 0; });
    std::vector<uint32_t> freed;
    std::mt19937 rng(GetParam() + 31);
    auto spread = [&] {
        cvnRCNode n = Random(rng);
        n.segment.endBx = static_cast<int32_t>(rng() % 64) * 2;
        n.segment.endBy = static_cast<int32_t>(rng() % 64) * 2;
        return n;
    };
    auto held = [&](const cvnRCNode& n) {
        return std::any_of(model.begin(), model.end(), [&](uint32_t k) { return order.Compare(nodes[k], n) == 0; });
    };
    auto insert = [&](const cvnRCNode& n) {
        if (!freed.empty() && rng() % 3 == 0) {
            const uint32_t k = freed.back();
            freed.pop_back();
            nodes[k] = n;
            ASSERT_TRUE(set.Insert(n, static_cast<int32_t>(k + 1)));
            model.insert(k);
        } else {
            nodes.push_back(n);
            ASSERT_TRUE(set.Insert(n));
            model.insert(static_cast<uint32_t>(nodes.size() - 1));
        }
    };
    for (int i = 0; i < 3000; ++i) {
        const cvnRCNode n = spread();
        const bool isHeld = held(n);
        const int32_t found = set.Find(n);
        if (isHeld) {
            ASSERT_GE(found, 0) << i;
        } else {
            ASSERT_EQ(found, -1) << i;
            if (rng() % 4 == 0) {
                cvnRCNode other = n;
                other.segment.featureId.recordNumber += 7;
                other.exitKey = static_cast<uint8_t>(n.exitKey ^ 1);
                if (!held(other)) {
                    insert(other);
                }
            }
            if (!held(n)) {
                insert(n);
            }
        }
        if (rng() % 5 == 0 && !model.empty()) {
            auto it = model.begin();
            std::advance(it, rng() % model.size());
            const uint32_t k = *it;
            model.erase(it);
            set.Remove(k + 1);
            freed.push_back(k);
        }
        set.ComputeBox();
        CheckPoint(set, nodes, model, n, "step " + std::to_string(i));
        if (HasFatalFailure()) {
            return;
        }
    }
    EXPECT_EQ(set.Size(), model.size());
    EXPECT_EQ(InOrder(set), std::vector<uint32_t>(model.begin(), model.end()));
    CheckTree(set);
}

TEST(WorkSet, AnInsertionThatGrowsThePointIndexAfterItsLookup)
{
    // Sixteen points fill the first point index to its limit; the lookup of a second key at a
    // held point finds that point's slot, and the key's insertion grows the index first. The
    // record must land in the grown index: both keys are found there after, and so is every point.
    cvnRCWorkSet set({2, 0, 0}, {});
    for (int32_t p = 0; p < 16; ++p) {
        cvnRCNode n = At(p, 0);
        n.exitKey = 1;
        ASSERT_TRUE(set.Insert(n));
    }
    cvnRCNode second = At(3, 0);
    second.exitKey = 2;
    ASSERT_EQ(set.Find(second), -1);
    ASSERT_TRUE(set.Insert(second));
    EXPECT_EQ(set.Find(second), 16);
    cvnRCNode first = At(3, 0);
    first.exitKey = 1;
    EXPECT_EQ(set.Find(first), 3);
    for (int32_t p = 0; p < 16; ++p) {
        cvnRCNode n = At(p, 0);
        n.exitKey = 1;
        EXPECT_EQ(set.Find(n), p) << p;
    }
    EXPECT_FALSE(set.Ordered());
}

TEST(WorkSet, ALiveSlotWrittenAgainLeavesItsPointsList)
{
    // The middle one of three records at a point is written over with a node elsewhere: the
    // other two stay walked at the point, in order, and the slot answers at its new point.
    cvnRCWorkSet set({2, 0, 0}, {});
    for (uint8_t key = 0; key < 3; ++key) {
        cvnRCNode n = At(1, 1);
        n.exitKey = key;
        ASSERT_TRUE(set.Insert(n));
    }
    ASSERT_TRUE(set.Insert(At(4, 4), 2));
    EXPECT_FALSE(set.Ordered());
    set.ComputeBox();
    ASSERT_EQ(set.FindAtPoint(At(1, 1)), 0);
    EXPECT_EQ(set.Cursor(), 3);
    EXPECT_EQ(set.NextAtPoint(3), -1);
    ASSERT_TRUE(set.SeekPoint(At(1, 1)));
    EXPECT_EQ(set.NextAtPoint(set.Cursor()), 3);
    EXPECT_EQ(set.FindAtPoint(At(4, 4)), 1);
    EXPECT_EQ(set.NextAtPoint(2), -1);
}

TEST(WorkSet, TheTreeTakesOverWhereTheListsCannotAnswer)
{
    // Each case starts from keys held once at a few points, in the lists; one change makes the
    // tree take over, and the set answers as the model says, with every record in the tree.
    struct Case {
        const char* name;
        std::function<void(cvnRCWorkSet&, std::vector<cvnRCNode>&, Model&)> change;
    };
    const cvnRCNodeOrder order{2, 0, 0};
    auto keyed = [](int32_t x, int32_t y, uint8_t key, uint32_t record) {
        cvnRCNode n = At(x, y, record);
        n.exitKey = key;
        return n;
    };
    auto add = [](cvnRCWorkSet& set, std::vector<cvnRCNode>& nodes, Model& model, const cvnRCNode& n) {
        ASSERT_TRUE(set.Insert(n));
        nodes.push_back(n);
        model.insert(static_cast<uint32_t>(nodes.size() - 1));
    };
    const Case cases[] = {
        {"a key held twice",
         [&](cvnRCWorkSet& set, std::vector<cvnRCNode>& nodes, Model& model) { add(set, nodes, model, keyed(1, 1, 2, 99)); }},
        {"a key changed in place",
         [&](cvnRCWorkSet& set, std::vector<cvnRCNode>& nodes, Model&) {
             cvnRCNode n = nodes[1];
             n.flags = kRCUsedMarked;   // same point, later in the order: the record keeps its place
             ASSERT_TRUE(set.SetPayload(1, n));
             nodes[1] = n;
         }},
        {"forty records at one point",
         [&](cvnRCWorkSet& set, std::vector<cvnRCNode>& nodes, Model& model) {
             for (uint32_t i = 0; i < 40; ++i) {
                 add(set, nodes, model, keyed(3, 3, static_cast<uint8_t>(i < 20 ? 100 + i : 60 - i), 1));
             }
         }},
        {"a bound in the whole order",
         [&](cvnRCWorkSet& set, std::vector<cvnRCNode>&, Model&) { EXPECT_TRUE(set.LowerBound(keyed(0, 0, 0, 1))); }},
        {"a point index that cannot grow",
         [&](cvnRCWorkSet& set, std::vector<cvnRCNode>& nodes, Model& model) {
             // Only the index's tables are that large: the model's are reserved first.
             nodes.reserve(nodes.size() + 2000);
             struct Refuse {
                 Refuse() { t_refuseFrom = 4096; }
                 ~Refuse() { t_refuseFrom = 0; }
             } refuse;
             for (uint32_t i = 0; i < 2000; ++i) {
                 add(set, nodes, model, keyed(10 + static_cast<int32_t>(i % 50), static_cast<int32_t>(i / 50), 1, 1));
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cvnRCWorkSet set(order, {});
        std::vector<cvnRCNode> nodes;
        Model model([&](uint32_t a, uint32_t b) { return order.Compare(nodes[a], nodes[b]) < 0; });
        for (uint8_t key = 0; key < 3; ++key) {
            add(set, nodes, model, keyed(1, 1, key, 1));
            add(set, nodes, model, keyed(2, 1, key, 1));
        }
        ASSERT_FALSE(set.Ordered());
        c.change(set, nodes, model);
        EXPECT_TRUE(set.Ordered());
        set.ComputeBox();
        const bool sorted = std::string(c.name) != "a key changed in place";
        for (int32_t x = 0; x < 60; ++x) {
            for (int32_t y = 0; y < 40; ++y) {
                if (sorted) {
                    CheckPoint(set, nodes, model, keyed(x, y, 2, 1), std::to_string(x) + "," + std::to_string(y));
                }
            }
        }
        if (sorted) {
            CheckTree(set);
            EXPECT_EQ(InOrder(set), std::vector<uint32_t>(model.begin(), model.end()));
        } else {
            // The changed record stays where it stood: every record is still walked, and Find
            // answers from its point.
            EXPECT_EQ(InOrder(set).size(), set.Size());
            EXPECT_EQ(set.Find(nodes[1]), 1);
            EXPECT_EQ(set.FindAtPoint(nodes[0]), 0);
        }
    }
}

}  // namespace
