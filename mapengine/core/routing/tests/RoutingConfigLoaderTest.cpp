#include "RoutingLoaderFakes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace cvnRoutingTesting;

namespace {

struct FakeLayers : CRoutingEngineLayers {
    std::vector<CRoutingEngineLayer> layers;
    const CRoutingEngineLayer* GetLayer(uint32_t i) const override { return i < layers.size() ? &layers[i] : nullptr; }
};

CRoutingEngineLayer Layer(double x0, double x1, double fourth = 4.0, uint8_t routingFlag = 0)
{
    return CRoutingEngineLayer{{x0, x1, -1.0, 1.0}, {1.0, 2.0, 3.0, fourth}, routingFlag};
}

class RoutingConfigLoaderTest : public ::testing::Test {
public:
    void SetUp() override
    {
        CRoutingConfig::ClearConnections();
        context.database = &database;
        context.mapService = &mapService;
        context.layers = &layers;
        // Three maps; the road layers carry two categories, "routing.cfg" is next to the first.
        layers.layers = {Layer(0, 1), Layer(2, 3), Layer(4, 5, 4.0, 1), Layer(6, 7)};
        list.maps = {{"M0\\", Record(1, {0}, {2, 3}), true, {}},
                     {"M1\\", Record(1, {1}, {2, 3}), true, {}},
                     {"M2\\", Record(2, {3}, {}), true, {}}};
        SetRoutingCfg("\\\\.\\C|M0\\routing.cfg", "2");
        CRoutingConfig::AddConnection(&first);
        CRoutingConfig::AddConnection(&second);
    }
    void TearDown() override { CRoutingConfig::ClearConnections(); }

    void SetRoutingCfg(const std::string& path, const std::string& sets)
    {
        list.files[path]["ROUTING"]["ROUTING_SETS"] = sets;
    }
    int Load() { return loader.Load(list, context, modes); }
    const CRoutingConfig& Config() const { return *CRoutingConfig::GetCurrent(); }

