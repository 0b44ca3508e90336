#include "CFixtureRoadNetwork.h"
#include "CRoutingConfig.h"
#include "CSegmentIndexReader.h"
#include "EnginePoolTest.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using cvnMapTesting::CFixtureRoadNetwork;

constexpr uint32_t kLayer = 40;
const GeoMapPoint kNode{5000, 7000};

class SegmentIndexReaderTest : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        config.coordScale.scale[0] = config.coordScale.scale[1] = 1e-5;
        config.coordScale.origin[0] = 8.0;
        config.coordScale.origin[1] = 45.0;
        CRoutingConfig::SetCurrent(&config);
        EngSetRecordDecoderKinds(&network);
        network.scale = &config.coordScale;
        network.AddLayer(kLayer, 13, 60, 0);
        // Cell 3: the node's own feature (vertex 1), one passing beside it, one ending at it
        // (vertex 2). Cell 4: one starting at it, one in another layer.
        Add(3, 1, {{4000, 7000}, kNode, {6000, 7000}});
        Add(3, 2, {{4000, 6900}, {6000, 7100}});
        Add(3, 3, {{5000, 6000}, {5000, 6500}, kNode});
        Add(4, 4, {kNode, {5000, 8000}});
        Add(4, 5, {kNode, {5500, 8000}}, kLayer + 1);
    }
    void TearDown() override
    {
        EngSetRecordDecoderKinds(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        EnginePoolTest::TearDown();
    }
    void Add(uint32_t cell, uint32_t record, std::vector<GeoMapPoint> points, uint32_t layer = kLayer)
    {
        CFixtureRoadNetwork::Feature f;
        f.layer = layer;
        f.cell = cell;
        f.record = record;
        f.points = std::move(points);
        f.block.presence = 1;
        network.AddFeature(f);
    }
    // (record, vertex) of every feature the walk gives.
    std::set<std::pair<uint32_t, uint32_t>> Walk(CSegmentIndexReader& reader)
    {
        std::set<std::pair<uint32_t, uint32_t>> seen;
        if (!reader.Start())
            return seen;
        CRoadFeatureRecordDecoder* decoder = nullptr;
        uint32_t vertex = 0;
        while (reader.Next(decoder, vertex))
            seen.insert({decoder->key.recordIndex, vertex});
        return seen;
    }

    CRoutingConfig config;
    CFixtureRoadNetwork network;
    const int16_t cells[2] = {3, 4};
};

TEST_F(SegmentIndexReaderTest, FeaturesWithAVertexAtTheNodeCellByCell)
{
    CSegmentIndexReader reader(network, kLayer);
    ASSERT_TRUE(reader.IsReady());
    const CFeaturePos own{0, 60, 3, 1};
    reader.Begin(cells, 2, 2 * kNode.x, 2 * kNode.y + 1, &own);   // bit 0 of y is a flag
    const auto seen = Walk(reader);
    EXPECT_EQ(seen, (std::set<std::pair<uint32_t, uint32_t>>{{3, 2}, {4, 0}}));

    // Without an excluded feature the node's own one comes too; one cell only.
    reader.Begin(cells, 1, 2 * kNode.x, 2 * kNode.y, nullptr);
    EXPECT_EQ(Walk(reader), (std::set<std::pair<uint32_t, uint32_t>>{{1, 1}, {3, 2}}));

    reader.Begin(nullptr, 2, 2 * kNode.x, 2 * kNode.y, nullptr);
    EXPECT_FALSE(reader.Start());
    reader.Begin(cells, 0, 2 * kNode.x, 2 * kNode.y, nullptr);
    EXPECT_FALSE(reader.Start());
}

TEST_F(SegmentIndexReaderTest, ABrokenRecordEndsTheWalk)
{
    CFixtureRoadNetwork::Feature broken;
    broken.layer = kLayer;
    broken.cell = 3;
    broken.record = 9;
    broken.points = {kNode, {9000, 9000}};
    broken.broken = true;
    network.AddFeature(broken);
    CSegmentIndexReader reader(network, kLayer);
    reader.Begin(cells, 2, 2 * kNode.x, 2 * kNode.y, nullptr);
    ASSERT_TRUE(reader.Start());
    CRoadFeatureRecordDecoder* decoder = nullptr;
    uint32_t vertex = 0;
    uint32_t found = 0;
    while (reader.Next(decoder, vertex))
        ++found;
    EXPECT_EQ(found, 2u);   // records 1 and 3 of cell 3 come before the broken one
    EXPECT_FALSE(reader.Next(decoder, vertex));
}

}  // namespace
