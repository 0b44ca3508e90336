// The path unpacking's map reads over a map's arc, chain and feature records: routable layers,
// segments moved between levels, the detailed arcs linked to a chain segment, the super arcs at
// a point, the levels that count a segment, and the reads the records cannot answer.
#include "MapPathReads.h"

#include "ArcFixture.h"
#include "CArcDecoder.h"
#include "CConnectionFinderImpl.h"
#include "CCountingEnginePool.h"
#include "CNodeDecoder.h"
#include "CRoutingConfig.h"
#include "CSegmentAttributeReader.h"
#include "ChainLayerFixture.h"
#include "EngMemory.h"
#include "JunctionFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using arc_fixture::AddArc;
using arc_fixture::LoadArc;
using chain_layer_fixture::AddFeature900Chain;
using cvnMapTesting::CCountingEnginePool;
using cvnMapTesting::CFixtureRoadNetwork;
using junction_fixture::JunctionFixture;
using Ends = std::vector<std::pair<int32_t, int32_t>>;

constexpr uint32_t kCoarse = 10;          // level 0 of map 0
constexpr uint32_t kFine = 11;            // level 1
constexpr uint32_t kChains = 20;          // super arcs of map 1
constexpr uint32_t kApproxFeatures = 21;  // road features of map 1
// A(0,0) - D(300,0) at level 0; A - B - C - D at level 1.
constexpr GeoMapPoint kA{0, 0};
constexpr GeoMapPoint kB{100, 0};
constexpr GeoMapPoint kC{200, 0};
constexpr GeoMapPoint kD{300, 0};
// The chain P0 - P1 - P2 of feature 900.
constexpr GeoMapPoint kP0{0, 500};
constexpr GeoMapPoint kP1{100, 500};
constexpr GeoMapPoint kP2{200, 500};

class MapPathReadsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCountingEnginePool::Install();
        config_.records.resize(2);
        CMapRoutingRecord& detail = config_.records[0];
        detail.mapType = CMapRoutingRecord::kDetail;
        detail.routingSetCount = 2;
        detail.routingSets[0] = 1;
        detail.routingSets[1] = 3;
        detail.rdbLayers[0] = kCoarse;
        detail.rdbLayers[1] = kFine;
        detail.groupCount = 1;
        detail.groupLayers[0] = kCoarse;
        config_.records[1].mapType = CMapRoutingRecord::kApproximated;
        config_.records[1].groupLayers[0] = kApproxFeatures;
        config_.approximated.set = 1;
        config_.approximated.mapIndex = 1;
        config_.approximated.superArcLayer = kChains;
        CRoutingConfig::SetCurrent(&config_);
        EngSetRecordDecoderKinds(&fixture_);
        CFixtureRoadNetwork& net = fixture_.net;
        net.AddLayer(kCoarse, 17, 40, 0);
        net.AddLayer(kFine, 17, 41, 0);
        net.AddLayer(kChains, 18, 50, 1);
        net.AddLayer(kApproxFeatures, 13, 52, 1);
        AddArc(fixture_.net, kCoarse, 1, kA, kD, 7001, 0, 9);
        AddArc(fixture_.net, kFine, 1, kA, kB, 7001, 0, 2);
        AddArc(fixture_.net, kFine, 2, kB, kC, 7001, 2, 5);
        AddArc(fixture_.net, kFine, 3, kC, kD, 7001, 5, 9);
        AddArc(fixture_.net, kCoarse, 11, kP0, kP1, 8002, 0, 1, {7, 3});
        AddArc(fixture_.net, kCoarse, 13, kP1, kP2, 8004, 0, 1, {4, 8});
        AddFeature900Chain(fixture_, kChains, kApproxFeatures, kP0, kP1, kP2);
        fixture_.chainExtras[{2, 1}].length = 1234;
        arcs_ = std::make_unique<CArcDecoder>(nullptr, fixture_);
        nodes_ = std::make_unique<CNodeDecoder>(nullptr, fixture_);
        attributes_ = std::make_unique<CSegmentAttributeReader>(nullptr, fixture_);
        finder_ = std::make_unique<CConnectionFinderImpl>(*arcs_, *nodes_, attributes_.get(), fixture_);
        reads_ = std::make_unique<MapPathReads>(finder_.get(), *nodes_, fixture_);
    }
    void TearDown() override
    {
        reads_.reset();
        finder_.reset();
        attributes_.reset();
        nodes_.reset();
        arcs_.reset();
        EngSetRecordDecoderKinds(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        EXPECT_EQ(CCountingEnginePool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
    }
    // Entry 0 of feature 900's chain as a segment of the approximated map.
    static CRoadSegment ChainSegment()
    {
        CRoadSegment s;
        s.featureId = CFeatureId{900, 1, 1};
        s.endWordA = 0;
        s.endWordB = 1;
        s.endAx = 2 * kP0.x;
        s.endAy = 2 * kP0.y;
        s.endBx = 2 * kP1.x;
        s.endBy = 2 * kP1.y;
        s.attributes = CRoadSegment::kFilled;
        return s;
    }
    // A segment of the detailed map that ends at the point.
    static CRoadSegment EndingAt(GeoMapPoint p)
    {
        CRoadSegment s = ChainSegment();
        s.featureId = CFeatureId{1, 1, 0};
        s.endBx = 2 * p.x;
        s.endBy = 2 * p.y;
        return s;
    }
    static Ends EndsOf(const std::vector<CRoadSegment>& list)
    {
        Ends ends;
        for (const CRoadSegment& s : list) {
            ends.push_back({s.endAx >> 1, s.endBx >> 1});
        }
        return ends;
    }

    CRoutingConfig config_;
    JunctionFixture fixture_;
    std::unique_ptr<CArcDecoder> arcs_;
    std::unique_ptr<CNodeDecoder> nodes_;
    std::unique_ptr<CSegmentAttributeReader> attributes_;
    std::unique_ptr<CConnectionFinderImpl> finder_;
    std::unique_ptr<MapPathReads> reads_;
};

TEST_F(MapPathReadsTest, RoutableLayersAreTheDetailedMaps)
{
    EXPECT_TRUE(reads_->IsRoutableRoadLayer(0));
    EXPECT_FALSE(reads_->IsRoutableRoadLayer(1));   // the approximated map
    EXPECT_FALSE(reads_->IsRoutableRoadLayer(7));   // past the records
    CRoutingConfig::SetCurrent(nullptr);
    EXPECT_FALSE(reads_->IsRoutableRoadLayer(0));
    CRoutingConfig::SetCurrent(&config_);
}

TEST_F(MapPathReadsTest, SegmentsMovedBetweenLevelsAreAppended)
{
    struct Case {
        uint32_t level, record;
        int reversed;
        uint32_t toLevel;
        int result;
        Ends ends;
    };
    const Case cases[] = {
        {0, 1, 0, 0, 1, {{0, 300}}},
        {0, 1, 0, 1, 1, {{0, 100}, {100, 200}, {200, 300}}},
        {0, 1, 1, 1, 1, {{300, 200}, {200, 100}, {100, 0}}},
        {1, 2, 0, 0, 1, {{0, 300}}},
        {0, 1, 0, 2, 0, {}},   // past the routing sets
    };
    for (const Case& c : cases) {
        std::vector<CRoadSegment> out{CRoadSegment{}};
        const CRoadSegment arc = LoadArc(*arcs_, c.level, c.record, c.reversed);
        EXPECT_EQ(reads_->MapToLevel(arc, c.toLevel, out), c.result) << c.toLevel;
        ASSERT_FALSE(out.empty());
        out.erase(out.begin());
        EXPECT_EQ(EndsOf(out), c.ends) << c.level << "/" << c.record << " to " << c.toLevel;
    }
    MapPathReads noFinder(nullptr, *nodes_, fixture_);
    std::vector<CRoadSegment> out;
    EXPECT_EQ(noFinder.MapToLevel(LoadArc(*arcs_, 0, 1, 0), 0, out), 0);
    EXPECT_EQ(noFinder.GetLinkedSegments(ChainSegment(), out), 0);
    EXPECT_TRUE(out.empty());
}

TEST_F(MapPathReadsTest, AChainSegmentIsLinkedToItsDetailedArc)
{
    std::vector<CRoadSegment> out;
    ASSERT_EQ(reads_->GetLinkedSegments(ChainSegment(), out), 1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].featureId.recordNumber, 8002u);
    EXPECT_EQ(EndsOf(out), (Ends{{0, 100}}));
    out.clear();
    ASSERT_EQ(reads_->GetLinkedSegments(ChainSegment().Reversed(), out), 1);
    EXPECT_EQ(EndsOf(out), (Ends{{100, 0}}));
    // A detailed segment, and a chain segment whose feature record is damaged.
    out.clear();
    EXPECT_EQ(reads_->GetLinkedSegments(LoadArc(*arcs_, 0, 1, 0), out), 0);
    CRoadSegment lost = ChainSegment();
    lost.featureId.recordNumber = 901;
    EXPECT_EQ(reads_->GetLinkedSegments(lost, out), 0);
    EXPECT_TRUE(out.empty());
}