    FakeMapConfigList list;
    FakeDatabase database;
    FakeMapService mapService;
    FakeLayers layers;
    CRoutingLoadContext context;
    FakeConnection first;
    FakeConnection second;
    std::vector<uint32_t> modes = std::vector<uint32_t>(3, 0);
    CRoutingConfigLoader loader;
};

TEST_F(RoutingConfigLoaderTest, BuildsTheConfigurationAndTellsEveryHandler)
{
    ASSERT_EQ(Load(), 1);
    const CRoutingConfig& config = Config();
    EXPECT_EQ(&config, loader.GetConfig());
    EXPECT_EQ(config.valid, 1);
    EXPECT_EQ(config.settings.routingSetCount, 2u);
    EXPECT_EQ(config.excluded.Count(), 0u);
    EXPECT_EQ(list.frames, 1);
    EXPECT_EQ(config.coordScale.origin[1], 4.0);
    EXPECT_EQ(modes, (std::vector<uint32_t>{5, 5, 5}));
    EXPECT_EQ(config.records[0].trafficData, 1);   // category layer 2 is routable
    EXPECT_EQ(config.records[2].routingBox.minX, 6.0);
    auto call = std::make_tuple(std::string("\\\\.\\C|M0\\"), std::string("\\\\.\\C|M0\\"), 2u);
    EXPECT_EQ(first.calls, decltype(first.calls){call});
    EXPECT_EQ(second.calls, decltype(second.calls){call});
    EXPECT_EQ(mapService.refreshes, 1);
    EXPECT_EQ(list.mapSet.checks, 1);
}

TEST_F(RoutingConfigLoaderTest, LayerOnAnotherFrameIsDisabledAndListedOnce)
{
    // Map 1's two level layers both differ from the frame in its fourth value only.
    layers.layers.push_back(Layer(-3, 9, 4.5));
    layers.layers.push_back(Layer(8, 10, 4.5));
    list.maps[1].record = Record(1, {4, 5}, {2, 3});
    ASSERT_EQ(Load(), 1);
    const CRoutingConfig& config = Config();
    ASSERT_EQ(config.excluded.Count(), 1u);
    EXPECT_EQ(config.excluded[0], 1u);
    EXPECT_EQ(config.records[1].mapType, 0u);
    EXPECT_EQ(config.records[0].mapType, 1u);
    const MapBox& box = config.records[1].routingBox;   // still the union of its level layers
    EXPECT_EQ(std::make_tuple(box.minX, box.maxX), std::make_tuple(-3.0, 10.0));
}

TEST_F(RoutingConfigLoaderTest, RoutingCfgIsTakenFromTheFirstMapThatHasOne)
{
    list.files.clear();
    SetRoutingCfg("\\\\.\\C|M2\\routing.cfg", "2");
    ASSERT_EQ(Load(), 1);
    ASSERT_EQ(first.calls.size(), 1u);
    EXPECT_EQ(std::get<0>(first.calls[0]), "\\\\.\\C|M2\\");
    EXPECT_EQ(std::get<1>(first.calls[0]), "\\\\.\\C|M0\\");
}

TEST_F(RoutingConfigLoaderTest, InconsistentOrIncompleteConfigurationsFail)
{
    struct Case {
        const char* name;
        void (*arrange)(RoutingConfigLoaderTest&);
    };
    const Case cases[] = {
        {"ROUTING_SETS 3 with road records of 2 categories",
         [](RoutingConfigLoaderTest& t) { t.SetRoutingCfg("\\\\.\\C|M0\\routing.cfg", "3"); }},
        {"routing.cfg that does not parse",
         [](RoutingConfigLoaderTest& t) { t.SetRoutingCfg("\\\\.\\C|M0\\routing.cfg", "11"); }},
        {"no routing.cfg anywhere", [](RoutingConfigLoaderTest& t) { t.list.files.clear(); }},
        {"no record in use",
         [](RoutingConfigLoaderTest& t) {
             for (FakeMap& m : t.list.maps)
                 m.record.mapType = 0;
         }},
        {"a record unreadable after routing.cfg", [](RoutingConfigLoaderTest& t) { t.list.maps[1].readOk = false; }},
        {"a map path that cannot be built", [](RoutingConfigLoaderTest& t) {
             t.list.files.clear();
             t.list.maps[1].name = std::string(300, 'x');
         }},
        {"level layers outside the engine's table",
         [](RoutingConfigLoaderTest& t) {
             for (FakeMap& m : t.list.maps)
                 m.record.groupLayers[0] = 40;
         }},
        {"a handler that refuses", [](RoutingConfigLoaderTest& t) { t.first.result = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        first = FakeConnection{};
        second = FakeConnection{};
        c.arrange(*this);
        EXPECT_EQ(Load(), 0);
        EXPECT_EQ(Config().valid, 0);
        EXPECT_EQ(mapService.refreshes, 0);
        EXPECT_TRUE(second.calls.empty());   // handlers stop at the first that fails
        EXPECT_EQ(list.mapSet.checks, 1);
        mapService.refreshes = 0;
        list.mapSet.checks = 0;
    }
}

TEST_F(RoutingConfigLoaderTest, NextLoadAndDestructionDropTheConfiguration)
{
    ASSERT_EQ(Load(), 1);
    const int resets = database.resets;
    ASSERT_EQ(Load(), 1);
    EXPECT_EQ(database.resets, resets + 1);
    EXPECT_NE(CRoutingConfig::GetCurrent(), nullptr);
    {
        CRoutingConfigLoader other;
        EXPECT_EQ(CRoutingConfig::GetCurrent(), other.GetConfig());
    }
    EXPECT_EQ(CRoutingConfig::GetCurrent(), nullptr);
}

TEST_F(RoutingConfigLoaderTest, TrafficImagesLoadOnlyNamedRangesAndNeverChangeTheResult)
{
    list.mapSet.imageMode = true;
    FakeRange a;
    a.name = "groupA";
    a.entries = {{"CA", 7}};
    FakeRange b;
    b.name = "GroupB";
    b.entries = {{"CB", 3}, {"CB", 4}, {"CB", 9}};
    list.mapSet.ranges = {a, b};
    Sections& images = list.files["\\\\.\\SET|tr_img.ini"];
    images["MAP2TRAFFIC"]["IMAGES"] = "nomatch\t groupb\n";
    images["groupb"]["0"] = "t0.ini";
    images["groupb"]["2"] = "t2.ini";
    images["groupA"]["0"] = "never.ini";

    ASSERT_EQ(Load(), 1);
    using TrafficLoad = std::tuple<uint16_t, std::string, std::string>;
    EXPECT_EQ(list.trafficLoads, (std::vector<TrafficLoad>{{3, "\\\\.\\CB|", "\\\\.\\CB|t0.ini"},
                                                    {9, "\\\\.\\CB|", "\\\\.\\CB|t2.ini"}}));
    EXPECT_EQ(database.costLoads, 1);

    // A failing traffic file stops the group and skips the cost tables, the load still succeeds.
    list.trafficLoads.clear();
    list.failingTraffic = "\\\\.\\CB|t0.ini";
    ASSERT_EQ(Load(), 1);
    EXPECT_EQ(list.trafficLoads.size(), 1u);
    EXPECT_EQ(database.costLoads, 1);
}

TEST_F(RoutingConfigLoaderTest, MapTrafficConfigsComeFromEachRoutingMap)
{
    list.maps[0].ini["ROUTING"]["TRAFFIC_CFG"] = "traffic.cfg";
    list.maps[2].ini["ROUTING"]["TRAFFIC_CFG"] = "t2.cfg";
    list.maps[1].record.mapType = 0;   // not in use: its key is not read
    list.maps[1].ini["ROUTING"]["TRAFFIC_CFG"] = "never.cfg";
    ASSERT_EQ(Load(), 1);
    using TrafficLoad = std::tuple<uint16_t, std::string, std::string>;
    EXPECT_EQ(list.trafficLoads, (std::vector<TrafficLoad>{{0, "\\\\.\\C|M0\\", "\\\\.\\C|M0\\traffic.cfg"},
                                                    {2, "\\\\.\\C|M2\\", "\\\\.\\C|M2\\t2.cfg"}}));
    EXPECT_EQ(database.costLoads, 1);
}

TEST_F(RoutingConfigLoaderTest, NoTrafficConfigurationLeavesTheCostTablesUnloaded)
{
    ASSERT_EQ(Load(), 1);
    EXPECT_TRUE(list.trafficLoads.empty());
    EXPECT_EQ(database.costLoads, 0);
}

TEST_F(RoutingConfigLoaderTest, WithoutCostTablesTrafficFilesAreSkipped)
{
    database.noCostTables = true;
    list.maps[0].ini["ROUTING"]["TRAFFIC_CFG"] = "traffic.cfg";
    list.mapSet.imageMode = false;
    ASSERT_EQ(Load(), 1);
    EXPECT_TRUE(list.trafficLoads.empty());

    list.mapSet.imageMode = true;
    list.files["\\\\.\\SET|tr_img.ini"]["MAP2TRAFFIC"]["IMAGES"] = "G";
    FakeRange range;
    range.name = "G";
    range.entries.emplace_back("CB", 3);
    list.mapSet.ranges = {range};
    list.files["\\\\.\\SET|tr_img.ini"]["G"]["0"] = "t0.ini";
    ASSERT_EQ(Load(), 1);
    EXPECT_TRUE(list.trafficLoads.empty());
}

}  // namespace
