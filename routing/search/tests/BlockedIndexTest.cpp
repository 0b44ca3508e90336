// The blocked-segment index against a brute-force scan of what was entered, the cost rules,
// and the span, direction and box cases.
#include "cvnRCBlockedIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

CRoadSegment Seg(uint32_t layer, uint32_t level, uint32_t record, uint16_t value, uint32_t a, uint32_t b,
                 uint32_t cls = 0)
{
    CRoadSegment s;
    s.featureId.recordNumber = record;
    s.featureId.elementIndex = value;
    s.featureId.layerWord = static_cast<uint16_t>(layer | level << 7);
    s.endWordA = static_cast<uint16_t>(a);
    s.endWordB = static_cast<uint16_t>(b);
    s.attributes = CRoadSegment::kFilled | cls;
    return s;
}

struct Entered {
    CRoadSegment segment;
    uint16_t tag;
    bool withSign;
    int32_t sign;
};

uint32_t BruteForce(const std::vector<Entered>& entered, const std::vector<cvnRCCostRule>& rules,
                    const CRoadSegment& s, uint32_t direction, uint32_t b, uint32_t cost)
{
    const uint32_t lo = std::min(s.PointIndexA(), s.PointIndexB());
    const uint32_t hi = std::max(s.PointIndexA(), s.PointIndexB());
    const bool useHigh = (direction == 0) == (s.PointIndexB() < s.PointIndexA());
    uint32_t result = cost;
    for (const Entered& e : entered) {
        const BlockedEntry x = BlockedEntry::Of(e.segment, e.tag, e.withSign ? &e.sign : nullptr);
        if (x.layer != s.LayerId() || x.level != s.Level() || x.record != s.featureId.recordNumber ||
            x.value != s.featureId.elementIndex || !(lo < x.high && x.low < hi) ||
            (x.cls != kRCAnyClass && x.cls != s.LevelSlot()) || (x.sign != -1 && b < static_cast<uint32_t>(x.sign)) ||
            (x.reversed != 0) != useHigh) {
            continue;
        }
        uint32_t r = cost;
        ApplyCostRule(rules[x.tag], r);
        result = std::max(result, r);
    }
    return result;
}

uint32_t Look(const BlockedTable& table, const CRoadSegment& s, uint32_t direction, uint32_t b, uint32_t cost)
{
    const int32_t group = table.GroupOf(s);
    if (group >= 0) {
        table.Lookup(s, direction, b, static_cast<uint32_t>(group), cost);
    }
    return cost;
}

// Sparse entries over many features, and dense ones on a few, whose spans overlap and fold.
TEST(BlockedIndex, AgreesWithABruteForceScan)
{
    struct Spread {
        uint32_t seed, layers, records, values, tags, nodes, entries;
    } const spreads[] = {{3, 3, 6, 3, 5, 8, 300}, {7, 1, 2, 1, 2, 14, 200}, {11, 1, 1, 2, 1, 10, 60}};
    const std::vector<cvnRCCostRule> rules = {{0, 500}, {1, 3}, {2, 0}, {0, 20}, {1, 0}};
    for (const Spread& spread : spreads) {
        std::mt19937 rng(spread.seed);
        auto pick = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
        auto random = [&] {
            const uint32_t a = pick(spread.nodes), b = pick(spread.nodes);
            return Seg(pick(spread.layers), pick(2), 100 + pick(spread.records),
                       static_cast<uint16_t>(pick(spread.values)), a, b == a ? a + 1 : b, pick(3));
        };
        std::vector<Entered> entered;
        BlockedEntrySet set;
        for (uint32_t i = 0; i < spread.entries; ++i) {
            Entered e{random(), static_cast<uint16_t>(pick(spread.tags)), pick(3) == 0, static_cast<int32_t>(pick(50))};
            entered.push_back(e);
            ASSERT_EQ(set.Add(e.segment, e.tag, e.withSign ? &e.sign : nullptr), 1);
        }
        BlockedTable table(4);
        ASSERT_EQ(table.BuildFromSet(set, rules), 1);
        for (int i = 0; i < 5000; ++i) {
            const CRoadSegment s = random();
            const uint32_t direction = pick(2), b = pick(60), cost = 1000 + pick(1000);
            ASSERT_EQ(Look(table, s, direction, b, cost), BruteForce(entered, rules, s, direction, b, cost))
                << spread.seed << ": " << i;
        }
    }
}

