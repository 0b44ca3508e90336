#include "CNearestRoadFilter.h"
#include "CRoadNetworkView.h"
#include "CRoadRecordDecoders.h"
#include "CRoutingConfig.h"
#include "CRoutingLayerMap.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <tuple>

namespace {

constexpr uint32_t kArcLayer = 30;
constexpr uint32_t kFeatureLayer = 31;

struct Mappings final : IRoutingLayerMappingSource {
    bool HasRoutingLayers() const override { return true; }
    uint32_t LayerCount() const override { return 40; }
    int GetMapping(uint32_t layer, uint8_t (&out)[4]) const override
    {
        if (layer != kArcLayer) {
            return 0;
        }
        out[0] = out[1] = out[2] = out[3] = 0;
        return 1;
    }
    uint32_t ClassCount() const override { return 8; }   // three bytes of codes
};

struct SideTables final : ICellAttributeSource {
    int ReadCellAttribute(uint32_t layer, const CFeaturePos& f, uint32_t selector, uint32_t index, uint8_t* out,
                          uint32_t size, uint32_t* length) override
    {
        ++reads;
        auto found = records.find({layer, f.cellNumber, f.recordIndex, selector, index});
        if (found == records.end()) {
            return 0;
        }
        *length = std::min<uint32_t>(size, static_cast<uint32_t>(found->second.size()));
        std::memcpy(out, found->second.data(), *length);
        return 1;
    }
    uint8_t LayerKind(uint32_t layer) override { return layer == kArcLayer ? 17 : layer == kFeatureLayer ? 13 : 0; }

    std::map<std::tuple<uint32_t, uint32_t, uint32_t, uint32_t, uint32_t>, std::vector<uint8_t>> records;
    int reads = 0;
};

class RoadNetworkViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        config_.records.resize(2);
        CMapRoutingRecord& r = config_.records[0];
        r.mapType = CMapRoutingRecord::kDetail;
        r.routingSetCount = 2;
        r.rdbLayers[0] = kArcLayer;
        r.rdbLayers[1] = kFeatureLayer;   // a level whose layer holds no arcs
        config_.records[1].mapType = CMapRoutingRecord::kApproximated;
        config_.records[1].routingSetCount = 1;
        config_.records[1].rdbLayers[0] = kArcLayer;
        CRoutingConfig::SetCurrent(&config_);
        ASSERT_EQ(RoutingLayerMap::Check(Mappings{}), 1);
        CClassTable table;
        table.destinations = {{0}, {1}, {2, 3}, {4}, {5}, {6}, {7}, {8}};
        for (int i = 0; i < 8; ++i) {
            table.values[i] = static_cast<uint16_t>(0x100 + 10 * i);   // only the low byte is written
        }
        RoutingLayerMap::SetClassTable(table);
    }
    void TearDown() override
    {
        RoutingLayerMap::Free();
        CRoutingConfig::SetCurrent(nullptr);
    }

    CRoutingConfig config_;
    SideTables tables_;
};

// Codes 0..7 packed at 3 bits each: 0b111'110'101'100'011'010'001'000.
const std::vector<uint8_t> kPacked = {0x88, 0xC6, 0xFA};

TEST_F(RoadNetworkViewTest, QueryCellsReadsTheSideTableOfTheArcLayerAndSpreadsTheCodes)
{
    const CFeaturePos feature{0, 5, 12, 3};
    tables_.records[{kArcLayer, 12, 3, 1, 2}] = kPacked;
    CRoadNetworkView view(tables_);
    uint8_t out[10];
    std::memset(out, 0xEE, sizeof out);
    ASSERT_EQ(view.QueryCells(0, 0, feature, 1, 2, out, 9), 1);
    const uint8_t expected[10] = {0, 10, 20, 20, 30, 40, 50, 60, 70, 0xEE};
    EXPECT_EQ(0, std::memcmp(out, expected, sizeof out));

    // Another selector has no record; the level's layer must hold arcs; the map must be a
    // detail map; the routing set must exist.
    EXPECT_EQ(view.QueryCells(0, 0, feature, 0, 2, out, 9), 0);
    const int reads = tables_.reads;
    EXPECT_EQ(view.QueryCells(0, 1, feature, 1, 2, out, 9), 0);
    EXPECT_EQ(view.QueryCells(1, 0, feature, 1, 2, out, 9), 0);
    EXPECT_EQ(view.QueryCells(0, 2, feature, 1, 2, out, 9), 0);
    EXPECT_EQ(view.QueryCells(2, 0, feature, 1, 2, out, 9), 0);
    EXPECT_EQ(tables_.reads, reads);
}

