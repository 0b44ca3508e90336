#include "CArcDecoder.h"
#include "CCountingEnginePool.h"
#include "CFixtureRoadNetwork.h"
#include "EngMemory.h"
#include "CRouteHelper.h"
#include "CRoutingConfig.h"

#include <gtest/gtest.h>

namespace {

using cvnMapTesting::CCountingEnginePool;
using cvnMapTesting::CFixtureRoadNetwork;

constexpr uint32_t kArcLayer = 10;      // level 0 of map 0
constexpr uint32_t kLineLayer = 11;     // level 1 of map 0: not an arc layer
constexpr uint32_t kApproxLayer = 12;   // level 0 of map 1, an approximated map

CArcRecordValues ArcValues(GeoMapPoint a, GeoMapPoint b, uint32_t record, uint16_t value, uint16_t nodeA, uint16_t nodeB)
{
    CArcRecordValues v{};
    v.endA = a;
    v.endB = b;
    v.recordNumber = record;
    v.value = value;
    v.level = 0;
    v.nodeA = nodeA;
    v.nodeB = nodeB;
    v.endWordA = 1;
    v.endWordB = 1;
    v.armA = 255;
    v.armB = 255;
    return v;
}

class ArcDecoderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCountingEnginePool::Install();
        config_.records.resize(2);
        CMapRoutingRecord& detail = config_.records[0];
        detail.mapType = CMapRoutingRecord::kDetail;
        detail.routingSetCount = 3;
        detail.rdbLayers[0] = kArcLayer;
        detail.rdbLayers[1] = kLineLayer;
        detail.rdbLayers[2] = 0xFFFF;
        CMapRoutingRecord& approx = config_.records[1];
        approx.mapType = CMapRoutingRecord::kApproximated;
        approx.routingSetCount = 1;
        approx.rdbLayers[0] = kApproxLayer;
        CRoutingConfig::SetCurrent(&config_);
        EngSetRecordDecoderKinds(&net_);
        net_.AddLayer(kArcLayer, 17, 40, 0);
        net_.AddLayer(kLineLayer, 13, 41, 0);
        net_.AddLayer(kApproxLayer, 17, 42, 1);
        // A junction at (100, 100) with three arcs, and a fourth arc of another feature.
        AddArc(1, ArcValues({100, 100}, {200, 100}, 7001, 3, 2, 5));
        AddArc(2, ArcValues({0, 100}, {100, 100}, 7001, 3, 0, 2));
        AddArc(3, ArcValues({100, 100}, {100, 300}, 7002, 1, 0, 4));
        AddArc(4, ArcValues({100, 300}, {300, 300}, 7003, 1, 0, 9));
        net_.Arcs()[0].values.armA = 2;
        net_.Arcs()[0].values.armB = 0;
        net_.Arcs()[1].values.armB = 1;
        net_.Arcs()[2].values.armA = 3;
        arcs_ = std::make_unique<CArcDecoder>(nullptr, net_);
        ASSERT_NE(arcs_->Decoder(), nullptr);
    }
    void TearDown() override
    {
        arcs_.reset();
        EngSetRecordDecoderKinds(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        EXPECT_EQ(CCountingEnginePool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
    }
    void AddArc(uint32_t record, const CArcRecordValues& v, uint32_t layer = kArcLayer)
    {
        CFixtureRoadNetwork::Arc arc;
        arc.layer = layer;
        arc.cell = 5;
        arc.record = record;
        arc.values = v;
        net_.AddArc(arc);
    }
    int Load(uint32_t record) { return arcs_->LoadByAddress(0, 0, 5, record); }
    CRoadSegment Segment(uint32_t record, int reversed)
    {
        EXPECT_EQ(Load(record), 1);
        CRoadSegment s;
        arcs_->DecodeSegment(0, reversed, &s);
        return s;
    }

    CRoutingConfig config_;
    CFixtureRoadNetwork net_;
    std::unique_ptr<CArcDecoder> arcs_;
};

TEST_F(ArcDecoderTest, DecodesBothDirectionsWithEndMarksAndOneWayCodes)
{
    CArcRecordValues& v = net_.Arcs()[0].values;
    v.level = 2;
    v.endWordA = 0;   // end A open
    v.attributeFields = 0x00F00000u | 0x7FF;   // bits above 10 survive; 0-10 are rewritten
    for (uint8_t mask = 0; mask < 4; ++mask) {
        for (uint8_t oneWay = 0; oneWay < 4; ++oneWay) {
            v.endMask = mask;
            v.oneWay = oneWay;
            arcs_ = std::make_unique<CArcDecoder>(nullptr, net_);
            ASSERT_EQ(Load(1), 1);
            CRoadSegment f;
            CRoadSegment r;
            arcs_->DecodeSegment(5, 0, &f);
            arcs_->DecodeSegment(5, 1, &r);
            SCOPED_TRACE(::testing::Message() << "mask " << int(mask) << " one-way " << int(oneWay));
            const int markA = (mask & 2) != 0 ? 1 : 0;
            const int markB = mask & 1;
            EXPECT_EQ(f.endAx, 200);
            EXPECT_EQ(f.endAy, 200 | markA);
            EXPECT_EQ(f.endBx, 400);
            EXPECT_EQ(f.endBy, 200 | markB);
            EXPECT_EQ(r.endAx, 400);
            EXPECT_EQ(r.endAy, 200 | markB);
            EXPECT_EQ(r.endBx, 200);
            EXPECT_EQ(r.endBy, 200 | markA);
            EXPECT_EQ(f.endWordA, 0xE002);
            EXPECT_EQ(f.endWordB, 0xE005);
            EXPECT_EQ(r.endWordA, 0xE005);
            EXPECT_EQ(r.endWordB, 0xE002);
            EXPECT_TRUE(f.featureId == r.featureId);
            EXPECT_EQ(f.featureId.recordNumber, 7001u);
            EXPECT_EQ(f.featureId.elementIndex, 3);
            EXPECT_EQ(f.featureId.layerWord, 0xFC00 | 2 << 7);
            const uint32_t reversedCode = oneWay < 2 ? oneWay ^ 1u : oneWay;
            EXPECT_EQ((f.attributes >> 3) & 3, oneWay);
            EXPECT_EQ((r.attributes >> 3) & 3, reversedCode);
            EXPECT_EQ(f.attributes & 0x180, 0x080u);   // first end open is end A
            EXPECT_EQ(r.attributes & 0x180, 0x100u);
            for (const CRoadSegment& s : {f, r}) {
                EXPECT_EQ(s.attributes & 7, 5u);
                EXPECT_EQ(s.attributes & 0x60, 0x20u);
                EXPECT_EQ(s.attributes & 0x400, 0u);
                EXPECT_TRUE(s.IsFilled());
                EXPECT_EQ(s.attributes & 0xFFFFF800u, 0x00F00000u);
            }
        }
    }
}

TEST_F(ArcDecoderTest, ArcInfoChoosesTurnMaskAndArmsByDirection)
{
    CArcRecordValues& v = net_.Arcs()[0].values;
    v.turnMasks[0] = 0x10;   // forward, mode 0
    v.turnMasks[1] = 0x20;   // reverse, mode 0
    v.turnMasks[2] = 0x30;
    v.turnMasks[3] = 0x40;
    v.length = 0x80000123u;   // bit 31 of the length is not the flag
    v.flagWord = 0;
    v.cost = 77;
    struct {
        int reversed, mode;
        uint32_t mask;
        uint8_t far, near;
    } const cases[] = {{0, 0, 0x10, 0, 2}, {1, 0, 0x20, 2, 0}, {0, 1, 0x30, 0, 2}, {1, 1, 0x40, 2, 0}};
    ASSERT_EQ(Load(1), 1);
    for (const auto& c : cases) {
        CArcInfo info;
        arcs_->DecodeArcInfo(0, c.reversed, c.mode, &info);
        EXPECT_EQ(info.turnMask, c.mask);
        EXPECT_EQ(info.farArm, c.far);
        EXPECT_EQ(info.nearArm, c.near);
        EXPECT_EQ(info.lengthAndFlag, 0x123u);
        EXPECT_EQ(info.cost, 77u);
        EXPECT_EQ(info.cellNumber, 5u);
        EXPECT_EQ(info.recordIndex, 1);
    }
    net_.Arcs()[0].values.flagWord = 4;
    arcs_ = std::make_unique<CArcDecoder>(nullptr, net_);
    ASSERT_EQ(Load(1), 1);
    CArcInfo info;
    arcs_->DecodeArcInfo(0, 0, 0, &info);
    EXPECT_EQ(info.lengthAndFlag, 0x80000123u);
}

TEST_F(ArcDecoderTest, MatchTypesCompareTheSegmentsEndNodes)
{
    const CRoadSegment forward = Segment(1, 0);   // nodes 2 -> 5
    const CRoadSegment reversed = Segment(1, 1);  // nodes 5 -> 2
    auto withNodes = [](CRoadSegment s, uint16_t j, uint16_t k) {
        s.endWordA = static_cast<uint16_t>(0xE000 | j);
        s.endWordB = static_cast<uint16_t>(0xE000 | k);
        return s;
    };
    struct {
        CRoadSegment segment;
        int first, second, both;
    } const cases[] = {
        {forward, 1, 1, 1},
        {reversed, 1, 1, 1},
        {withNodes(forward, 2, 4), 1, 0, 0},
        {withNodes(forward, 1, 5), 0, 1, 0},
        // Equal nodes count as reversed: the first end is node B (5), the second node A (2).
        {withNodes(forward, 5, 5), 1, 0, 0},
        {withNodes(forward, 2, 2), 0, 1, 0},
    };
    ASSERT_EQ(Load(1), 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(arcs_->MatchSegment(cases[i].segment, CArcDecoder::kMatchFirst), cases[i].first) << i;
        EXPECT_EQ(arcs_->MatchSegment(cases[i].segment, CArcDecoder::kMatchSecond), cases[i].second) << i;
        EXPECT_EQ(arcs_->MatchSegment(cases[i].segment, CArcDecoder::kMatchBoth), cases[i].both) << i;
    }
    CRoadSegment otherFeature = forward;
    otherFeature.featureId.elementIndex = 4;
    EXPECT_EQ(arcs_->MatchSegment(otherFeature, CArcDecoder::kMatchBoth), 0);
    CRoadSegment otherMap = forward;
    otherMap.featureId.layerWord = static_cast<uint16_t>(otherMap.featureId.layerWord | 1);
    EXPECT_EQ(arcs_->MatchSegment(otherMap, CArcDecoder::kMatchBoth), 0);
}

TEST_F(ArcDecoderTest, FindSegmentSearchesThePointAndThenAnswersFromTheLoadedArc)
{
    const CRoadSegment target = Segment(3, 1);   // (100, 300) -> (100, 100)
    arcs_ = std::make_unique<CArcDecoder>(nullptr, net_);
    for (int type : {CArcDecoder::kMatchFirst, CArcDecoder::kMatchSecond, CArcDecoder::kMatchBoth}) {
        ASSERT_EQ(arcs_->FindSegment(target, type, 0), 1) << type;
        EXPECT_EQ(arcs_->Decoder()->key.recordIndex, 3u);
    }
    const int queries = net_.pointQueries;
    const int loads = net_.loads;
    EXPECT_EQ(arcs_->FindSegment(target, CArcDecoder::kMatchBoth, 0), 1);
    EXPECT_EQ(net_.pointQueries, queries);
    EXPECT_EQ(net_.loads, loads);

    // Found from the loaded arc of another segment through the point at the shared junction.
    const CRoadSegment first = Segment(1, 0);
    ASSERT_EQ(arcs_->FindSegment(target, CArcDecoder::kMatchSecond, 0), 1);
    ASSERT_EQ(arcs_->FindSegment(first, CArcDecoder::kMatchFirst, 0), 1);
    EXPECT_EQ(arcs_->Decoder()->key.recordIndex, 1u);

    CRoadSegment absent = first;
    absent.featureId.recordNumber = 9999;
    EXPECT_EQ(arcs_->FindSegment(absent, CArcDecoder::kMatchBoth, 0), 0);
}

TEST_F(ArcDecoderTest, FindSegmentRefusesMapsAndLevelsWithoutArcs)
{
    const CRoadSegment target = Segment(1, 0);
    CRoadSegment approximated = target;
    approximated.featureId.layerWord = static_cast<uint16_t>((approximated.featureId.layerWord & ~0x7F) | 1);
    CRoadSegment unknownMap = target;
    unknownMap.featureId.layerWord = static_cast<uint16_t>((unknownMap.featureId.layerWord & ~0x7F) | 9);
    struct {
        const char* what;
        CRoadSegment segment;
        uint32_t level;
    } const cases[] = {
        {"approximated map", approximated, 0},
        {"unknown map", unknownMap, 0},
        {"layer of another kind", target, 1},
        {"unset level layer", target, 2},
        {"level beyond the routing sets", target, 3},
        {"level beyond the table", target, 200},
    };
    for (const auto& c : cases) {
        const int queries = net_.pointQueries;
        const int loads = net_.loads;
        EXPECT_EQ(arcs_->FindSegment(c.segment, CArcDecoder::kMatchBoth, c.level), 0) << c.what;
        EXPECT_EQ(net_.pointQueries, queries) << c.what;
        EXPECT_EQ(net_.loads, loads) << c.what;
    }
    EXPECT_EQ(arcs_->LoadByAddress(9, 0, 5, 1), 0);
    EXPECT_EQ(arcs_->LoadByAddress(0, 1, 5, 1), 0);
    EXPECT_EQ(arcs_->LoadByAddress(0, 2, 5, 1), 0);
    EXPECT_EQ(arcs_->LoadByAddress(0, 0, 5, 99), 0);
}

TEST_F(ArcDecoderTest, ARecordThatFailsToLoadEndsTheSearch)
{
    const CRoadSegment target = Segment(3, 0);
    net_.Arcs()[0].broken = true;   // record 1 is met first at (100, 100)
    arcs_ = std::make_unique<CArcDecoder>(nullptr, net_);
    EXPECT_EQ(arcs_->FindSegment(target, CArcDecoder::kMatchFirst, 0), 0);
    EXPECT_EQ(arcs_->IsValid(), 0);
    // From the other end the broken record is not met.
    EXPECT_EQ(arcs_->FindSegment(target, CArcDecoder::kMatchSecond, 0), 1);
}

TEST_F(ArcDecoderTest, EndKeysAndSelectors)
{
    const GeoMapPoint junction{200, 200};   // (100, 100) doubled
    CFeatureEndKey key;
    key.recordNumber = 7001;
    key.value = 3;
    key.node = 2;
    key.mapIndex = 0;
    key.level = 0;
    // Node 2 is end A of record 1 and end B of record 2, both of feature 7001/3.
    const int endA = 1;
    const int endB = 0;
    struct {
        const int* selector;
        uint32_t record;
    } const cases[] = {{nullptr, 1}, {&endA, 1}, {&endB, 2}};
    for (const auto& c : cases) {
        arcs_ = std::make_unique<CArcDecoder>(nullptr, net_);
        ASSERT_EQ(arcs_->FindByEndKey(junction, 0, 0, &key, c.selector), 1);
        EXPECT_EQ(arcs_->Decoder()->key.recordIndex, c.record);
    }
    CFeatureEndKey wrongLevel = key;
    wrongLevel.level = 1;
    EXPECT_EQ(arcs_->FindByEndKey(junction, 0, 0, &wrongLevel, nullptr), 0);
    EXPECT_EQ(arcs_->FindByEndKey(junction, 1, 0, &key, nullptr), 0);   // approximated map
    // Without a key the first arc at the point is the answer.
    ASSERT_EQ(arcs_->FindByEndKey(GeoMapPoint{200, 600}, 0, 0, nullptr, nullptr), 1);
    EXPECT_EQ(arcs_->Decoder()->key.recordIndex, 3u);
}

TEST_F(ArcDecoderTest, EndArmsMatchOnlyAtTheArcsEnds)
{
    ASSERT_EQ(Load(1), 1);   // (100, 100) arm 2 -> (200, 100) arm 0
    struct {
        GeoMapPoint point;
        uint8_t arm;
        int match;
    } const cases[] = {
        {{100, 100}, 2, 1}, {{100, 100}, 0, 0}, {{200, 100}, 0, 1}, {{200, 100}, 2, 0},
        {{150, 100}, 255, 1}, {{150, 100}, 2, 0}, {{150, 100}, 0, 0}, {{100, 100}, 255, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(arcs_->MatchEndArm(c.point, c.arm), c.match) << c.point.x << " arm " << int(c.arm);
    }
    struct {
        uint8_t arm;
        uint32_t record;
    } const finds[] = {{2, 1}, {1, 2}, {3, 3}};
    for (const auto& f : finds) {
        ASSERT_EQ(arcs_->FindByEndArm(GeoMapPoint{100, 100}, 0, 0, f.arm), 1) << int(f.arm);
        EXPECT_EQ(arcs_->Decoder()->key.recordIndex, f.record);
    }
    EXPECT_EQ(arcs_->FindByEndArm(GeoMapPoint{100, 100}, 0, 0, 7), 0);
}

TEST_F(ArcDecoderTest, SpeedLimitOfTheSegmentsStartEnd)
{
    constexpr uint32_t kSpeedLayer = 30;
    config_.records[0].specialLayers[CMapRoutingRecord::kSpeedLimLayer] = kSpeedLayer;
    net_.AddLayer(kSpeedLayer, 21, 43, 0);
    // Arc 1 runs from (100, 100) to (200, 100): end codes 11 and 12; arc 3 from (100, 100),
    // code 13, to (100, 300), code 14.
    net_.Arcs()[0].values.endCodes[0] = 11;
    net_.Arcs()[0].values.endCodes[1] = 12;
    net_.Arcs()[2].values.endCodes[0] = 13;
    net_.Arcs()[2].values.endCodes[1] = 14;
    const CRoadSegment forward = Segment(1, 0);
    const CRoadSegment reversed = Segment(1, 1);
    const CRoadSegment other = Segment(3, 0);
    const CRoadSegment otherReversed = Segment(3, 1);
    struct {
        const char* what;
        std::vector<uint8_t> tile;
        GeoMapPoint at;
        CRoadSegment segment;
        int found;
        uint32_t value, kind, index;
    } const cases[] = {
        {"a limit", {11, 80}, {100, 100}, forward, 1, 80, CRouteHelper::kLimit, 0},
        {"speed byte 0", {9, 50, 11, 0}, {100, 100}, forward, 1, 0, CRouteHelper::kNoLimit, 1},
        {"speed byte 254", {13, 254}, {100, 100}, other, 1, 0, CRouteHelper::kSpeedCode254, 0},
        {"speed byte 255 at the arc's second end", {12, 255}, {200, 100}, reversed, 1, 0, CRouteHelper::kSpeedCode255, 0},
        {"the first of two entries", {11, 30, 11, 40}, {100, 100}, forward, 1, 30, CRouteHelper::kLimit, 0},
        {"the start end's code only", {12, 90}, {100, 100}, forward, 0, 0, 0, 0},
        {"the code absent", {14, 90, 99, 1}, {100, 100}, other, 0, 0, 0, 0},
        {"no tile at the start", {14, 90}, {100, 100}, otherReversed, 0, 0, 0, 0},
    };
    uint32_t cell = 1;
    for (const auto& c : cases) {
        CFixtureRoadNetwork::SpeedTile tile;
        tile.layer = kSpeedLayer;
        tile.cell = cell++;   // a new tile each time: the loader remembers its last point
        tile.point = c.at;
        tile.entries = c.tile;
        net_.AddSpeedTile(tile);
        CArcDecoder arcs(nullptr, net_);
        CRouteHelper helper(nullptr, arcs, &net_);
        uint32_t value = 777;
        uint32_t kind = 777;
        uint32_t index = 777;
        EXPECT_EQ(helper.FindEndEntry(c.segment, &value, &kind, &index), c.found) << c.what;
        EXPECT_EQ(value, c.found ? c.value : 777u) << c.what;
        EXPECT_EQ(kind, c.found ? c.kind : 777u) << c.what;
        EXPECT_EQ(index, c.found ? c.index : 777u) << c.what;
        net_.ClearSpeedTiles();
    }
    // No speed-limit layer for the map.
    config_.records[0].specialLayers[CMapRoutingRecord::kSpeedLimLayer] = -1;
    CRouteHelper helper(nullptr, *arcs_, &net_);
    uint32_t value = 0;
    uint32_t kind = 0;
    EXPECT_EQ(helper.FindEndEntry(forward, &value, &kind), 0);
}

}  // namespace
