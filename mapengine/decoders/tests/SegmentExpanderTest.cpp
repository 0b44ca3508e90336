#include "CIntBox.h"
#include "CSegmentExpander.h"
#include "PolylineOverlap.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

CRoadSegment MakeSegment(uint16_t a, uint16_t b, uint32_t record = 0)
{
    CRoadSegment s;
    s.featureId.recordNumber = record;
    s.endWordA = a;
    s.endWordB = b;
    return s;
}

CLocSegmentRef MakeRef(uint16_t first, uint16_t last, uint32_t direction = 1, uint8_t layer = 3,
                       uint8_t level = 0, int32_t cell = 7)
{
    return {cell, 11, layer, level, first, last, direction};
}

// One cell of points (x = 10 * index, y = 5 * index) with segments by (level, point index) and
// links by doubled point; records what was asked.
class FakeSource : public ISegmentExpansionSource {
public:
    FakeSource()
    {
        for (int32_t i = 0; i < 16; ++i) {
            points.push_back({10 * i, 5 * i});
        }
    }

    uint16_t PrimaryLayerSet() override { return primary; }
    int LoadCell(const CLocSegmentRef& reference, CExpansionCell& cell) override
    {
        loads.push_back(reference.cellId);
        if (failLoad) {
            return 0;
        }
        cell.points = points.data();
        cell.count = static_cast<uint32_t>(points.size());
        cell.highestLevel = highestLevel;
        return 1;
    }
    int SegmentAt(const CLocSegmentRef&, uint32_t level, uint32_t pointIndex, CRoadSegment& segment) override
    {
        segmentQueries.push_back({level, pointIndex});
        auto it = segments.find({level, pointIndex});
        if (it == segments.end()) {
            return 0;
        }
        segment = it->second;
        return 1;
    }
    int FindLink(const CLocSegmentRef&, uint32_t level, GeoMapPoint point, CExpansionLink& link) override
    {
        linkQueries.push_back({level, point.x, point.y});
        // Found by the point's index: (x * 2 + 1) / 20.
        auto it = links.find({level, static_cast<uint32_t>((point.x - 1) / 20)});
        if (it == links.end()) {
            return 0;
        }
        link = it->second;
        return 1;
    }
    int SegmentAttribute(const CRoadSegment& segment, CExpansionAttribute& attribute) override
    {
        attribute.secondId = segment.featureId.recordNumber + 100;
        attribute.thirdId = 9;
        attribute.key = 77;
        return 1;
    }
    uint8_t LayerFieldByte(const CLocSegmentRef&) override { return 0x5A; }

    // A link on the level at point index `at` running to `end`.
    CExpansionLink& AddLink(uint32_t level, uint16_t at, uint16_t end)
    {
        CExpansionLink& link = links[{level, at}];
        link.secondNode = at;
        link.firstNode = end;
        link.segment = MakeSegment(at, end, 1000 + at);
        link.linkId = 50 + at;
        link.secondId = 200 + at;
        link.thirdId = 300 + at;
        link.key = 400 + at;
        return link;
    }

    struct LinkQuery {
        uint32_t level;
        int32_t x;
        int32_t y;
    };

    std::vector<GeoMapPoint> points;
    std::map<std::pair<uint32_t, uint32_t>, CRoadSegment> segments;
    std::map<std::pair<uint32_t, uint32_t>, CExpansionLink> links;
    std::vector<int32_t> loads;
    std::vector<std::pair<uint32_t, uint32_t>> segmentQueries;
    std::vector<LinkQuery> linkQueries;
    uint16_t primary = 3;
    uint8_t highestLevel = 0;
    bool failLoad = false;
};

class RecordingVisitor : public ISegmentExpansionVisitor {
public:
    int Visit(const CRoadSegment& segment) override
    {
        visited.push_back({segment.PointIndexA(), segment.PointIndexB()});
        return visited.size() < stopAfter ? 1 : 0;
    }
    std::vector<std::pair<uint32_t, uint32_t>> visited;
    size_t stopAfter = 1000;
};

class RecordingList : public IExpansionAttributeList {
public:
    int Append(const CExpansionAttribute& attribute) override
    {
        if (entries.size() >= room) {
            return 0;
        }
        entries.push_back(attribute);
        return 1;
    }
    std::vector<CExpansionAttribute> entries;
    size_t room = 1000;
};

