// The engine's start-up over the configuration list's services: a written base map and an
// add-on opened end to end, what the readers leave in the map data and context, the failures
// that end a start, and the list as the engine and the routing readers see it.
#include "CElevationConfigWriter.h"
#include "CElevationData.h"
#include "CElevationFileWriter.h"
#include "CElevationViewDouble.h"
#include "CEngLayerRecord.h"
#include "CEngineStartupDouble.h"
#include "CIniTextWriter.h"
#include "CLayerScaleRanges.h"
#include "CLayerScaleRefs.h"
#include "CMapConfigStartup.h"
#include "CMapEngine.h"
#include "CMapList.h"
#include "CMapRecord.h"
#include "CRoutingConfig.h"
#include "CRoutingConfigLoader.h"
#include "RoutingMapServices.h"
#include "CMapSetConfig.h"
#include "CMapSetListWriter.h"
#include "CScaleOrderTable.h"
#include "IAttributeFieldServices.h"
#include "IForbiddenLabelTypes.h"
#include "SearchGroupsDouble.h"
#include "CUShortMap.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

using cvnMapTesting::CIniTextWriter;
using cvnMapTesting::CMapSetListWriter;
using cvnMapTesting::IniContent;
using cvnMapTesting::IniSection;
using cvnMapTesting::MapSet;
using cvnMapTesting::MapSetLayer;
using cvnMapTesting::MapSetMap;

namespace {

// Sections of one map: its layers (name N<i>, files L<i>), box and native zoom, plus more.
IniContent MapIni(uint32_t layers, const std::string& box, const std::string& zoom, const std::string& copyright,
                  std::vector<IniSection> more = {})
{
    IniSection lines{"LAYERS", {{"NUMBER", std::to_string(layers)}}};
    for (uint32_t i = 0; i < layers; ++i) {
        lines.keys.push_back({std::to_string(i), "N" + std::to_string(i) + " L" + std::to_string(i)});
    }
    IniContent ini{{lines,
                    {"MAP_INFO", {{"BND_BOX", box}}},
                    {"LIMITRECTANGLE", {{"BOUNDRECT", box}}},
                    {"TRANSFORMCOORD", {{"MINMAXNATIVEZOOM", zoom}}},
                    {"COPYRIGHT", {{"1", copyright}}}}};
    ini.sections.insert(ini.sections.end(), more.begin(), more.end());
    return ini;
}

class ConfigStartup : public cvnMapTesting::EngineStartupTest {
protected:
    void SetUp() override
    {
        EngineStartupTest::SetUp();
        // The configuration calls are the list's; the layer data still comes from the double.
        EngSetStartupServices(&services_);
    }

    // A base map of two layers and an add-on of one; the layers' cell files beside them.
    static MapSet BaseAndAddOn(const IniContent& base, const IniContent& addOn)
    {
        MapSet set = TwoMaps();
        MapSetMap& first = set.maps[0];
        first.container = "base.cvi";
        first.configName = CMapSetListWriter::kBaseMapInfo;
        first.configuration = CIniTextWriter::Build(base);
        first.files = {{"L0.clt", "cells"}, {"L1.clt", "cells"}};
        MapSetMap& second = set.maps[1];
        second.container = "extra.poi";
        second.configName = "e1.ini";
        second.configuration = CIniTextWriter::Build(addOn);
        second.files = {CMapSetListWriter::AddMapsText(CMapSetListWriter::ListText({"e1.ini"})), {"L0.clt", "cells"}};
        return set;
    }

    void Fill(CMapSetConfig& config)
    {
        for (const std::string& path : fake_.set.containers) {
            ASSERT_EQ(config.AddMapSet(path.c_str()), 1) << path;
        }
    }

    int StartOver(const IniContent& base, const IniContent& addOn)
    {
        CreateOver(BaseAndAddOn(base, addOn));
        if (engine_ == nullptr) {
            return -1;
        }
        CMapSetConfig config;
        Fill(config);
        return engine_->Start(config, 1, nullptr, nullptr, 1);
    }

