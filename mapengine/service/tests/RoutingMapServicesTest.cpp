#include "CRoutingMapServices.h"

#include "CRoutingConfig.h"
#include "CRoutingConfigLoader.h"
#include "CRoutingLayers.h"
#include "RoutingLoaderFakes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace cvnRoutingTesting;

struct Layers final : CRoutingEngineLayers {
    std::vector<CRoutingEngineLayer> layers{{{0, 1, -1, 1}, {1, 2, 3, 4}, 0}, {{2, 3, -1, 1}, {1, 2, 3, 4}, 0}};
    const CRoutingEngineLayer* GetLayer(uint32_t i) const override { return i < layers.size() ? &layers[i] : nullptr; }
};

class RoutingMapServicesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        CRoutingConfig::SetCurrent(nullptr);
        CRoutingSummary::Refresh();
        EngSetMapServiceServices(nullptr);
    }

    CRoutingMapServices services;
};

// The conversions are the current configuration's, in either length unit, and none without one.
TEST_F(RoutingMapServicesTest, LengthsGoThroughTheCurrentConfiguration)
{
    EXPECT_EQ(services.LengthToDistance(1500), 0.0);
    EXPECT_EQ(services.DistanceToLength(1.5), 0u);

    struct Unit {
        uint8_t metric;
        uint16_t divisor;
    };
    for (const Unit unit : {Unit{1, 1}, Unit{0, 10}, Unit{0, 0}}) {
        SCOPED_TRACE(int(unit.divisor));
        CRoutingConfig config;
        config.metricLength = unit.metric;
        config.lengthDivisor = unit.divisor;
        config.coordScale.scale[0] = config.coordScale.scale[1] = 1e-5;
        CRoutingConfig::SetCurrent(&config);
        for (uint32_t length : {0u, 1u, 1500u, 0xFFFFFFFFu})
            EXPECT_DOUBLE_EQ(services.LengthToDistance(length), config.LengthToDistance(length)) << length;
        for (double distance : {0.0, 0.25, 7.5, -1.0, 1e30})
            EXPECT_EQ(services.DistanceToLength(distance), config.DistanceToLength(distance)) << distance;
        CRoutingConfig::SetCurrent(nullptr);
    }
}

// A configuration the real loader builds reaches the routing summary through the services;
// the summary is cleared again once none is current.
TEST_F(RoutingMapServicesTest, ALoadedConfigurationRefreshesTheRoutingSummary)
{
    CRoutingConfig::ClearConnections();
    FakeMapConfigList list;
    list.maps = {{"M0\\", Record(1, {0}, {2, 3}), true, {}}, {"M1\\", Record(2, {1}, {}), true, {}}};
    list.files["\\\\.\\C|M0\\routing.cfg"]["ROUTING"]["ROUTING_SETS"] = "2";
    Layers layers;
    CRoutingLoadContext context;
    context.mapService = &services;
    context.layers = &layers;
    std::vector<uint32_t> modes(2, 0);
    {
        CRoutingConfigLoader loader;
        ASSERT_EQ(CRoutingSummary::Get().routableLayers, 0u);
        ASSERT_EQ(loader.Load(list, context, modes), 1);
        const CRoutingSummary& summary = CRoutingSummary::Get();
        EXPECT_EQ(summary.networkKind, 1u);
        EXPECT_EQ(summary.routableLayers, 2u);
        EXPECT_EQ(summary.hasDetailedLayers, 1u);
        EXPECT_EQ(services.LengthToDistance(2000), CRoutingConfig::GetCurrent()->LengthToDistance(2000));
    }
    EXPECT_EQ(CRoutingConfig::GetCurrent(), nullptr);
    services.RefreshRoutingSummary();
    EXPECT_EQ(CRoutingSummary::Get().routableLayers, 0u);
    EXPECT_EQ(CRoutingSummary::Get().networkKind, 0u);
}

TEST_F(RoutingMapServicesTest, InstallMakesTheProcessWideInstanceTheEnginesServices)
{
    CRoutingMapServices::Install();
    CMapServiceServices* installed = EngGetMapServiceServices();
    EXPECT_NE(dynamic_cast<CRoutingMapServices*>(installed), nullptr);
    CRoutingMapServices::Install();
    EXPECT_EQ(EngGetMapServiceServices(), installed);
}

}  // namespace
