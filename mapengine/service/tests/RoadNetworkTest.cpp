#include "CFixtureSegmentGeometry.h"
#include "CRoadNetwork.h"
#include "CRoutingLayers.h"
#include "CSegmentList.h"
#include "EnginePoolTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <random>

namespace {

using cvnMapTesting::CFixtureRoadNetwork;
using cvnMapTesting::CFixtureSegmentGeometry;

constexpr uint32_t kSide = 72;        // crossings per side: 2 x 72 x 71 = 10224 segments
constexpr int32_t kSpacing = 100;     // map units between crossings
constexpr double kDeg = CFixtureSegmentGeometry::kDegreesPerUnit;

// Record numbers: rows 1-72 (row r is record r + 1), columns 73-144.
uint32_t RowRecord(uint32_t r) { return r + 1; }
uint32_t ColumnRecord(uint32_t c) { return kSide + c + 1; }

class RoadNetworkTest : public cvnMapTesting::EnginePoolTest {
protected:
    static void SetUpTestSuite()
    {
        s_network = new CFixtureRoadNetwork;
        CFixtureSegmentGeometry::MakeGrid(*s_network, kSide, kSide, kSpacing);
    }
    static void TearDownTestSuite()
    {
        delete s_network;
        s_network = nullptr;
    }
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        ASSERT_TRUE(CFixtureSegmentGeometry::MakeConfig(config));
        config.records[0].routingSetCount = 3;
        CRoutingConfig::SetCurrent(&config);
        CRoutingSummary::Refresh();
    }
    void TearDown() override
    {
        CRoutingConfig::SetCurrent(nullptr);
        CRoutingSummary::Refresh();
        EnginePoolTest::TearDown();
    }

    const CFixtureRoadNetwork::Feature& Feature(uint32_t record) const { return s_network->Features()[record - 1]; }

    static inline CFixtureRoadNetwork* s_network = nullptr;
    CRoutingConfig config;
    CFixtureSegmentGeometry geometry{*s_network};
    CRoadNetwork network{geometry};
};

TEST_F(RoadNetworkTest, FixtureHoldsTenThousandSegments)
{
    EXPECT_EQ(geometry.SegmentCount(), 2 * kSide * (kSide - 1));
    EXPECT_GE(geometry.SegmentCount(), 10000u);
    // The settings come from the fixture's "routing.cfg".
    EXPECT_EQ(config.settings.categoryCount, 8);
    EXPECT_EQ(config.settings.speeds[7], 5);
    EXPECT_EQ(config.settings.multiplier, 4096);   // 2^12, the scale of its cosine
    EXPECT_EQ(config.cosLat.ready, 1);
}

