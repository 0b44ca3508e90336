#include "CSegmentCosts.h"
#include "RoadEventAllocator.h"
#include "RoadEventScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using Key = CSegmentValueTable::Key;

CEventItem Whole(uint32_t record, uint16_t key, uint8_t row = 0, uint8_t column = 0)
{
    CEventItem item;
    item.record = record;
    item.segmentKey = key;
    item.layerRow = row;
    item.levelColumn = column;
    return item;
}

CEventItem Part(uint32_t record, uint16_t key, uint32_t total, uint32_t part, uint32_t relatedRecord = 0xFFFFFFFFu,
                uint16_t relatedKey = 0xFFFF)
{
    CEventItem item = Whole(record, key);
    item.totalLength = total;
    item.partLength = part;
    item.relatedRecord = relatedRecord;
    item.relatedKey = relatedKey;
    return item;
}

TEST(RoutingValue, CostsOfEachKindStayInsideTheCostRange)
{
    const CTestCostScale scale;
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        int32_t kind;
        float value;
        uint32_t base;
        uint8_t speedClass;
        uint32_t expected;
    } cases[] = {
        {0, 50.0f, 200, 0, 250},
        {0, 5e9f, 0xFFFF0000u, 0, kEventCostMax},        // the sum passes 2^32
        {1, 1.5f, 200, 0, 300},
        {1, 1e30f, 200, 0, kEventCostMax},               // beyond 2^32
        {1, inf, 200, 0, kEventCostMax},
        {1, -2.0f, 200, 0, 0},
        {2, 0.0f, 200, 0, kEventCostImpassable},
        {3, 40.0f, 100, 0, 200},                         // class 0 runs at 80
        {3, 90.0f, 100, 0, 100},                         // the limit is above the speed
        {3, 0.0f, 100, 0, kEventCostImpassable},         // a limit of 0 closes the road
        {3, -5.0f, 100, 0, kEventCostImpassable},
        {3, 1e-30f, 100, 0, kEventCostMax},
        {3, 40.0f, 100, 0xFF, 100},                      // unknown class: no speed to limit
    };
    for (const Case& c : cases) {
        uint32_t out = 7;
        EXPECT_EQ((CRoutingValue{c.kind, c.value}.Get(c.base, c.speedClass, &out, scale)), 1);
        EXPECT_EQ(out, c.expected) << c.kind << " " << c.value;
    }
    uint32_t out = 7;
    EXPECT_EQ((CRoutingValue{9, 1.0f}.Get(100, 0, &out, scale)), 0);
    EXPECT_EQ(out, 7u);
}

class SegmentCosts : public ::testing::Test {
protected:
    CCountingAllocator heap;
    CAllocatorRef ref{&heap};
    CTestCostScale scale;
    CTestPartColumns columns;
    CSegmentCostTables tables{&ref, 3, 2, scale};

    int Add(std::vector<CEventItem> items, CRoutingValue value, uint32_t key)
    {
        return tables.AddEventItems(items.data(), static_cast<uint32_t>(items.size()), value, key);
    }
    void Remove(const std::vector<CEventItem>& items, uint32_t key)
    {
        for (const CEventItem& i : items) {
            tables.RemoveItem(CEventItemRef{i.record, i.segmentKey, i.layerRow, i.levelColumn}, key);
        }
    }
    uint32_t Whole(uint32_t record, uint16_t key, uint32_t base, const CEventKeySet* filter = nullptr)
    {
        const CSegmentValueTable* t = tables.FindValueTable(0, 0, record);
        uint32_t out = 0;
        int found = 0;
        if (t == nullptr || t->EvalWhole(key, base, 0, &out, &found, filter, scale) == 0) {
            return base;
        }
        return out;
    }
    uint32_t Parts(uint32_t record, uint16_t key, uint32_t base)
    {
        const CSegmentValueTable* t = tables.FindValueTable(0, 0, record);
        uint32_t out = 0;
        int found = 0;
        EXPECT_NE(t, nullptr);
        EXPECT_EQ(t->EvalParts(key, base, &out, &found, nullptr), 1);
        return out;
    }
    size_t EntriesOf(uint32_t record, uint32_t eventKey)
    {
        const CSegmentValueTable* t = tables.FindValueTable(0, 0, record);
        size_t n = 0;
        if (t != nullptr) {
            for (auto it = t->Values().Begin(); it != t->Values().End(); ++it) {
                n += std::get<2>(it->first) == eventKey ? 1 : 0;
            }
        }
        return n;
    }
};