    CMapConfigStartup services_{&fake_};
};

// The address database's side, logging the calls in their order.
class LoggingAddressSide final : public IAddressDatabaseFactory, public IFeatureTypeTable, public IForbiddenLabelTypes {
public:
    IExternalDBase* Create(const char* names, CMapData&, IMapSearchGroups&, uint32_t, uint32_t groupTotal, CAddressDbMap*,
                          uint32_t) override
    {
        log.push_back("database");
        databaseNames = names;
        groups = groupTotal;
        return nullptr;
    }
    void CreateAbbreviations(CMapData&, const char*, int32_t first, int32_t last) override
    {
        log.push_back("abbreviations " + std::to_string(first) + "-" + std::to_string(last));
    }
    void PrepareSemanticTypes(uint16_t count) override { log.push_back("types for " + std::to_string(count)); }
    void FinishSemanticTypes(int) override { log.push_back("types done"); }
    int MakeMapEntry(uint16_t map, uint32_t) override
    {
        log.push_back("feature types of " + std::to_string(map));
        return 1;
    }
    int AddLine(uint16_t, const char*, uint32_t, uint32_t) override { return 1; }
    void SetForbidden(uint16_t map, uint8_t, uint16_t) override { log.push_back("forbidden " + std::to_string(map)); }

    std::vector<std::string> log;
    std::string databaseNames;
    uint32_t groups = 0;
};

class ConfigStartupWithSeams : public ConfigStartup {
protected:
    void SetUp() override
    {
        ConfigStartup::SetUp();
        CMapConfigStartupSeams seams;
        seams.groups = &groups_;
        seams.featureTypes = &side_;
        seams.addressDatabase = &side_;
        seams.forbiddenLabelTypes = &side_;
        seams.inspectionOrder = &order_;
        seamed_ = std::make_unique<CMapConfigStartup>(&fake_, seams);
        EngSetStartupServices(seamed_.get());
    }