TEST_F(MapPathReadsTest, SuperArcsLeaveTheChainsEndsAtTheSegmentsEnd)
{
    struct Case {
        GeoMapPoint at;
        Ends ends;   // of the one arc found, empty for none
    };
    const Case cases[] = {
        {kP0, {{0, 100}, {100, 200}}},
        {kP2, {{200, 100}, {100, 0}}},
        {kP1, {}},   // the chain runs through the point
        {kA, {}},
    };
    for (const Case& c : cases) {
        std::vector<cvnRCSuperArc> arcs;
        ASSERT_EQ(reads_->GetSuperArcs(EndingAt(c.at), 0, cvnRCSuccessor::kNoKey, arcs), 1) << c.at.x;
        if (c.ends.empty()) {
            EXPECT_TRUE(arcs.empty()) << c.at.x;
            continue;
        }
        ASSERT_EQ(arcs.size(), 1u) << c.at.x;
        EXPECT_EQ(EndsOf(arcs[0].segments), c.ends) << c.at.x;
        EXPECT_EQ(arcs[0].length, 1234u);
    }
}

TEST_F(MapPathReadsTest, SuperArcsRefuseDamagedRecordsAndNeedTheLayer)
{
    std::vector<cvnRCSuperArc> arcs;
    EXPECT_EQ(reads_->GetSuperArcs(CRoadSegment{}, 0, 0, arcs), 0);
    CFixtureRoadNetwork::Chain broken;
    broken.layer = kChains;
    broken.cell = 2;
    broken.record = 2;
    broken.points = {kP0, {0, 900}};
    broken.entries = {CChainEntry{901, 1, 1, 0, 1}};
    broken.broken = true;
    fixture_.net.AddChain(broken);
    EXPECT_EQ(reads_->GetSuperArcs(EndingAt(kP0), 0, 0, arcs), 0);
    EXPECT_TRUE(arcs.empty());
    config_.approximated.superArcLayer = -1;
    EXPECT_EQ(reads_->GetSuperArcs(EndingAt(kP0), 0, 0, arcs), 1);
    EXPECT_TRUE(arcs.empty());
}