TEST_F(RoadNetworkTest, FixtureSearchesAgreeWithAScanOfEveryEdge)
{
    std::mt19937 random(105);
    std::uniform_real_distribution<double> at(-300.0, kSide * kSpacing + 300.0);
    for (int i = 0; i < 150; ++i) {
        const double px = at(random);
        const double py = at(random);
        const double radius = 0.01 + 0.2 * (i % 5);
        // Per feature its first nearest edge within the radius, nearest features first.
        std::vector<std::pair<double, std::pair<uint32_t, uint32_t>>> scan;
        for (const auto& f : s_network->Features()) {
            double best = radius + 1.0;
            uint32_t edge = 0;
            for (uint32_t e = 0; e + 1 < f.points.size(); ++e) {
                double nx = 0, ny = 0;
                const double d = CFixtureSegmentGeometry::EdgeDistance(px, py, f.points[e], f.points[e + 1], nx, ny);
                if (d < best) {
                    best = d;
                    edge = e;
                }
            }
            if (best <= radius)
                scan.push_back({best, {f.record, edge}});
        }
        std::stable_sort(scan.begin(), scan.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        CCandidateTable table;
        ASSERT_EQ(geometry.FindCandidates(px * kDeg, py * kDeg, radius, 0, false, table), 1);
        ASSERT_EQ(table.count, std::min<size_t>(scan.size(), CCandidateTable::kSlots)) << i;
        for (uint32_t c = 0; c < table.count; ++c) {
            EXPECT_EQ(table.entries[c].feature.recordNumber, scan[c].second.first) << i << " " << c;
            EXPECT_EQ(table.entries[c].edge, scan[c].second.second) << i << " " << c;
        }

        const int32_t x = static_cast<int32_t>(px), y = static_cast<int32_t>(py);
        const CMapBox box{x, y, x + 40 * (i % 7), y + 30 * (i % 4)};
        uint32_t inBox = 0;
        for (const auto& f : s_network->Features()) {
            for (uint32_t e = 0; e + 1 < f.points.size(); ++e) {
                const GeoMapPoint a = f.points[e], b = f.points[e + 1];
                if (std::max(a.x, b.x) >= box.minX && std::min(a.x, b.x) <= box.maxX &&
                    std::max(a.y, b.y) >= box.minY && std::min(a.y, b.y) <= box.maxY)
                    ++inBox;
            }
        }
        CSegmentList list;
        bool cut = false;
        ASSERT_EQ(geometry.CollectInBox(box, 0, 0, list, cut, 0), 1);
        EXPECT_EQ(list.GetCount(), inBox) << i;
    }
}

TEST_F(RoadNetworkTest, PointCountsAndShapesRunFromEndA)
{
    CRoadSegment s = CFixtureSegmentGeometry::Segment(Feature(RowRecord(4)), 3);
    s.endWordA = 7;   // points 7 down to 3 of row 4
    s.endWordB = 3;
    uint32_t count = 0;
    ASSERT_EQ(CRoadNetwork::GetPointCount(s, count), 1);
    EXPECT_EQ(count, 5u);
    GeoMapPoint points[6] = {};
    EXPECT_EQ(network.GetShapePoints(s, points, 4), 0);   // no room: nothing written
    EXPECT_EQ(points[0].x, 0);
    ASSERT_EQ(network.GetShapePoints(s, points, 6), 1);
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(points[i].x, static_cast<int32_t>(7 - i) * kSpacing) << i;
        EXPECT_EQ(points[i].y, 4 * kSpacing);
    }
    // The same segment the other way round gives the same points in the other order.
    s.endWordA = 3;
    s.endWordB = 7;
    ASSERT_EQ(network.GetShapePoints(s, points, 5), 1);
    EXPECT_EQ(points[0].x, 3 * kSpacing);
    EXPECT_EQ(points[4].x, 7 * kSpacing);

    // Two points come from the record itself, end A first, flags shifted away.
    CRoadSegment edge = CFixtureSegmentGeometry::Segment(Feature(ColumnRecord(9)), 20).Reversed();
    edge.endAy |= 1;
    const uint32_t readsBefore = geometry.getEndsCalls;
    ASSERT_EQ(network.GetShapePoints(edge, points, 2), 1);
    EXPECT_EQ(geometry.getEndsCalls, readsBefore);
    EXPECT_EQ(points[0].y, 21 * kSpacing);
    EXPECT_EQ(points[1].y, 20 * kSpacing);
    EXPECT_EQ(points[1].x, 9 * kSpacing);

    const CRoadSegment unfilled;
    EXPECT_EQ(CRoadNetwork::GetPointCount(unfilled, count), 0);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(network.GetShapePoints(unfilled, points, 6), 0);
}