    cvnConfigTesting::SearchGroupsDouble groups_;
    LoggingAddressSide side_;
    CScaleOrderTable order_;
    std::unique_ptr<CMapConfigStartup> seamed_;
};

TEST_F(ConfigStartupWithSeams, TheReadersOfTheOtherSubsystemsTablesRunInTheCallingOrder)
{
    const IniContent base = MapIni(2, "0 10 -5 5", "500000 100", "base",
                                   {{"GROUPS", {{"NUMBER", "1"}, {"0", "STREETS 1 0 ( 4 )"}, {"ABB_NUM", "74 1"},
                                                {"ABB_LIST", "st street"}}},
                                    {"ACLV_INFO", {{"TOT_INSP_ORDER", "1 1"}}},
                                    {"DYNA_LBLS_ACLV_INFO", {{"FORBIDDEN_SEM_TYPES", "1 12 3"}}},
                                    {"SEM_TYPES", {{"NUMBER", "1"}, {"0", "road 11 1"}}}});
    IniContent withDb = base;
    withDb.sections[0].keys.push_back({"DB_NAME", "A"});
    IniContent addOn = MapIni(1, "-20 3 -8 4", "300000 50", "addon",
                             {{"ACLV_INFO", {{"TOT_INSP_ORDER", "1 0"}}}, {"SEM_TYPES", {{"NUMBER", "1"}, {"0", "lake 13 2"}}}});
    addOn.sections[0].keys.push_back({"DB_NAME", "B"});
    ASSERT_EQ(StartOver(withDb, addOn), kEngStartOpened);

    // Groups: STREETS, the base map's unused layer, the add-on's layer.
    EXPECT_EQ(seamed_->GroupTotal(), 3u);
    EXPECT_EQ(groups_[0].name, "STREETS");
    EXPECT_EQ(side_.groups, 3u);
    ASSERT_GE(side_.databaseNames.size(), 3u);
    EXPECT_EQ(side_.databaseNames.substr(side_.databaseNames.find(';') - 1, 2), "A;");
    EXPECT_EQ(side_.databaseNames.back(), 'B');
    const std::vector<std::string> expected = {"types for 2",        "feature types of 0", "feature types of 1",
                                               "types done",         "database",           "abbreviations 1-74",
                                               "forbidden 0"};
    EXPECT_EQ(side_.log, expected);
    // The inspection order: the last map's layers first.
    ASSERT_EQ(order_.EntryCount(), 1u);
    const CUShortArray& list = order_.EntryAt(0).list;
    EXPECT_EQ(std::vector<uint16_t>(list.Data(), list.Data() + list.Length()), (std::vector<uint16_t>{2, 1}));
}

TEST_F(ConfigStartup, StartOpensTheMapsAndLeavesTheReadersResultsInTheMapData)
{
    const IniContent base = MapIni(2, "0 10 -5 5", "500000 100", "base",
                                   {{"ACLV_INFO", {{"N0", "1 0 5000 1"}}},
                                    {"DYNA_LBLS_ACLV_INFO", {{"N1", "1 0 700 2"}}},
                                    {"3DBUILD_INFO", {{"0_MODEL_PACKAGE", "263"}}},
                                    {"OM_SCALES", {{"SCALES", "2 10 20"}}},
                                    {"LAYER_CTRL", {{"NUM_MAPS", "1"}, {"MAP0", "100 1e6 0 10 -5 5 0 1"}}},
                                    {"GROUPS", {{"CITY_GROUP", "3"}}}});
    const IniContent addOn = MapIni(1, "-20 3 -8 4", "300000 50", "addon");
    ASSERT_EQ(StartOver(base, addOn), kEngStartOpened);
    ASSERT_TRUE(engine_->IsOpen());
    CMapData& data = engine_->MapData();

    ASSERT_EQ(data.layerCount, 3);
    EXPECT_EQ(data.mapCount, 2);
    EXPECT_EQ(data.layerTable[1].mapIndex, 0);
    EXPECT_EQ(data.layerTable[2].mapIndex, 1);
    // The list filled the copyrights before the tables were allocated; they stay.
    ASSERT_EQ(data.copyrights.count, 2);
    EXPECT_STREQ(data.copyrights.texts[0], "base");
    EXPECT_STREQ(data.copyrights.texts[1], "addon");
    EXPECT_TRUE(data.mapRecords[1].loaded);
    EXPECT_EQ(data.cityGroup, 3);

    // Bounds: the union of the maps' boxes; the second box is the base map's own.
    EXPECT_DOUBLE_EQ(data.bounds.minX, -20);
    EXPECT_DOUBLE_EQ(data.bounds.maxX, 10);
    EXPECT_DOUBLE_EQ(data.bounds.minY, -8);
    EXPECT_DOUBLE_EQ(data.bounds.maxY, 5);
    EXPECT_DOUBLE_EQ(data.secondBounds.minX, 0);
    // The scale range common to the maps' native zooms.
    EXPECT_DOUBLE_EQ(data.minScale, 50);
    EXPECT_DOUBLE_EQ(data.maxScale, 500000);

    const CMapData::ConfigLists& lists = data.configLists;
    ASSERT_NE(lists.scaleRanges, nullptr);
    ASSERT_EQ(lists.scaleRanges->LayerCount(), 3);
    EXPECT_TRUE(lists.scaleRangesLoaded);
    EXPECT_EQ(lists.scaleRanges->enabled, 1);
    ASSERT_EQ(lists.scaleRanges->LayerList(0)->RowCount(), 1);
    EXPECT_EQ(lists.scaleRanges->LayerList(0)->StepCount(0), 2);
    EXPECT_EQ(lists.scaleRanges->LayerList(1)->RowCount(), 0);
    EXPECT_EQ(lists.scaleRanges->LabelList(1)->StepCount(0), 2);
    ASSERT_NE(lists.buildingScales, nullptr);
    EXPECT_TRUE(lists.buildingScalesLoaded);
    EXPECT_EQ(lists.buildingScales->Single(0), nullptr) << "no map of 3D buildings";
    // Packages: the low 8 bits of the key, else none.
    ASSERT_NE(data.packages, nullptr);
    EXPECT_EQ(std::vector<int>(data.packages, data.packages + 6), (std::vector<int>{7, 255, 255, 255, 255, 255}));
    ASSERT_NE(lists.mapControl, nullptr);
    ASSERT_EQ(lists.mapControl->Count(), 1);
    EXPECT_EQ(lists.mapControl->KeyAt(0), 0);
    EXPECT_EQ(lists.mapControl->At(0)->Count(), 1);
    ASSERT_EQ(lists.scaleCount, 2u);
    EXPECT_DOUBLE_EQ(lists.scales[0], 1000);
    EXPECT_DOUBLE_EQ(lists.scales[1], 2000);
    EXPECT_NE(engine_->Context().marineTable, nullptr);
    // No address database and no place search until their owners come.
    EXPECT_EQ(engine_->Context().addressDb, nullptr);
    EXPECT_EQ(engine_->Context().placeSearch, nullptr);

    // Closing gives everything back.
    engine_->CloseMaps(1);
    EXPECT_EQ(data.configLists.scaleRanges, nullptr);
    EXPECT_EQ(data.configLists.mapControl, nullptr);
    EXPECT_EQ(data.configLists.scales, nullptr);
    EXPECT_EQ(data.packages, nullptr);
    EXPECT_EQ(data.copyrights.count, 0);
}

// The engine weighs layers only when every map gives global weights; a light map's layers
// then stay in the regular group, else they are drawn apart as marked layers.
TEST_F(ConfigStartup, TheEngineWeighsLayersOnlyWhenEveryMapGivesWeights)
{
    struct Case {
        bool baseWeights;
        bool addOnWeights;
        bool global;
    };
    const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.baseWeights) + " " + std::to_string(c.addOnWeights));
        CMapEngine::Delete(engine_);
        engine_ = nullptr;
        const IniSection weights{"LAYERS", {{"GLOBAL_WEIGHTS", "1 0 5"}}};
        IniContent base = MapIni(2, "0 10 -5 5", "500000 100", "base");
        IniContent addOn = MapIni(1, "-20 3 -8 4", "300000 50", "addon");
        addOn.sections[1].keys.push_back({"MAP_IMAGE_TYPE", "LIGHT_MAP"});
        if (c.baseWeights) {
            base.sections[0].keys.push_back(weights.keys[0]);
        }
        if (c.addOnWeights) {
            addOn.sections[0].keys.push_back(weights.keys[0]);
        }
        ASSERT_EQ(StartOver(base, addOn), kEngStartOpened);
        const CMapData& data = engine_->MapData();
        EXPECT_EQ(data.globalWeights, c.global);
        const CMapRecord& light = data.mapRecords[1];
        ASSERT_EQ(light.imageType, CMapRecord::kImageLight);
        EXPECT_EQ(light.pairs[2].count, c.global ? 0 : 1) << "the light map's marked group";
        EXPECT_EQ(light.pairs[1].count, c.global ? 1 : 0) << "its regular group";
    }
}

