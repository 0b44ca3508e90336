#include "CCountingEnginePool.h"
#include "CDateTime.h"
#include "CFixtureRoadNetwork.h"
#include "CNearestRoadFilter.h"
#include "CNearestRoads.h"
#include "CRoadNetworkView.h"
#include "CRoutingConfig.h"
#include "CRoutingLayerMap.h"
#include "CSegmentAttributeReader.h"
#include "CSegmentGeometry.h"
#include "EngAllocators.h"
#include "EngMemory.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <set>
#include <vector>

namespace {

using cvnMapTesting::CCountingEnginePool;
using cvnMapTesting::CFixtureRoadNetwork;

// Layers of the detail map (layer set 0) on two levels and of the approximated map (1).
constexpr uint32_t kGroup0 = 40;
constexpr uint32_t kGroup1 = 41;
constexpr uint32_t kChainFeatures = 42;
constexpr uint32_t kArcs0 = 50;
constexpr uint32_t kArcs1 = 51;
constexpr uint32_t kSuperArcs = 60;

struct Mappings final : IRoutingLayerMappingSource {
    bool HasRoutingLayers() const override { return true; }
    uint32_t LayerCount() const override { return 64; }
    int GetMapping(uint32_t, uint8_t (&)[4]) const override { return 0; }
    uint32_t ClassCount() const override { return 8; }
};

class SegmentGeometryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCountingEnginePool::Install();
        // Segment reference lists live in the engine's item allocators.
        const EngAllocatorConfig pool{kEngAllocatorPool, nullptr, 0, nullptr, nullptr, nullptr, nullptr};
        ASSERT_EQ(EngCreateAllocators(pool, pool), 1);
        config_.coordScale.scale[0] = config_.coordScale.scale[1] = 1e-5;
        config_.coordScale.origin[0] = 8.0;
        config_.coordScale.origin[1] = 45.0;
        CRoutingSettings& s = config_.settings;
        s.routingSetCount = 2;
        s.tableValid = 1;
        s.step = 1;
        s.multiplier = 4096;
        s.cosLatTable = {4096};
        config_.records.resize(2);
        CMapRoutingRecord& d = config_.records[0];
        d.mapType = CMapRoutingRecord::kDetail;
        d.ResetDirections();
        d.routingSetCount = 2;
        d.routingSets[0] = 1;
        d.routingSets[1] = 2;
        d.groupCount = 2;
        d.groupLayers[0] = kGroup0;
        d.groupLayers[1] = kGroup1;
        d.rdbLayers[0] = kArcs0;
        d.rdbLayers[1] = kArcs1;
        d.primLsQty = 1;
        d.routeByteTable[1].bitCount = 3;   // SPEED_CAT: bits 0-2 of route byte 1
        d.routeByteTable[1].bitOffset = 0;
        d.routeByteTable[5].bitCount = 1;   // RAMP: bit 6 of route byte 2
        d.routeByteTable[5].bitOffset = 6;
        d.routeByteTable[5].routeByte = 1;
        CMapRoutingRecord& a = config_.records[1];
        a.mapType = CMapRoutingRecord::kApproximated;
        a.ResetDirections();
        a.routingSetCount = 1;
        a.routingSets[0] = 1;
        a.groupLayers[0] = kChainFeatures;
        a.rdbLayers[0] = kRoutingNoValue;
        config_.approximated.mapIndex = 1;
        config_.approximated.superArcLayer = kSuperArcs;
        CRoutingConfig::SetCurrent(&config_);
        EngSetRecordDecoderKinds(&net_);
        net_.scale = &config_.coordScale;
        net_.AddLayer(kGroup0, 13, 60, 0);
        net_.AddLayer(kGroup1, 13, 61, 0);
        net_.AddLayer(kArcs0, 17, 70, 0);
        net_.AddLayer(kArcs1, 17, 71, 0);
        net_.AddLayer(kChainFeatures, 13, 62, 1);
        net_.AddLayer(kSuperArcs, 18, 80, 1);
        features_ = std::make_unique<CSegmentAttributeReader>(nullptr, net_);
        view_ = std::make_unique<CRoadNetworkView>(net_);
        geo_ = std::make_unique<CSegmentGeometry>(nullptr, net_, *features_, &net_, view_.get());
        geo_->Init();
    }
    void TearDown() override
    {
        geo_.reset();
        view_.reset();
        features_.reset();
        RoutingLayerMap::Free();
        EngSetRecordDecoderKinds(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        EngFreeAllocators();
        EXPECT_EQ(CCountingEnginePool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
    }

    // A feature along x from (x0, y), one point every 100 map units.
    CFeatureKey AddFeature(uint32_t layer, uint32_t cell, uint32_t record, int32_t x0, int32_t y, uint32_t points)
    {
        CFixtureRoadNetwork::Feature f;
        f.layer = layer;
        f.cell = cell;
        f.record = record;
        for (uint32_t i = 0; i < points; ++i) {
            f.points.push_back({x0 + 100 * static_cast<int32_t>(i), y});
        }
        f.block.presence = 1;
        net_.AddFeature(f);
        shapes_[{cell, record}] = f.points;
        CFeatureKey key;
        key.recordNumber = cell;
        key.value = static_cast<uint16_t>(record);
        key.mapIndex = layer == kChainFeatures ? 1 : 0;
        key.level = layer == kGroup1 ? 1 : 0;
        return key;
    }
    // The feature's arc from node a to node b.
    CFixtureRoadNetwork::Arc& AddArc(uint32_t layer, const CFeatureKey& key, uint16_t a, uint16_t b, uint8_t oneWay = 2)
    {
        const std::vector<GeoMapPoint>& points = shapes_[{key.recordNumber, key.value}];
        CFixtureRoadNetwork::Arc arc;
        arc.layer = layer;
        arc.cell = key.recordNumber;
        arc.record = nextArc_++;
        arc.values.endA = points[a];
        arc.values.endB = points[b];
        arc.values.recordNumber = key.recordNumber;
        arc.values.value = key.value;
        arc.values.level = key.level;
        arc.values.nodeA = a;
        arc.values.nodeB = b;
        arc.values.oneWay = oneWay;
        arc.values.length = 100u * (b - a);
        arc.values.cost = 1000u * (b - a);
        arc.values.armA = arc.values.armB = 0;
        net_.AddArc(arc);
        return net_.Arcs().back();
    }
    // A feature of the approximated map whose chain reference names (cell 9, chainRecord,
    // entry).
    CFeatureKey AddChainFeature(uint32_t record, uint32_t points, uint16_t chainRecord, uint16_t entry)
    {
        CFixtureRoadNetwork::Feature f;
        f.layer = kChainFeatures;
        f.cell = 5;
        f.record = record;
        for (uint32_t i = 0; i < points; ++i) {
            f.points.push_back({20000 + 100 * static_cast<int32_t>(i), 20000});
        }
        f.block.presence = 1;
        const uint8_t ref[8] = {9, 0, 0, 0, static_cast<uint8_t>(chainRecord), static_cast<uint8_t>(chainRecord >> 8),
                                static_cast<uint8_t>(entry), static_cast<uint8_t>(entry >> 8)};
        std::copy(ref, ref + 8, f.block.data);
        f.block.data[CFeatureAttributeBlock::kLengthByte] = 8;
        net_.AddFeature(f);
        CFeatureKey key;
        key.recordNumber = 5;
        key.value = static_cast<uint16_t>(record);
        key.mapIndex = 1;
        key.level = 0;
        return key;
    }
    static std::vector<uint16_t> Ends(const CSegmentRefList* refs)
    {
        std::vector<uint16_t> ends;
        for (uint32_t i = 0; refs != nullptr && i < refs->GetCount(); ++i) {
            ends.push_back(refs->GetAt(i)->GetEndIndex());
        }
        return ends;
    }

    CRoutingConfig config_;
    CFixtureRoadNetwork net_;
    std::unique_ptr<CSegmentAttributeReader> features_;
    std::unique_ptr<CRoadNetworkView> view_;
    std::unique_ptr<CSegmentGeometry> geo_;
    std::map<std::pair<uint32_t, uint32_t>, std::vector<GeoMapPoint>> shapes_;
    uint32_t nextArc_ = 1;
};

// ---- a feature's segments -------------------------------------------------------------------

TEST_F(SegmentGeometryTest, AFeatureIsCutAtItsArcsAndSegmentsAreFoundByPoint)
{
    const CFeatureKey f = AddFeature(kGroup0, 3, 1, 1000, 1000, 5);
    AddArc(kArcs0, f, 0, 2, 0);
    AddArc(kArcs0, f, 2, 4);
    EXPECT_EQ(Ends(features_->GetSegmentRefs(f, 0)), (std::vector<uint16_t>{2, 4}));
    EXPECT_EQ(features_->RefLevel(), 0);

    // A point at a segment's end belongs to the next one; past the last there is none.
    CRoadSegment s;
    ASSERT_EQ(geo_->SegmentAtPoint(f, 1, 0, &s), 1);
    EXPECT_EQ(s.endWordA, 0xE000);   // the arc's end flags come back with its reference
    EXPECT_EQ(s.endWordB, 0xE002);
    EXPECT_EQ((s.attributes >> 3) & 3, 0u);   // the first arc's one-way code is kept
    EXPECT_EQ(s.endAx, 2 * 1000 + 1);
    EXPECT_EQ(s.endBx, 2 * 1200 + 1);
    ASSERT_EQ(geo_->SegmentAtPoint(f, 2, 0, &s), 1);
    EXPECT_EQ(s.endWordA & 0x1FFF, 2);
    EXPECT_EQ(s.endWordB & 0x1FFF, 4);
    EXPECT_EQ((s.attributes >> 3) & 3, 2u);
    EXPECT_EQ(geo_->SegmentAtPoint(f, 4, 0, &s), 0);

    uint32_t count = 0;
    const GeoMapPoint* shape = geo_->GetShape(s, &count);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(shape[0].x, 1200);
    // Levels beyond the map's routing sets and unknown maps have no list.
    EXPECT_EQ(features_->GetSegmentRefs(f, 2), nullptr);
    CFeatureKey unknown = f;
    unknown.mapIndex = 7;
    EXPECT_EQ(features_->GetSegmentRefs(unknown, 0), nullptr);
}

TEST_F(SegmentGeometryTest, AFeatureKeepsNoMoreReferencesThanItsPointIndexesCanName)
{
    CSegmentRefListPtr list(CSegmentRefList::Create());
    ASSERT_NE(list, nullptr);
    CRoadSegment s;
    s.endWordB = 1;
    for (uint32_t i = 0; i < kMaxFeatureSegmentRefs; ++i) {
        ASSERT_TRUE(AddFeatureSegmentRef(*list, s));
    }
    EXPECT_FALSE(AddFeatureSegmentRef(*list, s));
    EXPECT_EQ(list->GetCount(), kMaxFeatureSegmentRefs);
}

TEST_F(SegmentGeometryTest, AnArcThatDoesNotMoveOnFailsTheListingInsteadOfLoopingOnThePoint)
{
    // The second arc starts and ends at node 2: the walk would stand on point 2 for ever.
    const CFeatureKey f = AddFeature(kGroup0, 3, 2, 1000, 2000, 5);
    AddArc(kArcs0, f, 0, 2);
    CFixtureRoadNetwork::Arc& stuck = AddArc(kArcs0, f, 2, 4);
    stuck.values.nodeB = 2;
    CSegmentRefListPtr list(CSegmentRefList::Create());
    ASSERT_NE(list, nullptr);
    CSegmentAttributeRecord record;
    ASSERT_EQ(features_->GetRecord(f, &record), 1);
    EXPECT_EQ(geo_->ListFeatureSegments(f, record, 0, *list), 0);
    EXPECT_EQ(features_->GetSegmentRefs(f, 0), nullptr);
    // An arc running back behind the walk fails it too.
    stuck.values.nodeA = 2;
    stuck.values.nodeB = 1;
    EXPECT_EQ(geo_->ListFeatureSegments(f, record, 0, *list), 0);
}

TEST_F(SegmentGeometryTest, WithoutArcsAHigherLevelFeatureIsWalkedToItsNextConnection)
{
    // A level-1 feature without arcs, crossed at point 2 by the end of another level-1 road.
    const CFeatureKey h = AddFeature(kGroup1, 4, 1, 5000, 5000, 4);
    CFixtureRoadNetwork::Feature k;
    k.layer = kGroup1;
    k.cell = 4;
    k.record = 2;
    k.points = {{5200, 4800}, {5200, 4900}, {5200, 5000}};
    k.block.presence = 1;
    net_.AddFeature(k);
    EXPECT_EQ(Ends(features_->GetSegmentRefs(h, 1)), (std::vector<uint16_t>{2, 3}));

    CRoadSegment s;
    ASSERT_EQ(geo_->SegmentAtPoint(h, 0, 1, &s), 1);
    EXPECT_EQ(s.endWordB, 2);
    EXPECT_EQ(s.attributes & 7, 1u);

    // From the last point forward and from the first backward there is nothing to walk.
    CSegmentAttributeRecord record;
    ASSERT_EQ(features_->GetRecord(h, &record), 1);
    CExpansionEntry entry;
    EXPECT_EQ(geo_->WalkShapeToConnection(record, h, 3, true, entry), 0);
    EXPECT_EQ(geo_->WalkShapeToConnection(record, h, 0, false, entry), 0);
    ASSERT_EQ(geo_->WalkShapeToConnection(record, h, 3, false, entry), 1);
    EXPECT_EQ(entry.info.segment.endWordA, 3);
    EXPECT_EQ(entry.info.segment.endWordB, 2);
    EXPECT_GT(entry.info.cost, 0u);
    EXPECT_EQ(entry.info.farArm, CExpansionEntry::kNoArm);

    // A level-0 feature without arcs cannot be cut at all.
    const CFeatureKey low = AddFeature(kGroup0, 4, 3, 9000, 9000, 3);
    EXPECT_EQ(features_->GetSegmentRefs(low, 1), nullptr);
}

TEST_F(SegmentGeometryTest, AWalkedSegmentTakesTheFeaturesLabelAttributesAndIsPricedAtItsSpeedCategory)
{
    // The main route byte's layout: SPEED_CAT in bits 0-2, AR_PEDEST in bit 3.
    CMapRoutingRecord& d = config_.records[0];
    d.mainByteTable[1].bitCount = 3;
    d.mainByteTable[1].bitOffset = 0;
    d.mainByteTable[33].bitCount = 1;
    d.mainByteTable[33].bitOffset = 3;
    // Level-1 features without arcs, their last point their connection; the label byte is the
    // first of an odd number of extra bytes (none: the layout's defaults).
    struct Case {
        int labelled;
        uint8_t label;
        uint32_t category;
        bool pedestrian;
    };
    const Case cases[] = {{1, 0x03, 3, false}, {1, 0x0E, 6, true}, {0, 0, 0, false}};
    uint32_t record = 20;
    for (const Case& c : cases) {
        CFixtureRoadNetwork::Feature f;
        f.layer = kGroup1;
        f.cell = 6;
        f.record = ++record;
        for (int32_t i = 0; i < 3; ++i) {
            f.points.push_back({30000 + 100 * i, 30000 + 1000 * static_cast<int32_t>(record)});
        }
        f.block.presence = 1;
        if (c.labelled) {
            f.block.data[0] = c.label;
            f.block.data[CFeatureAttributeBlock::kLengthByte] = 1;
        }
        net_.AddFeature(f);
        CFeatureKey key;
        key.recordNumber = 6;
        key.value = static_cast<uint16_t>(record);
        key.mapIndex = 0;
        key.level = 1;
        CSegmentAttributeRecord shape;
        ASSERT_EQ(features_->GetRecord(key, &shape), 1);
        CExpansionEntry entry;
        ASSERT_EQ(geo_->WalkShapeToConnection(shape, key, 0, true, entry), 1) << int(c.label);
        const CRoadSegment& s = entry.info.segment;
        EXPECT_EQ((s.featureId.layerWord >> 10) & 7u, c.category) << int(c.label);
        EXPECT_EQ((s.attributes & CRoadSegment::kPedestrian) != 0, c.pedestrian) << int(c.label);
        // Two pieces of 100 units along x: two thirds of 100 x 4096 each, over the speed.
        const uint32_t length = 2 * (100 * 4096 * 2 / 3);
        EXPECT_EQ(entry.info.cost, length * 100u / static_cast<uint32_t>(config_.settings.speeds[c.category]))
            << int(c.label);
        // The feature's segment list keeps the category for the segments found by point.
        CRoadSegment found;
        ASSERT_EQ(geo_->SegmentAtPoint(key, 0, 1, &found), 1);
        EXPECT_EQ((found.featureId.layerWord >> 10) & 7u, c.category) << int(c.label);
    }
}

TEST_F(SegmentGeometryTest, LevelMarksOfAFeatureNameItsConnectionsAndMarkTheSegmentEnds)
{
    // 128 marks in 16 extra bytes, big-endian words: mark 3 (word 0, bit 3) and mark 37 (word 1,
    // bit 5).
    CFixtureRoadNetwork::Feature m;
    m.layer = kGroup1;
    m.cell = 4;
    m.record = 9;
    for (int32_t i = 0; i < 6; ++i) {
        m.points.push_back({7000 + 100 * i, 7000});
    }
    m.block.presence = 1;
    m.block.data[3] = 0x08;
    m.block.data[CFeatureAttributeBlock::kLengthByte] = 16;
    net_.AddFeature(m);
    CFeatureKey key;
    key.recordNumber = 4;
    key.value = 9;
    key.mapIndex = 0;
    key.level = 1;
    EXPECT_EQ(Ends(features_->GetSegmentRefs(key, 1)), (std::vector<uint16_t>{3, 5}));
    CSegmentAttributeRecord record;
    ASSERT_EQ(features_->GetRecord(key, &record), 1);
    CExpansionEntry entry;
    ASSERT_EQ(geo_->WalkShapeToConnection(record, key, 0, true, entry), 1);
    EXPECT_EQ(entry.info.segment.endWordB, 3);
    EXPECT_EQ(entry.info.segment.endBx & 1, 1);   // kind 3: both marks
    EXPECT_EQ(entry.info.segment.endBy & 1, 1);
    int kind = 0;
    const uint32_t marks[4] = {0, 1u << 5, 0, 0};
    EXPECT_EQ(geo_->ClassifyPoint({1, 1}, key, 37, marks, &kind), 1);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(geo_->ClassifyPoint({1, 1}, key, 36, marks, &kind), 0);

    // A start point on an arc takes its marks from the arc's border; off the arcs, the x mark.
    const CFeatureKey f = AddFeature(kGroup0, 3, 1, 1000, 1000, 3);
    AddArc(kArcs0, f, 0, 2).values.borderCode = 2;   // a border at its end B
    GeoMapPoint onArc{2 * 1000 + 1, 2 * 1000};
    ASSERT_EQ(geo_->SetLevel(0), 1);
    EXPECT_EQ(geo_->MarkStartPoint(onArc, 0), 1);
    EXPECT_EQ(onArc.x & 1, 0);
    EXPECT_EQ(onArc.y & 1, 1);
    ASSERT_EQ(geo_->SetLevel(1), 1);
    GeoMapPoint offArcs{2 * 5000, 2 * 5000 + 1};
    EXPECT_EQ(geo_->MarkStartPoint(offArcs, 0), 1);
    EXPECT_EQ(offArcs.x & 1, 1);
    EXPECT_EQ(offArcs.y & 1, 0);
    EXPECT_EQ(geo_->MarkStartPoint(offArcs, 1), 0);   // not a detail map
}

// A feature of the approximated map, held by two chain records: forward in the first from its
// chain reference, then backward in the neighbouring one.
TEST_F(SegmentGeometryTest, ChainFeaturesAreFollowedAcrossChainRecordsAndKeepTheirListsOverALevelSwitch)
{
    AddFeature(kChainFeatures, 5, 1, 20000, 20000, 5);
    // The chain reference: cell 9, record 1, entry 1, in the last eight extra bytes.
    CFixtureRoadNetwork::Feature withRef;
    withRef.layer = kChainFeatures;
    withRef.cell = 5;
    withRef.record = 2;
    withRef.points = shapes_[{5, 1}];
    withRef.block.presence = 1;
    const uint8_t ref[8] = {9, 0, 0, 0, 1, 0, 1, 0};
    std::copy(ref, ref + 8, withRef.block.data);
    withRef.block.data[CFeatureAttributeBlock::kLengthByte] = 8;
    net_.AddFeature(withRef);
    CFeatureKey key;
    key.recordNumber = 5;
    key.value = 2;
    key.mapIndex = 1;
    key.level = 0;
    const uint16_t word = 1 | 0 << 7;
    CFixtureRoadNetwork::Chain x;
    x.layer = kSuperArcs;
    x.cell = 9;
    x.record = 1;
    x.points = {{30000, 30000}, {30100, 30000}, {30200, 30000}, {30300, 30000}};
    x.entries = {{77, 1, word, 0, 1}, {5, 2, word, 0, 2}, {5, 2, word, 2, 3}};
    net_.AddChain(x);
    CFixtureRoadNetwork::Chain y;
    y.layer = kSuperArcs;
    y.cell = 9;
    y.record = 2;
    y.points = {{30300, 30300}, {30300, 30000}};
    y.entries = {{5, 2, word, 4, 3}};
    net_.AddChain(y);
    EXPECT_EQ(Ends(features_->GetSegmentRefs(key, 0)), (std::vector<uint16_t>{2, 3, 4}));

    // A detail feature's list at level 0, then a question at level 1: detail lists go, the
    // chain feature's list stays.
    const CFeatureKey f = AddFeature(kGroup0, 3, 1, 1000, 1000, 3);
    AddArc(kArcs0, f, 0, 2);
    ASSERT_NE(features_->GetSegmentRefs(f, 0), nullptr);
    const CFeatureKey g = AddFeature(kGroup1, 3, 5, 1000, 3000, 3);
    AddArc(kArcs1, g, 0, 2);
    ASSERT_NE(features_->GetSegmentRefs(g, 1), nullptr);
    EXPECT_EQ(features_->RefLevel(), 1);
    const int queries = net_.pointQueries;
    ASSERT_NE(features_->GetSegmentRefs(key, 0), nullptr);
    EXPECT_EQ(net_.pointQueries, queries);   // kept
    ASSERT_NE(features_->GetSegmentRefs(f, 0), nullptr);
    EXPECT_GT(net_.pointQueries, queries);   // rebuilt

    // A chain whose run of the feature ends before its last point gives no list.
    net_.Arcs().clear();
    CFixtureRoadNetwork::Feature broken = withRef;
    broken.record = 3;
    broken.points.push_back({20500, 20000});   // six points: the chains end at node 4
    net_.AddFeature(broken);
    CFeatureKey brokenKey = key;
    brokenKey.value = 3;
    EXPECT_EQ(features_->GetSegmentRefs(brokenKey, 0), nullptr);
}

TEST_F(SegmentGeometryTest, SegmentCostsComeFromTheShapeTheArcOrTheChainsShare)
{
    // A chain of three entries costing 100: 33, 33 and the remainder 34.
    AddChainFeature(7, 4, 7, 0);
    const uint16_t word = 1;
    CFixtureRoadNetwork::Chain z;
    z.layer = kSuperArcs;
    z.cell = 9;
    z.record = 7;
    z.points = {{1000, 9000}, {1100, 9000}, {1200, 9000}, {1300, 9000}};
    z.entries = {{5, 7, word, 0, 1}, {5, 7, word, 1, 2}, {5, 7, word, 2, 3}};
    z.cost = 100;
    z.flagWord = 4;
    net_.AddChain(z);
    CNodeDecoder& chains = geo_->Chains();
    std::vector<uint32_t> costs;
    for (uint32_t i = 0; i < 3; ++i) {
        ASSERT_EQ(chains.LoadBorderNode(9, 7), 1);
        CRoadSegment s;
        ASSERT_EQ(chains.GetEntrySegment(i, &s, 0, nullptr), 1);
        uint32_t cost = 0;
        uint32_t second = 0;
        uint32_t flag = 0;
        ASSERT_EQ(geo_->GetSegmentCost(s, &cost, &second, &flag), 1);
        EXPECT_EQ(second, cost);
        EXPECT_EQ(flag, 1u);
        costs.push_back(cost);
    }
    EXPECT_EQ(costs, (std::vector<uint32_t>{33, 33, 34}));
    // A chain whose cost is not known (the map's chain records store none) leaves each piece's
    // unknown too, not a share of the marker.
    AddChainFeature(8, 4, 8, 0);
    z.record = 8;
    z.entries = {{5, 8, word, 0, 1}, {5, 8, word, 1, 2}, {5, 8, word, 2, 3}};
    z.cost = CArcRecordValues::kCostUnknown;
    net_.AddChain(z);
    for (uint32_t i = 0; i < 3; ++i) {
        ASSERT_EQ(chains.LoadBorderNode(9, 8), 1);
        CRoadSegment s;
        ASSERT_EQ(chains.GetEntrySegment(i, &s, 0, nullptr), 1);
        uint32_t cost = 0;
        uint32_t second = 0;
        uint32_t flag = 0;
        ASSERT_EQ(geo_->GetSegmentCost(s, &cost, &second, &flag), 1) << i;
        EXPECT_EQ(cost, CArcRecordValues::kCostUnknown) << i;
        EXPECT_EQ(second, CArcRecordValues::kCostUnknown) << i;
    }

    // An arc's length and cost; a shape's cost distance over the speed of its category.
    const CFeatureKey f = AddFeature(kGroup0, 3, 1, 1000, 1000, 3);
    AddArc(kArcs0, f, 0, 2);
    CRoadSegment arc;
    ASSERT_EQ(geo_->SegmentAtPoint(f, 0, 0, &arc), 1);
    uint32_t cost = 0;
    uint32_t second = 0;
    uint32_t flag = 9;
    ASSERT_EQ(geo_->GetSegmentCost(arc, &cost, &second, &flag), 1);
    EXPECT_EQ(cost, 200u);
    EXPECT_EQ(second, 2000u);
    EXPECT_EQ(flag, 0u);
    CRoadSegment shape = arc;
    shape.attributes &= ~0x60u;
    shape.featureId.layerWord &= ~0x1C00u;   // speed category 0 (the arc's reference keeps the arc's 7)
    ASSERT_EQ(geo_->GetSegmentCost(shape, &cost, &second, &flag), 1);
    // Two pieces of 100 units along x at the table's 4096, two thirds of each, x 100 / 130.
    EXPECT_EQ(cost, static_cast<uint32_t>(2 * (100 * 4096 * 2 / 3) * 100 / 130));
    shape.endWordB = 7;   // beyond the feature's shape
    EXPECT_EQ(geo_->GetSegmentCost(shape, &cost, &second, &flag), 0);
}

// ---- timed values along a feature -----------------------------------------------------------

struct Collected final : ITimedValueVisitor {
    void Begin(uint32_t l) override
    {
        level = l;
        values.clear();
    }
    void Add(uint16_t a, uint16_t b, uint8_t v) override { values.emplace_back(a, b, v); }
    int Finish() override { return values.empty() ? 0 : 1; }
    uint32_t level = 99;
    std::vector<std::tuple<uint16_t, uint16_t, uint8_t>> values;
};

TEST_F(SegmentGeometryTest, TimedValuesPassOverClosedArcsAndNeedEveryArcToMoveOn)
{
    ASSERT_EQ(RoutingLayerMap::Check(Mappings{}), 1);
    CClassTable table;
    for (uint32_t i = 0; i < 8; ++i) {
        table.destinations.push_back({3 * i, 3 * i + 1, 3 * i + 2});   // three hours per code
        table.values[i] = static_cast<uint16_t>(10 * i);
    }
    RoutingLayerMap::SetClassTable(table);
    const CFeatureKey t = AddFeature(kGroup0, 6, 1, 40000, 40000, 7);
    CFixtureRoadNetwork::Arc& first = AddArc(kArcs0, t, 0, 2, 0);
    first.values.routeBytes[0] = 2;   // speed category 2
    first.values.routePresence = 1;
    first.values.flagPresent = 1;
    const uint32_t firstRecord = first.record;
    AddArc(kArcs0, t, 2, 4, 3);       // closed
    const uint32_t lastRecord = AddArc(kArcs0, t, 4, 6, 2).record;
    const CDateTime date(2026, 12, 18, 7, 30);   // a Friday, hour 7: code position 2
    const uint32_t day = date.GetDayClass();
    ASSERT_EQ(day, 1u);
    net_.AddSideRecord(kArcs0, 6, firstRecord, 0, day, {0x88, 0xC6, 0xFA});   // codes 0..7
    net_.AddSideRecord(kArcs0, 6, lastRecord, 0, day, {0x88, 0xC6, 0xFA});
    net_.AddSideRecord(kArcs0, 6, lastRecord, 1, day, {0xFF, 0xFF, 0xFF});    // all code 7

    Collected a;
    Collected b;
    uint32_t speed = 0;
    ASSERT_EQ(geo_->CollectTimedValues(t, date, 0, &speed, a, b), 1);
    EXPECT_EQ(speed, 95u);
    EXPECT_EQ(a.level, 0u);
    EXPECT_EQ(a.values, (std::vector<std::tuple<uint16_t, uint16_t, uint8_t>>{{0, 2, 20}, {4, 6, 20}}));
    EXPECT_EQ(b.values, (std::vector<std::tuple<uint16_t, uint16_t, uint8_t>>{{4, 6, 70}}));

    // Both ways, a ramp ends the walk at once.
    net_.Arcs()[2].values.routeBytes[1] = 0x40;
    net_.Arcs()[2].values.routePresence = 3;
    net_.Arcs()[2].values.flagPresent = 1;
    ASSERT_EQ(geo_->CollectTimedValues(t, date, 1, &speed, a, b), 1);
    EXPECT_EQ(a.values.size(), 1u);
    EXPECT_TRUE(b.values.empty());

    // An arc reaching past the feature's shape ends the walk unfinished.
    net_.Arcs()[2].values.nodeB = 9;
    EXPECT_EQ(geo_->CollectTimedValues(t, date, 0, &speed, a, b), 0);
    net_.Arcs()[2].values.nodeB = 6;
    // A closed arc that ends where it starts cannot move the walk on.
    net_.Arcs()[1].values.nodeB = 2;
    EXPECT_EQ(geo_->CollectTimedValues(t, date, 0, &speed, a, b), 0);
    // Nor can a point without an arc.
    net_.Arcs().erase(net_.Arcs().begin() + 1);
    EXPECT_EQ(geo_->CollectTimedValues(t, date, 0, &speed, a, b), 0);
}

// ---- expansion at junctions -----------------------------------------------------------------

class ExpansionTest : public SegmentGeometryTest {
protected:
    // A junction at centre on the level's layers, and the segment arriving there along the arc
    // of its first arm.
    CRoadSegment Junction(std::vector<uint8_t> arms, uint8_t level = 0, GeoMapPoint centre = {60000, 60000})
    {
        CFixtureRoadNetwork::Junction j;
        j.featureLayer = level == 0 ? kGroup0 : kGroup1;
        j.arcLayer = level == 0 ? kArcs0 : kArcs1;
        j.level = level;
        j.centre = centre;
        j.arms = std::move(arms);
        j.cell = 8;
        const uint32_t firstRecord = nextRecord_;
        net_.AddJunction(j, nextRecord_);
        CArcDecoder& arcs = geo_->Arcs();
        EXPECT_EQ(arcs.LoadByAddress(0, level, 8, firstRecord), 1);
        CRoadSegment arriving;
        arcs.DecodeSegment(level, 1, &arriving);   // from the dead end to the centre
        return arriving;
    }
    std::vector<uint8_t> Handed()
    {
        std::vector<uint8_t> arms;
        CExpansionEntry e;
        while (geo_->NextEntry(&e)) {
            arms.push_back(e.info.nearArm);
        }
        return arms;
    }

    uint32_t nextRecord_ = 100;
};

TEST_F(ExpansionTest, EachArmFillsTheSlotOfItsNumberAndNextEntryHandsOutTheFilledOnes)
{
    const std::vector<std::vector<uint8_t>> junctions = {{0, 1, 2}, {0, 2, 3}, {3, 1, 0, 4}, {0, 1, 2, 3, 5}, {5, 4, 3, 2, 1, 0}};
    int32_t x = 60000;
    for (const std::vector<uint8_t>& arms : junctions) {
        x += 1000;
        const CRoadSegment arriving = Junction(arms, 0, {x, 60000});
        CSegmentGeometry::Request request;
        uint32_t candidates = 0;
        ASSERT_EQ(geo_->ExpandFromSegment(arriving, request, nullptr, &candidates), 1);
        const uint8_t top = *std::max_element(arms.begin(), arms.end());
        EXPECT_EQ(candidates, top + 1u);
        EXPECT_EQ(geo_->EntryCount(), top + 1u);
        std::vector<uint8_t> sorted = arms;
        std::sort(sorted.begin(), sorted.end());
        for (uint32_t slot = 0; slot <= top; ++slot) {
            const bool used = std::find(arms.begin(), arms.end(), slot) != arms.end();
            const CExpansionEntry& e = geo_->EntryAt(slot);
            EXPECT_EQ(e.filled, used ? 1 : 0) << "slot " << slot;
            if (used) {
                // Every entry leaves the centre.
                EXPECT_EQ(e.info.segment.endAx >> 1, x);
                EXPECT_EQ(e.info.nearArm, slot);
                EXPECT_EQ(e.info.farArm, 0);
                EXPECT_GT(e.info.lengthAndFlag, 0u);
            }
        }
        EXPECT_EQ(Handed(), sorted);
    }
}

TEST_F(ExpansionTest, BlockedArmsKeepTheirEntryWithoutLengthAndNextEntrySkipsThem)
{
    const CRoadSegment arriving = Junction({0, 2, 3});
    CSegmentGeometry::Request request;
    CSegmentGeometry::TurnInfo turn;
    turn.mask = 1u << 2;
    ASSERT_EQ(geo_->ExpandFromSegment(arriving, request, &turn, nullptr), 1);
    EXPECT_EQ(geo_->EntryAt(2).filled, 1);
    EXPECT_EQ(geo_->EntryAt(2).info.lengthAndFlag, 0u);
    EXPECT_EQ(Handed(), (std::vector<uint8_t>{0, 3}));
    // The arc's own turn mask blocks the same way when no turn info is given.
    net_.Arcs()[0].values.turnMasks[CArcRecordValues::kReverseMode0] = 1u << 3;
    geo_->Arcs().LoadByAddress(0, 0, 1, 1);   // load another record so the mask is read again
    ASSERT_EQ(geo_->ExpandFromSegment(arriving, request, nullptr, nullptr), 1);
    EXPECT_EQ(Handed(), (std::vector<uint8_t>{0, 2}));
    // One-way arcs: code 0 runs from the centre, which a search of direction 0 may not take in
    // cost modes 0 and 2; one of direction 1 may.
    for (auto& arc : net_.Arcs()) {
        arc.values.oneWay = 0;
    }
    geo_->Arcs().LoadByAddress(0, 0, 1, 1);
    turn.mask = 0;
    ASSERT_EQ(geo_->ExpandFromSegment(arriving, request, &turn, nullptr), 1);
    EXPECT_TRUE(Handed().empty());
    request.direction = 1;
    ASSERT_EQ(geo_->ExpandFromSegment(arriving, request, &turn, nullptr), 1);
    EXPECT_EQ(Handed(), (std::vector<uint8_t>{0, 2, 3}));
    request.direction = 0;
    request.costMode = 1;
    ASSERT_EQ(geo_->ExpandFromSegment(arriving, request, &turn, nullptr), 1);
    EXPECT_EQ(Handed(), (std::vector<uint8_t>{0, 2, 3}));
}

// A start that names its arc's cell (and carries bit 23) looks for the arcs at its end in that
// cell alone; otherwise every cell at the point counts.
TEST_F(ExpansionTest, AStartNamingItsCellSeeksTheArcsOfThatCellOnly)
{
    const GeoMapPoint centre{66000, 60000};
    CRoadSegment arriving = Junction({0, 1, 2}, 0, centre);
    CFixtureRoadNetwork::Junction other;
    other.featureLayer = kGroup0;
    other.arcLayer = kArcs0;
    other.centre = centre;
    other.arms = {3};
    other.cell = 9;
    net_.AddJunction(other, nextRecord_);
    struct Case {
        int32_t startCell;
        bool bit23;
        std::vector<uint8_t> arms;
    };
    const Case cases[] = {
        {-1, false, {0, 1, 2, 3}},
        {-1, true, {0, 1, 2, 3}},
        {8, false, {0, 1, 2, 3}},
        {8, true, {0, 1, 2}},
        {9, true, {3}},
    };
    for (const Case& c : cases) {
        CRoadSegment start = arriving;
        start.attributes = c.bit23 ? start.attributes | 1u << 23 : start.attributes & ~(1u << 23);
        CSegmentGeometry::Request request;
        request.startCell = c.startCell;
        ASSERT_EQ(geo_->ExpandFromSegment(start, request, nullptr, nullptr), 1) << c.startCell << c.bit23;
        EXPECT_EQ(Handed(), c.arms) << "cell " << c.startCell << " bit 23 " << c.bit23;
    }
}

TEST_F(ExpansionTest, AStartWithBothMarksAtAnUnusableLevelGivesNothing)
{
    CRoadSegment arriving = Junction({0, 1, 2});
    arriving.endBx |= 1;
    arriving.endBy |= 1;
    CSegmentGeometry::Request request;
    request.level = 2;   // beyond the map's routing sets
    uint32_t candidates = 7;
    EXPECT_EQ(geo_->ExpandFromSegment(arriving, request, nullptr, &candidates), 0);
    EXPECT_EQ(candidates, 0u);
    EXPECT_EQ(geo_->EntryCount(), 0u);
    EXPECT_TRUE(Handed().empty());
    // Cleared marks on request expand as usual.
    request.level = 0;
    request.clearMarks = 1;
    ASSERT_EQ(geo_->ExpandFromSegment(arriving, request, nullptr, &candidates), 1);
    EXPECT_EQ(Handed().size(), 3u);
}

TEST_F(ExpansionTest, AnArmBeyondTheFiftyEntriesIsNotStoredAndFailsTheExpansion)
{
    const CRoadSegment last = Junction({0, 49}, 0, {70000, 60000});
    CSegmentGeometry::Request request;
    ASSERT_EQ(geo_->ExpandFromSegment(last, request, nullptr, nullptr), 1);
    EXPECT_EQ(geo_->EntryCount(), 50u);
    EXPECT_EQ(Handed(), (std::vector<uint8_t>{0, 49}));
    for (uint8_t arm : {50, 253}) {
        const CRoadSegment beyond = Junction({0, arm}, 0, {71000 + 1000 * arm, 60000});
        EXPECT_EQ(geo_->ExpandFromSegment(beyond, request, nullptr, nullptr), 0) << int(arm);
        EXPECT_LE(geo_->EntryCount(), 50u);
    }
}

// The map's arc records store neither arm numbers nor lengths: the arcs of such a junction
// take the places in turn, with their ends' distance as their length, rather than all falling
// on one place past the table (which failed every expansion) or being taken for blocked ones.
TEST_F(ExpansionTest, ArcsWithoutArmNumbersOrLengthsTakeThePlacesInTurn)
{
    const CRoadSegment arriving = Junction({255, 255, 255, 255}, 0, {90000, 60000});
    for (CFixtureRoadNetwork::Arc& a : net_.Arcs()) {
        if (a.values.armA == CArcRecordDecoder::kNoArm) {
            a.values.length = 0;
        }
    }
    CSegmentGeometry::Request request;
    uint32_t candidates = 0;
    ASSERT_EQ(geo_->ExpandFromSegment(arriving, request, nullptr, &candidates), 1);
    EXPECT_EQ(candidates, 4u);
    std::set<uint32_t> records;
    CExpansionEntry e;
    while (geo_->NextEntry(&e)) {
        records.insert(e.info.segment.featureId.recordNumber * 100000u + e.info.segment.featureId.elementIndex);
        EXPECT_GT(e.info.lengthAndFlag & 0x7FFFFFFFu, 0u);
    }
    EXPECT_EQ(records.size(), 4u) << "each arc once";
    // The places are no arm numbers: a mask of blocked arms blocks none of them.
    CSegmentGeometry::TurnInfo blocked;
    blocked.mask = 0xF;
    ASSERT_EQ(geo_->ExpandFromSegment(arriving, request, &blocked, nullptr), 1);
    uint32_t offered = 0;
    while (geo_->NextEntry(&e)) {
        ++offered;
    }
    EXPECT_EQ(offered, 4u);
}

TEST_F(ExpansionTest, HigherLevelFeaturesThroughTheStartAreAppendedAfterTheArmsWhileTheTableHasRoom)
{
    // A level-1 junction whose centre a level-1 road without arcs passes through.
    const GeoMapPoint centre{80000, 60000};
    CRoadSegment arriving = Junction({0, 1}, 1, centre);
    CFixtureRoadNetwork::Feature through;
    through.layer = kGroup1;
    through.cell = 9;
    through.record = 1;
    through.points = {{centre.x, centre.y - 300}, centre, {centre.x, centre.y + 300}};
    through.block.presence = 1;
    net_.AddFeature(through);
    arriving.endBy |= 1;   // the y mark: arms, then the segment index
    CSegmentGeometry::Request request;
    request.level = 1;
    uint32_t candidates = 0;
    ASSERT_EQ(geo_->ExpandFromSegment(arriving, request, nullptr, &candidates), 1);
    ASSERT_EQ(geo_->EntryCount(), 4u);
    EXPECT_EQ(candidates, 4u);
    for (uint32_t slot : {2u, 3u}) {
        const CRoadSegment& s = geo_->EntryAt(slot).info.segment;
        EXPECT_EQ(s.featureId.recordNumber, 9u);
        EXPECT_EQ(s.endWordA, 1);
        EXPECT_EQ(s.endWordB, slot == 2 ? 2 : 0);   // forward, then backward
        EXPECT_EQ(s.endAy & 1, 1);                  // the start's y mark
        EXPECT_EQ(s.endAx & 1, 0);
    }
    EXPECT_EQ(Handed().size(), 4u);

    // With the arms' slots up to 49 in use the first feature has no room: the expansion fails.
    CRoadSegment crowded = Junction({0, 49}, 1, {90000, 60000});
    CFixtureRoadNetwork::Feature across = through;
    across.record = 2;
    across.points = {{90000, 59700}, {90000, 60000}, {90000, 60300}};
    net_.AddFeature(across);
    crowded.endBy |= 1;
    EXPECT_EQ(geo_->ExpandFromSegment(crowded, request, nullptr, nullptr), 0);
    EXPECT_EQ(geo_->EntryCount(), 50u);
}

TEST_F(ExpansionTest, AFollowedLinkContinuesTheEntryInTheLinkedArc)
{
    CRoadSegment arriving = Junction({0, 1});
    // The arm-1 arc leaves the centre at its end A; its first link goes on into a further arc,
    // whose second link names it.
    CFixtureRoadNetwork::Arc& arm1 = net_.Arcs()[1];
    arm1.values.links[0] = CArcLink{1, 8, 300, 777, 55, 1};
    const GeoMapPoint far = arm1.values.endB;
    CFixtureRoadNetwork::Arc onward;
    onward.layer = kArcs0;
    onward.cell = 8;
    onward.record = 300;
    onward.values = arm1.values;
    onward.values.endA = far;
    onward.values.endB = {far.x, far.y + 500};
    onward.values.value = 300;
    onward.values.armA = 4;
    onward.values.armB = 6;
    onward.values.links[0] = CArcLink{};
    onward.values.links[1] = CArcLink{1, 8, 101, 0, 0, 0};
    onward.values.turnMasks[CArcRecordValues::kForwardMode1] = 0xABC;
    net_.AddArc(onward);
    CSegmentGeometry::Request request;
    request.followLinks = 1;
    ASSERT_EQ(geo_->ExpandFromSegment(arriving, request, nullptr, nullptr), 1);
    const CExpansionEntry& e = geo_->EntryAt(1);
    EXPECT_EQ(e.info.segment.featureId.elementIndex, 101);
    EXPECT_EQ(e.second.featureId.elementIndex, 300);
    EXPECT_EQ(e.second.endAx >> 1, far.x);   // in record direction
    EXPECT_EQ(e.info.recordIndex, 300);
    EXPECT_EQ(e.info.nearArm, 6);
    EXPECT_EQ(e.info.turnMask, 0xABCu);
    EXPECT_EQ(e.info.lengthAndFlag, 777u | CArcInfo::kFlagBit);
    EXPECT_EQ(e.info.cost, 55u);
    // Without the request the entry stays on its own arc.
    request.followLinks = 0;
    ASSERT_EQ(geo_->ExpandFromSegment(arriving, request, nullptr, nullptr), 1);
    EXPECT_EQ(geo_->EntryAt(1).second.featureId.elementIndex, 101);
}

TEST_F(ExpansionTest, ChainsEndingAtTheStartFillTheirArmsAndAChainSegmentGoesOnInItsChain)
{
    // Three chains end at P: D (arriving, last end, arm 1), A (first end, arm 0), B (last end,
    // arm 2).
    const GeoMapPoint p{40000, 40000};
    const uint16_t word = 1;
    auto chain = [&](uint32_t record, std::vector<GeoMapPoint> points, uint32_t feature, uint8_t armFirst,
                     uint8_t armLast) {
        CFixtureRoadNetwork::Chain c;
        c.layer = kSuperArcs;
        c.cell = 9;
        c.record = record;
        c.points = std::move(points);
        c.entries = {{5, static_cast<uint16_t>(feature), word, 0, 1}};
        c.length = 100 * record;
        c.cost = 1000 * record;
        c.armFirst = armFirst;
        c.armLast = armLast;
        c.oneWay = 2;
        net_.AddChain(c);
    };
    chain(11, {{39000, 40000}, p}, 21, 7, 1);
    chain(12, {p, {41000, 40000}}, 22, 0, 7);
    chain(13, {{40000, 41000}, p}, 23, 7, 2);
    ASSERT_EQ(geo_->Chains().LoadBorderNode(9, 11), 1);
    CRoadSegment arriving;
    ASSERT_EQ(geo_->Chains().GetEntrySegment(0, &arriving, 0, nullptr), 1);
    CSegmentGeometry::Request request;
    uint32_t candidates = 0;
    ASSERT_EQ(geo_->ExpandFromSegment(arriving, request, nullptr, &candidates), 1);
    EXPECT_EQ(candidates, 3u);
    ASSERT_EQ(geo_->EntryCount(), 3u);
    EXPECT_EQ(geo_->EntryAt(0).info.segment.featureId.elementIndex, 22);
    EXPECT_EQ(geo_->EntryAt(0).info.segment.endAx >> 1, p.x);
    EXPECT_EQ(geo_->EntryAt(0).info.lengthAndFlag, 1200u);
    EXPECT_EQ(geo_->EntryAt(1).info.segment.featureId.elementIndex, 21);   // back the way it came
    EXPECT_EQ(geo_->EntryAt(2).info.segment.featureId.elementIndex, 23);
    EXPECT_EQ(geo_->EntryAt(2).info.segment.endAy >> 1, p.y);               // turned round
    EXPECT_EQ(geo_->EntryAt(2).info.farArm, 7);
    request.chainMode = 1;   // detail maps only
    ASSERT_EQ(geo_->ExpandFromSegment(arriving, request, nullptr, nullptr), 1);
    EXPECT_TRUE(Handed().empty());

    // A segment of a longer chain ends inside it: the way goes back, and on into the next entry
    // at a share of the chain's cost.
    AddChainFeature(30, 4, 14, 0);
    CFixtureRoadNetwork::Chain longer;
    longer.layer = kSuperArcs;
    longer.cell = 9;
    longer.record = 14;
    longer.points = {{50000, 40000}, {50100, 40000}, {50200, 40000}, {50300, 40000}};
    longer.entries = {{5, 30, word, 0, 1}, {5, 30, word, 1, 2}, {5, 30, word, 2, 3}};
    longer.cost = 90;
    longer.oneWay = 2;
    net_.AddChain(longer);
    ASSERT_EQ(geo_->Chains().LoadBorderNode(9, 14), 1);
    CRoadSegment inner;
    ASSERT_EQ(geo_->Chains().GetEntrySegment(0, &inner, 0, nullptr), 1);
    request.chainMode = 2;
    ASSERT_EQ(geo_->ExpandFromSegment(inner, request, nullptr, &candidates), 1);
    ASSERT_EQ(geo_->EntryCount(), 2u);
    EXPECT_EQ(candidates, 2u);
    const CExpansionEntry& back = geo_->EntryAt(0);
    EXPECT_EQ(back.info.segment.endWordA & 0x1FFF, 1);
    EXPECT_EQ(back.info.segment.endWordB & 0x1FFF, 0);
    EXPECT_EQ(back.info.cost, 30u);
    const CExpansionEntry& on = geo_->EntryAt(1);
    EXPECT_EQ(on.info.segment.endWordA & 0x1FFF, 1);
    EXPECT_EQ(on.info.segment.endWordB & 0x1FFF, 2);
    EXPECT_EQ(on.info.farArm, CExpansionEntry::kArmUnknown);
    // Handed out, the entry going on inside the chain gets its far arm from it: none there.
    CExpansionEntry e;
    int handed = 0;
    while (geo_->NextEntry(&e)) {
        if ((e.info.segment.endWordB & 0x1FFF) == 2) {
            EXPECT_EQ(e.info.farArm, CExpansionEntry::kNoArm);
        }
        ++handed;
    }
    EXPECT_EQ(handed, 2);

    // The same chain with neither cost nor length stored (as the map's chain records): both
    // ways on are still handed out, at an unknown cost.
    AddChainFeature(31, 4, 15, 0);
    longer.record = 15;
    longer.entries = {{5, 31, word, 0, 1}, {5, 31, word, 1, 2}, {5, 31, word, 2, 3}};
    longer.cost = CArcRecordValues::kCostUnknown;
    longer.length = 0;
    net_.AddChain(longer);
    ASSERT_EQ(geo_->Chains().LoadBorderNode(9, 15), 1);
    ASSERT_EQ(geo_->Chains().GetEntrySegment(0, &inner, 0, nullptr), 1);
    ASSERT_EQ(geo_->ExpandFromSegment(inner, request, nullptr, nullptr), 1);
    handed = 0;
    while (geo_->NextEntry(&e)) {
        EXPECT_EQ(e.info.cost, CArcRecordValues::kCostUnknown);
        ++handed;
    }
    EXPECT_EQ(handed, 2);
}

// ---- nearest roads through the filter -------------------------------------------------------

TEST_F(SegmentGeometryTest, TheNearestRoadSearchKeepsOnlyTheRoadsTheFilterKeeps)
{
    config_.settings.nonRoutable[0] = 5;
    // Three roads 100 map units north of P: a routable type, a non-routable type and a class
    // code 0; a fourth further off with class code 1.
    auto road = [&](uint32_t record, int32_t y, uint8_t type, uint8_t mask, uint8_t cls) {
        CFixtureRoadNetwork::Feature f;
        f.layer = kGroup0;
        f.cell = 2;
        f.record = record;
        f.points = {{49900, y}, {50100, y}};
        f.block.presence = 1;
        f.typeByte = type;
        f.attributeMask = mask;
        f.classByte = cls;
        net_.AddFeature(f);
    };
    road(1, 50100, 4, 0, 0);
    road(2, 50100, 5, 0, 0);
    road(3, 50100, 4, 0x04, 0);
    road(4, 50200, 5, 0x04, 1);
    CCoordSystem coords;
    CNearestRoadSearch search(net_, *features_, coords);
    search.SetFilter(MakeNearestRoadFilter(nullptr));
    CNearestRoadRequest request;
    request.radius = 1000;
    CNearestRoads list;
    ASSERT_EQ(search.FindNearestRoads(GeoPoint{8.5, 45.5}, request, list), 1);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.At(0).position.recordIndex, 1u);
    // Without the routable one the class-coded road further off is the nearest kept.
    net_.ClearFeatures();
    road(2, 50100, 5, 0, 0);
    road(4, 50200, 5, 0x04, 1);
    ASSERT_EQ(search.FindNearestRoads(GeoPoint{8.5, 45.5}, request, list), 1);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.At(0).position.recordIndex, 4u);
}

