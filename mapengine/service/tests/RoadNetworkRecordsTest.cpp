// The road network's record reads over the map database's readers: the records, rules, cells
// and costs of arcs and chain pieces, and the hand-over of costs to the record filter.
#include "CArcDecoder.h"
#include "CFixtureSegmentGeometry.h"
#include "ChainedFeatureFixture.h"
#include "CJunctionRules.h"
#include "CLayerQuery.h"
#include "CLayerRecordField.h"
#include "CNodeDecoder.h"
#include "CRoadNetwork.h"
#include "CRoadNetworkView.h"
#include "CRouteHelper.h"
#include "CRoutingLayerMap.h"
#include "CRoutingMapServices.h"
#include "CSegmentAttributeReader.h"
#include "CSegmentGeometry.h"
#include "CSegmentList.h"
#include "EngAllocators.h"
#include "EnginePoolTest.h"
#include "JunctionFixture.h"
#include "MapDatabaseServices.h"
#include "RoutingMapServices.h"
#include "RoadNetworkTimeChecks.h"
#include "RoutingSegmentCostHook.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using cvnMapTesting::CFixtureRoadNetwork;
using cvnMapTesting::CFixtureSegmentGeometry;
using junction_fixture::JunctionFixture;
using junction_fixture::TimeRule;

// Map 0, a detail map: its level-0 arcs, the road features, a level whose layer holds no arcs,
// its rule and speed-limit layers. Map 1, approximated: its chain records and features.
constexpr uint32_t kArcLayer = 10;
constexpr uint32_t kFeatureLayer = 11;
constexpr uint32_t kPlainLayer = 12;
constexpr uint32_t kSuperArcs = 20;
constexpr uint32_t kChainFeatures = 21;
constexpr uint32_t kRuleLayer = 30;
constexpr uint32_t kSpeedLayer = 31;
constexpr uint16_t kApproxMap = 1;
constexpr uint16_t kChainWord = kApproxMap | 2 << 7;
constexpr uint32_t kArcCell = 5;

const std::string kAlways = "CNN000100000031000000002359";
const CDateTime kMonday7(2009, 6, 1, 7, 30);   // 1 June 2009 is a Monday
const CDateTime kSaturday7(2009, 6, 6, 7, 30);

// The record filter's calls: the last record it was handed, and what it answers.
struct FilterCalls {
    int count = 0;
    CSegmentCostRecord last{};
    uint32_t speedCategory = 0;
    int answer = 1;
};
FilterCalls g_filter;

int CountingFilter(CSegmentCostRecord& record)
{
    ++g_filter.count;
    g_filter.last = record;
    g_filter.speedCategory = record.attributes != nullptr ? record.attributes->GetValue(1) : 99;
    return g_filter.answer;
}