class SegmentExpanderTest : public ::testing::Test {
protected:
    int Expand(const std::vector<CLocSegmentRef>& references)
    {
        CSegmentExpander expander(source);
        return expander.Expand(references.data(), static_cast<uint32_t>(references.size()), visitor, list, box);
    }
    void ExpectBoxOfPoints(uint32_t lo, uint32_t hi) const
    {
        EXPECT_EQ(box.minX, 10 * static_cast<int32_t>(lo));
        EXPECT_EQ(box.minY, 5 * static_cast<int32_t>(lo));
        EXPECT_EQ(box.maxX, 10 * static_cast<int32_t>(hi));
        EXPECT_EQ(box.maxY, 5 * static_cast<int32_t>(hi));
    }

    FakeSource source;
    RecordingVisitor visitor;
    RecordingList list;
    CIntBox box = {};
};

TEST_F(SegmentExpanderTest, AReferenceWithoutARunVisitsNothingOnEitherWalk)
{
    for (uint8_t layer : {uint8_t{3}, uint8_t{4}}) {
        SCOPED_TRACE(layer);
        source.segments[{0, 4}] = MakeSegment(4, 6);
        source.AddLink(0, 0, 4);
        visitor.visited.clear();
        list.entries.clear();
        EXPECT_EQ(Expand({MakeRef(4, 4, 1, layer)}), 1);
        EXPECT_TRUE(visitor.visited.empty());
        EXPECT_TRUE(box.IsEmpty());
        EXPECT_EQ(box.minX, CIntBox::kEmptyMin);
        EXPECT_EQ(box.maxY, CIntBox::kEmptyMax);
    }
}

TEST_F(SegmentExpanderTest, PrimaryLayerSetWalksTheRoadNetworkFromEndToEnd)
{
    // Segments stored either way round: the walk goes on at the higher end.
    source.segments[{0, 1}] = MakeSegment(3, 1);
    source.segments[{0, 3}] = MakeSegment(3, 6);
    source.segments[{0, 6}] = MakeSegment(6, 8);
    EXPECT_EQ(Expand({MakeRef(1, 8)}), 1);
    EXPECT_EQ(visitor.visited, (std::vector<std::pair<uint32_t, uint32_t>>{{3, 1}, {3, 6}, {6, 8}}));
    ExpectBoxOfPoints(1, 8);
    EXPECT_TRUE(list.entries.empty());
}

TEST_F(SegmentExpanderTest, ALinkOrSegmentThatDoesNotAdvanceEndsTheExpansion)
{
    // Primary walk: the second segment ends where the walk already is.
    source.segments[{0, 0}] = MakeSegment(0, 2);
    source.segments[{0, 2}] = MakeSegment(2, 2);
    EXPECT_EQ(Expand({MakeRef(0, 5)}), 0);
    EXPECT_EQ(visitor.visited.size(), 1u);
    ExpectBoxOfPoints(0, 2);

    // Link walk: a link whose end lies behind the current point.
    visitor.visited.clear();
    source.AddLink(0, 0, 3);
    source.AddLink(0, 3, 1);
    EXPECT_EQ(Expand({MakeRef(0, 9, 1, 4)}), 0);
    EXPECT_EQ(visitor.visited.size(), 1u);
    EXPECT_EQ(source.linkQueries.size(), 2u);

    // A segment whose end index lies past the cell's points is not read.
    visitor.visited.clear();
    source.segments[{0, 2}] = MakeSegment(2, 40);
    EXPECT_EQ(Expand({MakeRef(0, 50)}), 0);
    EXPECT_EQ(visitor.visited.size(), 1u);
}

TEST_F(SegmentExpanderTest, LinkWalkIsSharedByTheGroupAndVisitsOnTheHighestLevelOnly)
{
    source.highestLevel = 2;
    for (uint32_t level : {1u, 2u}) {
        source.AddLink(level, 0, 3);
        source.AddLink(level, 3, 6);
        source.AddLink(level, 6, 9);
    }
    // Group level 1; the first link ends at the first reference's start: passed over.
    const std::vector<CLocSegmentRef> refs = {MakeRef(3, 6, 1, 4, 1), MakeRef(6, 9, 1, 4, 1)};
    EXPECT_EQ(Expand(refs), 1);
    EXPECT_EQ(source.loads.size(), 1u);
    EXPECT_EQ(visitor.visited, (std::vector<std::pair<uint32_t, uint32_t>>{{3, 6}, {6, 9}}));
    ExpectBoxOfPoints(3, 9);
    // Lookups at points 0, 3, 6 on each level, coordinates doubled plus one.
    ASSERT_EQ(source.linkQueries.size(), 6u);
    EXPECT_EQ(source.linkQueries[1].level, 1u);
    EXPECT_EQ(source.linkQueries[1].x, 61);
    EXPECT_EQ(source.linkQueries[1].y, 31);
    EXPECT_EQ(source.linkQueries[3].level, 2u);
    // One own entry per link that was not passed over, on both levels; no reverse reference.
    ASSERT_EQ(list.entries.size(), 4u);
    EXPECT_EQ(list.entries[0].flags, 0x81);
    EXPECT_EQ(list.entries[0].secondId, 203u);
    EXPECT_EQ(list.entries[0].thirdId, 303u);
    EXPECT_EQ(list.entries[0].key, 403u);
    EXPECT_EQ(list.entries[3].flags, 0x82);
    EXPECT_EQ(list.entries[3].secondId, 206u);
}

