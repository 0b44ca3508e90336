// The segment geometry over the map database's readers, run on the fixture street grid laid
// out as road feature records (one group layer, connections from the segment index): its
// answers are the grid fixture's, segment for segment.
#include "CFixtureRoadNetwork.h"
#include "CFixtureSegmentGeometry.h"
#include "CLimitedSegmentList.h"
#include "CMapDbClient.h"
#include "CMapSegmentGeometry.h"
#include "CRoadNetwork.h"
#include "CRoadNetworkView.h"
#include "CRoutingLayers.h"
#include "CSegmentAttributeReader.h"
#include "CSegmentGeometry.h"
#include "CSegmentList.h"
#include "EngAllocators.h"
#include "EnginePoolTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <tuple>
#include <vector>

namespace {

using cvnMapTesting::CFixtureRoadNetwork;
using cvnMapTesting::CFixtureSegmentGeometry;

constexpr uint32_t kSide = 24;
constexpr int32_t kSpacing = 100;
constexpr double kDeg = CFixtureSegmentGeometry::kDegreesPerUnit;
constexpr uint32_t kGroupLayer = 40;

// A segment as both sides name it: record, smaller and larger point index.
using SegmentKey = std::tuple<uint32_t, uint32_t, uint32_t>;
SegmentKey KeyOf(const CRoadSegment& s)
{
    return {s.featureId.recordNumber, std::min(s.PointIndexA(), s.PointIndexB()),
            std::max(s.PointIndexA(), s.PointIndexB())};
}

class MapSegmentGeometryTest : public cvnMapTesting::EnginePoolTest {
protected:
    static void SetUpTestSuite()
    {
        s_grid = new CFixtureRoadNetwork;
        CFixtureSegmentGeometry::MakeGrid(*s_grid, kSide, kSide, kSpacing);
    }
    static void TearDownTestSuite()
    {
        delete s_grid;
        s_grid = nullptr;
    }
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        const EngAllocatorConfig pool{kEngAllocatorPool, nullptr, 0, nullptr, nullptr, nullptr, nullptr};
        ASSERT_EQ(EngCreateAllocators(pool, pool), 1);
        ASSERT_TRUE(CFixtureSegmentGeometry::MakeConfig(config_));
        CMapRoutingRecord& r = config_.records[0];
        r.ResetDirections();
        r.groupCount = 1;
        r.groupLayers[0] = kGroupLayer;
        r.rdbLayers[0] = kRoutingNoValue;   // no arcs: segments run from crossing to crossing
        r.primLsQty = 0;
        CRoutingConfig::SetCurrent(&config_);
        CRoutingSummary::Refresh();
        // The grid's features as records of the group layer, cell and record index both the
        // fixture's record number.
        map_.scale = &config_.coordScale;
        map_.AddLayer(kGroupLayer, 13, 60, 0);
        for (CFixtureRoadNetwork::Feature f : s_grid->Features()) {
            f.layer = kGroupLayer;
            f.cell = f.record;
            f.block.presence = 1;
            map_.AddFeature(f);
        }
        EngSetRecordDecoderKinds(&map_);
        features_ = std::make_unique<CSegmentAttributeReader>(nullptr, map_);
        view_ = std::make_unique<CRoadNetworkView>(map_);
        geometry_ = std::make_unique<CSegmentGeometry>(nullptr, map_, *features_, &map_, view_.get());
        geometry_->Init();
        adapter_ = std::make_unique<CMapSegmentGeometry>(*geometry_, *features_, map_);
    }
    void TearDown() override
    {
        adapter_.reset();
        geometry_.reset();
        view_.reset();
        features_.reset();
        EngSetRecordDecoderKinds(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        CRoutingSummary::Refresh();
        EngFreeAllocators();
        EnginePoolTest::TearDown();
    }

    const CFixtureRoadNetwork::Feature& Feature(uint32_t record) const { return s_grid->Features()[record - 1]; }
    static CFeatureId MapId(uint32_t record) { return {record, static_cast<uint16_t>(record), 0}; }

    static inline CFixtureRoadNetwork* s_grid = nullptr;
    CRoutingConfig config_;
    CFixtureRoadNetwork map_;
    CFixtureSegmentGeometry fixture_{*s_grid};
    std::unique_ptr<CSegmentAttributeReader> features_;
    std::unique_ptr<CRoadNetworkView> view_;
    std::unique_ptr<CSegmentGeometry> geometry_;
    std::unique_ptr<CMapSegmentGeometry> adapter_;
};

TEST_F(MapSegmentGeometryTest, SegmentsAtEdgesAndTheirShapesAreTheFixtures)
{
    for (uint32_t record : {1u, 7u, kSide, kSide + 1, 2 * kSide}) {
        for (uint32_t edge : {0u, 5u, kSide - 2}) {
            CRoadSegment expected, found;
            uint32_t expectedPoints = 0, points = 0;
            ASSERT_EQ(fixture_.FindAtEdge({record, 0, 0}, edge, 0, expected, expectedPoints), 1);
            ASSERT_EQ(adapter_->FindAtEdge(MapId(record), edge, 0, found, points), 1) << record << " " << edge;
            EXPECT_EQ(points, expectedPoints);
            EXPECT_EQ(KeyOf(found), KeyOf(expected));
            EXPECT_EQ(found.PointIndexA(), expected.PointIndexA());
            EXPECT_EQ(CRoadSegment::Coordinate(found.endAx), CRoadSegment::Coordinate(expected.endAx));
            EXPECT_EQ(CRoadSegment::Coordinate(found.endBy), CRoadSegment::Coordinate(expected.endBy));
            EXPECT_TRUE(found.IsFilled());
            uint32_t n = 0, m = 0;
            const GeoMapPoint* shape = adapter_->GetEnds(found, n);
            const GeoMapPoint* fixtureShape = fixture_.GetEnds(expected, m);
            ASSERT_NE(shape, nullptr);
            ASSERT_EQ(n, m);
            for (uint32_t i = 0; i < n; ++i) {
                EXPECT_EQ(shape[i].x, fixtureShape[i].x);
                EXPECT_EQ(shape[i].y, fixtureShape[i].y);
            }
        }
    }
    // The last point starts no edge; an unknown feature has none.
    CRoadSegment s;
    uint32_t points = 0;
    EXPECT_EQ(adapter_->FindAtEdge(MapId(3), kSide - 1, 0, s, points), 0);
    EXPECT_EQ(adapter_->FindAtEdge(MapId(999), 0, 0, s, points), 0);
}

TEST_F(MapSegmentGeometryTest, CandidatesAreTheFixturesNearestFirstNotOnlyTheTies)
{
    std::mt19937 random(26);
    std::uniform_real_distribution<double> at(20.0, (kSide - 1) * kSpacing - 20.0);
    uint32_t capped = 0;
    uint32_t several = 0;
    for (int i = 0; i < 60; ++i) {
        const double px = at(random);
        const double py = at(random);
        const double radius = 0.02 + 0.2 * (i % 5);
        CCandidateTable expected, found;
        ASSERT_EQ(fixture_.FindCandidates(px * kDeg, py * kDeg, radius, 0, false, expected), 1);
        ASSERT_EQ(adapter_->FindCandidates(px * kDeg, py * kDeg, radius, 0, false, found), 1) << i;
        ASSERT_EQ(found.count, expected.count) << i;
        capped += found.count == CCandidateTable::kSlots ? 1 : 0;
        several += found.count > 1 ? 1 : 0;
        if (found.count != 0) {
            EXPECT_NEAR(found.best, expected.best, 1e-5 * expected.best) << i;   // the latitude factor
        }
        for (uint32_t c = 0; c < found.count; ++c) {
            EXPECT_EQ(found.entries[c].feature.recordNumber, expected.entries[c].feature.recordNumber) << i << " " << c;
            EXPECT_EQ(found.entries[c].edge, expected.entries[c].edge) << i << " " << c;
            EXPECT_NEAR(found.entries[c].lon, expected.entries[c].lon, 1e-9);
            EXPECT_NEAR(found.entries[c].lat, expected.entries[c].lat, 1e-9);
            EXPECT_EQ(found.entries[c].layer, 0);
            EXPECT_EQ(found.entries[c].level, 0);
        }
    }
    EXPECT_GE(capped, 5u);
    EXPECT_GE(several, 30u);

    // The search on its own keeps only the nearest road of these.
    const GeoPoint p{1040.0 * kDeg, 1030.0 * kDeg};
    CCoordSystem coords;
    CNearestRoadSearch search(map_, *features_, coords);
    CNearestRoadRequest request;
    request.radius = 200;
    CNearestRoads nearest;
    ASSERT_EQ(search.FindNearestRoads(p, request, nearest), 1);
    EXPECT_EQ(nearest.Count(), 1);
    CCandidateTable table;
    ASSERT_EQ(adapter_->FindCandidates(p.x, p.y, 0.2, 0, false, table), 1);
    ASSERT_GE(table.count, 3u);
    EXPECT_EQ(table.entries[0].feature.recordNumber, 11u);   // row 10, 30 units off
    EXPECT_EQ(table.entries[1].feature.recordNumber, kSide + 11);   // column 10, 40 units off
    EXPECT_EQ(table.entries[2].feature.recordNumber, kSide + 12);   // column 11, 60 units off
    EXPECT_EQ(table.entries[3].feature.recordNumber, 12u);          // row 11, 70 units off
    EXPECT_NEAR(table.best, 30.0 * CFixtureSegmentGeometry::kKilometresPerUnit, 1e-5 * table.best);

    // Above a crossing the row's nearest point is the crossing: the edge that ends there.
    ASSERT_EQ(adapter_->FindCandidates(1000.0 * kDeg, 1020.0 * kDeg, 0.05, 0, false, table), 1);
    ASSERT_EQ(table.count, 2u);
    EXPECT_EQ(table.entries[0].feature.recordNumber, kSide + 11);
    EXPECT_EQ(table.entries[0].edge, 10);
    EXPECT_EQ(table.entries[1].feature.recordNumber, 11u);
    EXPECT_EQ(table.entries[1].edge, 9);
}

TEST_F(MapSegmentGeometryTest, CandidateSearchesThatCannotRun)
{
    CCandidateTable table;
    table.count = 3;
    // No approximated network, a level past the map's, no configuration.
    EXPECT_EQ(adapter_->FindCandidates(0.01, 0.01, 0.1, 0, true, table), 0);
    EXPECT_EQ(table.count, 0u);
    EXPECT_EQ(adapter_->FindCandidates(0.01, 0.01, 0.1, 5, false, table), 0);
    EXPECT_EQ(adapter_->FindCandidates(0.01, 0.01, std::nan(""), 0, false, table), 0);
    // Nothing within the radius is no failure.
    EXPECT_EQ(adapter_->FindCandidates(-1.0, -1.0, 0.1, 0, false, table), 1);
    EXPECT_EQ(table.count, 0u);
    // The map's road filter leaves records out.
    adapter_->SetRoadFilter([](CRecordDecoder& d, uint32_t, uint32_t) { return d.key.cellNumber == 11 ? 1 : 0; }, 0);
    ASSERT_EQ(adapter_->FindCandidates(1050.0 * kDeg, 1030.0 * kDeg, 0.2, 0, false, table), 1);
    ASSERT_NE(table.count, 0u);
    EXPECT_EQ(table.entries[0].feature.recordNumber, kSide + 11);
    CRoutingConfig::SetCurrent(nullptr);
    EXPECT_EQ(adapter_->FindCandidates(0.01, 0.01, 0.1, 0, false, table), 0);
    CRoutingConfig::SetCurrent(&config_);
}

TEST_F(MapSegmentGeometryTest, BoxCollectionsHoldTheFixturesSegmentsOnceInStoredSense)
{
    std::mt19937 random(105);
    std::uniform_int_distribution<int32_t> at(-150, kSide * kSpacing + 150);
    for (int i = 0; i < 40; ++i) {
        const int32_t x = at(random), y = at(random);
        const CMapBox box{x, y, x + 40 * (i % 7), y + 30 * (i % 4)};
        CSegmentList expected, found;
        bool cut = true;
        ASSERT_EQ(fixture_.CollectInBox(box, 0, 0, expected, cut, 0), 1);
        ASSERT_EQ(adapter_->CollectInBox(box, 0, 255, found, cut, 0), 1);
        EXPECT_FALSE(cut);
        std::multiset<SegmentKey> a, b;
        for (uint32_t k = 0; k < expected.GetCount(); ++k)
            a.insert(KeyOf(*expected.GetAtConst(k)));
        for (uint32_t k = 0; k < found.GetCount(); ++k) {
            b.insert(KeyOf(*found.GetAtConst(k)));
            EXPECT_LT(found.GetAtConst(k)->PointIndexA(), found.GetAtConst(k)->PointIndexB());
        }
        EXPECT_EQ(b, a) << i;
    }
    // A list that takes no more cuts the collection short, with what it took kept.
    CLimitedSegmentList small(7);
    bool cut = false;
    ASSERT_EQ(adapter_->CollectInBox({0, 0, 1000, 1000}, 0, 0, small, cut, 0), 1);
    EXPECT_TRUE(cut);
    EXPECT_EQ(small.GetCount(), 7u);
    // The approximated network is a map the configuration does not have: nothing, no failure.
    CSegmentList none;
    ASSERT_EQ(adapter_->CollectInBox({0, 0, 1000, 1000}, 0, 0, none, cut, 1), 1);
    EXPECT_EQ(none.GetCount(), 0u);
    EXPECT_FALSE(cut);
}

TEST_F(MapSegmentGeometryTest, ConnectedSegmentsLeaveTheJunctionAsTheFixturesDo)
{
    for (const auto& [record, edge] : std::vector<std::pair<uint32_t, uint32_t>>{
             {1, 0}, {3, 4}, {7, 10}, {kSide, kSide - 2}, {kSide + 2, 0}, {2 * kSide, 9}}) {
        CRoadSegment s;
        uint32_t points = 0;
        ASSERT_EQ(adapter_->FindAtEdge(MapId(record), edge, 0, s, points), 1);
        for (const CRoadSegment& from : {s, s.Reversed()}) {
            for (int end : {0, 1}) {
                CRoadSegment f;
                ASSERT_EQ(fixture_.FindAtEdge({record, 0, 0}, edge, 0, f, points), 1);
                if (from.PointIndexA() > from.PointIndexB())
                    f.Reverse();
                std::multiset<SegmentKey> expected, found;
                std::set<std::pair<int32_t, int32_t>> expectedStarts, foundStarts;
                ASSERT_EQ(fixture_.BeginConnected(f, end), 1);
                for (CRoadSegment c; fixture_.NextConnected(c);) {
                    expected.insert(KeyOf(c));
                    expectedStarts.insert({CRoadSegment::Coordinate(c.endAx), CRoadSegment::Coordinate(c.endAy)});
                }
                ASSERT_EQ(adapter_->BeginConnected(from, end), 1);
                for (CRoadSegment c; adapter_->NextConnected(c);) {
                    found.insert(KeyOf(c));
                    foundStarts.insert({CRoadSegment::Coordinate(c.endAx), CRoadSegment::Coordinate(c.endAy)});
                }
                EXPECT_EQ(found, expected) << record << " " << edge << " end " << end;
                EXPECT_EQ(foundStarts, expectedStarts);
                EXPECT_EQ(foundStarts.size(), 1u);   // all leave the one junction
            }
        }
    }
    CRoadSegment unfilled = CRoadSegment::Empty();
    EXPECT_EQ(adapter_->BeginConnected(unfilled, 1), 0);
    CRoadSegment c;
    EXPECT_EQ(adapter_->NextConnected(c), 0);
}

TEST_F(MapSegmentGeometryTest, TheRoadNetworkAnswersOnTheMapAsOnTheFixture)
{
    CRoadNetwork onFixture(fixture_);
    CRoadNetwork onMap(*adapter_);
    std::mt19937 random(8105);
    std::uniform_real_distribution<double> at(20.0, (kSide - 1) * kSpacing - 20.0);
    uint32_t compared = 0;
    for (int i = 0; i < 80; ++i) {
        // Every fifth point on a crossing: the end-B follow rule adds the next segment.
        double px = at(random), py = at(random);
        if (i % 5 == 0) {
            px = std::round(px / kSpacing) * kSpacing;
            py = std::round(py / kSpacing) * kSpacing + 20.0;
        }
        CNearSegmentResult expected, found;
        const int r = onFixture.FindNearestSegments(px * kDeg, py * kDeg, 0.15, 0, CRoadNetwork::kDetailedOnly, 0,
                                                    expected);
        ASSERT_EQ(onMap.FindNearestSegments(px * kDeg, py * kDeg, 0.15, 0, CRoadNetwork::kDetailedOnly, 0, found), r);
        // The fixture's one-way roads run against their drawing order, which moves the end-B
        // follow rule to their other end; the map's level has no one-way roads.
        const auto oneWay = [](const CNearSegmentResult& r) {
            for (uint32_t k = 0; k < r.count; ++k)
                if (r.entries[k].segment.featureId.recordNumber % 7 == 0)
                    return true;
            return false;
        };
        if (oneWay(expected) || oneWay(found))
            continue;
        ++compared;
        ASSERT_EQ(found.count, expected.count) << i;
        EXPECT_NEAR(found.distance, expected.distance, 1e-5 * expected.distance + 1e-3);   // metres
        for (uint32_t k = 0; k < found.count; ++k) {
            EXPECT_EQ(KeyOf(found.entries[k].segment), KeyOf(expected.entries[k].segment)) << i << " " << k;
            EXPECT_EQ(found.entries[k].edge, expected.entries[k].edge);
        }
        float length = 0, time = 0, fixtureLength = 0, fixtureTime = 0;
        if (found.count != 0) {
            onMap.GetSegmentLengthAndTime(found.entries[0].segment, length, time);
            onFixture.GetSegmentLengthAndTime(expected.entries[0].segment, fixtureLength, fixtureTime);
            EXPECT_FLOAT_EQ(length, fixtureLength);
        }
    }
    EXPECT_GE(compared, 20u);
    CSegmentList list;
    ISegmentList* holder = &list;
    EXPECT_EQ(onMap.CollectSegmentsInBox({450, 450, 650, 650}, 0, CRoadNetwork::kDetailedThenApproximated, 255, &holder),
              CRoadNetwork::kCollected);
    EXPECT_EQ(list.GetCount(), 2u * 2u * 3u);   // rows and columns 5 and 6, three edges each meet the box
    CSegmentList fixtureList;
    ISegmentList* fixtureHolder = &fixtureList;
    // The fixture answers its one network for the approximated collection too; the map has none.
    EXPECT_EQ(onFixture.CollectSegmentsInBox({450, 450, 650, 650}, 0, CRoadNetwork::kDetailedOnly, 255, &fixtureHolder),
              CRoadNetwork::kCollected);
    EXPECT_EQ(fixtureList.GetCount(), list.GetCount());
}

}  // namespace

