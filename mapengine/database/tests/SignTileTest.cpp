// The sign-tile loader over text-panel records that a fake layer holds at one point.
#include "CLayerCell.h"
#include "CRecordDecoderKinds.h"
#include "CRestrictionLoader.h"
#include "CRoutingConfig.h"
#include "CTextRecordDecoder.h"
#include "DetailDecoders.h"
#include "EngMemory.h"
#include "IRoadRecordAccess.h"

#include "CCountingEnginePool.h"
#include "CRecordPayloadWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cvnMapTesting::CCountingEnginePool;
using cvnMapTesting::CRecordPayloadWriter;

constexpr uint32_t kSignsLayer = 6;
constexpr GeoMapPoint kTile{500, 700};

// One panel record at kTile in kSignsLayer; counts the look-ups.
class SignLayer final : public IRoadRecordAccess {
public:
    int FindAtPoint(uint32_t layerIndex, GeoMapPoint point, std::vector<CFeaturePos>& out) override
    {
        ++finds;
        if (layerIndex != kSignsLayer) {
            return 0;
        }
        if (point.x == kTile.x && point.y == kTile.y) {
            out.push_back(CFeaturePos{0, 9, 7, 1});
        }
        return 1;
    }
    int FindInGeoBox(uint32_t, const CGeoBox&, std::vector<CFeaturePos>&) override { return 0; }
    void Load(CRecordDecoder* decoder, const CFeaturePos& pos) override
    {
        CRecordDecoder::LoadRecord(decoder, reinterpret_cast<const uint8_t*>(record.data()),
                                   static_cast<uint32_t>(record.size()), pos, cell);
    }
    int GetLayerInfo(uint32_t, uint8_t* recordKind, uint16_t* layerId, uint16_t* mapIndex) override
    {
        *recordKind = CPanelDecoder::kKind;
        *layerId = 9;
        *mapIndex = 0;
        return 1;
    }

    std::string record;
    CLayerCell* cell = nullptr;
    int finds = 0;
};

class SignTileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCountingEnginePool::Install();
        EngInstallRecordDecoderKinds();
        config_.records.resize(2);
        config_.records[0].specialLayers[CMapRoutingRecord::kSignsLayer] = kSignsLayer;
        config_.records[1].specialLayers[CMapRoutingRecord::kSignsLayer] = -1;
        CRoutingConfig::SetCurrent(&config_);
        layer_.cell = CLayerCell::Make(7);
        ASSERT_NE(layer_.cell, nullptr);
        CRecordPayloadWriter::Panel panel;
        panel.items = {"xyz", "", "q"};
        panel.variable = true;
        panel.hasNibbles = true;
        panel.nibbles = {1, 2, 15};
        panel.patterns = {"!a", "", "#b"};
        layer_.record = CRecordPayloadWriter::Frame({400, 600, 600, 800}, CRecordPayloadWriter::PanelPayload(panel));
    }
    void TearDown() override
    {
        CLayerCell::Destroy(layer_.cell);
        CRoutingConfig::SetCurrent(nullptr);
        EngSetRecordDecoderKinds(nullptr);
        EXPECT_EQ(CCountingEnginePool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
    }

    CRoutingConfig config_;
    SignLayer layer_;
};

TEST_F(SignTileTest, TheTileOfTheSignsLayerGivesItsItemsAndItsList)
{
    CRestrictionLoader loader(nullptr, &layer_);
    ASSERT_NE(loader.Loader().Decoder(), nullptr);
    EXPECT_EQ(loader.GetCount(), 0);
    EXPECT_EQ(loader.GetEntry(0), nullptr);
    ASSERT_EQ(loader.LoadSignTile(kTile, 0), 1);
    ASSERT_EQ(loader.GetCount(), 3);
    const CPanelItem* first = loader.GetEntry(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(first->data), first->size), "xyz");
    EXPECT_EQ(loader.GetEntry(2)->data[0], 'q');
    // An index past the tile's items names none, however the caller's table counts.
    EXPECT_EQ(loader.GetEntry(3), nullptr);
    EXPECT_EQ(loader.GetEntry(0xFFFFFFFFu), nullptr);
    EXPECT_EQ(loader.GetByte(0), 1);
    EXPECT_EQ(loader.GetByte(2), 15);
    EXPECT_EQ(loader.GetByte(3), 0);   // the position equal to the length
    // The same tile again costs no look-up.
    const int finds = layer_.finds;
    EXPECT_EQ(loader.LoadSignTile(kTile, 0), 1);
    EXPECT_EQ(layer_.finds, finds);
}

TEST_F(SignTileTest, MapsWithoutASignsLayerOrTileLoadNothing)
{
    CRestrictionLoader loader(nullptr, &layer_);
    EXPECT_EQ(loader.LoadSignTile(kTile, 1), 0);   // no signs layer
    EXPECT_EQ(loader.LoadSignTile(kTile, 2), 0);   // no such map
    EXPECT_EQ(layer_.finds, 0);
    // A point without records fails, and keeps failing without a second look-up.
    EXPECT_EQ(loader.LoadSignTile({1, 1}, 0), 0);
    EXPECT_EQ(loader.GetCount(), 0);
    EXPECT_EQ(loader.GetByte(0), 0);
    EXPECT_EQ(loader.LoadSignTile({1, 1}, 0), 0);
    EXPECT_EQ(layer_.finds, 1);
    // A record that does not parse leaves no tile behind.
    layer_.record.resize(22);
    EXPECT_EQ(loader.LoadSignTile(kTile, 0), 0);
    EXPECT_EQ(loader.GetCount(), 0);
    EXPECT_EQ(loader.GetEntry(0), nullptr);
}

}  // namespace
