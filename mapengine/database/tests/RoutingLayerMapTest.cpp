#include "CLanePairs.h"
#include "CRoutingLayerMap.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace {

struct Source final : IRoutingLayerMappingSource {
    bool HasRoutingLayers() const override { return !mappings.empty() || listed; }
    uint32_t LayerCount() const override { return layers; }
    int GetMapping(uint32_t layer, uint8_t (&out)[4]) const override
    {
        auto found = mappings.find(layer);
        if (found == mappings.end()) {
            return 0;
        }
        for (int i = 0; i < 4; ++i) {
            out[i] = found->second[i];
        }
        return 1;
    }
    uint32_t ClassCount() const override { return classes; }

    std::map<uint32_t, std::array<uint8_t, 4>> mappings;
    bool listed = false;
    uint32_t layers = 6;
    uint32_t classes = 5;
};

class RoutingLayerMapTest : public ::testing::Test {
protected:
    void TearDown() override { RoutingLayerMap::Free(); }
};

TEST_F(RoutingLayerMapTest, LayersWithAMappingAreFoundAndCounted)
{
    Source source;
    source.mappings[1] = {3, 0, 7, 9};
    source.mappings[4] = {0, 1, 0, 0};
    ASSERT_EQ(RoutingLayerMap::Check(source), 1);
    EXPECT_EQ(RoutingLayerMap::MappedCount(), 2u);
    EXPECT_EQ(RoutingLayerMap::PackedLength(), 2u);   // 5 codes of 3 bits
    const CRoutingLayerMapping* m = RoutingLayerMap::GetMapping(1);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->bytes[2], 7);
    ASSERT_NE(RoutingLayerMap::GetMapping(4), nullptr);
    EXPECT_EQ(RoutingLayerMap::GetMapping(0), nullptr);
    EXPECT_EQ(RoutingLayerMap::GetMapping(6), nullptr);   // beyond the engine's layers
    RoutingLayerMap::Free();
    EXPECT_EQ(RoutingLayerMap::GetMapping(1), nullptr);
    EXPECT_EQ(RoutingLayerMap::MappedCount(), 0u);
}

TEST_F(RoutingLayerMapTest, AConfigurationWithoutRoutingLayersBuildsNothing)
{
    Source source;
    ASSERT_EQ(RoutingLayerMap::Check(source), 1);
    EXPECT_FALSE(RoutingLayerMap::IsBuilt());
    EXPECT_EQ(RoutingLayerMap::MappedCount(), 0u);
    EXPECT_EQ(RoutingLayerMap::GetMapping(0), nullptr);
    // Listed routing layers of which none has a mapping: built, nothing mapped.
    source.listed = true;
    ASSERT_EQ(RoutingLayerMap::Check(source), 1);
    EXPECT_TRUE(RoutingLayerMap::IsBuilt());
    EXPECT_EQ(RoutingLayerMap::GetMapping(2), nullptr);
}

TEST_F(RoutingLayerMapTest, ClassCodesSpreadThroughTheClassTable)
{
    // Codes 5, 2, 7 (7 straddles bytes 0 and 1), packed: 101, 010, 111.
    const uint8_t packed[2] = {0b11'010'101, 0b0000000'1};
    CClassTable table;
    table.destinations = {{0, 3}, {1}, {2, 40}, {4}};   // position 3 lies past the array
    for (uint16_t c = 0; c < 8; ++c) {
        table.values[c] = static_cast<uint16_t>(0x100 | (c * 10));
    }
    uint8_t out[6] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(RoutingLayerMap::UnpackClassCodes(packed, 2, out, 6), 0);   // no table yet
    RoutingLayerMap::SetClassTable(table);
    ASSERT_EQ(RoutingLayerMap::UnpackClassCodes(packed, 1, out, 6), 1);
    // With one byte only positions 0 and 1 are whole.
    EXPECT_EQ(out[0], 50);
    EXPECT_EQ(out[1], 20);
    EXPECT_EQ(out[2], 0xEE);
    ASSERT_EQ(RoutingLayerMap::UnpackClassCodes(packed, 2, out, 6), 1);
    EXPECT_EQ(out[2], 70);
    EXPECT_EQ(out[3], 50);
    EXPECT_EQ(out[4], 0);    // position 3: code 0
    EXPECT_EQ(out[5], 0xEE);
}

TEST(LanePairs, DeepCopiesAndLaneCounts)
{
    const uint8_t bytes[] = {0, 9, 3, 8, 1, 7};
    CArmDescriptorList list;
    ASSERT_EQ(list.Add(CLanePairs(bytes, 3), 0x1234), 1);
    ASSERT_EQ(list.Add(CLanePairs(), 7), 1);
    CArmDescriptorList copy = list;
    list = CArmDescriptorList{};   // the copy owns its own pairs
    CLanePairs out(bytes, 1);
    uint16_t value = 0;
    uint32_t lanes = 0;
    ASSERT_EQ(copy.GetElement(0, &value, &lanes, &out), 1);
    EXPECT_EQ(value, 0x1234);
    EXPECT_EQ(lanes, 4u);
    ASSERT_EQ(out.Count(), 3);
    EXPECT_EQ(out.Pairs()[3], 8);
    ASSERT_EQ(copy.GetElement(1, &value, &lanes, &out), 1);
    EXPECT_EQ(lanes, 0u);
    EXPECT_EQ(out.Count(), 0);
    EXPECT_EQ(copy.GetElement(2, &value, &lanes, &out), 0);
    const uint8_t top[] = {255, 0};
    EXPECT_EQ(CLanePairs(top, 1).LaneCount(), 256u);
}

}  // namespace