class RoadNetworkRecordsTest : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        // Segment reference lists come from the engine's allocators.
        const EngAllocatorConfig pool{kEngAllocatorPool, nullptr, 0, nullptr, nullptr, nullptr, nullptr};
        ASSERT_EQ(EngCreateAllocators(pool, pool), 1);
        g_filter = FilterCalls{};
        ASSERT_TRUE(CFixtureSegmentGeometry::MakeConfig(config));
        config.records.resize(2);
        CMapRoutingRecord& detail = config.records[0];
        detail.routingSetCount = 2;
        detail.rdbLayers[0] = kArcLayer;
        detail.rdbLayers[1] = kPlainLayer;
        detail.specialLayers[CMapRoutingRecord::kTodLayer] = kRuleLayer;
        detail.specialLayers[CMapRoutingRecord::kSpeedLimLayer] = kSpeedLayer;
        // Attribute 1 (speed category): bits 0-2 of route byte 1; 35 (gate): its bit 7.
        detail.routeByteTable[1] = RouteAttributeEntry{0, 3, 0, 0};
        detail.routeByteTable[35] = RouteAttributeEntry{0, 1, 7, 0};
        CMapRoutingRecord& approx = config.records[kApproxMap];
        approx.mapType = CMapRoutingRecord::kApproximated;
        approx.routingSetCount = 3;
        approx.groupCount = 3;
        approx.groupLayers[2] = kChainFeatures;
        config.approximated.set = 1;
        config.approximated.mapIndex = kApproxMap;
        config.approximated.superArcLayer = kSuperArcs;
        config.mapService = &services;
        CRoutingConfig::SetCurrent(&config);
        EngSetRecordDecoderKinds(&fixture);

        CFixtureRoadNetwork& net = fixture.net;
        net.scale = &config.coordScale;
        net.AddLayer(kArcLayer, 17, 40, 0);
        net.AddLayer(kFeatureLayer, 13, 41, 0);
        net.AddLayer(kPlainLayer, 13, 42, 0);
        net.AddLayer(kSpeedLayer, 21, 43, 0);
        net.AddLayer(kSuperArcs, 18, 50, kApproxMap);
        net.AddLayer(kChainFeatures, 13, 60, kApproxMap);
        fixture.AddLayer(kRuleLayer, 20, 44, 0);
        // Feature 7 runs east from (0, 0) to (100, 0), then north to (100, 100); arc 1 is its
        // points 0-2 (arms 1 and 2), arc 2 its points 2-4 (arms 3 and 4).
        CFixtureRoadNetwork::Feature f;
        f.layer = kFeatureLayer;
        f.cell = 7;
        f.record = 7;
        f.points = {{0, 0}, {40, 0}, {100, 0}, {100, 60}, {100, 100}};
        f.block.presence = 1;
        net.AddFeature(f);
        AddArc(1, {0, 0}, {100, 0}, 0, 2, 1, 2);
        AddArc(2, {100, 0}, {100, 100}, 2, 4, 3, 4);
        AddChainOfFeature500();

        arcs = std::make_unique<CArcDecoder>(nullptr, fixture);
        nodes = std::make_unique<CNodeDecoder>(nullptr, fixture);
        attributes = std::make_unique<CSegmentAttributeReader>(nullptr, fixture);
        segments = std::make_unique<CSegmentGeometry>(nullptr, fixture, *attributes, nullptr, nullptr);
        rules = std::make_unique<CJunctionRules>(nullptr, &fixture);
        view = std::make_unique<CRoadNetworkView>(net);
        routeHelper = std::make_unique<CRouteHelper>(nullptr, *arcs, &fixture);
        geometry = std::make_unique<CFixtureSegmentGeometry>(net);
        roads = std::make_unique<CRoadNetwork>(*geometry, nullptr, nodes.get(), attributes.get());
        sources.access = &fixture;
        sources.arcs = arcs.get();
        sources.segments = segments.get();
        sources.rules = rules.get();
        sources.view = view.get();
        sources.routeHelper = routeHelper.get();
        sources.layerData = &layerData;
        roads->SetRecordSources(sources);
    }
    void TearDown() override
    {
        roads.reset();
        geometry.reset();
        routeHelper.reset();
        view.reset();
        rules.reset();
        segments.reset();
        attributes.reset();
        nodes.reset();
        arcs.reset();
        RoutingLayerMap::Free();
        EngSetRecordDecoderKinds(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        EngFreeAllocators();
        EnginePoolTest::TearDown();
    }

    void AddArc(uint32_t record, GeoMapPoint a, GeoMapPoint b, uint16_t nodeA, uint16_t nodeB, uint8_t armA,
                uint8_t armB)
    {
        CFixtureRoadNetwork::Arc arc;
        arc.layer = kArcLayer;
        arc.cell = kArcCell;
        arc.record = record;
        CArcRecordValues& v = arc.values;
        v.endA = a;
        v.endB = b;
        v.recordNumber = 7;
        v.value = 7;
        v.nodeA = nodeA;
        v.nodeB = nodeB;
        v.oneWay = 2;
        v.endWordA = 1;
        v.endWordB = 1;
        v.length = 100 * record;
        v.cost = 1000 * record;
        v.armA = armA;
        v.armB = armB;
        v.endCodes[0] = static_cast<uint8_t>(10 * record);
        v.endCodes[1] = static_cast<uint8_t>(10 * record + 1);
        v.routeBytes[0] = 0x05;   // speed category 5, no gate
        v.routePresence = 1;
        v.flagPresent = 1;   // the route bytes count only with the flag byte
        fixture.net.AddArc(arc);
    }
    // Feature 500 of the approximated map runs over chain record (3, 1) in stretches 0-2, 2-5
    // and 5-7; its attribute record points at the second.
    void AddChainOfFeature500() { AddChainedFeature500(fixture.net, kSuperArcs, kChainFeatures, kChainWord); }
    // The readers keep the arc they loaded last: after a change of the arcs they start anew.
    void ReloadArcs()
    {
        routeHelper.reset();
        segments.reset();
        arcs = std::make_unique<CArcDecoder>(nullptr, fixture);
        segments = std::make_unique<CSegmentGeometry>(nullptr, fixture, *attributes, nullptr, nullptr);
        routeHelper = std::make_unique<CRouteHelper>(nullptr, *arcs, &fixture);
        sources.arcs = arcs.get();
        sources.segments = segments.get();
        sources.routeHelper = routeHelper.get();
        roads->SetRecordSources(sources);
    }
    CRoadSegment Arc(uint32_t record, bool reversed)
    {
        CRoadSegment s;
        EXPECT_EQ(arcs->LoadByAddress(0, 0, kArcCell, record), 1);
        arcs->DecodeSegment(0, reversed ? 1 : 0, &s);
        return s;
    }
    static CRoadSegment Stretch(uint16_t a, uint16_t b, uint32_t levelSlot = 0)
    {
        CRoadSegment s;
        s.featureId = {500, 1, kChainWord};
        s.endWordA = a;
        s.endWordB = b;
        s.attributes = CRoadSegment::kFilled | CRoadSegment::kSourceChainPiece << 5 | levelSlot;
        return s;
    }

    CRoutingConfig config;
    CRoutingMapServices services;
    JunctionFixture fixture;
    CLayerData layerData;
    std::unique_ptr<CArcDecoder> arcs;
    std::unique_ptr<CNodeDecoder> nodes;
    std::unique_ptr<CSegmentAttributeReader> attributes;
    std::unique_ptr<CSegmentGeometry> segments;
    std::unique_ptr<CJunctionRules> rules;
    std::unique_ptr<CRoadNetworkView> view;
    std::unique_ptr<CRouteHelper> routeHelper;
    std::unique_ptr<CFixtureSegmentGeometry> geometry;
    std::unique_ptr<CRoadNetwork> roads;
    CRoadRecordSources sources;
};

