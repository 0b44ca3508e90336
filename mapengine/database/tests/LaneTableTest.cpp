// Lanes of a junction: the pairs of one turn, the descriptors of an arm and the connectivity of
// an arriving segment, over arcs of the fixture road network and lane records beside it.
#include "CLaneTable.h"

#include "CArcDecoder.h"
#include "CCountingEnginePool.h"
#include "CRoutingConfig.h"
#include "EngMemory.h"
#include "JunctionFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using cvnMapTesting::CCountingEnginePool;
using cvnMapTesting::CFixtureRoadNetwork;
using junction_fixture::JunctionFixture;

constexpr uint32_t kArcLayer = 10;
constexpr uint32_t kLaneLayer = 33;
constexpr GeoMapPoint kJunction{100, 100};
constexpr GeoMapPoint kSub{110, 105};        // a sub-junction at offsets (10, 5)
constexpr GeoMapPoint kLoneJunction{900, 900};

std::vector<uint8_t> Bytes(const CLanePairs& p)
{
    return std::vector<uint8_t>(p.Pairs(), p.Pairs() + 2 * p.Count());
}

class LaneTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCountingEnginePool::Install();
        config_.records.resize(1);
        CMapRoutingRecord& map = config_.records[0];
        map.mapType = CMapRoutingRecord::kDetail;
        map.routingSetCount = 1;
        map.rdbLayers[0] = kArcLayer;
        map.specialLayers[CMapRoutingRecord::kLaneTravLayer] = kLaneLayer;
        CRoutingConfig::SetCurrent(&config_);
        EngSetRecordDecoderKinds(&fixture_);
        fixture_.net.AddLayer(kArcLayer, 17, 40, 0);
        fixture_.AddLayer(kLaneLayer, 23, 60, 0);
        AddArc(1, {0, 100}, kJunction, 7001, 0, 2, 255, 1);     // arrives on arm 1
        AddArc(2, kJunction, {200, 100}, 7001, 2, 5, 2, 255);
        AddArc(3, kJunction, {100, 300}, 7002, 0, 4, 3, 255);
        AddArc(4, kSub, {300, 105}, 7004, 0, 3, 4, 255);
        AddArc(6, kJunction, {100, -200}, 7006, 0, 4, 6, 255);   // arrives reversed on arm 6
        AddArc(7, {900, 0}, kLoneJunction, 7007, 0, 1, 255, 1);

        JunctionFixture::LaneRecord lanes;
        lanes.layer = kLaneLayer;
        lanes.point = kJunction;
        lanes.items = {{1, 2, 0, 0}, {1, 2, 1, 1}, {1, 3, 1, 0}, {1, 2, 2, 2}, {1, 255, 5, 0}, {6, 2, 0, 1}};
        lanes.subJunctions = {{10, 5, {{1, 4, 2, 0}, {1, 4, 3, 1}}}};
        lanes.descriptors = {{{0, 1}, 7, 1}, {{1, 2, 2, 3}, 8, 6}, {{5, 5}, 9, 6}, {{}, 10, 3}};
        fixture_.AddLanes(lanes);
        JunctionFixture::LaneRecord lone;
        lone.layer = kLaneLayer;
        lone.cell = 1;
        lone.point = kLoneJunction;
        lone.items = {{1, 9, 0, 0}};   // an arm no arc has
        fixture_.AddLanes(lone);

        arcs_ = std::make_unique<CArcDecoder>(nullptr, fixture_);
        table_ = std::make_unique<CLaneTable>(nullptr, &fixture_, *arcs_);
    }
    void TearDown() override
    {
        table_.reset();
        arcs_.reset();
        EngSetRecordDecoderKinds(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        EXPECT_EQ(CCountingEnginePool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
    }
    void AddArc(uint32_t record, GeoMapPoint a, GeoMapPoint b, uint32_t feature, uint16_t nodeA, uint16_t nodeB,
                uint8_t armA, uint8_t armB)
    {
        CFixtureRoadNetwork::Arc arc;
        arc.layer = kArcLayer;
        arc.cell = 5;
        arc.record = record;
        arc.values.endA = a;
        arc.values.endB = b;
        arc.values.recordNumber = feature;
        arc.values.nodeA = nodeA;
        arc.values.nodeB = nodeB;
        arc.values.endWordA = 1;
        arc.values.endWordB = 1;
        arc.values.armA = armA;
        arc.values.armB = armB;
        fixture_.net.AddArc(arc);
    }
    CRoadSegment Segment(uint32_t record, int reversed)
    {
        EXPECT_EQ(arcs_->LoadByAddress(0, 0, 5, record), 1);
        CRoadSegment s;
        arcs_->DecodeSegment(0, reversed, &s);
        return s;
    }

    CRoutingConfig config_;
    JunctionFixture fixture_;
    std::unique_ptr<CArcDecoder> arcs_;
    std::unique_ptr<CLaneTable> table_;
};

TEST_F(LaneTableTest, TurnLanesAreTheFirstRunOfTheirPart)
{
    const CRoadSegment in = Segment(1, 0);
    CLanePairs pairs;
    ASSERT_EQ(table_->GetTurnLanes(in, Segment(2, 0), pairs), 1);
    EXPECT_EQ(Bytes(pairs), (std::vector<uint8_t>{0, 0, 1, 1}));   // not the later (2, 2)
    ASSERT_EQ(table_->GetTurnLanes(in, Segment(3, 0), pairs), 1);
    EXPECT_EQ(Bytes(pairs), (std::vector<uint8_t>{1, 0}));
    // A road leaving from the sub-junction takes that part's items.
    ASSERT_EQ(table_->GetTurnLanes(in, Segment(4, 0), pairs), 1);
    EXPECT_EQ(Bytes(pairs), (std::vector<uint8_t>{2, 0, 3, 1}));
    EXPECT_EQ(table_->GetPairs(1, 4, pairs, CLaneTable::kMainPoint), 0);
    EXPECT_EQ(table_->GetPairs(1, 4, pairs, 0), 1);
    EXPECT_EQ(table_->GetPairs(1, 4, pairs, 1), 0);   // beyond the sub-junctions
    // A leaving road that starts at neither point, and a junction without a lane record.
    CRoadSegment off = Segment(2, 0);
    off.endAx += 40;
    EXPECT_EQ(table_->GetTurnLanes(in, off, pairs), 0);
    EXPECT_EQ(pairs.Count(), 0);
    EXPECT_EQ(table_->GetTurnLanes(Segment(2, 0), Segment(3, 0), pairs), 0);
}

TEST_F(LaneTableTest, DescriptorsOfTheArrivingArm)
{
    CArmDescriptorList list;
    ASSERT_EQ(table_->GetArmDescriptors(Segment(1, 0), list), 1);
    ASSERT_EQ(list.Count(), 1);
    // Arriving against the arc's direction on arm 6: its two descriptors in reverse order.
    const CRoadSegment backward = Segment(6, 1);
    ASSERT_LT(backward.endWordB & 0x1FFF, backward.endWordA & 0x1FFF);
    ASSERT_EQ(table_->GetArmDescriptors(backward, list), 1);
    ASSERT_EQ(list.Count(), 2);
    uint16_t value = 0;
    uint32_t lanes = 0;
    CLanePairs pairs;
    ASSERT_EQ(list.GetElement(0, &value, &lanes, &pairs), 1);
    EXPECT_EQ(value, 9);
    EXPECT_EQ(Bytes(pairs), (std::vector<uint8_t>{5, 5}));
    ASSERT_EQ(list.GetElement(1, &value, &lanes, &pairs), 1);
    EXPECT_EQ(value, 8);
    EXPECT_EQ(Bytes(pairs), (std::vector<uint8_t>{1, 2, 2, 3}));
}

TEST_F(LaneTableTest, ConnectivityOfAnArrivingArc)
{
    CLaneConnectivity c;
    ASSERT_EQ(table_->GetConnectivity(Segment(1, 0), c), 1);
    EXPECT_EQ(c.laneCount, 4);   // the to-arm-less lane 5 is not counted
    ASSERT_EQ(c.targets.size(), 4u);
    const uint32_t records[] = {7001, 7002, 7001, 7004};
    const std::vector<uint8_t> pairs[] = {{0, 0, 1, 1}, {1, 0}, {2, 2}, {2, 0, 3, 1}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(c.targets[i].segment.featureId.recordNumber, records[i]) << i;
        EXPECT_EQ(Bytes(c.targets[i].pairs), pairs[i]) << i;
    }
    // Each leaving segment starts where its part lies.
    EXPECT_EQ(c.targets[0].segment.endAx >> 1, kJunction.x);
    EXPECT_EQ(c.targets[3].segment.endAx >> 1, kSub.x);
    EXPECT_EQ(c.targets[3].segment.endAy >> 1, kSub.y);

    // A chain-entry segment has none; a leaving arm without an arc ends with nothing.
    CRoadSegment chain = Segment(1, 0);
    chain.attributes = (chain.attributes & ~0x60u) | 0x40u;
    EXPECT_EQ(table_->GetConnectivity(chain, c), 0);
    EXPECT_TRUE(c.targets.empty());
    EXPECT_EQ(table_->GetConnectivity(Segment(7, 0), c), 0);
    EXPECT_TRUE(c.targets.empty());
    EXPECT_EQ(c.laneCount, 0);
}

}  // namespace