namespace {

// A session that gives only its road network.
class NetworkSession final : public IMapDbSession {
public:
    explicit NetworkSession(CRoadNetwork& network) : m_network(network) {}
    CRoadNetwork* GetRoadNetwork() override { return &m_network; }
    CConnectionFinderHolder* GetConnectionFinder() override { return nullptr; }
    ISegmentNameReader* GetConnectionState() override { return nullptr; }
    int GetSegmentNameRecord(const CRoadSegment&, CSegmentNameRecord&, int) override { return 0; }
    int GetLayerCode(uint32_t, uint16_t&) override { return 0; }
    int GetSegmentNameOffset(const CRoadSegment&, uint32_t, int32_t&) override { return 0; }
    int ReadAddressRecord(uint32_t, int32_t, CAddressRecord&) override { return 0; }
    IDbCollation* GetLayerCodePage(uint32_t) override { return nullptr; }
    bool IsMetroAreaName(const char*, const bvCDbStringComparator&) override { return false; }

private:
    CRoadNetwork& m_network;
};

}  // namespace

TEST_F(MapSegmentGeometryTest, ConnectedSegmentsUnderTheQuerysModeAndLevel)
{
    // Every road of the level one-way in drawing order.
    config_.records[0].layerDirections[0] = CMapRoutingRecord::kDirForward;
    CRoadNetwork network(*adapter_);
    NetworkSession session(network);
    const CMapDbClient client(&session);
    CRoadSegment s;
    uint32_t points = 0;
    ASSERT_EQ(adapter_->FindAtEdge(MapId(kSide + 4), 5, 0, s, points), 1);
    const auto count = [&](uint32_t mode, uint32_t level, uint32_t& result) {
        CSegmentList list;
        ISegmentList* holder = &list;
        uint16_t started = 0;
        result = client.EnumConnectedSegments(s, 0, mode, level, 1, &holder, started);
        return list.GetCount();
    };
    uint32_t result = 0;
    const uint32_t open = count(CConnectedQuery::kDefaultMode, s.LevelSlot(), result);
    ASSERT_EQ(result, kEngDone);
    ASSERT_GT(open, 0u);
    // The short form is the query's defaults.
    {
        CSegmentList list;
        ISegmentList* holder = &list;
        uint16_t started = 0;
        ASSERT_EQ(client.EnumConnectedSegments(s, 0, &holder, started), kEngDone);
        EXPECT_EQ(list.GetCount(), open);
    }
    // Modes 0 and 2 respect the one-way codes: fewer connections.
    for (uint32_t mode : {0u, 2u}) {
        EXPECT_LT(count(mode, s.LevelSlot(), result), open) << mode;
        EXPECT_EQ(result, kEngDone);
    }
    EXPECT_EQ(count(1, s.LevelSlot(), result), open);
    // A level the map has no routing set for cannot be read.
    count(CConnectedQuery::kDefaultMode, 5, result);
    EXPECT_EQ(result, kEngFailed);
}