TEST_F(RoadNetworkRecordsTest, AttributeRecordsOfArcsAndChainPieces)
{
    for (const bool reversed : {false, true}) {
        CChainEntry record{};
        int direction = -1;
        ASSERT_EQ(roads->GetSegmentAttributeRecord(Arc(2, reversed), record, nullptr, &direction), 1);
        EXPECT_EQ(record.recordNumber, 7u);
        EXPECT_EQ(record.value, 7);
        EXPECT_EQ(record.featureWord, 0);
        EXPECT_EQ(record.firstNode, 2);
        EXPECT_EQ(record.secondNode, 4);
        EXPECT_EQ(direction, reversed ? 0 : 1);
    }
    // A chain piece gives the chain entry that holds it, with or against the entry.
    for (const bool against : {false, true}) {
        CChainEntry record{};
        uint32_t node = 99;
        int direction = -1;
        ASSERT_EQ(roads->GetSegmentAttributeRecord(against ? Stretch(5, 2) : Stretch(2, 5), record, &node, &direction),
                  1);
        EXPECT_EQ(record.recordNumber, 500u);
        EXPECT_EQ(record.firstNode, 2);
        EXPECT_EQ(record.secondNode, 5);
        EXPECT_EQ(node, 1u);
        EXPECT_EQ(direction, against ? 0 : 1);
    }
    // Above level slot 0 a chain piece has no node record to read: 1, nothing written.
    CChainEntry untouched{1, 2, 3, 4, 5};
    EXPECT_EQ(roads->GetSegmentAttributeRecord(Stretch(2, 5, 1), untouched), 1);
    EXPECT_EQ(untouched.recordNumber, 1u);
    // No source, unfilled, an arc that is not in the map, or no arc reader.
    CRoadSegment sourceless = Arc(1, false);
    sourceless.attributes &= ~(3u << 5);
    EXPECT_EQ(roads->GetSegmentAttributeRecord(sourceless, untouched), 0);
    EXPECT_EQ(roads->GetSegmentAttributeRecord(CRoadSegment{}, untouched), 0);
    CRoadSegment missing = Arc(1, false);
    missing.featureId.recordNumber = 8;
    EXPECT_EQ(roads->GetSegmentAttributeRecord(missing, untouched), 0);
    CRoadNetwork bare(*geometry);
    EXPECT_EQ(bare.GetSegmentAttributeRecord(Arc(1, false), untouched), 0);
    EXPECT_EQ(bare.GetSegmentAttributeRecord(Stretch(2, 5), untouched), 0);
}