TEST_F(SegmentExpanderTest, DetailHalvesOfAReverseLinkGiveTwoEntries)
{
    struct Case {
        uint8_t valid0;
        uint8_t valid1;
        uint32_t combined;
    };
    // Values 1000 and 30; link id 53.
    for (const Case c : {Case{1, 0, 1000}, Case{0, 1, 30}, Case{1, 1, 1000 + 30 - 53}}) {
        SCOPED_TRACE(c.combined);
        list.entries.clear();
        source.links.clear();
        source.AddLink(0, 0, 3);
        CExpansionLink& link = source.AddLink(0, 3, 6);
        link.halves[0] = {c.valid0, 900, 91, 1000, 0, 0};
        link.halves[1] = {c.valid1, 800, 81, 30, 0, 0};
        EXPECT_EQ(Expand({MakeRef(3, 6, 0, 4)}), 1);
        ASSERT_EQ(list.entries.size(), 3u);
        for (int h = 0; h < 2; ++h) {
            const CExpansionAttribute& e = list.entries[h];
            const bool valid = (h == 0 ? c.valid0 : c.valid1) != 0;
            EXPECT_EQ(e.kind, CExpansionAttribute::kDetailHalf);
            EXPECT_EQ(e.otherCell, valid ? (h == 0 ? 900u : 800u) : 203u);
            EXPECT_EQ(e.otherWord, valid ? (h == 0 ? 91u : 81u) : 303u);
            EXPECT_EQ(e.combined, c.combined);
            EXPECT_EQ(e.linkId, 53u);
            EXPECT_EQ(e.flags, 0x00);
            EXPECT_EQ(e.fieldByte, 0x5A);
        }
        EXPECT_EQ(list.entries[2].kind, CExpansionAttribute::kLink);
    }
    // Running forward, the same halves give no detail entries.
    list.entries.clear();
    EXPECT_EQ(Expand({MakeRef(3, 6, 1, 4)}), 1);
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0].flags, 0x80);
}

TEST_F(SegmentExpanderTest, MissingLinksFallBackOnTheHighestLevelAndFailBelowIt)
{
    // Highest level: the road network's segment at the reference's first index and its
    // attribute record.
    source.segments[{0, 0}] = MakeSegment(4, 0, 5);
    EXPECT_EQ(Expand({MakeRef(0, 4, 1, 4)}), 1);
    EXPECT_EQ(visitor.visited, (std::vector<std::pair<uint32_t, uint32_t>>{{4, 0}}));
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0].secondId, 105u);
    EXPECT_EQ(list.entries[0].key, 77u);

    // A level below the highest has no fallback.
    visitor.visited.clear();
    source.highestLevel = 1;
    source.segments[{1, 0}] = MakeSegment(0, 4);
    EXPECT_EQ(Expand({MakeRef(0, 4, 1, 4)}), 0);
    EXPECT_TRUE(visitor.visited.empty());
}

TEST_F(SegmentExpanderTest, FailuresEndTheExpansionKeepingWhatWasDone)
{
    source.AddLink(0, 0, 3);
    source.AddLink(0, 3, 6);
    const std::vector<CLocSegmentRef> refs = {MakeRef(0, 6, 1, 4)};

    source.failLoad = true;
    EXPECT_EQ(Expand(refs), 0);
    EXPECT_TRUE(list.entries.empty());
    source.failLoad = false;

    visitor.stopAfter = 1;
    EXPECT_EQ(Expand(refs), 0);
    EXPECT_EQ(visitor.visited.size(), 1u);
    EXPECT_TRUE(list.entries.empty());
    visitor.stopAfter = 1000;

    list.room = 1;
    visitor.visited.clear();
    EXPECT_EQ(Expand(refs), 0);
    EXPECT_EQ(visitor.visited.size(), 2u);
    EXPECT_EQ(list.entries.size(), 1u);
}

