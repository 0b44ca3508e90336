// The map service's parts of a map set over road records: which kinds it makes and over what,
// the segment index the geometry follows roads across features with, and its installation.
#include "CArcDecoder.h"
#include "CConnectionFinderImpl.h"
#include "CConnectionSession.h"
#include "CFeatureWalk.h"
#include "CFixtureSegmentGeometry.h"
#include "ChainedFeatureFixture.h"
#include "CMapContext.h"
#include "CMapLevelSources.h"
#include "CMapSegmentIndex.h"
#include "CMapSessions.h"
#include "CMapSetPartsFactory.h"
#include "CNodeDecoder.h"
#include "CRecordDecoderKinds.h"
#include "CSegmentList.h"
#include "CRestrictionLoader.h"
#include "CRoadPositionFinder.h"
#include "CRouteHelper.h"
#include "CRoutingLayerMap.h"
#include "CSegmentAttributeReader.h"
#include "EngServices.h"
#include "EngAllocators.h"
#include "EnginePoolTest.h"
#include "JunctionFixture.h"
#include "MapDatabaseServices.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

using cvnMapTesting::CFixtureRoadNetwork;
using cvnMapTesting::CFixtureSegmentGeometry;

constexpr uint32_t kFeatureLayer = 40;
constexpr uint32_t kSecondLayer = 41;

class MapSetParts : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        ASSERT_TRUE(CFixtureSegmentGeometry::MakeConfig(config));
        CMapRoutingRecord& r = config.records[0];
        r.groupCount = 2;
        r.groupLayers[0] = kFeatureLayer;
        r.groupLayers[1] = kSecondLayer;
        CRoutingConfig::SetCurrent(&config);
        records.scale = &config.coordScale;
        records.AddLayer(kFeatureLayer, 13, 60, 0);
        records.AddLayer(kSecondLayer, 13, 61, 0);
        // Two roads of the first layer meeting at (100, 0), one of the second passing through it.
        Add(kFeatureLayer, 1, {{0, 0}, {100, 0}});
        Add(kFeatureLayer, 2, {{100, 0}, {100, 100}, {100, 200}});
        Add(kSecondLayer, 3, {{50, -50}, {100, 0}, {150, 50}});
        EngSetRecordDecoderKinds(&records);
    }
    void TearDown() override
    {
        EngSetRecordDecoderKinds(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        EnginePoolTest::TearDown();
    }
    void Add(uint32_t layer, uint32_t record, std::vector<GeoMapPoint> points)
    {
        CFixtureRoadNetwork::Feature f;
        f.layer = layer;
        f.cell = record;
        f.record = record;
        f.points = std::move(points);
        records.AddFeature(f);
    }

    CFixtureRoadNetwork records;
    CRoutingConfig config;
};