// The record kinds of the layer files reach the layer records when the maps open; the groups of
// the partition, the marked layers' flag and the map list's geometry classes follow them.
TEST_F(ConfigStartup, TheLayerFilesKindsSortTheLayersIntoGroupsAndClasses)
{
    struct Expected {
        uint8_t kind;
        bool marked;            // flag bit 0 after the partition
        int32_t geometryClass;  // in the map list's description
    };
    // Base map: area, road, point of interest, text, road, point; the add-on: a point layer
    // whose header uses layout A.
    const Expected layers[] = {{12, false, 1}, {13, false, 2}, {16, true, 3}, {15, false, 4},
                            {13, false, 2}, {11, false, 0}, {11, false, 0}};
    constexpr uint32_t kBaseLayers = 6;
    MapSet set = BaseAndAddOn(MapIni(kBaseLayers, "0 10 -5 5", "500000 100", "base"),
                              MapIni(1, "-20 3 -8 4", "300000 50", "addon"));
    set.maps[0].layers.clear();
    set.maps[0].files.clear();
    for (uint32_t i = 0; i < kBaseLayers; ++i) {
        set.maps[0].layers.push_back(Layer(static_cast<uint16_t>(i + 1)));
        set.maps[0].files.push_back({"L" + std::to_string(i) + ".clt", "cells"});
    }
    set.maps[1].layers[0].header.flags = 0x80;
    for (size_t i = 0; i < std::size(layers); ++i) {
        MapSetLayer& layer = i < kBaseLayers ? set.maps[0].layers[i] : set.maps[1].layers[i - kBaseLayers];
        layer.header.recordKind = layers[i].kind;
    }
    CreateOver(set);
    CMapSetConfig config;
    Fill(config);
    ASSERT_EQ(engine_->Start(config, 1, nullptr, nullptr, 1), kEngStartOpened);
    const CMapData& data = engine_->MapData();
    ASSERT_EQ(data.layerCount, std::size(layers));

    std::unique_ptr<CMapList> list(CMapList::Build(config, engine_->MapData()));
    ASSERT_NE(list, nullptr);
    for (uint16_t i = 0; i < data.layerCount; ++i) {
        SCOPED_TRACE("layer " + std::to_string(i));
        EXPECT_EQ(data.layerRecords[i].recordKind, layers[i].kind);
        EXPECT_EQ((data.layerRecords[i].flags & CEngLayerRecord::kFlagMarked) != 0, layers[i].marked);
        CMapLayerInfo info;
        list->GetLayerInfo(info, i);
        EXPECT_EQ(info.layer, static_cast<int16_t>(i));
        EXPECT_EQ(info.geometryClass, layers[i].geometryClass);
    }
    // Regular layers first (the area, the roads, the point), then the point of interest apart
    // from them, the text layer last.
    EXPECT_EQ(std::vector<uint16_t>(data.drawOrder, data.drawOrder + kBaseLayers),
              (std::vector<uint16_t>{0, 1, 4, 5, 2, 3}));
    const CMapRecord& base = data.mapRecords[0];
    EXPECT_EQ(base.pairs[1].first, 0);
    EXPECT_EQ(base.pairs[1].count, 4) << "regular";
    EXPECT_EQ(base.pairs[2].first, 4);
    EXPECT_EQ(base.pairs[2].count, 1) << "marked";
    EXPECT_EQ(base.pairs[3].first, 5);
    EXPECT_EQ(base.pairs[3].count, 1) << "kind 15";
    const CMapRecord& addOn = data.mapRecords[1];
    EXPECT_EQ(addOn.pairs[1].first, 6);
    EXPECT_EQ(addOn.pairs[1].count, 1);
    EXPECT_EQ(addOn.pairs[2].first, -1);
    EXPECT_EQ(addOn.pairs[3].first, -1);
}