TEST_F(RoadNetworkViewTest, AShortSideTableRecordLeavesTheCodesItLacks)
{
    const CFeaturePos feature{0, 5, 12, 4};
    tables_.records[{kArcLayer, 12, 4, 1, 0}] = {0x88};   // codes 0 and 1 only
    CRoadNetworkView view(tables_);
    uint8_t out[9];
    std::memset(out, 0xEE, sizeof out);
    ASSERT_EQ(view.QueryCells(0, 0, feature, 1, 0, out, 9), 1);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 10);
    EXPECT_EQ(out[2], 0xEE);   // code 2 straddles into the byte the record lacks
    EXPECT_EQ(CRoadNetworkView::UnpackIfOne(kPacked.data(), 3, 0, out, 9), 0);
}

TEST(RoadNetworkViewBits, FieldsAreShiftedDownButNotMasked)
{
    const uint8_t data[4] = {0xB5, 0x3C, 0x00, 0x80};
    struct Case {
        uint32_t index, width, expected;
    } cases[] = {
        {0, 3, 0xB5},          // bit 0 of a byte: the whole byte above the field stays
        {1, 3, 0xB5 >> 3},
        {2, 3, 0x3CB5 >> 6},   // straddles two bytes
        {1, 4, 0x0B},          // the high nibble of byte 0
        {1, 8, 0x3C},
        {0, 16, 0x3CB5},
        {1, 16, 0x8000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CRoadNetworkView::GetBits(data, c.index, c.width), c.expected) << c.index << " " << c.width;
    }
    // A field that ends inside a byte reads no byte beyond it.
    const uint8_t one = 0xF0;
    EXPECT_EQ(CRoadNetworkView::GetBits(&one, 1, 4), 0x0Fu);
}

// ---- the nearest-road filter

struct Types final : IRoadLayerTypes {
    const uint16_t* TypeEntries(const CFeaturePos&, uint32_t* count) override
    {
        *count = 3;
        return entries;
    }
    uint16_t entries[3] = {7, 9, 4};
};

class NearestRoadFilterTest : public RoadNetworkViewTest {
protected:
    void SetUp() override
    {
        RoadNetworkViewTest::SetUp();
        CMapRoutingRecord& r = config_.records[0];
        r.layerDirections[0] = CMapRoutingRecord::kDirForward;
        r.layerDirections[1] = CMapRoutingRecord::kDirBoth;
        config_.settings.nonRoutable[0] = 9;
        config_.settings.nonRoutable[1] = 9;
        r.mainByteTable[33].bitCount = 1;
        r.mainByteTable[33].bitOffset = 3;
        road_.key.mapIndex = 0;
    }
    int Filter(uint32_t level, uint32_t type) { return NearestRoadFilter(road_, level, type, &types_); }

    CRoadFeatureRecordDecoder road_{};   // zeroed
    Types types_;
};

TEST_F(NearestRoadFilterTest, RoutableClassesAndTypesAreKeptAndPedestrianWaysOnRequest)
{
    // A class code decides where there is one.
    road_.attributes.mask = 0x04;
    road_.attributes.classByte = 2;
    EXPECT_EQ(Filter(0, 0), 0);
    EXPECT_EQ(Filter(0, 2), 0);
    EXPECT_EQ(Filter(0, 1), 1);   // type 1 asks for pedestrian ways only
    road_.attributes.classByte = 0;
    EXPECT_EQ(Filter(0, 0), 1);

    // Without one the mapped type is compared with the level's non-routable type.
    road_.attributes.mask = 0;
    road_.typeByte = 0;   // maps to 7
    EXPECT_EQ(Filter(0, 0), 0);
    road_.typeByte = 1;   // maps to 9, not routable
    EXPECT_EQ(Filter(0, 0), 1);
    road_.typeByte = 9;   // beyond the entries: compared as it is
    EXPECT_EQ(Filter(0, 0), 1);

    // A level of direction 'P' keeps nothing by type 0; type 3 keeps everything.
    road_.typeByte = 0;
    EXPECT_EQ(Filter(1, 0), 1);
    EXPECT_EQ(Filter(1, 3), 0);

    // Pedestrian ways: the main route byte's bit 3, types 1 and 2 only.
    road_.recordByte = 0x08;
    EXPECT_EQ(Filter(1, 1), 0);
    EXPECT_EQ(Filter(1, 2), 0);
    EXPECT_EQ(Filter(1, 0), 1);
    road_.recordByte = 0xF7;
    EXPECT_EQ(Filter(1, 2), 1);
    // A layout without the attribute keeps no pedestrian way.
    config_.records[0].mainByteTable[33].bitOffset = RouteAttributeEntry::kNotInLayout;
    road_.recordByte = 0x08;
    EXPECT_EQ(Filter(1, 1), 1);
    // A record of an unknown map is skipped.
    road_.key.mapIndex = 5;
    EXPECT_EQ(Filter(0, 0), 1);
}

}  // namespace