TEST_F(MapSetParts, TheMapDatabasesReadersAreMadeOverTheRecordsAndTheRestIsNot)
{
    CLayerData layerData;
    auto* context = new CMapContext;
    context->layerData = &layerData;
    auto* node = new CMapListNode;
    CMapListNode::Init(node, context, nullptr, true);
    CMapSetPartsFactory parts(&records);
    {
        CMapSet set(node, &parts);
        // A map without an open engine has no layer files to open.
        EXPECT_EQ(set.Peek(MapSetPart::kRoadLayerFiles), nullptr);
        EXPECT_FALSE(set.IsRoadLayerListLoaded());
        ASSERT_NE(set.GetRoadNetwork(), nullptr);
        EXPECT_NE(dynamic_cast<CSegmentGeometry*>(set.Peek(MapSetPart::kSegmentGeometry)), nullptr);
        EXPECT_NE(dynamic_cast<CMapSegmentIndex*>(set.Peek(MapSetPart::kSegmentIndexReader)), nullptr)
            << "the geometry follows roads across features through the index";
        EXPECT_NE(dynamic_cast<CConnectionFinderImpl*>(set.GetConnectionFinderImpl()), nullptr);
        EXPECT_NE(dynamic_cast<CRouteHelper*>(set.GetRouteHelper()), nullptr);
        EXPECT_NE(dynamic_cast<CRestrictionLoader*>(set.GetRestrictionLoader()), nullptr);
        EXPECT_NE(dynamic_cast<CRoadPositionFinder*>(set.GetRoadPositionFinder()), nullptr);
        auto* network = static_cast<CRoadNetworkPart*>(set.GetRoadNetwork());
        EXPECT_EQ(network->Network().RecordSources().access, &records);
        EXPECT_EQ(network->Network().RecordSources().layerData, &layerData);

        EXPECT_NE(dynamic_cast<CLaneTablePart*>(set.GetLaneTable()), nullptr);
        auto* holder = dynamic_cast<CConnectionFinderPart*>(set.GetConnectionFinder());
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(&holder->Impl(), set.Peek(MapSetPart::kConnectionFinderImpl));

        // The fixture's records have no decoders of kinds 20, 11 and 24: no loaders of them.
        EXPECT_EQ(set.GetTileLoader(), nullptr);
        EXPECT_EQ(set.GetBaseTileLoader(), nullptr);
        EXPECT_EQ(set.GetLinkTable(), nullptr);
        EXPECT_NE(dynamic_cast<CCellIndexPart*>(set.GetCellIndex()), nullptr);
        EXPECT_NE(dynamic_cast<CLevelQueryPart*>(set.GetLevelQuery()), nullptr);
        EXPECT_NE(network->Network().RecordSources().levels, nullptr);
        EXPECT_NE(dynamic_cast<CConnectionSession*>(set.GetConnectionSession(nullptr)), nullptr);
        // No class over layer data yet.
        EXPECT_EQ(set.GetTimeRules(), nullptr);
        EXPECT_EQ(set.GetRoutingLayers(), nullptr);
        EXPECT_EQ(set.HasRoutableLayers(), 0);
        EXPECT_EQ(set.GetLayerRecordReader(0, 0), nullptr);
    }
    // Without records and without layer data nothing is made.
    CMapSetPartsFactory service;
    CMapListNode* bare = new CMapListNode;
    CMapListNode::Init(bare, new CMapContext, nullptr, true);
    {
        CMapSet set(bare, &service);
        EXPECT_EQ(set.GetRoadNetwork(), nullptr);
        EXPECT_EQ(set.GetNodeDecoder(), nullptr);
    }
    delete bare;
    delete node;
}

// A polyline of another layer that runs along a road is covered by the road's segments, in
// the polyline's direction, through the road network the map set made.
TEST_F(MapSetParts, TheRoadNetworkCoversAPolylineWithTheSegmentsOfTheRoadAlongIt)
{
    constexpr uint32_t kPolylines = 45;
    records.AddLayer(kPolylines, 13, 65, 0);
    Add(kPolylines, 7, {{100, 0}, {100, 100}, {100, 200}});
    Add(kPolylines, 8, {{100, 200}, {100, 100}, {100, 0}});
    Add(kPolylines, 9, {{0, 500}, {100, 500}});
    // A road's segment references live in the engine's item allocators.
    const EngAllocatorConfig pool{kEngAllocatorPool, nullptr, 0, nullptr, nullptr, nullptr, nullptr};
    ASSERT_EQ(EngCreateAllocators(pool, pool), 1);
    struct Allocators {
        ~Allocators() { EngFreeAllocators(); }
    } allocators;
    CLayerData layerData;
    auto* context = new CMapContext;
    context->layerData = &layerData;
    std::unique_ptr<CMapListNode> node(new CMapListNode);
    CMapListNode::Init(node.get(), context, nullptr, true);
    CMapSetPartsFactory parts(&records);
    CMapSet set(node.get(), &parts);
    {
        auto* network = static_cast<CRoadNetworkPart*>(set.GetRoadNetwork());
        ASSERT_NE(network, nullptr);
        const uint16_t roads[] = {static_cast<uint16_t>(kFeatureLayer)};
        const auto cover = [&](uint32_t record, std::vector<std::array<int32_t, 4>>& ends) {
            CSegmentList covered;
            const int r = network->Network().QueryLayerLevel(kPolylines, record, record, roads, 1, 0, covered);
            ends.clear();
            for (uint32_t i = 0; i < covered.GetCount(); ++i) {
                const CRoadSegment& s = *covered.GetAtConst(i);
                ends.push_back({s.endAx >> 1, s.endAy >> 1, s.endBx >> 1, s.endBy >> 1});
                EXPECT_EQ(s.featureId.recordNumber, 2u) << "the road along the polyline";
            }
            return r;
        };
        std::vector<std::array<int32_t, 4>> ends;
        ASSERT_EQ(cover(7, ends), 1);
        ASSERT_FALSE(ends.empty());
        EXPECT_EQ(ends.front()[0], 100);
        EXPECT_EQ(ends.front()[1], 0);
        EXPECT_EQ(ends.back()[2], 100);
        EXPECT_EQ(ends.back()[3], 200);
        const auto forward = ends;
        ASSERT_EQ(cover(8, ends), 1);
        ASSERT_EQ(ends.size(), forward.size());
        for (size_t i = 0; i < ends.size(); ++i) {
            const std::array<int32_t, 4>& f = forward[forward.size() - 1 - i];
            EXPECT_EQ(ends[i], (std::array<int32_t, 4>{f[2], f[3], f[0], f[1]})) << i;
        }
        // No road runs along it.
        EXPECT_EQ(cover(9, ends), 0);
    }
}