TEST_F(ConfigStartup, AFailingReaderEndsTheStartWithItsPhasesCode)
{
    struct Case {
        const char* what;
        IniContent addOn;
        int result;
    };
    IniContent noBox = MapIni(1, "", "300000 50", "addon");
    IniContent noCells = MapIni(1, "-20 3 -8 4", "300000 50", "addon");
    noCells.sections[0].keys[1].value = "N0 MISSING";
    const Case cases[] = {
        {"an add-on without its information box", noBox, kEngStartMapInfo},
        {"a layer whose files are missing", noCells, kEngStartLayerTables},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMapEngine::Delete(engine_);
        engine_ = nullptr;
        EXPECT_EQ(StartOver(MapIni(2, "0 10 -5 5", "500000 100", "base"), c.addOn), c.result);
        ASSERT_NE(engine_, nullptr);
        EXPECT_FALSE(engine_->IsOpen());
        EXPECT_EQ(engine_->MapData().configLists.scaleRanges, nullptr);
        EXPECT_EQ(engine_->MapData().layerTable, nullptr);
    }
}

TEST_F(ConfigStartup, TheEnginesListAnswersNamesContainersAndFilesOfEachMap)
{
    CreateOver(BaseAndAddOn(MapIni(2, "0 10 -5 5", "500000 100", "base"),
                            MapIni(1, "-20 3 -8 4", "300000 50", "addon")));
    CMapSetConfig config;
    Fill(config);
    CMapData data;
    IMapConfigList* list = services_.LoadConfigList(config, data);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 2u);
    EXPECT_EQ(services_.GetTotalLayerCount(*list), 3u);
    EXPECT_EQ(list->GetMapSetConfig(), &config);
    EXPECT_EQ(data.copyrights.count, 2);

    // The routing readers join file names to a map's path: the configuration's folder.
    CRefStrStd name;
    ASSERT_EQ(list->GetName(1, name), 1);
    EXPECT_STREQ(name.c_str(), "");
    EXPECT_EQ(list->GetName(2, name), 0);
    CRefStrStd path;
    ASSERT_EQ(list->GetVirtualPath(1, path), 1);
    EXPECT_EQ(std::string(path.c_str()) + "e1.ini",
              cvnMapTesting::CMapSetWriter::VirtualPath(fake_.set.containers[1], "e1.ini"));
    EXPECT_STREQ(list->GetContainer(0), fake_.set.containers[0].c_str());
    EXPECT_EQ(list->GetContainer(2), nullptr);

    IRoutingConfigFile* main = list->GetIniFile(1, 0);
    ASSERT_NE(main, nullptr);
    char value[32];
    EXPECT_EQ(main->GetString("COPYRIGHT", "1", "", value, sizeof value), 5u);
    EXPECT_STREQ(value, "addon");
    // Without a POI file the defaults answer.
    IRoutingConfigFile* poi = list->GetIniFile(1, 1);
    ASSERT_NE(poi, nullptr);
    EXPECT_EQ(poi->GetString("COPYRIGHT", "1", "none", value, 3), 2u);
    EXPECT_STREQ(value, "no");
    EXPECT_EQ(list->GetIniFile(2, 0), nullptr);

    CMapLayerRange ranges[2];
    ASSERT_EQ(services_.GetLayerRanges(*list, ranges), 1);
    EXPECT_EQ(ranges[1].firstLayer, 2);
    EXPECT_EQ(ranges[1].layerCount, 1);
    EXPECT_EQ(ranges[1].lastLayer, 2);

    // A configuration the list cannot read gives no list.
    class OtherConfig final : public IMapSetConfig {
    public:
        void BuildEntries() override {}
        uint32_t GetEntryCount() override { return 1; }
        IMapSetConfig* CopyTo(IMapSetConfig*) const override { return nullptr; }
        const char* GetContainer() const override { return ""; }
        bool IsTrafficImageMode() const override { return false; }
        uint32_t GetRangeCount() const override { return 0; }
        const IMapRange* GetRange(uint32_t) const override { return nullptr; }
        void CheckRoutingLayers() override {}
    } other;
    EXPECT_EQ(services_.LoadConfigList(other, data), nullptr);
    services_.DestroyConfigList(list);
}