TEST_F(RoadNetworkTest, LengthAndTimeWithoutASpeedGiveNoTime)
{
    // Row 1 has speed category 2 (record 2): 130, 115, 95 km/h.
    CRoadSegment s = CFixtureSegmentGeometry::Segment(Feature(RowRecord(1)), 10);
    s.endWordB = 14;   // four edges of 100 units
    uint32_t metres = 0;
    ASSERT_EQ(CRoutingConfig::CosLatDistance(config.cosLat, 0, 0, kSpacing, 0, &metres, nullptr), 1);
    float length = -1.0f;
    float time = -1.0f;
    ASSERT_EQ(network.GetSegmentLengthAndTime(s, length, time), 1);
    EXPECT_FLOAT_EQ(length, 4 * metres * 0.001f);
    EXPECT_FLOAT_EQ(time, length / 95.0f);
    EXPECT_NEAR(length, 0.4448f, 0.01f);   // the table works in whole decimetres per unit

    // A category past a five-entry speed table: no speed, so no time, but the length.
    config.settings.categoryCount = 5;
    CRoadSegment slow = CFixtureSegmentGeometry::Segment(Feature(RowRecord(6)), 0);   // category 7
    ASSERT_EQ(slow.SpeedCategory(), 7u);
    length = -1.0f;
    time = 0.0f;
    EXPECT_EQ(network.GetSegmentLengthAndTime(slow, length, time), 0);
    EXPECT_FLOAT_EQ(time, -1.0f);
    EXPECT_FLOAT_EQ(length, metres * 0.001f);
    EXPECT_FALSE(std::isinf(time) || std::isnan(time));
    // A zero speed in the table is no speed either, even for a zero length.
    config.settings.speeds[2] = 0;
    CRoadSegment point = s;
    point.endWordB = point.endWordA;
    EXPECT_EQ(network.GetSegmentLengthAndTime(point, length, time), 0);
    EXPECT_FLOAT_EQ(length, 0.0f);
    EXPECT_FLOAT_EQ(time, -1.0f);

    CRoutingConfig::SetCurrent(nullptr);
    EXPECT_EQ(network.GetSegmentLengthAndTime(s, length, time), 0);
}

TEST_F(RoadNetworkTest, NearestSegmentsFollowEndBAndKeepTen)
{
    CNearSegmentResult result;
    // Beside the middle of the edge of row 10 from column 30 to 31, 20 units off.
    ASSERT_EQ(network.FindNearestSegments(30.5 * kSpacing * kDeg, (10 * kSpacing + 20) * kDeg, 0.03, 0,
                                          CRoadNetwork::kDetailedOnly, 0, result),
              1);
    ASSERT_EQ(result.count, 1);
    EXPECT_EQ(result.entries[0].segment.featureId.recordNumber, RowRecord(10));
    EXPECT_EQ(result.entries[0].edge, 30);
    EXPECT_NEAR(result.distance, 20 * CFixtureSegmentGeometry::kKilometresPerUnit * 1000, 1e-6);
    EXPECT_NEAR(result.entries[0].lat, 10 * kSpacing * kDeg, 1e-12);

    // At the crossing of row 12 and column 40 (records 13 and 113, both ways): each feature's
    // nearest edge ends there, so the segment after it follows.
    ASSERT_EQ(network.FindNearestSegments(40 * kSpacing * kDeg, 12 * kSpacing * kDeg, 0.01, 0,
                                          CRoadNetwork::kDetailedThenApproximated, 0, result),
              1);
    ASSERT_EQ(result.count, 4);
    const struct {
        uint32_t record, edge;
    } expected[] = {{RowRecord(12), 39}, {RowRecord(12), 40}, {ColumnRecord(40), 11}, {ColumnRecord(40), 12}};
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(result.entries[i].segment.featureId.recordNumber, expected[i].record) << i;
        EXPECT_EQ(result.entries[i].edge, expected[i].edge) << i;
        EXPECT_EQ(result.entries[i].segment.PointIndexA(), expected[i].edge) << i;
    }
    EXPECT_EQ(result.distance, 0.0);

    // A one-way feature (record 14, row 13) comes reversed, and its end B is then the far end:
    // nothing follows.
    ASSERT_EQ(network.FindNearestSegments(40 * kSpacing * kDeg, 13 * kSpacing * kDeg, 0.01, 0,
                                          CRoadNetwork::kDetailedOnly, 0, result),
              1);
    ASSERT_GE(result.count, 1);
    EXPECT_EQ(result.entries[0].segment.featureId.recordNumber, RowRecord(13));
    EXPECT_EQ(result.entries[0].segment.PointIndexA(), 40u);
    EXPECT_EQ(result.entries[0].segment.DirectionCode(), CRoadSegment::kOneWayAToB);
    EXPECT_NE(result.entries[1].segment.featureId.recordNumber, RowRecord(13));

    // The last edge of a feature has nothing after it.
    ASSERT_EQ(network.FindNearestSegments((kSide - 1) * kSpacing * kDeg, 12 * kSpacing * kDeg, 0.01, 0,
                                          CRoadNetwork::kDetailedOnly, 0, result),
              1);
    EXPECT_EQ(result.entries[0].edge, kSide - 2);
    EXPECT_EQ(result.entries[1].segment.featureId.recordNumber, ColumnRecord(kSide - 1));

    // Twenty candidates (and their followers) fill ten entries and no more.
    ASSERT_EQ(network.FindNearestSegments(36 * kSpacing * kDeg, 36 * kSpacing * kDeg, 1.0, 0,
                                          CRoadNetwork::kDetailedOnly, 0, result),
              1);
    EXPECT_EQ(result.count, CNearSegmentResult::kEntries);

    // Unknown types, an approximated search without an approximated network, nothing near.
    EXPECT_EQ(network.FindNearestSegments(0, 0, 1.0, 0, 3, 0, result), 0);
    EXPECT_EQ(network.FindNearestSegments(0, 0, 1.0, 0, CRoadNetwork::kApproximatedOnly, 0, result), 0);
    EXPECT_EQ(network.FindNearestSegments(-1.0, -1.0, 0.01, 0, CRoadNetwork::kDetailedOnly, 0, result), 0);
    EXPECT_EQ(result.count, 0);
}

