#include "CFixtureRoadNetwork.h"
#include "CRoutingConfig.h"
#include "CTileAccessors.h"
#include "EnginePoolTest.h"

#include <gtest/gtest.h>

namespace {

using cvnMapTesting::CFixtureRoadNetwork;

constexpr uint32_t kSpeedLayer = 30;

class TileAccessorsTest : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        config.records.resize(2);
        config.records[0].specialLayers[CMapRoutingRecord::kSpeedLimLayer] = kSpeedLayer;
        CRoutingConfig::SetCurrent(&config);
        EngSetRecordDecoderKinds(&network);
        network.AddLayer(kSpeedLayer, 21, 43, 0);
        CFixtureRoadNetwork::SpeedTile tile;
        tile.layer = kSpeedLayer;
        tile.cell = 1;
        tile.point = {100, 200};
        tile.entries = {11, 80, 12, 254, 13, 30};
        network.AddSpeedTile(tile);
    }
    void TearDown() override
    {
        EngSetRecordDecoderKinds(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        EnginePoolTest::TearDown();
    }

    CRoutingConfig config;
    CFixtureRoadNetwork network;
};

TEST_F(TileAccessorsTest, SpeedLimitWordsOfTheTileAtAPoint)
{
    CSpeedLimitTileAccess tiles(nullptr, &network);
    EXPECT_EQ(tiles.GetWordCount(), 0);
    ASSERT_TRUE(tiles.Load(2 * 100, 2 * 200 + 1, 0));
    ASSERT_EQ(tiles.GetWordCount(), 3);
    EXPECT_EQ(tiles.GetWord(1)[0], 12);
    EXPECT_EQ(tiles.GetWord(1)[1], 254);
    EXPECT_EQ(tiles.GetWord(2)[1], 30);

    // No tile at the point, no speed-limit layer, a layer past the table.
    EXPECT_FALSE(tiles.Load(2 * 101, 2 * 200, 0));
    EXPECT_EQ(tiles.GetWordCount(), 0);
    EXPECT_FALSE(tiles.Load(2 * 100, 2 * 200, 1));
    EXPECT_FALSE(tiles.Load(2 * 100, 2 * 200, 9));
    ASSERT_TRUE(tiles.Load(2 * 100, 2 * 200, 0));
    EXPECT_EQ(tiles.GetWordCount(), 3);
}

}  // namespace