// The road network the map set made reads a segment's speed limit through the set's route
// helper: the entry of the segment's start end in the speed-limit tile there, over the
// segment's point range; none where no tile lies.
TEST_F(MapSetParts, TheRoadNetworkReadsASegmentsSpeedLimitThroughTheRouteHelper)
{
    constexpr uint32_t kArcLayer = 50;
    constexpr uint32_t kSpeedLayer = 51;
    constexpr uint32_t kArcCell = 5;
    CMapRoutingRecord& r = config.records[0];
    r.rdbLayers[0] = kArcLayer;
    r.specialLayers[CMapRoutingRecord::kSpeedLimLayer] = kSpeedLayer;
    records.AddLayer(kArcLayer, 17, 62, 0);
    records.AddLayer(kSpeedLayer, 21, 63, 0);
    // Road 2's points 0-2 as one arc, its ends coded 20 and 21.
    CFixtureRoadNetwork::Arc arc;
    arc.layer = kArcLayer;
    arc.cell = kArcCell;
    arc.record = 1;
    CArcRecordValues& v = arc.values;
    v.endA = {100, 0};
    v.endB = {100, 200};
    v.recordNumber = 2;
    v.value = 2;
    v.nodeA = 0;
    v.nodeB = 2;
    v.oneWay = 2;
    v.endWordA = 1;
    v.endWordB = 1;
    v.length = 200;
    v.cost = 2000;
    v.endCodes[0] = 20;
    v.endCodes[1] = 21;
    records.AddArc(arc);
    CFixtureRoadNetwork::SpeedTile tile;
    tile.layer = kSpeedLayer;
    tile.cell = 9;
    tile.point = {100, 200};   // the start of the arc turned round
    tile.entries = {20, 70, 21, 50};
    records.AddSpeedTile(tile);

    const EngAllocatorConfig pool{kEngAllocatorPool, nullptr, 0, nullptr, nullptr, nullptr, nullptr};
    ASSERT_EQ(EngCreateAllocators(pool, pool), 1);
    struct Allocators {
        ~Allocators() { EngFreeAllocators(); }
    } allocators;
    CLayerData layerData;
    auto* context = new CMapContext;
    context->layerData = &layerData;
    std::unique_ptr<CMapListNode> node(new CMapListNode);
    CMapListNode::Init(node.get(), context, nullptr, true);
    CMapSetPartsFactory parts(&records);
    CMapSet set(node.get(), &parts);
    auto* network = static_cast<CRoadNetworkPart*>(set.GetRoadNetwork());
    ASSERT_NE(network, nullptr);
    auto* arcs = dynamic_cast<CArcDecoder*>(set.GetArcDecoder());
    ASSERT_NE(arcs, nullptr);
    const auto segment = [&](bool reversed) {
        CRoadSegment s;
        EXPECT_EQ(arcs->LoadByAddress(0, 0, kArcCell, 1), 1);
        arcs->DecodeSegment(0, reversed ? 1 : 0, &s);
        return s;
    };
    CShapeEntryArray* entries = nullptr;
    ASSERT_NE(*CShapeEntryArray::Create(&entries), nullptr);
    ASSERT_EQ(network->Network().GetSegmentShapeEntries(segment(true), &entries), 1);
    ASSERT_EQ(CShapeEntryArray::GetCount(&entries), 1);
    const CShapeEntry* e = CShapeEntryArray::GetAt(&entries, 0);
    EXPECT_EQ(e->value, 50);   // end B's code 21
    EXPECT_EQ(e->start, 0);
    EXPECT_EQ(e->end, 2);
    EXPECT_EQ(e->code, CRouteHelper::kLimit);
    EXPECT_EQ(network->Network().GetSegmentShapeEntries(segment(false), &entries), 0);
    EXPECT_EQ(CShapeEntryArray::GetCount(&entries), 0);
    CShapeEntryArray::Delete(&entries);
}

