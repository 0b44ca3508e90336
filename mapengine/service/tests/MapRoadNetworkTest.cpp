// The open maps' road network over road records: a map without arcs has its connections only
// through the segment index, which takes the roads on from one feature to the next.
#include "CFixtureSegmentGeometry.h"
#include "CMapRoadNetwork.h"
#include "CRoutingLayers.h"
#include "EngAllocators.h"
#include "EngServices.h"
#include "EnginePoolTest.h"
#include "MapDatabaseServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

using cvnMapTesting::CFixtureRoadNetwork;
using cvnMapTesting::CFixtureSegmentGeometry;

constexpr uint32_t kFeatureLayer = 40;
constexpr uint32_t kOtherLayer = 41;

class MapRoadNetwork : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        const EngAllocatorConfig pool{kEngAllocatorPool, nullptr, 0, nullptr, nullptr, nullptr, nullptr};
        ASSERT_EQ(EngCreateAllocators(pool, pool), 1);
        ASSERT_TRUE(CFixtureSegmentGeometry::MakeConfig(config));
        CMapRoutingRecord& r = config.records[0];
        r.ResetDirections();
        r.groupCount = 1;
        r.groupLayers[0] = kFeatureLayer;
        r.rdbLayers[0] = kRoutingNoValue;   // no arcs to connect the roads
        r.primLsQty = 0;
        config.valid = 1;   // as the loader marks a configuration it read whole
        CRoutingConfig::SetCurrent(&config);
        CRoutingSummary::Refresh();
        records.scale = &config.coordScale;
        records.AddLayer(kFeatureLayer, 13, 60, 0);
        records.AddLayer(kOtherLayer, 13, 61, 0);
        // Road 1 ends where roads 2 and 3 begin; road 4 passes there too, but in a layer that is
        // no group layer of the layer set.
        Add(kFeatureLayer, 1, {{0, 0}, {100, 0}});
        Add(kFeatureLayer, 2, {{100, 0}, {100, 100}, {100, 200}});
        Add(kFeatureLayer, 3, {{100, 0}, {200, 0}});
        Add(kOtherLayer, 4, {{50, -50}, {100, 0}, {150, 50}});
        EngSetRecordDecoderKinds(&records);
        network = CMapRoadNetwork::Create(&layerData, &records);
        ASSERT_NE(network, nullptr);
    }
    void TearDown() override
    {
        network.reset();
        EngSetRecordDecoderKinds(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        CRoutingSummary::Refresh();
        EngFreeAllocators();
        EnginePoolTest::TearDown();
    }
    void Add(uint32_t layer, uint32_t record, std::vector<GeoMapPoint> points)
    {
        CFixtureRoadNetwork::Feature f;
        f.layer = layer;
        f.cell = record;
        f.record = record;
        f.points = std::move(points);
        f.block.presence = 1;
        records.AddFeature(f);
    }
    CRoadSegment SegmentOf(uint32_t record, uint32_t edge)
    {
        CFeatureId feature;
        feature.recordNumber = record;
        feature.elementIndex = static_cast<uint16_t>(record);
        CRoadSegment segment;
        uint32_t points = 0;
        EXPECT_EQ(network->Roads().Geometry().FindAtEdge(feature, edge, 0, segment, points), 1) << record;
        return segment;
    }
    // The records of the segments connected at the segment's end B (end 1) or A (end 0).
    std::multiset<uint32_t> ConnectedAt(const CRoadSegment& segment, int end)
    {
        std::multiset<uint32_t> seen;
        EXPECT_EQ(network->Roads().BeginConnectedQuery(segment, end), 1);
        CRoadSegment next;
        while (network->Roads().NextConnected(next)) {
            seen.insert(next.featureId.recordNumber);
        }
        return seen;
    }

    CFixtureRoadNetwork records;
    CRoutingConfig config;
    CLayerData layerData;
    std::unique_ptr<CMapRoadNetwork> network;
};

TEST_F(MapRoadNetwork, TheRoadsGoOnFromOneFeatureToTheNext)
{
    const CRoadSegment first = SegmentOf(1, 0);
    ASSERT_TRUE(first.IsFilled());
    EXPECT_EQ(ConnectedAt(first, 1), (std::multiset<uint32_t>{2, 3})) << "at the end of road 1";
    EXPECT_EQ(ConnectedAt(first, 0), std::multiset<uint32_t>{}) << "road 1 begins alone";
    const CRoadSegment second = SegmentOf(2, 0);
    ASSERT_TRUE(second.IsFilled());
    EXPECT_EQ(ConnectedAt(second, 0), (std::multiset<uint32_t>{1, 3})) << "back from the start of road 2";
    // A segment runs from junction to junction: road 2's goes on to its lone end.
    EXPECT_EQ(ConnectedAt(second, 1), std::multiset<uint32_t>{}) << "road 2 ends alone";
}

}  // namespace