// Each entry's point lies on its own edge and segment, whichever end of which edge of a bent
// feature the position is nearest, one-way (record 7, handed reversed) or both ways (record 8).
TEST_F(RoadNetworkTest, NearestEntriesLieOnTheirOwnEdge)
{
    CFixtureRoadNetwork bent;
    const std::vector<GeoMapPoint> points{{1000, 1000}, {1400, 1010}, {1800, 980}, {2200, 1020}};
    for (const uint32_t record : {7u, 8u}) {
        CFixtureRoadNetwork::Feature f;
        f.record = record;
        f.points = points;
        for (GeoMapPoint& p : f.points)
            p.y += record == 7 ? 0 : 5000;
        bent.AddFeature(f);
    }
    CFixtureSegmentGeometry bentGeometry{bent};
    CRoadNetwork bentNetwork{bentGeometry};
    const struct {
        const char* name;
        double x, y;   // map units, before the feature's offset
        uint32_t edge;
    } cases[] = {
        {"at the first point", 1000, 1000, 0},
        {"beside the second edge", 1600, 1050, 1},
        {"at the second point", 1400, 1010, 0},
        {"at the third point", 1800, 980, 1},
        {"at the last point", 2200, 1020, 2},
    };
    for (const uint32_t record : {7u, 8u}) {
        const double offset = record == 7 ? 0 : 5000;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (record == 7 ? ", one-way" : ", both ways"));
            CNearSegmentResult result;
            ASSERT_EQ(bentNetwork.FindNearestSegments(c.x * kDeg, (c.y + offset) * kDeg, 0.2, 0,
                                                      CRoadNetwork::kDetailedOnly, 0, result),
                      1);
            ASSERT_GE(result.count, 1u);
            EXPECT_EQ(result.entries[0].edge, c.edge);
            for (uint32_t i = 0; i < result.count; ++i) {
                const CNearSegmentEntry& e = result.entries[i];
                SCOPED_TRACE(i);
                ASSERT_EQ(e.segment.featureId.recordNumber, record);
                const uint32_t first = std::min(e.segment.PointIndexA(), e.segment.PointIndexB());
                ASSERT_EQ(first, e.edge);
                ASSERT_LT(e.edge + 1u, points.size());
                // Distance from the entry's point to its edge, and its share of the edge.
                const double ax = points[e.edge].x, ay = points[e.edge].y + offset;
                const double bx = points[e.edge + 1].x, by = points[e.edge + 1].y + offset;
                const double px = e.lon / kDeg, py = e.lat / kDeg;
                const double dx = bx - ax, dy = by - ay;
                const double t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
                EXPECT_GE(t, -1e-6);
                EXPECT_LE(t, 1 + 1e-6);
                EXPECT_NEAR(std::hypot(ax + t * dx - px, ay + t * dy - py), 0.0, 1e-3);
                const double along = e.segment.PointIndexA() > e.segment.PointIndexB() ? 1.0 - t : t;
                EXPECT_NEAR(bentNetwork.GetPositionOnSegment(e.segment, {e.lon, e.lat}, e.edge), along, 1e-3);
            }
            // The nearest entry's distance is the position's own from its nearest edge.
            const double px = c.x, py = c.y + offset;
            const double ax = points[c.edge].x, ay = points[c.edge].y + offset;
            const double bx = points[c.edge + 1].x, by = points[c.edge + 1].y + offset;
            const double dx = bx - ax, dy = by - ay;
            const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            EXPECT_NEAR(result.distance,
                        std::hypot(ax + t * dx - px, ay + t * dy - py) * CFixtureSegmentGeometry::kKilometresPerUnit *
                            1000,
                        0.5);
        }
    }
}