// The tile loaders, the lane table and the node map over records of their kinds: the junction
// rules and lanes of the fixture's layers at a junction, and the decoders of every kind of the
// engine for the point and link loaders.
TEST_F(MapSetParts, TheTileLoadersLaneTableAndNodeMapAreMadeOverTheirRecordKinds)
{
    constexpr uint32_t kRuleLayer = 70;
    constexpr uint32_t kLaneLayer = 71;
    junction_fixture::JunctionFixture junctions;
    junctions.AddLayer(kRuleLayer, 20, 50, 0);
    junctions.AddLayer(kLaneLayer, 23, 51, 0);
    junction_fixture::JunctionFixture::RuleRecord rule;
    rule.layer = kRuleLayer;
    rule.cell = 4;
    rule.point = {100, 0};
    rule.timeRules.push_back(junction_fixture::TimeRule(1, 0, "1NNYYYYYYN00000000080018000"));
    junctions.AddRules(rule);
    EngSetRecordDecoderKinds(&junctions);
    CLayerData layerData;
    auto* context = new CMapContext;
    context->layerData = &layerData;
    auto* node = new CMapListNode;
    CMapListNode::Init(node, context, nullptr, true);
    CMapSetPartsFactory parts(&junctions);
    {
        CMapSet set(node, &parts);
        auto* rules = dynamic_cast<CTileLoaderPart*>(set.GetTileLoader());
        ASSERT_NE(rules, nullptr);
        EXPECT_EQ(&rules->MapSet(), &set);
        ASSERT_NE(rules->Decoder(), nullptr);
        EXPECT_EQ(rules->Decoder()->kind, 20);
        ASSERT_EQ(rules->Loader().Load({100, 0}, kRuleLayer), 1);
        EXPECT_EQ(static_cast<CJunctionRuleRecordDecoder*>(rules->Decoder())->timeRuleCount, 1);
        EXPECT_EQ(rules->Loader().Load({0, 0}, kRuleLayer), 0) << "no rules there";
        EXPECT_EQ(set.GetTileLoader(), rules);
        auto* lanes = dynamic_cast<CLaneTablePart*>(set.GetLaneTable());
        ASSERT_NE(lanes, nullptr);
        EXPECT_EQ(&lanes->MapSet(), &set);

        // No engine allocator: no node map.
        set.ResetNodeMap();
        EXPECT_EQ(set.GetNodeMap(), nullptr);
        const EngAllocatorConfig pool{kEngAllocatorPool, nullptr, 0, nullptr, nullptr, nullptr, nullptr};
        ASSERT_EQ(EngCreateAllocators(pool, pool), 1);
        set.ResetNodeMap();
        auto* map = dynamic_cast<CNodeMapPart*>(set.GetNodeMap());
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->Map().Size(), 0u);
        set.FreeNodeMap();
        EXPECT_EQ(set.GetNodeMap(), nullptr);
        EngFreeAllocators();
    }
    CRecordDecoderKinds engineKinds;
    EngSetRecordDecoderKinds(&engineKinds);
    {
        CMapSet set(node, &parts);
        const struct Case {
            const char* name;
            CMapSetPart* (CMapSet::*get)();
            int kind;
        } cases[] = {
            {"junction rules", &CMapSet::GetTileLoader, 20},
            {"point records", &CMapSet::GetBaseTileLoader, 11},
            {"link records", &CMapSet::GetLinkTable, 24},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            auto* loader = dynamic_cast<CTileLoaderPart*>((set.*c.get)());
            ASSERT_NE(loader, nullptr);
            ASSERT_NE(loader->Decoder(), nullptr);
            EXPECT_EQ(loader->Decoder()->kind, c.kind);
        }
    }
    EngSetRecordDecoderKinds(&records);
    delete node;
}

