#include "CRoutingCacheLayers.h"
#include "LayerTestSupport.h"
#include "RoutingLoaderFakes.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using cvnLayerTesting::LayerTest;
using cvnLayerTesting::TestLayer;
using cvnRoutingTesting::Record;

namespace {

// Layers written as real layer files and read through the layer cache: a road layer whose
// frame the configuration takes, one layer per frame value that differs from it in that value
// only, a road layer on the same frame elsewhere, two category layers and a broken layer.
class RoutingCacheLayersTest : public LayerTest {
protected:
    enum : uint16_t { kBase, kXScale, kYScale, kXOffset, kYOffset, kElsewhere, kRoutable, kPlain, kBroken, kCount };

    void SetUp() override
    {
        LayerTest::SetUp();
        std::vector<TestLayer> layers(kCount);
        for (uint16_t i = 0; i < kCount; ++i) {
            layers[i] = Layer(i);
            layers[i].header.xScale = 0.5;
            layers[i].header.yScale = 0.25;
            layers[i].header.xOffset = 1.0f;
            layers[i].header.yOffset = 2.0f;
        }
        layers[kXScale].header.xScale = 0.75;
        layers[kYScale].header.yScale = 0.125;
        layers[kXOffset].header.xOffset = 1.5f;
        layers[kYOffset].header.yOffset = 2.5f;
        layers[kElsewhere].header.box = {-40, -40, 20, 20};
        layers[kBroken].header.magic = "XXXX";
        MakeMapSet(layers);
        for (uint32_t i = 0; i < kCount; ++i)
            ASSERT_EQ(cache_->SetupLayer(&data_, i, 0), i == kBroken ? 0 : 1) << i;
        cache_->Layer(kRoutable)->routingFlag = 1;
    }
};

TEST_F(RoutingCacheLayersTest, ReadsBoxFrameAndFlagOfSetUpRecords)
{
    CRoutingCacheLayers view(cache_);
    const CRoutingEngineLayer* base = view.GetLayer(kBase);
    ASSERT_NE(base, nullptr);
    // Bounds 0 widened by the integer box 0..100 in map units: x 1..51, y 2..27.
    EXPECT_EQ((std::array<double, 4>{base->box.minX, base->box.maxX, base->box.minY, base->box.maxY}),
              (std::array<double, 4>{0.0, 51.0, 0.0, 27.0}));
    EXPECT_EQ((std::array<double, 4>{base->frame[0], base->frame[1], base->frame[2], base->frame[3]}),
              (std::array<double, 4>{0.5, 0.25, 1.0, 2.0}));
    EXPECT_EQ(base->routingFlag, 0);
    ASSERT_NE(view.GetLayer(kRoutable), nullptr);
    EXPECT_EQ(view.GetLayer(kRoutable)->routingFlag, 1);

    EXPECT_EQ(view.GetLayer(kBroken), nullptr);   // never set up: no header values
    EXPECT_EQ(view.GetLayer(kCount), nullptr);
    EXPECT_EQ(CRoutingCacheLayers(nullptr).GetLayer(0), nullptr);
}

TEST_F(RoutingCacheLayersTest, LoaderDisablesAndListsLayersOnAnotherFrameOnce)
{
    cvnRoutingTesting::FakeMapConfigList list;
    cvnRoutingTesting::FakeDatabase database;
    cvnRoutingTesting::FakeMapService mapService;
    CRoutingCacheLayers layers(cache_);
    CRoutingLoadContext context;
    context.database = &database;
    context.mapService = &mapService;
    context.layers = &layers;

    struct Map {
        std::vector<uint16_t> levels;
        std::vector<uint16_t> categories;
        bool disabled;
    };
    const std::vector<Map> maps = {
        {{kBase}, {kRoutable, kPlain}, false},
        {{kXScale}, {kPlain, kPlain}, true},
        {{kYScale}, {kPlain, kPlain}, true},
        {{kXOffset}, {kPlain, kPlain}, true},
        {{kYOffset}, {kPlain, kPlain}, true},          // differs in the fourth value only
        {{kElsewhere, kBase}, {kPlain, kPlain}, false},
        {{kElsewhere, kXScale, kYOffset}, {kPlain, kPlain}, true},   // two differences, listed once
        {{kBroken, kBase}, {kPlain, kPlain}, false},   // the broken layer is skipped
    };
    for (size_t i = 0; i < maps.size(); ++i)
        list.maps.push_back({"M" + std::to_string(i) + "\\", Record(1, maps[i].levels, maps[i].categories), true, {}});
    list.files["\\\\.\\C|M0\\routing.cfg"]["ROUTING"]["ROUTING_SETS"] = "2";

    CRoutingConfig::ClearConnections();
    CRoutingConfigLoader loader;
    std::vector<uint32_t> modes(maps.size(), 0);
    ASSERT_EQ(loader.Load(list, context, modes), 1);
    const CRoutingConfig& config = *loader.GetConfig();

    EXPECT_EQ((std::array<double, 4>{config.coordScale.scale[0], config.coordScale.scale[1], config.coordScale.origin[0],
                                     config.coordScale.origin[1]}),
              (std::array<double, 4>{0.5, 0.25, 1.0, 2.0}));
    std::vector<uint16_t> listed;
    for (uint32_t i = 0; i < config.excluded.Count(); ++i)
        listed.push_back(config.excluded[i]);
    EXPECT_EQ(listed, (std::vector<uint16_t>{1, 2, 3, 4, 6}));
    for (size_t i = 0; i < maps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(config.records[i].mapType, maps[i].disabled ? 0u : 1u);
        EXPECT_EQ(config.records[i].trafficData, i == 0 ? 1 : 0);
        EXPECT_EQ(modes[i], CRoutingConfigLoader::kRoutingModeInUse);
    }
    // Union of the layer elsewhere (x -19..11, y -8..7) and the base layer (x 0..51, y 0..27).
    const MapBox& united = config.records[5].routingBox;
    EXPECT_EQ((std::array<double, 4>{united.minX, united.maxX, united.minY, united.maxY}),
              (std::array<double, 4>{-19.0, 51.0, -8.0, 27.0}));
    const MapBox& skipped = config.records[7].routingBox;
    EXPECT_EQ((std::array<double, 4>{skipped.minX, skipped.maxX, skipped.minY, skipped.maxY}),
              (std::array<double, 4>{0.0, 51.0, 0.0, 27.0}));
}

}  // namespace