TEST_F(RoadNetworkTest, BoxCollectionByTypeAndLevel)
{
    // Crossings 10-12 by 20-21 and the edges reaching into the box from outside.
    const CMapBox box{10 * kSpacing, 20 * kSpacing, 12 * kSpacing, 21 * kSpacing};
    uint32_t inBox = 0;
    for (const auto& f : s_network->Features()) {
        for (uint32_t e = 0; e + 1 < f.points.size(); ++e) {
            const GeoMapPoint a = f.points[e], b = f.points[e + 1];
            if (std::max(a.x, b.x) >= box.minX && std::min(a.x, b.x) <= box.maxX && std::max(a.y, b.y) >= box.minY &&
                std::min(a.y, b.y) <= box.maxY)
                ++inBox;
        }
    }
    ASSERT_GT(inBox, 10u);

    ISegmentList* holder = nullptr;
    CreateSegmentList(&holder);
    ASSERT_EQ(network.CollectSegmentsInBox(box, 1, CRoadNetwork::kDetailedOnly, 0, &holder), CRoadNetwork::kCollected);
    EXPECT_EQ(ISegmentList::GetCount(&holder), inBox);
    for (uint32_t i = 0; i < ISegmentList::GetCount(&holder); ++i)
        ASSERT_TRUE(ISegmentList::GetAt(&holder, i)->IsFilled());

    // Type 2 at every level: the top level (2 of 3) in mode 0, then level 0 in mode 1.
    ISegmentList::Clear(&holder);
    geometry.collections.clear();
    ASSERT_EQ(network.CollectSegmentsInBox(box, CRoadNetwork::kAllLevels, CRoadNetwork::kDetailedThenApproximated, 0,
                                           &holder),
              CRoadNetwork::kCollected);
    ASSERT_EQ(geometry.collections.size(), 2u);
    EXPECT_EQ(geometry.collections[0], std::make_pair(2u, 0));
    EXPECT_EQ(geometry.collections[1], std::make_pair(0u, 1));
    EXPECT_EQ(ISegmentList::GetCount(&holder), 2 * inBox);

    // Cut short: a fixed list of 50 over a box of more; the second collection is not made.
    const CMapBox wide{0, 0, 20 * kSpacing, 20 * kSpacing};
    CFixedSegmentList fixed;
    ISegmentList* fixedHolder = &fixed;
    geometry.collections.clear();
    EXPECT_EQ(network.CollectSegmentsInBox(wide, 0, CRoadNetwork::kDetailedThenApproximated, 0, &fixedHolder),
              CRoadNetwork::kCutShort);
    EXPECT_EQ(geometry.collections.size(), 1u);
    EXPECT_EQ(fixed.GetCount(), CFixedSegmentList::kCapacity);

    geometry.collections.clear();
    EXPECT_EQ(network.CollectSegmentsInBox(box, 1, CRoadNetwork::kApproximatedOnly, 0, &holder),
              CRoadNetwork::kCollected);
    EXPECT_EQ(geometry.collections[0], std::make_pair(1u, 1));
    EXPECT_EQ(network.CollectSegmentsInBox(box, 1, 3, 0, &holder), CRoadNetwork::kCollectFailed);
    geometry.failCollections = true;
    EXPECT_EQ(network.CollectSegmentsInBox(box, 1, CRoadNetwork::kDetailedThenApproximated, 0, &holder),
              CRoadNetwork::kCollectFailed);
    ISegmentList::Delete(&holder);
}