TEST(BlockedIndex, CostRules)
{
    struct Case {
        cvnRCCostRule rule;
        uint32_t cost, expected;
    } const cases[] = {
        {{0, 100}, 0xFFFFFF9Bu, kRCForbiddenCost},
        {{0, 100}, 0xFFFFFF9Au, 0xFFFFFFFEu},
        {{1, 3}, 10, 30},
        {{1, 3}, 0x55555555u, kRCForbiddenCost},
        {{1, 0}, 77, 0},
        {{7, 1}, 5, kRCForbiddenCost},
    };
    for (const Case& c : cases) {
        uint32_t cost = c.cost;
        ApplyCostRule(c.rule, cost);
        EXPECT_EQ(cost, c.expected) << c.rule.mode << " " << c.cost;
    }
}

TEST(BlockedIndex, SpansDirectionsAndDuplicates)
{
    const std::vector<cvnRCCostRule> rules = {{0, 500}, {2, 0}, {1, 0}};
    BlockedEntrySet set;
    set.Add(Seg(0, 0, 5, 0, 2, 4), 0, nullptr);   // 2 -> 4 only
    set.Add(Seg(0, 0, 5, 0, 2, 4), 0, nullptr);   // again: one entry
    set.Add(Seg(0, 0, 6, 0, 1, 3), 0, nullptr);   // one way, then the other
    set.Add(Seg(0, 0, 6, 0, 3, 1), 0, nullptr);
    set.Add(Seg(1, 0, 9, 0, 1, 2), 0, nullptr);   // two rules on one span: forbidden wins
    set.Add(Seg(1, 0, 9, 0, 1, 2), 1, nullptr);
    set.Add(Seg(1, 0, 8, 0, 1, 2), 2, nullptr);   // multiplying by 0 keeps the cost
    EXPECT_EQ(set.Entries().size(), 6u);
    BlockedTable table(2);
    ASSERT_EQ(table.BuildFromSet(set, rules), 1);
    EXPECT_EQ(Look(table, Seg(0, 0, 5, 0, 2, 4), 0, 0, 10), 510u);
    EXPECT_EQ(Look(table, Seg(0, 0, 5, 0, 4, 2), 0, 0, 10), 10u);   // travelled high to low
    EXPECT_EQ(Look(table, Seg(0, 0, 5, 0, 4, 2), 1, 0, 10), 510u);  // the backward front sees it reversed
    EXPECT_EQ(Look(table, Seg(0, 0, 5, 0, 4, 6), 0, 0, 10), 10u);   // touching spans
    EXPECT_EQ(Look(table, Seg(0, 0, 5, 0, 0, 2), 0, 0, 10), 10u);
    EXPECT_EQ(Look(table, Seg(0, 0, 5, 0, 3, 9), 0, 0, 10), 510u);  // overlapping
    EXPECT_EQ(Look(table, Seg(0, 0, 6, 0, 1, 3), 0, 0, 10), 510u);
    EXPECT_EQ(Look(table, Seg(0, 0, 6, 0, 3, 1), 0, 0, 10), 510u);
    EXPECT_EQ(Look(table, Seg(1, 0, 9, 0, 1, 2), 0, 0, 10), kRCForbiddenCost);
    EXPECT_EQ(Look(table, Seg(1, 0, 8, 0, 1, 2), 0, 0, 10), 10u);
    EXPECT_EQ(Look(table, Seg(0, 1, 5, 0, 2, 4), 0, 0, 10), 10u);   // another level
    EXPECT_EQ(table.GroupOf(Seg(3, 0, 5, 0, 2, 4)), -1);           // past the table

    BlockedEntrySet empty;
    EXPECT_EQ(BlockedTable(2).BuildFromSet(empty, rules), 0);
    BlockedEntrySet badTag;
    badTag.Add(Seg(0, 0, 5, 0, 2, 4), 9, nullptr);
    EXPECT_EQ(BlockedTable(2).BuildFromSet(badTag, rules), 0);
}