// ---- box queries ----------------------------------------------------------------------------

struct Segments final : ISegmentVisitor {
    int Add(const CRoadSegment& s) override
    {
        seen.push_back(s);
        return static_cast<int>(seen.size()) < limit ? 1 : 0;
    }
    std::vector<CRoadSegment> seen;
    int limit = 1000;
};

struct Features final : IFeatureKeyVisitor {
    void Begin() override { ++begun; }
    int Add(const CFeatureKey& key) override
    {
        keys.push_back(key);
        return 1;
    }
    int begun = 0;
    std::vector<CFeatureKey> keys;
};

TEST_F(SegmentGeometryTest, BoxQueriesOfferSegmentsByTheirOneWayCodesAndStopWhenRefused)
{
    const CFeatureKey f = AddFeature(kGroup0, 3, 1, 1000, 1000, 5);
    AddArc(kArcs0, f, 0, 2, 0);   // forward only
    AddArc(kArcs0, f, 2, 4, 2);
    AddFeature(kGroup0, 3, 2, 50000, 50000, 3);   // outside the box
    const CMapBox box{900, 900, 1150, 1100};       // meets the first segment only

    Segments forwardOnly;
    int stop = 0;
    ASSERT_EQ(geo_->QuerySegmentsInBox(box, 0, 0, forwardOnly, &stop, 0), 1);
    EXPECT_EQ(stop, 0);
    ASSERT_EQ(forwardOnly.seen.size(), 1u);
    EXPECT_EQ(forwardOnly.seen[0].endWordA & 0x1FFF, 0);
    EXPECT_EQ(forwardOnly.seen[0].endWordB & 0x1FFF, 2);

    Segments both;
    const CMapBox all{0, 0, 2000, 2000};
    ASSERT_EQ(geo_->QuerySegmentsInBox(all, 0, 3, both, &stop, 0), 1);
    EXPECT_EQ(both.seen.size(), 4u);   // two segments, both directions each
    // Type 0: the first forward, the second both ways.
    Segments byCode;
    ASSERT_EQ(geo_->QuerySegmentsInBox(all, 0, 0, byCode, &stop, 0), 1);
    EXPECT_EQ(byCode.seen.size(), 3u);

    Segments refusing;
    refusing.limit = 1;
    ASSERT_EQ(geo_->QuerySegmentsInBox(all, 0, 3, refusing, &stop, 0), 1);
    EXPECT_EQ(stop, 1);
    EXPECT_EQ(refusing.seen.size(), 1u);

    Features keys;
    ASSERT_EQ(geo_->VisitFeaturesInBox(all, 0, keys), 1);
    EXPECT_EQ(keys.begun, 1);
    ASSERT_EQ(keys.keys.size(), 1u);
    EXPECT_EQ(keys.keys[0], f);
    // The non-routable flag serves routing set 0 of the other maps only.
    ASSERT_EQ(geo_->CollectInBox(all, 1, 1), 1);
    EXPECT_TRUE(geo_->Positions().empty());
}

}  // namespace