TEST_F(RoadNetworkTest, ConnectedSegmentsLeaveTheNode)
{
    const CRoadSegment s = CFixtureSegmentGeometry::Segment(Feature(RowRecord(30)), 15);
    ASSERT_EQ(network.BeginConnectedQuery(s, 1), 1);
    CRoadSegment next;
    uint32_t count = 0;
    while (network.NextConnected(next)) {
        ++count;
        EXPECT_EQ(next.endAx >> 1, 16 * kSpacing);
        EXPECT_EQ(next.endAy >> 1, 30 * kSpacing);
        EXPECT_EQ(s.SameSegment(next), CRoadSegment::kDifferent);
    }
    EXPECT_EQ(count, 3u);
    // A corner has one other segment.
    ASSERT_EQ(network.BeginConnectedQuery(CFixtureSegmentGeometry::Segment(Feature(RowRecord(0)), 0), 0), 1);
    count = 0;
    while (network.NextConnected(next))
        ++count;
    EXPECT_EQ(count, 1u);
}

TEST_F(RoadNetworkTest, PointsOnASegmentCountFromEndA)
{
    // Row 10 from point 10 to point 14; a point 30 units north of the middle of edge 12.
    CRoadSegment s = CFixtureSegmentGeometry::Segment(Feature(RowRecord(10)), 10);
    s.endWordB = 14;
    const GeoPoint beside{12.5 * kSpacing * kDeg, (10 * kSpacing + 30) * kDeg};
    GeoPoint nearest{};
    uint32_t index = 0;
    ASSERT_EQ(network.GetNearestPointOnSegment(s, beside, nearest, index), 1);
    EXPECT_EQ(index, 12u);
    EXPECT_NEAR(nearest.x, 12.5 * kSpacing * kDeg, 1e-9);
    EXPECT_NEAR(nearest.y, 10 * kSpacing * kDeg, 1e-9);
    GeoMapPoint foot{};
    ASSERT_EQ(network.ProjectOnSegment(s, {1250, 1030}, foot, index), 1);
    EXPECT_EQ(foot.x, 1250);
    EXPECT_EQ(foot.y, 1000);
    EXPECT_EQ(index, 12u);

    const GeoPoint on{12.5 * kSpacing * kDeg, 10 * kSpacing * kDeg};
    EXPECT_NEAR(network.GetPositionOnSegment(s, on, 12), 0.625, 1e-6);
    EXPECT_NEAR(network.GetPositionOnSegment(s.Reversed(), on, 12), 0.375, 1e-6);
    // At the last shape point the last edge is used.
    const GeoPoint end{14.0 * kSpacing * kDeg, 10 * kSpacing * kDeg};
    EXPECT_NEAR(network.GetPositionOnSegment(s, end, 14), 1.0, 1e-6);
    EXPECT_NEAR(network.GetPositionOnSegment(s.Reversed(), end, 14), 0.0, 1e-6);
    EXPECT_EQ(network.GetPositionOnSegment(s, on, 9), -1.0);
    EXPECT_EQ(network.GetPositionOnSegment(s, on, 15), -1.0);
    CRoadSegment single = s;
    single.endWordB = single.endWordA;
    EXPECT_EQ(network.GetPositionOnSegment(single, on, 10), -1.0);
    EXPECT_EQ(network.GetNearestPointOnSegment(CRoadSegment{}, on, nearest, index), 0);
}

}  // namespace