// The engine's image list and the layer table as the routing loader sees them.
class RoutingNeighbours final : public CMapServiceServices, public CRoutingEngineLayers {
public:
    double LengthToDistance(uint32_t) const override { return 0; }
    uint32_t DistanceToLength(double) const override { return 0; }
    void RefreshRoutingSummary() override { ++refreshes; }
    bool HasImageList() const override { return true; }
    uint32_t LoadImageSet(uint32_t, IRoutingConfigFile&, const char*) override { return 9; }
    const CRoutingEngineLayer* GetLayer(uint32_t index) const override { return index < 3 ? &layer : nullptr; }

    CRoutingEngineLayer layer{{0.0, 10.0, -5.0, 5.0}, {1e-5, 1e-5, 0.0, 0.0}, 0};
    int refreshes = 0;
};

TEST_F(ConfigStartup, ElevationDataComesFromTheTopo3dFileOfAMapsContainer)
{
    EngSetElevationViewFactory(&cvnMapTesting::CElevationViewDouble::Create);
    MapSet set = BaseAndAddOn(MapIni(2, "0 10 -5 5", "500000 100", "base"),
                              MapIni(1, "-20 3 -8 4", "300000 50", "addon"));
    cvnMapTesting::ElevationLevelDesc level;
    level.files = {"a.blx"};
    level.scaleCount = 1;
    level.keys = {{"scales", "1000"}, {"scale_range", "500 2000"}};
    cvnMapTesting::ElevationFileDesc blx;
    blx.x0 = 1.0;
    blx.y0 = 45.0;
    // The add-on carries the levels; the base map has none.
    set.maps[1].files.push_back(
        {"topo3d.ini", cvnMapTesting::CElevationConfigWriter::Build({{{"INIT_MODE", "BASE"}}, {level, level}})});
    set.maps[1].files.push_back({"a.blx", cvnMapTesting::CElevationFileWriter::Build(blx)});
    CreateOver(set);
    CMapSetConfig config;
    Fill(config);
    CMapData data;
    IMapConfigList* list = services_.LoadConfigList(config, data);
    ASSERT_NE(list, nullptr);
    CElevationData* elevation = services_.LoadElevation(*list);
    ASSERT_NE(elevation, nullptr);
    EXPECT_EQ(elevation->GetLevelCount(), 2);
    services_.CloseElevation(elevation);
    services_.DestroyConfigList(list);
    EngSetElevationViewFactory(nullptr);
}