TEST_F(SegmentCosts, LargerCostWinsImpassableWinsOverAllAndTheFilterSkipsAnEvent)
{
    ASSERT_EQ(Add({::Whole(5, 1)}, {1, 1.5f}, 10), 1);
    ASSERT_EQ(Add({::Whole(5, 1)}, {0, 20.0f}, 11), 1);
    EXPECT_EQ(Whole(5, 1, 200), 300u);
    ASSERT_EQ(Add({::Whole(5, 1)}, {2, 0.0f}, 12), 1);
    EXPECT_EQ(Whole(5, 1, 200), kEventCostImpassable);
    const uint32_t skip[] = {10, 12};
    const CEventKeySet filter{skip, 2};
    EXPECT_EQ(Whole(5, 1, 200, &filter), 220u);
    EXPECT_EQ(Whole(5, 2, 200), 200u);   // another segment of the record
}

TEST_F(SegmentCosts, PartIncrementsOfDistanceFactorAndClosedLimit)
{
    ASSERT_EQ(Add({Part(5, 1, 1000, 500)}, {0, 50.0f}, 20), 1);   // 50 / 1000 = 0.05
    const CSegmentValueTable* t = tables.FindValueTable(0, 0, 5);
    ASSERT_NE(t, nullptr);
    auto it = t->Values().Find(Key{1, 0, 20});
    ASSERT_NE(it, t->Values().End());
    EXPECT_FLOAT_EQ(it->second.value, 0.05f);
    EXPECT_EQ(Parts(5, 1, 200), 210u);

    ASSERT_EQ(Add({Part(5, 2, 1000, 500)}, {1, 1.0f}, 21), 1);   // factor 1: increment 0
    EXPECT_EQ(Parts(5, 2, 200), 200u);

    ASSERT_EQ(Add({Part(5, 3, 1000, 500)}, {3, 0.0f}, 22), 1);   // limit 0: closed
    EXPECT_EQ(Parts(5, 3, 200), kEventCostImpassable);
}

// A's share of its whole-segment value on the related segment and B's increment meet under
// one shared index; the part cost counts only the larger.
TEST_F(SegmentCosts, SharedIndexCountsTheLargerOfTwoEventsOnce)
{
    const uint32_t R = 9, T = 5;
    const uint16_t RK = 4, K = 1;
    ASSERT_EQ(Add({::Whole(R, RK), Part(T, K, 1000, 500, R, RK)}, {1, 2.0f}, 1), 1);   // A: 0.5
    ASSERT_EQ(Add({Part(T, K, 1000, 500, R, RK)}, {1, 3.0f}, 2), 1);                     // B: 1.0
    const CSegmentValueTable* t = tables.FindValueTable(0, 0, T);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->Values().Find(Key{K, 1, 1}), t->Values().End());
    ASSERT_NE(t->Values().Find(Key{K, 1, 2}), t->Values().End());
    EXPECT_FLOAT_EQ(t->Values().Find(Key{K, 0, 1})->second.value, 0.0f);   // A's share moved to index 1
    EXPECT_EQ(Parts(T, K, 100), 200u);                                       // 100 × max(0.5, 1.0)
}

// Shared indexes are given per related key: B gets index 2 without index 1, and its removal
// still takes every entry of B.
TEST_F(SegmentCosts, RemovalTakesEveryPartIndexOfTheEventEvenPastAGap)
{
    const uint32_t R = 9, T = 5;
    const uint16_t K = 1;
    ASSERT_EQ(Add({::Whole(R, 4), ::Whole(R, 6), Part(T, K, 1000, 500, R, 4)}, {1, 2.0f}, 1), 1);   // A
    ASSERT_EQ(Add({Part(T, K, 1000, 500, R, 4)}, {1, 3.0f}, 3), 1);                                  // C: index 1
    const std::vector<CEventItem> b = {Part(T, K, 1000, 500, R, 6)};
    ASSERT_EQ(Add(b, {1, 5.0f}, 2), 1);                                                              // B: index 2
    const CSegmentValueTable* t = tables.FindValueTable(0, 0, T);
    ASSERT_NE(t->Values().Find(Key{K, 2, 2}), t->Values().End());
    ASSERT_EQ(t->Values().Find(Key{K, 1, 2}), t->Values().End());
    const uint32_t withB = Parts(T, K, 100);
    Remove(b, 2);
    EXPECT_EQ(EntriesOf(T, 2), 0u);
    EXPECT_LT(Parts(T, K, 100), withB);
}