// The cell index walks a feature's arcs from a segment's end to where the feature is known: at
// the segment geometry's current level, so a walk at level 0 ends at the next arc of that level
// and one at level 1 runs on to the level-1 arc's far end.
TEST_F(MapSetParts, TheCellIndexWalksArcsToWhereTheGeometrysLevelKnowsTheFeature)
{
    constexpr uint32_t kLevel0 = 42;
    constexpr uint32_t kLevel1 = 43;
    constexpr uint32_t kFeature = 77;
    CMapRoutingRecord& r = config.records[0];
    config.settings.routingSetCount = 2;
    r.routingSetCount = 2;
    r.rdbLayers[0] = kLevel0;
    r.rdbLayers[1] = kLevel1;
    r.primLsQty = 2;
    records.AddLayer(kLevel0, 17, 62, 0);
    records.AddLayer(kLevel1, 17, 63, 0);
    const GeoMapPoint a{0, 1000}, b{100, 1000}, c{200, 1000}, d{300, 1000};
    const auto addArc = [this](uint32_t layer, uint32_t record, GeoMapPoint from, GeoMapPoint to, uint16_t nodeA,
                               uint16_t nodeB, uint32_t length, uint32_t cost) {
        CFixtureRoadNetwork::Arc arc;
        arc.layer = layer;
        arc.cell = 3;
        arc.record = record;
        CArcRecordValues& v = arc.values;
        v.endA = from;
        v.endB = to;
        v.recordNumber = kFeature;
        v.value = 1;
        v.nodeA = nodeA;
        v.nodeB = nodeB;
        v.oneWay = 2;
        v.endWordA = 1;
        v.endWordB = 1;
        v.length = length;
        v.cost = cost;
        records.AddArc(arc);
    };
    addArc(kLevel0, 1, a, b, 0, 2, 100, 10);
    addArc(kLevel0, 2, b, c, 2, 5, 100, 20);
    addArc(kLevel0, 3, c, d, 5, 9, 100, 30);
    addArc(kLevel1, 1, a, d, 0, 9, 300, 60);

    CLayerData layerData;
    auto* context = new CMapContext;
    context->layerData = &layerData;
    auto* node = new CMapListNode;
    CMapListNode::Init(node, context, nullptr, true);
    CMapSetPartsFactory parts(&records);
    {
        CMapSet set(node, &parts);
        auto* index = dynamic_cast<CCellIndexPart*>(set.GetCellIndex());
        ASSERT_NE(index, nullptr);
        EXPECT_EQ(set.GetCellIndex(), index);
        auto* geometry = dynamic_cast<CSegmentGeometry*>(set.Peek(MapSetPart::kSegmentGeometry));
        ASSERT_NE(geometry, nullptr);
        CFeatureEndKey key;
        key.recordNumber = kFeature;
        key.value = 1;
        key.node = 0;
        CRoadSegment start;
        start.endBx = 2 * a.x;
        start.endBy = 2 * a.y;
        const struct Case {
            uint32_t level;
            uint32_t arcs;
            uint32_t length;
            uint32_t cost;
        } cases[] = {{0, 1, 100, 10}, {1, 3, 300, 60}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.level);
            ASSERT_EQ(geometry->SetLevel(c.level), 1);
            CSegmentList first;
            CSegmentList second;
            CWalkResult collector(first, second);
            ASSERT_EQ(index->Walk().WalkFeature(key, start, 1, 0, 0, 0, collector, 0), 1);
            EXPECT_EQ(first.GetCount(), c.arcs);
            EXPECT_EQ(collector.Summary(0).length, c.length);
            EXPECT_EQ(collector.Summary(0).cost, c.cost);
            first.Clear();
            second.Clear();
        }
        EXPECT_EQ(index->Walk().Find({2 * d.x, 2 * d.y}, key, nullptr), 1);
        CFeatureEndKey other = key;
        other.value = 2;
        EXPECT_EQ(index->Walk().Find({2 * d.x, 2 * d.y}, other, nullptr), 0) << "no arc of that feature";
    }
    delete node;
}