TEST_F(SegmentExpanderTest, GroupsLoadTheirOwnCells)
{
    source.segments[{0, 0}] = MakeSegment(0, 2);
    EXPECT_EQ(Expand({MakeRef(0, 2, 1, 3, 0, 7), MakeRef(0, 2, 1, 3, 0, 7), MakeRef(0, 2, 1, 3, 0, 8)}), 1);
    EXPECT_EQ(source.loads, (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(visitor.visited.size(), 3u);
}

std::vector<GeoMapPoint> Line(std::initializer_list<int> xs)
{
    std::vector<GeoMapPoint> points;
    for (int x : xs) {
        points.push_back({x, -x});
    }
    return points;
}

TEST(PolylineOverlapTest, FollowsDecidesByCoverAndByTheEndRule)
{
    struct Case {
        const char* name;
        std::vector<GeoMapPoint> a;
        std::vector<GeoMapPoint> b;
        int follows;
        uint32_t longest;
    };
    const Case cases[] = {
        {"identical", Line({1, 2, 3, 4}), Line({1, 2, 3, 4}), 1, 4},
        {"reversed", Line({1, 2, 3, 4}), Line({4, 3, 2, 1}), 1, 4},
        {"A inside B", Line({2, 3}), Line({1, 2, 3, 4}), 1, 2},
        {"B inside A", Line({1, 2, 3, 4, 5}), Line({4, 3, 2}), 1, 3},
        {"A's end is B's start", Line({1, 2, 3, 4}), Line({3, 4, 5, 6}), 1, 2},
        {"B's end is A's start", Line({3, 4, 5, 6}), Line({1, 2, 3, 4}), 1, 2},
        {"forking at the start", Line({1, 2, 7}), Line({1, 2, 8}), 0, 2},
        {"A's start against B's start backward", Line({1, 2, 3}), Line({2, 1, 9}), 1, 2},
        {"A's start against B's end backward", Line({1, 2, 3, 4}), Line({9, 8, 2, 1}), 0, 2},
        {"crossing in the middle", Line({1, 2, 3, 4}), Line({9, 2, 3, 8}), 0, 2},
        {"one shared point", Line({1, 2, 3}), Line({3, 9}), 0, 0},
        {"one-point A", Line({2}), Line({1, 2, 3}), 0, 0},
        {"one-point B", Line({1, 2}), Line({2}), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CPointList a = {c.a.data(), static_cast<uint32_t>(c.a.size())};
        const CPointList b = {c.b.data(), static_cast<uint32_t>(c.b.size())};
        EXPECT_EQ(PolylineFollows(a, b), c.follows);
        uint32_t length = 99;
        EXPECT_EQ(PolylineLongestCommon(a, b, length), c.longest != 0 ? 1 : 0);
        EXPECT_EQ(length, c.longest);
    }
}

TEST(PolylineOverlapTest, FollowsTriesLaterMatchesOfTheSamePoint)
{
    // A's first point appears twice in B: the first match leads nowhere, the second covers A.
    const auto a = Line({5, 6, 7});
    const auto b = Line({5, 9, 1, 5, 6, 7, 2});
    EXPECT_EQ(PolylineFollows({a.data(), 3}, {b.data(), 7}), 1);
}

TEST(PolylineOverlapTest, FindAndNeighbourCompareExactly)
{
    const auto line = Line({1, 2, 3, 2});
    const CPointList l = {line.data(), 4};
    uint32_t index = 0;
    EXPECT_EQ(PolylineFind(l, {2, -2}, 0, index), 1);
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(PolylineFind(l, {2, -2}, 2, index), 1);
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(PolylineFind(l, {2, -3}, 0, index), 0);
    EXPECT_EQ(PolylineIsNeighbour(l, {3, -3}, 1, index), 1);
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(PolylineIsNeighbour(l, {1, -1}, 1, index), 1);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(PolylineIsNeighbour(l, {1, -1}, 3, index), 0);
    EXPECT_EQ(PolylineIsNeighbour(l, {1, -1}, 9, index), 0);
}

TEST(IntBoxTest, UnionAndIncludeGrowFromEmpty)
{
    CIntBox box;
    box.SetEmpty();
    EXPECT_TRUE(box.IsEmpty());
    box.Include({3, -4});
    EXPECT_EQ(box.minX, 3);
    EXPECT_EQ(box.maxY, -4);
    CIntBox other;
    other.FromPoint({-1, 10});
    box.Union(other);
    EXPECT_EQ(box.minX, -1);
    EXPECT_EQ(box.minY, -4);
    EXPECT_EQ(box.maxX, 3);
    EXPECT_EQ(box.maxY, 10);
    CIntBox none;
    none.OfPoints(nullptr, 0);
    EXPECT_TRUE(none.IsEmpty());
}

} // namespace