TEST_F(MapPathReadsTest, TheLiftTakesTheSuperArcsItsDirectionMayLeave)
{
    // Chains (0,y) - (100,y) - (200,y) with one-way codes 0 to 3, and one without a cost.
    for (uint32_t code = 0; code <= 4; ++code) {
        const int32_t y = 1000 + 100 * static_cast<int32_t>(code);
        CFixtureRoadNetwork::Chain c;
        c.layer = kChains;
        c.cell = 2;
        c.record = 10 + code;
        c.points = {{0, y}, {100, y}, {200, y}};
        c.entries = {CChainEntry{910 + code, 1, 1, 0, 1}, CChainEntry{910 + code, 1, 1, 1, 2}};
        c.oneWay = static_cast<uint8_t>(code == 4 ? 2 : code);
        fixture_.net.AddChain(c);
        fixture_.chainExtras[{2, c.record}].length = 700 + code;
        fixture_.chainExtras[{2, c.record}].cost = code == 4 ? 0xFFFFFFFFu : 50 + code;
    }
    struct Case {
        cvnRCDirection direction;
        bool atFirst;
        bool listed[5];
    };
    const Case cases[] = {
        {cvnRCDirection::kForward, true, {false, true, true, false, false}},
        {cvnRCDirection::kForward, false, {true, false, true, false, false}},
        {cvnRCDirection::kBackward, true, {true, false, true, false, false}},
        {cvnRCDirection::kBackward, false, {false, true, true, false, false}},
    };
    for (const Case& k : cases) {
        MapSuperArcs source(*nodes_, fixture_, k.direction);
        for (uint32_t code = 0; code <= 4; ++code) {
            const int32_t y = 1000 + 100 * static_cast<int32_t>(code);
            std::vector<cvnRCSuperArc> out;
            ASSERT_TRUE(source.MappedNodes(EndingAt({k.atFirst ? 0 : 200, y}), 0, 0, out));
            ASSERT_EQ(out.size(), k.listed[code] ? 1u : 0u) << code << " " << k.atFirst;
            if (out.empty()) {
                continue;
            }
            const cvnRCSuperArc& n = out.front();
            std::vector<CRoadSegment> chain = n.segments;
            EXPECT_EQ(EndsOf(chain), k.atFirst ? (Ends{{0, 100}, {100, 200}}) : (Ends{{200, 100}, {100, 0}}));
            EXPECT_EQ(n.length, 700 + code);
            EXPECT_EQ(n.cost, 50 + code);
            EXPECT_EQ(n.restrictionMask, 0u);
            EXPECT_EQ(n.exitKey, cvnRCSuccessor::kNoKey);
            EXPECT_EQ(n.trafficReference, 0u);
            EXPECT_FALSE(n.topFlag);
        }
    }
    // An unfilled segment, a damaged record at the point, and a map without a super-arc layer.
    MapSuperArcs source(*nodes_, fixture_, cvnRCDirection::kForward);
    std::vector<cvnRCSuperArc> out;
    EXPECT_FALSE(source.MappedNodes(CRoadSegment{}, 0, 0, out));
    CFixtureRoadNetwork::Chain broken;
    broken.layer = kChains;
    broken.cell = 2;
    broken.record = 30;
    broken.points = {{0, 1200}, {0, 900}};
    broken.entries = {CChainEntry{930, 1, 1, 0, 1}};
    broken.broken = true;
    fixture_.net.AddChain(broken);
    EXPECT_FALSE(source.MappedNodes(EndingAt({0, 1200}), 0, 0, out));
    EXPECT_TRUE(out.empty());
    config_.approximated.superArcLayer = -1;
    EXPECT_TRUE(source.MappedNodes(EndingAt({0, 1100}), 0, 0, out));
    EXPECT_TRUE(out.empty());
}

TEST_F(MapPathReadsTest, LevelsCountASegmentBelowTheirThreshold)
{
    struct Case {
        uint32_t map, levelBits, counted, index;
    };
    const Case cases[] = {
        {0, 0, 0x3, 0},
        {0, 2, 0x2, 1},
        {0, 3, 0x0, MapPathReads::kNoLevel},
        {1, 0, 0x0, MapPathReads::kNoLevel},   // the approximated map has no routing sets
        {5, 0, 0x0, MapPathReads::kNoLevel},   // no such map
    };
    for (const Case& c : cases) {
        CRoadSegment s = LoadArc(*arcs_, 0, 1, 0);
        s.featureId.layerWord = static_cast<uint16_t>(c.map | c.levelBits << 7);
        EXPECT_EQ(reads_->CountedLevels(s), c.counted) << c.map << "/" << c.levelBits;
        EXPECT_EQ(reads_->LevelIndex(s), c.index) << c.map << "/" << c.levelBits;
    }
}

TEST_F(MapPathReadsTest, ReadsTheRecordsCannotAnswerAnswerNone)
{
    std::vector<CRoadSegment> out;
    CRoadSegment composite = ChainSegment();
    composite.attributes |= 1u << 8;
    EXPECT_EQ(reads_->GetBaseSegments(composite, 1, out), 0);
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(reads_->LayerHasNodeSegments(0));
}

}  // namespace