TEST_F(ConfigStartup, TheRoutingLoaderReadsTheMapsRecordsAndRoutingCfg)
{
    const IniSection routing{"ROUTING",
                             {{"ROUTING_GRP", "1 0"}, {"LAY_DIRS", "B"}, {"ROUTING_SETS", "1 50"}, {"RDB_LAYERS", "1"},
                              {"PRIM_LS_QTY", "1"}, {"COUNTRY_CODE", "it"}}};
    MapSet set = BaseAndAddOn(MapIni(2, "0 10 -5 5", "500000 100", "base", {routing}),
                              MapIni(1, "-20 3 -8 4", "300000 50", "addon"));
    const IniContent cfg{{{"COS_LAT_TABLE_INFO", {{"STEP", "50"}, {"BITS_QTY", "4"}, {"ORIGIN_INDEX", "0"},
                                                  {"TABLE_SIZE", "2"}}},
                          {"COS_LAT_TABLE", {{"0", "4096"}, {"1", "3000"}}},
                          {"ROUTING", {{"ROUTING_SETS", "1"}}},
                          {"SPEED", {{"CATEGORIES_QTY", "2"}, {"V_CAT_0", "100"}, {"V_CAT_1", "50"}}}}};
    set.maps[0].files.push_back({"routing.cfg", CIniTextWriter::Build(cfg)});
    CreateOver(set);
    CMapSetConfig config;
    Fill(config);
    CMapData data;
    IMapConfigList* list = services_.LoadConfigList(config, data);
    ASSERT_NE(list, nullptr);

    RoutingNeighbours neighbours;
    CRoutingLoadContext context;
    context.mapService = &neighbours;
    context.layers = &neighbours;
    std::vector<uint32_t> modes(2, 0);
    {
        CRoutingConfigLoader loader;
        ASSERT_EQ(loader.Load(*list, context, modes), 1);
        const CRoutingConfig& routing = *loader.GetConfig();
        EXPECT_EQ(routing.settings.routingSetCount, 1);
        EXPECT_EQ(routing.settings.multiplier, 16);
        EXPECT_EQ(routing.settings.speeds[1], 50);
        ASSERT_EQ(routing.records.size(), 2u);
        const CMapRoutingRecord& base = routing.records[0];
        EXPECT_EQ(base.mapType, CMapRoutingRecord::kDetail);
        EXPECT_EQ(base.groupLayers[0], 0);
        EXPECT_EQ(base.rdbLayers[0], 1);
        EXPECT_EQ(base.layerDirections[0], CMapRoutingRecord::kDirBackward);
        EXPECT_EQ(base.junctionViewImageSet, 9);
        EXPECT_EQ(base.routingBox.maxX, 10.0);
        // The add-on has no routing section: no routing, the standard route-byte layout.
        EXPECT_EQ(routing.records[1].mapType, CMapRoutingRecord::kNoRouting);
        EXPECT_EQ(routing.records[1].mainByteDefault, 35);
        EXPECT_EQ(routing.coordScale.scale[1], 1e-5);
        EXPECT_EQ(routing.cosLat.ready, 1);
        EXPECT_EQ(modes, (std::vector<uint32_t>{CRoutingConfigLoader::kRoutingModeInUse, 0}));
        EXPECT_EQ(neighbours.refreshes, 1);
    }
    services_.DestroyConfigList(list);
}

}  // namespace