TEST_F(RoadNetworkRecordsTest, CostRecordsGoToTheRecordFilterInTheirTravelDirection)
{
    layerData.recordFilter = &CountingFilter;
    struct Case {
        const char* what;
        uint8_t oneWay;
        bool reversed;   // of the segment asked about
        int result;
        uint32_t backward;
        bool travelledReversed;
    } const cases[] = {
        {"both ways", 2, false, 1, 200, false},
        {"one way A to B", 0, false, 1, CSegmentCostRecord::kNotAllowed, false},
        {"one way, asked against it", 0, true, 1, CSegmentCostRecord::kNotAllowed, true},
        {"closed", 3, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        fixture.net.Arcs()[1].values.oneWay = c.oneWay;
        ReloadArcs();
        g_filter = FilterCalls{};
        CSegmentCostRecord record{};
        CLayerRecordField field;
        bool reversed = !c.travelledReversed;
        EXPECT_EQ(roads->GetSegmentCostRecord(Arc(2, c.reversed), record, field, &reversed), c.result) << c.what;
        if (c.result == 0) {
            EXPECT_EQ(g_filter.count, 0) << c.what;
            continue;
        }
        EXPECT_EQ(g_filter.count, 1) << c.what;
        EXPECT_EQ(g_filter.last.forwardCost, 200u) << c.what;   // the arc's stored length
        EXPECT_EQ(g_filter.last.backwardCost, c.backward) << c.what;
        EXPECT_EQ(g_filter.last.layer, 0) << c.what;
        EXPECT_EQ(g_filter.speedCategory, 5u) << c.what;   // the arc's route bytes
        EXPECT_EQ(reversed, c.travelledReversed) << c.what;
    }
    // The filter's refusal is the answer; without a filter the record is kept as it is.
    fixture.net.Arcs()[1].values.oneWay = 2;
    ReloadArcs();
    CSegmentCostRecord record{};
    CLayerRecordField field;
    g_filter.answer = 0;
    EXPECT_EQ(roads->GetSegmentCostRecord(Arc(2, false), record, field), 0);
    layerData.recordFilter = nullptr;
    EXPECT_EQ(roads->GetSegmentCostRecord(Arc(2, false), record, field), 1);
    EXPECT_EQ(record.forwardCost, 200u);
}

TEST_F(RoadNetworkRecordsTest, TheRoutingCostHookPenalisesAGateThroughTheRecord)
{
    config.settings.tractRdsAsGate = 1;
    config.settings.promoteSpeedCat[0] = -1;
    layerData.recordFilter = &RoutingSegmentCostHook;
    const uint32_t minimum = services.DistanceToLength(kMinGateLength);
    struct Case {
        uint8_t routeByte;
        uint32_t length;
        uint32_t expected;
    } const cases[] = {
        {0x05, 200, 200},                            // no gate: unchanged
        {0x85, 200, minimum},                        // a short gate costs the minimum
        {0x85, 50000, std::max(500000u, minimum)},   // a long one ten times its cost
    };
    for (const Case& c : cases) {
        fixture.net.Arcs()[1].values.routeBytes[0] = c.routeByte;
        fixture.net.Arcs()[1].values.length = c.length;
        ReloadArcs();
        CSegmentCostRecord record{};
        CLayerRecordField field;
        ASSERT_EQ(roads->GetSegmentCostRecord(Arc(2, false), record, field), 1);
        EXPECT_EQ(record.forwardCost, c.expected);
        EXPECT_EQ(record.backwardCost, c.expected);
    }
}

TEST_F(RoadNetworkRecordsTest, RulesAtEndBGiveTimedAccessAndTheRestrictionRecord)
{
    JunctionFixture::RuleRecord r;
    r.layer = kRuleLayer;
    r.point = {100, 0};   // end B of arc 1
    r.timeRules = {TimeRule(1, 3, kAlways), TimeRule(2, 3, kAlways)};
    r.turnRules = {{1, 3, 2}, {1, 3, 0}, {3, 1, 2}};
    fixture.AddRules(r);
    const CTimeWindow now{kMonday7, kMonday7};

    // The rules name arc 1 by its arm 2 there: closed.
    CRoadSegment timed = Arc(1, false);
    timed.attributes |= CRoadSegment::kTimeDay;
    uint32_t code = 99;
    EXPECT_EQ(roads->GetTimeRestriction(timed, now, code), 1);
    EXPECT_EQ(code, 3u);
    // Turned round, its end B is (0, 0), where no rules are; without bit 19 nothing is read.
    CRoadSegment away = Arc(1, true);
    away.attributes |= CRoadSegment::kTimeDay;
    EXPECT_EQ(roads->GetTimeRestriction(away, now, code), 0);
    EXPECT_EQ(code, 2u);
    EXPECT_EQ(roads->GetTimeRestriction(Arc(1, false), now, code), 0);
    EXPECT_EQ(code, 2u);

    // The last piece of a chain of several pieces ending there reads the kind-2 rules.
    CRoadSegment last = timed;
    last.attributes = (last.attributes & ~(3u << 5)) | CRoadSegment::kSourceChainPiece << 5 | CRoadSegment::kEndANoSign;
    ASSERT_TRUE(last.HasRestrictionRecord());
    CRulePairList list;
    ASSERT_EQ(roads->GetRestrictionRecord(last, list), 1);
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.At(0).fromArm, 1);
    EXPECT_EQ(list.At(1).fromArm, 3);
    // An arc has no restriction record: the list is emptied.
    EXPECT_EQ(roads->GetRestrictionRecord(timed, list), 0);
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(RoadNetworkRecordsTest, ATimeRestrictionHoldsWhereARuleOfTheArmMatches)
{
    JunctionFixture::RuleRecord r;
    r.layer = kRuleLayer;
    r.point = {100, 0};   // end B of arc 1, whose arm there is 2
    r.timeRules = {TimeRule(2, 3, kAlways)};
    fixture.AddRules(r);
    CRoadNetwork* holder = roads.get();
    const CDateTimePair pair{&kMonday7, &kMonday7};
    CRoadSegment timed = Arc(1, false);
    timed.attributes |= CRoadSegment::kTimeDay;
    EXPECT_TRUE(HasTimeRestrictionAt(&holder, timed, &pair));
    // Turned round its end B has no rules; without bit 19 nothing is read; no network.
    CRoadSegment away = Arc(1, true);
    away.attributes |= CRoadSegment::kTimeDay;
    EXPECT_FALSE(HasTimeRestrictionAt(&holder, away, &pair));
    EXPECT_FALSE(HasTimeRestrictionAt(&holder, Arc(1, false), &pair));
    CRoadNetwork* none = nullptr;
    EXPECT_FALSE(HasTimeRestrictionAt(&none, timed, &pair));
    EXPECT_FALSE(HasTimeRestrictionAt(nullptr, timed, &pair));
}

TEST_F(RoadNetworkRecordsTest, TimeInfoIsTheHourOfTheCellForDayClassAndSense)
{
    struct Mappings final : IRoutingLayerMappingSource {
        bool HasRoutingLayers() const override { return true; }
        uint32_t LayerCount() const override { return 40; }
        int GetMapping(uint32_t layer, uint8_t (&out)[4]) const override
        {
            out[0] = out[1] = out[2] = out[3] = 0;
            return layer == kArcLayer ? 1 : 0;
        }
        uint32_t ClassCount() const override { return 8; }
    };
    ASSERT_EQ(RoutingLayerMap::Check(Mappings{}), 1);
    // Class i covers hours 3i to 3i + 2 and has value 10 i + 1.
    CClassTable table;
    for (uint32_t i = 0; i < 8; ++i) {
        table.destinations.push_back({3 * i, 3 * i + 1, 3 * i + 2});
        table.values[i] = static_cast<uint16_t>(10 * i + 1);
    }
    RoutingLayerMap::SetClassTable(table);
    // Codes 0..7 packed at 3 bits each; the other sense has them the other way round.
    fixture.net.AddSideRecord(kArcLayer, kArcCell, 1, 0, 0, {0x88, 0xC6, 0xFA});
    fixture.net.AddSideRecord(kArcLayer, kArcCell, 1, 1, 0, {0x77, 0x39, 0x05});

    uint16_t value = 0;
    ASSERT_EQ(roads->GetSegmentTimeInfo(Arc(1, false), kMonday7, value), 1);
    EXPECT_EQ(value, 21);   // hour 7: class 2
    ASSERT_EQ(roads->GetSegmentTimeInfo(Arc(1, true), kMonday7, value), 1);
    EXPECT_EQ(value, 51);   // class 2 of the reversed codes holds code 5
    // Saturday is another day class, with no cell record; arc 2 has none at all.
    EXPECT_EQ(roads->GetSegmentTimeInfo(Arc(1, false), kSaturday7, value), 0);
    EXPECT_EQ(roads->GetSegmentTimeInfo(Arc(2, false), kMonday7, value), 0);
    // Chain pieces are of the approximated map, whose cells hold no side tables.
    EXPECT_EQ(roads->GetSegmentTimeInfo(Stretch(2, 5), kMonday7, value), 0);
}

TEST_F(RoadNetworkRecordsTest, MeasureAndTheSingleShapeEntry)
{
    int32_t length = 0;
    int32_t value = 0;
    int32_t flag = 0;
    ASSERT_EQ(roads->GetSegmentMeasure(Arc(1, false), length, value, &flag), 1);
    float kilometres = -1.0f;
    float hours = -1.0f;
    ASSERT_EQ(roads->GetSegmentLengthAndTime(Arc(1, false), kilometres, hours), 1);
    // The same sum in stored units (the float kilometres may round one unit off).
    EXPECT_NEAR(length, services.DistanceToLength(kilometres), 1.0);
    EXPECT_GT(length, 0);
    EXPECT_EQ(value, 100);   // the arc's stored length
    EXPECT_EQ(flag, 0);
    // Without the map's costs only the length; nothing for an unfilled segment.
    CRoadNetwork shapeOnly(*geometry);
    ASSERT_EQ(shapeOnly.GetSegmentMeasure(Arc(1, false), length, value, &flag), 1);
    EXPECT_GT(length, 0);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(roads->GetSegmentMeasure(CRoadSegment{}, length, value, &flag), 0);
    EXPECT_EQ(length, -1);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(flag, -1);

    // The speed-limit entry of the start end, over the segment's point range.
    CFixtureRoadNetwork::SpeedTile tile;
    tile.layer = kSpeedLayer;
    tile.cell = 9;
    tile.point = {100, 100};   // the start of arc 2 turned round
    tile.entries = {20, 70, 21, 50};
    fixture.net.AddSpeedTile(tile);
    CShapeEntryArray* entries = nullptr;
    ASSERT_NE(*CShapeEntryArray::Create(&entries), nullptr);
    ASSERT_EQ(roads->GetSegmentShapeEntries(Arc(2, true), &entries), 1);
    ASSERT_EQ(CShapeEntryArray::GetCount(&entries), 1);
    const CShapeEntry* e = CShapeEntryArray::GetAt(&entries, 0);
    EXPECT_EQ(e->value, 50);   // end B's code 21
    EXPECT_EQ(e->start, 2);
    EXPECT_EQ(e->end, 4);
    EXPECT_EQ(e->code, CRouteHelper::kLimit);
    // At its other end there is no tile: the array is emptied.
    EXPECT_EQ(roads->GetSegmentShapeEntries(Arc(2, false), &entries), 0);
    EXPECT_EQ(CShapeEntryArray::GetCount(&entries), 0);
    CShapeEntryArray::Delete(&entries);
}

TEST_F(RoadNetworkRecordsTest, LayerBoxQueryHandsEverySegmentOfTheBoxToTheVisitor)
{
    struct Visitor final : ISegmentVisitor {
        int Add(const CRoadSegment& segment) override
        {
            seen.push_back(segment);
            return static_cast<int>(seen.size()) < room ? 1 : 0;
        }
        std::vector<CRoadSegment> seen;
        int room = 100;
    };
    config.records[0].groupCount = 1;
    config.records[0].groupLayers[0] = kFeatureLayer;
    const CMapBox box{-10, -10, 110, 110};
    Visitor all;
    int stop = -1;
    ASSERT_EQ(roads->QueryLayerBox(0, box, 0, all, &stop), 1);
    EXPECT_EQ(stop, 0);
    ASSERT_EQ(all.seen.size(), 4u);   // feature 7's two arcs, each both ways
    EXPECT_EQ(all.seen[0].featureId.recordNumber, 7u);
    // A box about the northern arm meets arc 2 only.
    Visitor north;
    ASSERT_EQ(roads->QueryLayerBox(0, CMapBox{90, 50, 110, 110}, 0, north, &stop), 1);
    ASSERT_EQ(north.seen.size(), 2u);
    EXPECT_EQ(std::min(north.seen[0].PointIndexA(), north.seen[0].PointIndexB()), 2u);
    EXPECT_EQ(north.seen[1].SameSegment(north.seen[0]), CRoadSegment::kReversed);
    // A visitor that refuses stops the walk.
    Visitor one;
    one.room = 1;
    roads->QueryLayerBox(0, box, 0, one, &stop);
    EXPECT_EQ(stop, 1);
    EXPECT_EQ(one.seen.size(), 1u);
    CRoadNetwork bare(*geometry);
    EXPECT_EQ(bare.QueryLayerBox(0, box, 0, all, &stop), 0);
}

TEST_F(RoadNetworkRecordsTest, ArcLayerCursorsOpenOnlyOnArcLayersOfDetailMaps)
{
    CLayerQuery cursor;
    // The approximated map, a level without a layer, a level whose layer holds no arcs, a map
    // past the configuration: none is opened.
    EXPECT_EQ(roads->OpenArcLayerCursor(kApproxMap, 0, cursor), 0);
    config.records[0].rdbLayers[1] = CArcDecoder::kNoLayer;
    EXPECT_EQ(roads->OpenArcLayerCursor(0, 1, cursor), 0);
    config.records[0].rdbLayers[1] = kPlainLayer;
    EXPECT_EQ(roads->OpenArcLayerCursor(0, 1, cursor), 0);
    EXPECT_EQ(roads->OpenArcLayerCursor(2, 0, cursor), 0);
    EXPECT_FALSE(cursor.IsActive());
    // Without the map set's level query or time rules there is nothing to ask.
    CSegmentList covered;
    EXPECT_EQ(roads->QueryLayerLevel(kPlainLayer, 9, 1, nullptr, 0, 0, covered), 0);
    EXPECT_EQ(roads->HasTimeRuleData(), 0);
    EXPECT_EQ(roads->GetTimeRules(), nullptr);
}

}  // namespace
