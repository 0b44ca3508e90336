#include "CFixtureSegmentGeometry.h"
#include "ChainedFeatureFixture.h"
#include "CNodeDecoder.h"
#include "CRoadNetwork.h"
#include "CSegmentAttributeReader.h"
#include "EnginePoolTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using cvnMapTesting::CFixtureRoadNetwork;
using cvnMapTesting::CFixtureSegmentGeometry;

constexpr uint32_t kSuperArcs = 20;    // chain records
constexpr uint32_t kFeatures = 40;     // road features of the approximated map's level 2
constexpr uint8_t kApproxMap = 1;
constexpr uint16_t kWord = kApproxMap | 2 << 7;

// Feature 500 (cell 500, record 1) runs over the chain record (3, 1) in three stretches, 0-2,
// 2-5 and 5-7; its attribute record points at the second.
class AdjacentChainStretchTest : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        config.records.resize(2);
        CMapRoutingRecord& r = config.records[kApproxMap];
        r.mapType = CMapRoutingRecord::kApproximated;
        r.routingSetCount = 3;
        r.groupCount = 3;
        r.groupLayers[2] = kFeatures;
        config.approximated.set = 1;
        config.approximated.mapIndex = kApproxMap;
        config.approximated.superArcLayer = kSuperArcs;
        CRoutingConfig::SetCurrent(&config);
        EngSetRecordDecoderKinds(&network);
        network.AddLayer(kSuperArcs, 18, 50, kApproxMap);
        network.AddLayer(kFeatures, 13, 60, kApproxMap);
        AddChainedFeature500(network, kSuperArcs, kFeatures, kWord);
        nodes = std::make_unique<CNodeDecoder>(nullptr, network);
        attributes = std::make_unique<CSegmentAttributeReader>(nullptr, network);
        roads = std::make_unique<CRoadNetwork>(geometry, nullptr, nodes.get(), attributes.get());
    }
    void TearDown() override
    {
        roads.reset();
        attributes.reset();
        nodes.reset();
        EngSetRecordDecoderKinds(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        EnginePoolTest::TearDown();
    }
    static CRoadSegment Stretch(uint16_t a, uint16_t b, uint32_t record = 500)
    {
        CRoadSegment s;
        s.featureId = {record, 1, kWord};
        s.endWordA = a;
        s.endWordB = b;
        s.attributes = CRoadSegment::kFilled | CRoadSegment::kSourceChainPiece << 5;
        return s;
    }

    CRoutingConfig config;
    CFixtureRoadNetwork network;
    CFixtureSegmentGeometry geometry{network};
    std::unique_ptr<CNodeDecoder> nodes;
    std::unique_ptr<CSegmentAttributeReader> attributes;
    std::unique_ptr<CRoadNetwork> roads;
};

TEST_F(AdjacentChainStretchTest, TheLastStretchAheadOrTheFirstBehind)
{
    CRoadSegment found;
    int direction = -1;
    ASSERT_EQ(roads->GetAdjacentChainPiece(Stretch(2, 5), found, direction), 1);
    EXPECT_EQ(direction, 1);
    EXPECT_EQ(found.PointIndexA(), 5u);
    EXPECT_EQ(found.PointIndexB(), 7u);
    EXPECT_EQ(CRoadSegment::Coordinate(found.endBx), 30);

    ASSERT_EQ(roads->GetAdjacentChainPiece(Stretch(5, 2), found, direction), 1);
    EXPECT_EQ(direction, 0);
    EXPECT_EQ(found.PointIndexA(), 2u);   // the first stretch, turned round
    EXPECT_EQ(found.PointIndexB(), 0u);
    EXPECT_EQ(CRoadSegment::Coordinate(found.endBx), 0);

    // Any part of the feature inside a stretch is of the chain (the identity decides).
    ASSERT_EQ(roads->GetAdjacentChainPiece(Stretch(3, 4), found, direction), 1);
    EXPECT_EQ(found.PointIndexB(), 7u);
    // A feature without an attribute record, unfilled, or without the node decoder.
    direction = -1;
    EXPECT_EQ(roads->GetAdjacentChainPiece(Stretch(2, 5, 501), found, direction), 0);
    EXPECT_EQ(roads->GetAdjacentChainPiece(CRoadSegment{}, found, direction), 0);
    EXPECT_EQ(direction, -1);
    CRoadNetwork bare(geometry);
    EXPECT_EQ(bare.GetAdjacentChainPiece(Stretch(2, 5), found, direction), 0);
}

}  // namespace