TEST_F(SegmentCosts, RemovingTheLastEventFreesItsTableAndRow)
{
    const std::vector<CEventItem> items = {::Whole(5, 1), Part(6, 2, 100, 50)};
    ASSERT_EQ(Add(items, {1, 2.0f}, 7), 1);
    EXPECT_TRUE(tables.HasRow(0));
    EXPECT_TRUE(tables.HasEntries(0, 0));
    EXPECT_FALSE(tables.HasEntries(0, 1));
    Remove(items, 7);
    EXPECT_EQ(tables.FindValueTable(0, 0, 5), nullptr);
    EXPECT_FALSE(tables.HasRow(0));
    EXPECT_EQ(heap.live.load(), 0);
}

TEST_F(SegmentCosts, AFailedAddLeavesNothingOfTheEvent)
{
    ASSERT_EQ(Add({::Whole(5, 1)}, {1, 2.0f}, 1), 1);
    const int before = heap.live.load();
    for (int allowance = 0; allowance < 6; ++allowance) {
        heap.allowance = allowance;
        const int added = Add({::Whole(5, 1), ::Whole(5, 2), ::Whole(8, 1), Part(8, 3, 10, 5)}, {0, 9.0f}, 2);
        heap.allowance = -1;
        if (added == 1) {
            Remove({::Whole(5, 1), ::Whole(5, 2), ::Whole(8, 1), Part(8, 3, 10, 5)}, 2);
            continue;
        }
        EXPECT_EQ(EntriesOf(5, 2), 0u) << allowance;
        EXPECT_EQ(tables.FindValueTable(0, 0, 8), nullptr) << allowance;
        EXPECT_EQ(heap.live.load(), before) << allowance;
    }
    EXPECT_EQ(Add({::Whole(1, 1)}, {0, 1.0f}, 3), 1);
    CEventItem outside = ::Whole(1, 1, 3, 0);   // row beyond the tables
    EXPECT_EQ(tables.AddEventItems(&outside, 1, {0, 1.0f}, 4), 0);
}

TEST_F(SegmentCosts, CallbacksEvaluateTheSegmentAndBothParts)
{
    ASSERT_EQ(Add({::Whole(5, 1), Part(5, 2, 1000, 500), Part(6, 3, 1000, 1000)}, {3, 40.0f}, 1), 1);
    const CSegmentValueTable* t = tables.FindValueTable(0, 0, 5);
    ASSERT_NE(t, nullptr);

    CSegmentCostContext arc;
    arc.recordKind = 17;
    arc.record = 5;
    arc.segmentKey = 1;
    arc.speedClass = 0;   // 80: limited to 40 doubles the cost
    arc.baseCost = 100;
    EXPECT_EQ(ApplyEventCosts(*t, arc, nullptr, scale), 1);
    EXPECT_EQ(arc.modifiedCost, 200u);
    EXPECT_EQ(arc.found, 1);

    CSegmentCostContext chain = arc;
    chain.recordKind = 18;
    chain.attributeWord = 4u << 10;   // class 4 runs at 40: nothing to limit
    EXPECT_EQ(ApplyEventCosts(*t, chain, nullptr, scale), 1);
    EXPECT_EQ(chain.modifiedCost, 100u);
    chain.recordKind = 19;
    EXPECT_EQ(ApplyEventCosts(*t, chain, nullptr, scale), 0);

    CSegmentCostContext parts;
    parts.record = 5;
    parts.rowWord = 0 | (100u << 16);
    parts.parts[0] = {1, 5, 2, 100, 0, 0};
    parts.parts[1] = {1, 6, 3, 100, 0, 0};
    // The items' class is unknown: no speed to limit, the parts keep their cost.
    EXPECT_EQ(ApplyEventPartCosts(*t, parts, nullptr, tables, columns), 1);
    EXPECT_EQ(parts.parts[0].modifiedCost, 100u);
    // Class 0 items: (80 / 40 − 1) × share.
    tables.Clear();
    CEventItem a = Part(5, 2, 1000, 500), b = Part(6, 3, 1000, 1000);
    a.speedClass = b.speedClass = 0;
    ASSERT_EQ(Add({a, b}, {3, 40.0f}, 1), 1);
    t = tables.FindValueTable(0, 0, 5);
    EXPECT_EQ(ApplyEventPartCosts(*t, parts, nullptr, tables, columns), 1);
    EXPECT_EQ(parts.parts[0].modifiedCost, 150u);
    EXPECT_EQ(parts.parts[1].modifiedCost, 200u);
    EXPECT_EQ(parts.parts[1].found, 1);
    parts.rowWord = 0 | (7u << 16);   // no routing set with that layer code
    EXPECT_EQ(ApplyEventPartCosts(*t, parts, nullptr, tables, columns), 0);
    CSegmentCostContext none;
    EXPECT_EQ(ApplyEventPartCosts(*t, none, nullptr, tables, columns), 0);
}

}  // namespace
