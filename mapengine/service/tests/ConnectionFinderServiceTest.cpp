// The connection finder's service face over a finder of the fixture road network: a chain
// segment of the approximated map and the detailed arc it stands for.
#include "CConnectionFinder.h"
#include "CSegmentList.h"

#include "CConnectionFinderImpl.h"
#include "CCountingEnginePool.h"
#include "CRoutingConfig.h"
#include "CSegmentAttributeReader.h"
#include "ChainLayerFixture.h"
#include "EngMemory.h"
#include "JunctionFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using chain_layer_fixture::AddFeature900Chain;
using cvnMapTesting::CCountingEnginePool;
using cvnMapTesting::CFixtureRoadNetwork;
using junction_fixture::JunctionFixture;

constexpr uint32_t kCoarse = 10;          // first group layer of the detailed map 0
constexpr uint32_t kChains = 20;          // super arcs of map 1
constexpr uint32_t kApproxFeatures = 21;  // road features of map 1
constexpr GeoMapPoint kP0{0, 500};
constexpr GeoMapPoint kP1{100, 500};
constexpr GeoMapPoint kP2{200, 500};

class ConnectionFinderServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCountingEnginePool::Install();
        config_.records.resize(2);
        CMapRoutingRecord& detail = config_.records[0];
        detail.mapType = CMapRoutingRecord::kDetail;
        detail.routingSetCount = 1;
        detail.routingSets[0] = 1;
        detail.rdbLayers[0] = kCoarse;
        detail.groupCount = 1;
        detail.groupLayers[0] = kCoarse;
        config_.records[1].mapType = CMapRoutingRecord::kApproximated;
        config_.records[1].groupCount = 1;
        config_.records[1].groupLayers[0] = kApproxFeatures;
        config_.approximated.set = 1;
        config_.approximated.mapIndex = 1;
        config_.approximated.superArcLayer = kChains;
        CRoutingConfig::SetCurrent(&config_);
        EngSetRecordDecoderKinds(&fixture_);
        CFixtureRoadNetwork& net = fixture_.net;
        net.AddLayer(kCoarse, 17, 40, 0);
        net.AddLayer(kChains, 18, 50, 1);
        net.AddLayer(kApproxFeatures, 13, 52, 1);
        // The arc along P0-P1 whose first end code is the chain's.
        CFixtureRoadNetwork::Arc arc;
        arc.layer = kCoarse;
        arc.cell = 1;
        arc.record = 11;
        CArcRecordValues& v = arc.values;
        v.endA = kP0;
        v.endB = kP1;
        v.recordNumber = 8002;
        v.value = 1;
        v.nodeA = 0;
        v.nodeB = 1;
        v.oneWay = 2;
        v.endWordA = 1;
        v.endWordB = 1;
        v.armA = 255;
        v.armB = 255;
        v.endCodes[0] = 7;
        v.endCodes[1] = 3;
        net.AddArc(arc);
        AddFeature900Chain(fixture_, kChains, kApproxFeatures, kP0, kP1, kP2);
        arcs_ = std::make_unique<CArcDecoder>(nullptr, fixture_);
        nodes_ = std::make_unique<CNodeDecoder>(nullptr, fixture_);
        attributes_ = std::make_unique<CSegmentAttributeReader>(nullptr, fixture_);
        finder_ = std::make_unique<CConnectionFinderImpl>(*arcs_, *nodes_, attributes_.get(), fixture_);
        holder_ = finder_.get();

        chain_.featureId = CFeatureId{900, 1, 1};
        chain_.endWordA = 0;
        chain_.endWordB = 1;
        chain_.endAx = 2 * kP0.x;
        chain_.endAy = 2 * kP0.y;
        chain_.endBx = 2 * kP1.x;
        chain_.endBy = 2 * kP1.y;
        chain_.attributes = CRoadSegment::kFilled;
    }
    void TearDown() override
    {
        finder_.reset();
        attributes_.reset();
        nodes_.reset();
        arcs_.reset();
        EngSetRecordDecoderKinds(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        EXPECT_EQ(CCountingEnginePool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
    }
    // The detailed arc, as the finder hands it on; mode bits cleared so that a comparison with
    // it asks for the arcs themselves.
    CRoadSegment DetailArc()
    {
        CSegmentList list;
        EXPECT_EQ(CConnectionFinder::GetLinkedSegments(&holder_, chain_, 0, &list), 1);
        EXPECT_EQ(list.GetCount(), 1u);
        CRoadSegment s = list.GetCount() == 1 ? *list.GetAtConst(0) : CRoadSegment{};
        s.attributes &= ~7u;
        return s;
    }

    CRoutingConfig config_;
    JunctionFixture fixture_;
    std::unique_ptr<CArcDecoder> arcs_;
    std::unique_ptr<CNodeDecoder> nodes_;
    std::unique_ptr<CSegmentAttributeReader> attributes_;
    std::unique_ptr<CConnectionFinderImpl> finder_;
    CConnectionFinderHolder holder_ = nullptr;
    CRoadSegment chain_;
};

TEST_F(ConnectionFinderServiceTest, LinkedSegmentsThroughTheHolder)
{
    const CRoadSegment arc = DetailArc();
    EXPECT_EQ(arc.featureId.recordNumber, 8002u);

    // Without a finder, or for a segment of the detailed map, nothing and the list untouched.
    CSegmentList list;
    list.Add(arc);
    CConnectionFinderHolder empty = nullptr;
    EXPECT_EQ(CConnectionFinder::GetLinkedSegments(&empty, chain_, 0, &list), 0);
    EXPECT_EQ(CConnectionFinder::GetLinkedSegments(nullptr, chain_, 0, &list), 0);
    EXPECT_EQ(CConnectionFinder::GetLinkedSegments(&holder_, chain_, 0, nullptr), 0);
    EXPECT_EQ(CConnectionFinder::GetLinkedSegments(&holder_, arc, 0, &list), 0);
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(CConnectionFinder::VisitLinks(&empty, arc, &list), 0);
    EXPECT_EQ(CConnectionFinder::MapToLevel(&empty, arc, 1, &list), 0);
}

TEST_F(ConnectionFinderServiceTest, SameLinkComparesWithTheOneLinkedArc)
{
    const CRoadSegment arc = DetailArc();
    CRoadSegment reversed = arc;
    reversed.SwapEndNodes();
    std::swap(reversed.endAx, reversed.endBx);
    std::swap(reversed.endAy, reversed.endBy);
    CRoadSegment flagged = arc;
    flagged.endAx |= 1;   // the end flags do not count
    flagged.endBy |= 1;
    CRoadSegment elsewhere = arc;
    elsewhere.endBx += 4;
    const struct {
        const char* what;
        CRoadSegment a;
        CRoadSegment b;
        int result;
    } cases[] = {
        {"same direction", chain_, arc, 1},
        {"reversed", chain_, reversed, 2},
        {"end flags dropped", chain_, flagged, 1},
        {"other ends", chain_, elsewhere, 0},
        {"routable first", arc, chain_, 0},
        {"both non-routable", chain_, chain_, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CConnectionFinder::IsSameLink(c.a, c.b, &holder_), c.result) << c.what;
    }
    CConnectionFinderHolder empty = nullptr;
    EXPECT_EQ(CConnectionFinder::IsSameLink(chain_, arc, &empty), 0);
}

}  // namespace