// The position finder asks the map set's road network about a segment of the approximated map
// and measures along the chain of the map set's chain decoder: feature 500's stretch 2-5 is
// entry 1 of chain (3, 1), whose polyline runs along the feature's eight points from (0, 0) to
// (28, 0).
TEST_F(MapSetParts, ThePositionFinderPlacesAPointOnTheChainOfASegment)
{
    constexpr uint32_t kSuperArcs = 20;
    constexpr uint32_t kChainFeatures = 21;
    constexpr uint16_t kApproxMap = 1;
    constexpr uint16_t kChainWord = kApproxMap | 2 << 7;
    constexpr double kUnit = CFixtureSegmentGeometry::kDegreesPerUnit;
    config.records.resize(2);
    CMapRoutingRecord& approx = config.records[kApproxMap];
    approx.mapType = CMapRoutingRecord::kApproximated;
    approx.routingSetCount = 3;
    approx.groupCount = 3;
    approx.groupLayers[2] = kChainFeatures;
    config.approximated.set = 1;
    config.approximated.mapIndex = kApproxMap;
    config.approximated.superArcLayer = kSuperArcs;
    records.AddLayer(kSuperArcs, 18, 50, kApproxMap);
    records.AddLayer(kChainFeatures, 13, 70, kApproxMap);
    AddChainedFeature500(records, kSuperArcs, kChainFeatures, kChainWord);
    const auto stretch = [](uint16_t a, uint16_t b) {
        CRoadSegment s;
        s.featureId = {500, 1, kChainWord};
        s.endWordA = a;
        s.endWordB = b;
        s.endAx = 2 * 4 * a;
        s.endBx = 2 * 4 * b;
        s.attributes = CRoadSegment::kFilled | CRoadSegment::kSourceChainPiece << 5;
        return s;
    };

    CLayerData layerData;
    auto* context = new CMapContext;
    context->layerData = &layerData;
    auto* node = new CMapListNode;
    CMapListNode::Init(node, context, nullptr, true);
    CMapSetPartsFactory parts(&records);
    {
        CMapSet set(node, &parts);
        auto* finder = dynamic_cast<CRoadPositionFinder*>(set.GetRoadPositionFinder());
        ASSERT_NE(finder, nullptr);
        EXPECT_EQ(set.GetRoadPositionFinder(), finder);

        // (13, 3) falls on the stretch's edge 3-4 at (13, 0): 13/28 along the chain and 5/12 of
        // the stretch from its end A, which way round it is given.
        const struct Way {
            uint16_t a;
            uint16_t b;
            int flag;   // 1: the stretch runs the entry's way
            double fraction;
        } ways[] = {{2, 5, 1, 5.0 / 12.0}, {5, 2, 0, 7.0 / 12.0}};
        CRoadPosition p;
        int flag = -1;
        for (const Way& w : ways) {
            SCOPED_TRACE(w.a);
            p = CRoadPosition{};
            ASSERT_EQ(finder->MakePosition(GeoPoint{13 * kUnit, 3 * kUnit}, stretch(w.a, w.b), p, &flag), 1);
            EXPECT_EQ(p.chainCell, 3u);
            EXPECT_EQ(p.chainRecord, 1u);
            EXPECT_EQ(p.entryIndex, 1);
            EXPECT_EQ(p.node, 3);
            EXPECT_EQ(flag, w.flag);
            EXPECT_NEAR(p.entryFraction, w.fraction, 1e-6);
            EXPECT_NEAR(p.chainFraction, 13.0 / 28.0, 1e-6);
            EXPECT_EQ(p.x, 13);
            EXPECT_EQ(p.y, 0);
        }

        CRoadSegment entry;
        ASSERT_EQ(finder->GetEntrySegment(p, entry), 1);
        EXPECT_EQ(entry.endAx >> 1, 10);
        EXPECT_EQ(entry.endBx >> 1, 20);
        CSegmentList first;
        CSegmentList second;
        CWalkResult collector(first, second);
        // A chain of one-way code 0 is left in mode 0 towards its first end only: entries 1 and 0,
        // the first cut at the position.
        ASSERT_EQ(finder->QueryConnections(p, 0, 0, collector), 1);
        ASSERT_EQ(collector.Count(), 1);
        EXPECT_EQ(collector.Summary(0).direction, 0);
        ASSERT_EQ(first.GetCount(), 2u);
        EXPECT_EQ(first.GetAtConst(0)->endAx >> 1, 13);
        EXPECT_EQ(first.GetAtConst(1)->endBx >> 1, 0);

        // At either end of the stretch, either way round: 0.0 where the entry starts (8, 0), 1.0
        // where it ends (20, 0); the node is the stretch's first.
        const struct End {
            uint16_t a;
            uint16_t b;
            int32_t x;
            double fraction;
        } ends[] = {{2, 5, 8, 0.0}, {2, 5, 20, 1.0}, {5, 2, 20, 1.0}, {5, 2, 8, 0.0}};
        for (const End& e : ends) {
            SCOPED_TRACE(testing::Message() << e.a << "-" << e.b << " at " << e.x);
            CRoadPosition at;
            at.x = e.x;
            ASSERT_EQ(finder->FillFromSegmentEnd(stretch(e.a, e.b), at), 1);
            EXPECT_EQ(at.entryIndex, 1);
            EXPECT_EQ(at.node, e.a);
            EXPECT_EQ(at.chainFraction, e.fraction);
            EXPECT_EQ(at.entryFraction, e.fraction);
        }

        // A feature without a chain record and an arc of the detail map: no position.
        CRoadSegment lost = stretch(2, 5);
        lost.featureId.recordNumber = 501;
        EXPECT_EQ(finder->MakePosition(GeoPoint{13 * kUnit, 0.0}, lost, p, &flag), 0);
        CRoadSegment arc = CFixtureSegmentGeometry::Segment(records.Features().front(), 0);
        EXPECT_EQ(finder->MakePosition(GeoPoint{50 * kUnit, 0.0}, arc, p, &flag), 0);
    }
    delete node;
}

