#include "CTrafficRanges.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

CLocationRange R(uint16_t from, uint16_t to, uint32_t direction = 0, uint32_t record = 1, uint16_t key = 1)
{
    CLocationRange r;
    r.record = record;
    r.segmentKey = key;
    r.from = from;
    r.to = to;
    r.direction = direction;
    return r;
}

struct Span {
    uint16_t from, to;
    bool directed;
    uint32_t record = 1;
    bool operator==(const Span&) const = default;
};

std::vector<Span> Merge(std::vector<CLocationRange> ranges)
{
    std::vector<CLocationRange> none;
    std::vector<CLocationRange> out;
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const CLocationRange& a, const CLocationRange& b) { return CompareRanges(a, b) < 0; });
    MergeRanges(ranges, out);
    std::vector<Span> spans;
    for (const CLocationRange& r : out) {
        spans.push_back({r.from, r.to, r.direction != 0, r.record});
    }
    return spans;
}

TEST(TrafficRanges, UndirectedRangesWinAndRangesOfOneClassJoin)
{
    struct Case {
        const char* name;
        std::vector<CLocationRange> in;
        std::vector<Span> out;
    } cases[] = {
        {"undirected then directed", {R(10, 20), R(15, 30, 1)}, {{10, 20, false}, {20, 30, true}}},
        {"undirected inside directed", {R(10, 30, 1), R(15, 20)}, {{10, 15, true}, {15, 20, false}, {20, 30, true}}},
        {"one class joins", {R(5, 10), R(8, 12)}, {{5, 12, false}}},
        {"directed join", {R(5, 10, 1), R(10, 12, 2)}, {{5, 12, true}}},
        {"undirected covers directed", {R(5, 20), R(8, 12, 1)}, {{5, 20, false}}},
        {"apart", {R(5, 10), R(11, 12)}, {{5, 10, false}, {11, 12, false}}},
        {"other segments stay apart", {R(5, 10, 0, 2), R(8, 12, 0, 1)}, {{8, 12, false, 1}, {5, 10, false, 2}}},
        {"rest of a cut range meets the next", {R(10, 30, 1), R(15, 20), R(25, 40, 1)},
         {{10, 15, true}, {15, 20, false}, {20, 40, true}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Merge(c.in), c.out) << c.name;
    }
    std::vector<CLocationRange> out{R(1, 2)};
    MergeRanges({}, out);
    EXPECT_TRUE(out.empty());
}

TEST(TrafficRanges, OrderAndCombining)
{
    CLocationRange a = R(5, 9), b = R(5, 9, 7);
    EXPECT_EQ(CompareRanges(a, b), 0);   // the direction is not compared
    b.to = 10;
    EXPECT_EQ(CompareRanges(a, b), -1);
    EXPECT_EQ(CompareRanges(b, a), 1);
    CLocationRange row = R(0, 1, 0, 0, 0);
    row.layerRow = 1;
    EXPECT_EQ(CompareRanges(a, row), -1);   // the row comes before the record

    std::vector<CLocationRange> main{R(20, 30, 1), R(0, 5, 1)}, secondary{R(10, 12, 3)};
    CombineRanges(main, secondary);
    EXPECT_TRUE(main.empty());
    ASSERT_EQ(secondary.size(), 3u);
    EXPECT_EQ(secondary[0].from, 0);
    for (const CLocationRange& r : secondary) {
        EXPECT_EQ(r.direction, 0u);   // all directed: the directions go
    }
    main = {R(20, 30, 1), R(0, 5, 0)};
    secondary = {};
    CombineRanges(main, secondary);
    EXPECT_EQ(secondary[1].direction, 1u);   // a mixed main list keeps them
}

}  // namespace
