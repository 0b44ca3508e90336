#include "CSpanTables.h"
#include "RoadEventAllocator.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

CSpanItem Span(uint32_t record, uint16_t key, uint16_t start, uint16_t end, uint8_t row = 0, uint8_t level = 0)
{
    return {record, key, row, level, start, end, 0};
}

class SpanTables : public ::testing::Test {
protected:
    CCountingAllocator heap;
    CAllocatorRef ref{&heap};
    CSpanTables tables{&ref, {2, 3}};

    std::vector<uint32_t> EventsBetween(uint16_t a, uint16_t b, uint32_t record = 5, uint16_t key = 1)
    {
        std::vector<uint32_t> keys;
        tables.ForEachOnSegment(0, 0, record, key, a, b, [&](const CSpan& s) { keys.push_back(s.eventKey); });
        return keys;
    }
};

TEST_F(SpanTables, SegmentsMeetSpansStrictlyInsideTheirNodes)
{
    const CSpanItem s = Span(5, 1, 10, 20);
    ASSERT_EQ(tables.AddEventSpans(&s, 1, 7, 70, 0), 1);
    struct Case {
        uint16_t a, b;
        bool meets;
    } cases[] = {
        {20, 30, false},                       // end 20 is not above 20
        {19, 30, true},
        {30, 19, true},                        // either order
        {0, 10, false},                        // start 10 is not below 10
        {0, 11, true},
        {12, 14, true},                        // inside
        {0x2000 | 19, 0xE000 | 30, true},      // flag bits above the 13 node bits do not count
        {0x6000 | 20, 0x8000 | 30, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EventsBetween(c.a, c.b).size(), c.meets ? 1u : 0u) << c.a << "-" << c.b;
    }
    EXPECT_TRUE(EventsBetween(12, 14, 5, 2).empty());   // another segment key
    EXPECT_TRUE(EventsBetween(12, 14, 6, 1).empty());   // another record
}

TEST_F(SpanTables, EqualSpansAreKeptOnceAndEventsComeInKeyOrder)
{
    const CSpanItem s[] = {Span(5, 1, 10, 20), Span(5, 1, 10, 20)};
    ASSERT_EQ(tables.AddEventSpans(s, 2, 9, 90, 0), 1);
    CSpanItem directed = Span(5, 1, 10, 20);
    directed.direction = 0x100;   // only the low byte counts
    ASSERT_EQ(tables.AddEventSpans(&directed, 1, 3, 30, 0), 1);
    ASSERT_EQ(tables.AddEventSpans(&s[0], 1, 4, 40, 1), 1);   // neutral
    EXPECT_EQ(EventsBetween(0, 30), (std::vector<uint32_t>{3, 4, 9}));

    CSpanSetHandle* set = tables.FindKeyMap(0, 0, 5)->Find(1);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetCount(), 3u);
    std::vector<CSpan> all(set->GetCount());
    set->CopyAll(all.data());
    EXPECT_EQ(all[0].flag, 0);
    EXPECT_EQ(all[1].flag, 1);
    EXPECT_EQ(all[1].eventCode, 40);
    int walked = 0;
    for (const CSpan* p = set->First(); p != nullptr; p = set->Next()) {
        EXPECT_EQ(p->eventKey, all[walked].eventKey);
        ++walked;
    }
    EXPECT_EQ(walked, 3);
}

TEST_F(SpanTables, RemovingTheLastSpanFreesTheRowAndBadRowsFail)
{
    const CSpanItem s[] = {Span(5, 1, 10, 20), Span(5, 2, 0, 4), Span(6, 1, 3, 9, 0, 1)};
    ASSERT_EQ(tables.AddEventSpans(s, 3, 7, 70, 0), 1);
    ASSERT_EQ(tables.AddEventSpans(s, 1, 8, 80, 0), 1);
    EXPECT_TRUE(tables.HasEntries(0, 1));
    EXPECT_FALSE(tables.HasEntries(0, 2));   // row 0 has two levels
    EXPECT_EQ(tables.RemoveEventSpans(s, 3, 7, 70), 1);
    EXPECT_TRUE(tables.HasRow(0));
    EXPECT_EQ(EventsBetween(0, 30), (std::vector<uint32_t>{8}));
    EXPECT_EQ(tables.RemoveEventSpans(s, 1, 8, 80), 1);
    EXPECT_FALSE(tables.HasRow(0));
    EXPECT_EQ(heap.live.load(), 0);

    EXPECT_EQ(tables.RemoveSpan(s[0], 8, 80), 1);   // the row is gone: nothing left to remove
    const CSpanItem outside[] = {Span(5, 1, 0, 1, 2, 0), Span(5, 1, 0, 1, 0, 2)};
    EXPECT_EQ(tables.RemoveSpan(outside[0], 8, 80), 0);
    EXPECT_EQ(tables.AddEventSpans(&outside[0], 1, 1, 1, 0), 0);
    EXPECT_EQ(tables.AddEventSpans(&outside[1], 1, 1, 1, 0), 0);
    EXPECT_FALSE(tables.HasRow(0));

    heap.allowance = 2;   // record and key nodes, no span node
    EXPECT_EQ(tables.AddEventSpans(s, 1, 7, 70, 0), 0);
    heap.allowance = -1;
    EXPECT_FALSE(tables.HasRow(0));
    EXPECT_EQ(heap.live.load(), 0);
}

// GetCount is 16-bit and callers size CopyAll's array from it: a set stops at 0xFFFF spans.
TEST_F(SpanTables, ASetHoldsNoMoreSpansThanItsCountCanTell)
{
    std::vector<CSpanItem> spans;
    for (uint32_t i = 0; i < 0xFFFF; ++i) {
        spans.push_back(Span(5, 1, static_cast<uint16_t>(i), static_cast<uint16_t>(i + 1)));
    }
    ASSERT_EQ(tables.AddEventSpans(spans.data(), static_cast<uint32_t>(spans.size()), 1, 1, 0), 1);
    const CSpanItem more = Span(5, 1, 0, 7);
    EXPECT_EQ(tables.AddEventSpans(&more, 1, 1, 1, 0), 0);
    EXPECT_EQ(tables.AddEventSpans(&spans[5], 1, 1, 1, 0), 1);   // already held
    CSpanSetHandle* set = tables.FindKeyMap(0, 0, 5)->Find(1);
    ASSERT_EQ(set->GetCount(), 0xFFFF);
    std::vector<CSpan> all(set->GetCount());
    set->CopyAll(all.data());
    EXPECT_EQ(all.back().start, 0xFFFE);
}

}  // namespace