// Every feature of the layer set's group layers with a shape point exactly at the point, with
// its group and the point's index; a point between shape points is no hit.
TEST_F(MapSetParts, TheSegmentIndexFindsTheFeaturesWithAShapePointAtThePoint)
{
    CMapSegmentIndex index(records);
    ASSERT_TRUE(index.Ready());
    struct Case {
        const char* name;
        uint32_t first, end;
        GeoMapPoint point;
        std::vector<std::vector<uint32_t>> hits;   // record, group, point index, point count
    } cases[] = {
        {"the junction in both groups", 0, 2, {100, 0}, {{1, 0, 1, 2}, {2, 0, 0, 3}, {3, 1, 1, 3}}},
        {"the first group only", 0, 1, {100, 0}, {{1, 0, 1, 2}, {2, 0, 0, 3}}},
        {"a groups end beyond the record's groups", 1, 9, {100, 0}, {{3, 1, 1, 3}}},
        {"an inner shape point", 0, 2, {100, 100}, {{2, 0, 1, 3}}},
        {"inside a box, off the shape points", 0, 2, {100, 50}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ISegmentIndex::Hit> hits{ISegmentIndex::Hit{}};
        ASSERT_EQ(index.Query(0, c.first, c.end, c.point, hits), 1);
        std::vector<std::vector<uint32_t>> seen;
        for (const ISegmentIndex::Hit& h : hits) {
            EXPECT_EQ(h.recordNumber, h.value) << "cell and record index of the fixture's feature";
            seen.push_back({h.value, h.group, static_cast<uint32_t>(h.pointIndex), h.pointCount});
        }
        EXPECT_EQ(seen, c.hits);
    }
    std::vector<ISegmentIndex::Hit> hits;
    EXPECT_EQ(index.Query(1, 0, 2, {100, 0}, hits), 0) << "no such layer set";
    CRoutingConfig::SetCurrent(nullptr);
    EXPECT_EQ(index.Query(0, 0, 2, {100, 0}, hits), 0) << "no configuration";
    CRoutingConfig::SetCurrent(&config);
}

TEST_F(MapSetParts, ARecordThatCannotBeReadFailsTheIndexQuery)
{
    CFixtureRoadNetwork::Feature broken;
    broken.layer = kFeatureLayer;
    broken.cell = 9;
    broken.record = 9;
    broken.points = {{100, 0}, {0, 100}};
    broken.broken = true;
    records.AddFeature(broken);
    CMapSegmentIndex index(records);
    std::vector<ISegmentIndex::Hit> hits;
    EXPECT_EQ(index.Query(0, 0, 2, {100, 0}, hits), 0);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(index.Query(0, 0, 2, {100, 200}, hits), 1) << "elsewhere the records read";
    EXPECT_EQ(hits.size(), 1u);
}

// A map set learns whether the configuration mapped any routing layers from the routing-layer
// map that the map-set configuration's check built.
TEST_F(MapSetParts, TheRoutingLayerMappingsAreThoseTheConfigurationsCheckLeft)
{
    struct Source final : IRoutingLayerMappingSource {
        bool HasRoutingLayers() const override { return true; }
        uint32_t LayerCount() const override { return 8; }
        int GetMapping(uint32_t layer, uint8_t (&out)[4]) const override
        {
            out[0] = static_cast<uint8_t>(layer);
            out[1] = out[2] = out[3] = 0;
            return layer == 2 || layer == 5 ? 1 : 0;
        }
        uint32_t ClassCount() const override { return 8; }
    };
    CMapSetPartsFactory parts(&records);
    EXPECT_EQ(parts.RoutingLayerMappings(), 0u);
    ASSERT_EQ(RoutingLayerMap::Check(Source{}), 1);
    EXPECT_EQ(parts.RoutingLayerMappings(), 2u);
    RoutingLayerMap::Free();
    EXPECT_EQ(parts.RoutingLayerMappings(), 0u);
}

// The service's factory goes in only where no other is, and out only when it is the one in.
TEST_F(MapSetParts, TheServiceInstallsItsFactoryOnlyInPlaceOfNone)
{
    CMapSetPartsFactory other;
    CMapSetSessions::SetPartsFactory(&other);
    CMapSetPartsFactory::Install();
    EXPECT_EQ(CMapSetSessions::GetPartsFactory(), &other);
    CMapSetPartsFactory::Uninstall();
    EXPECT_EQ(CMapSetSessions::GetPartsFactory(), &other);
    CMapSetSessions::SetPartsFactory(nullptr);
    CMapSetPartsFactory::Install();
    EXPECT_EQ(CMapSetSessions::GetPartsFactory(), &CMapSetPartsFactory::Service());
    CMapSetPartsFactory::Uninstall();
    EXPECT_EQ(CMapSetSessions::GetPartsFactory(), nullptr);
}

}  // namespace