// Overlapping spans of one feature, value and tag fold into as few ranges as cover them, and
// the lookups stay those of the entries themselves.
TEST(BlockedIndex, OverlappingSpansFoldIntoOneRange)
{
    struct Probe {
        uint32_t a, b, direction, b8;
        uint32_t expected;
    };
    struct Entry {
        uint32_t a, b, cls;
        const int32_t* sign;
    };
    static const int32_t high = 30, low = 10;
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        uint32_t ranges;
        std::vector<Probe> probes;
    } const cases[] = {
        {"one way, then the other", {{1, 3, 0, nullptr}, {3, 1, 0, nullptr}}, 1,
         {{1, 3, 0, 0, 510}, {3, 1, 0, 0, 510}, {3, 5, 0, 0, 10}}},
        {"the same way, overlapping", {{1, 4, 0, nullptr}, {2, 6, 0, nullptr}}, 1,
         {{4, 6, 0, 0, 510}, {6, 4, 0, 0, 10}, {0, 1, 0, 0, 10}}},
        {"the other way over part of it", {{1, 5, 0, nullptr}, {5, 3, 0, nullptr}}, 2,
         {{2, 1, 0, 0, 10}, {4, 3, 0, 0, 510}, {1, 2, 0, 0, 510}, {4, 2, 0, 0, 510}}},
        {"apart", {{1, 2, 0, nullptr}, {3, 4, 0, nullptr}}, 2, {{2, 3, 0, 0, 10}, {3, 4, 0, 0, 510}}},
        // Folding these would block 2-3 from sign 10 on.
        {"other sign words", {{2, 4, 2, &high}, {3, 6, 2, &low}}, 2,
         {{2, 3, 0, 20, 10}, {2, 3, 0, 30, 510}, {5, 6, 0, 10, 510}}},
    };
    const std::vector<cvnRCCostRule> rules = {{0, 500}};
    for (const Case& c : cases) {
        BlockedEntrySet set;
        for (const Entry& e : c.entries) {
            set.Add(Seg(0, 0, 5, 0, e.a, e.b, e.cls), 0, e.sign);
        }
        BlockedTable table(1);
        ASSERT_EQ(table.BuildFromSet(set, rules), 1) << c.name;
        EXPECT_EQ(table.RangeCount(), c.ranges) << c.name;
        for (const Probe& p : c.probes) {
            EXPECT_EQ(Look(table, Seg(0, 0, 5, 0, p.a, p.b, 2), p.direction, p.b8, 10), p.expected)
                << c.name << ": " << p.a << "-" << p.b;
        }
    }
}

TEST(BlockedIndex, SignWordsAndClasses)
{
    const std::vector<cvnRCCostRule> rules = {{0, 500}};
    BlockedEntrySet set;
    const int32_t sign = 30;
    set.Add(Seg(0, 0, 5, 0, 2, 4, 2), 0, &sign);
    BlockedTable table(1);
    ASSERT_EQ(table.BuildFromSet(set, rules), 1);
    EXPECT_EQ(Look(table, Seg(0, 0, 5, 0, 2, 4, 2), 0, 29, 10), 10u);
    EXPECT_EQ(Look(table, Seg(0, 0, 5, 0, 2, 4, 2), 0, 30, 10), 510u);
    EXPECT_EQ(Look(table, Seg(0, 0, 5, 0, 2, 4, 1), 0, 30, 10), 10u);   // another class
}

TEST(BlockedIndex, AreaBoxes)
{
    BlockedAreaBoxes boxes;
    boxes.Add({0, 0, 10, 10});
    boxes.Add({30, 0, 20, 10});   // reversed x: contains nothing
    EXPECT_TRUE(boxes.ContainsPoint(5, 5));
    EXPECT_FALSE(boxes.ContainsPoint(10, 5));   // edges are outside
    EXPECT_FALSE(boxes.ContainsPoint(25, 5));
    EXPECT_TRUE(boxes.OverlapsRect(10, 10, 12, 12));   // touching counts
    EXPECT_FALSE(boxes.OverlapsRect(11, 11, 12, 12));
}

}  // namespace
