// The configuration list of all maps: loading with map numbers, first layers and copyrights,
// layer ranges, the combined frame values, the base map's own keys, the inspection order, the
// address database names and the search groups over a set of written maps.
#include "CMapConfigList.h"
#include "CMapSetListWriter.h"
#include "CScaleOrderTable.h"
#include "CScaleTable.h"
#include "CUShortArray.h"
#include "IAttributeFieldServices.h"
#include "MapLayersFixture.h"
#include "SearchGroupsDouble.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using cvnMapTesting::CMapSetListWriter;
using cvnMapTesting::ContainerFile;
using cvnMapTesting::IniContent;
using cvnMapTesting::IniKey;
using cvnMapTesting::IniSection;
using cvnConfigTesting::IniFiles;
using cvnConfigTesting::IniForm;
using cvnConfigTesting::SearchGroupsDouble;

namespace {

// A plain map: its layer count (0: no LAYERS section, which gives no configuration) and further
// sections of its main file.
struct MapFixture {
    MapFixture(uint32_t layerCount, std::vector<IniSection> mainSections, uint32_t poiLayerCount = 0,
            std::vector<IniSection> poi = {})
        : layers(layerCount), sections(std::move(mainSections)), poiLayers(poiLayerCount), poiSections(std::move(poi))
    {
    }

    uint32_t layers;
    std::vector<IniSection> sections;
    uint32_t poiLayers;                   // a "poi.ini" of that many layers
    std::vector<IniSection> poiSections;
};

class RecordingFactory final : public IAddressDatabaseFactory {
public:
    IExternalDBase* Create(const char* names, CMapData&, IMapSearchGroups&, uint32_t totalLayers, uint32_t groupTotal,
                          CAddressDbMap* maps, uint32_t mapCount) override
    {
        createdNames = names;
        created = true;
        layers = totalLayers;
        groups = groupTotal;
        for (uint32_t i = 0; i < mapCount; ++i) {
            withDatabase.push_back(maps[i].hasDatabase);
            zipTables.push_back(maps[i].tables[0].table);
        }
        return nullptr;
    }
    void CreateAbbreviations(CMapData&, const char* text, int32_t firstCode, int32_t lastCode) override
    {
        abbreviations = text;
        first = firstCode;
        last = lastCode;
        ++abbreviationCalls;
    }
    void PrepareSemanticTypes(uint16_t count) override { prepared = count; }
    void FinishSemanticTypes(int value) override { sharing = value; }

    bool created = false;
    std::string createdNames;
    uint32_t layers = 0;
    uint32_t groups = 0;
    std::vector<bool> withDatabase;
    std::vector<int16_t> zipTables;
    std::string abbreviations;
    int32_t first = -1;
    int32_t last = -1;
    int abbreviationCalls = 0;
    uint16_t prepared = 0;
    int sharing = -1;
};

class CountingFeatureTypes final : public IFeatureTypeTable {
public:
    int MakeMapEntry(uint16_t map, uint32_t) override
    {
        maps.push_back(map);
        return 1;
    }
    int AddLine(uint16_t, const char*, uint32_t, uint32_t) override { return 1; }
    std::vector<uint16_t> maps;
};

class MapConfigList : public cvnConfigTesting::MapLayersTest {
protected:
    void TearDown() override
    {
        list_.Clear();
        MapLayersTest::TearDown();
    }

    // Mounts one container per map and loads the list over them; map data for the list's
    // layers and maps.
    uint16_t Load(const std::vector<MapFixture>& maps)
    {
        list_.Clear();
        data_.Clear();
        mapSet_ = std::make_unique<CMapSetConfig>();
        for (const MapFixture& map : maps) {
            IniContent main;
            if (map.layers != 0) {
                IniSection layers{"LAYERS", {{"NUMBER", std::to_string(map.layers)}}};
                for (uint32_t i = 0; i < map.layers; ++i) {
                    layers.keys.push_back({std::to_string(i), "L" + std::to_string(i) + " l" + std::to_string(i)});
                }
                main.sections.push_back(layers);
            }
            for (const IniSection& section : map.sections) {
                if (section.name == "LAYERS" && !main.sections.empty()) {
                    for (const IniKey& key : section.keys) {
                        main.sections[0].keys.push_back(key);
                    }
                } else {
                    main.sections.push_back(section);
                }
            }
            if (main.sections.empty()) {
                main.sections.push_back({"MAP_INFO", {{"MAP_NAME", "none"}}});
            }
            std::vector<ContainerFile> poiFiles;
            if (map.poiLayers != 0) {
                main.sections.push_back({"POI", {{"POI_CONFIG", "poi.ini"}}});
                IniSection poiLayers{"LAYERS", {{"NUMBER", std::to_string(map.poiLayers)}}};
                for (uint32_t i = 0; i < map.poiLayers; ++i) {
                    poiLayers.keys.push_back({std::to_string(i), "P" + std::to_string(i) + " p" + std::to_string(i)});
                }
                IniContent poi{{poiLayers}};
                for (const IniSection& section : map.poiSections) {
                    poi.sections.push_back(section);
                }
                poiFiles = IniFiles("poi", poi, IniForm::Text);
            }
            // The base map in its own container, each further map as an add-on map set.
            // A container with a "lay_info.ini" is a base map.
            const bool base = &map == &maps.front();
            std::vector<ContainerFile> files = IniFiles(base ? "lay_info" : "add", main, IniForm::Text);
            files.insert(files.end(), poiFiles.begin(), poiFiles.end());
            if (!base) {
                files.push_back(CMapSetListWriter::AddMapsText(CMapSetListWriter::ListText({"add.ini"})));
            }
            const std::string container = MountContainer(
                "SDMMC/maps/list" + std::to_string(++serial_) + (base ? ".cvi" : ".poi"),
                cvnMapTesting::ContainerImage{files});
            EXPECT_EQ(mapSet_->AddMapSet(container.c_str()), 1);
        }
        const uint16_t count = list_.Load(*mapSet_, data_);
        copyrights_ = data_.copyrights;
        EXPECT_TRUE(data_.Allocate(list_.GetTotalLayers() != 0 ? list_.GetTotalLayers() : 1, count != 0 ? count : 1));
        // The tables are sized after loading: allocating them keeps the list's copyrights.
        EXPECT_EQ(data_.copyrights.count, copyrights_.count);
        data_.namePool = &names_;
        data_.semanticTypes = &types_;
        return count;
    }
    static std::vector<IniSection> Copyrights(const std::string& prefix, int count)
    {
        IniSection section{"COPYRIGHT", {}};
        for (int i = 1; i <= count; ++i) {
            section.keys.push_back({std::to_string(i), prefix + std::to_string(i)});
        }
        return {section};
    }

    CMapConfigList list_;
    CMapData::CopyrightList copyrights_;
};

TEST_F(MapConfigList, MapsGetNumbersFirstLayersAndRangesAndOnlyTheFirstTwoGiveCopyrights)
{
    // The second entry has no configuration and leaves no place.
    ASSERT_EQ(Load({{10, Copyrights("a", 2)}, {0, {}}, {5, Copyrights("b", 1)}, {7, Copyrights("c", 1)}}), 3);
    EXPECT_EQ(list_.GetTotalLayers(), 22);
    const uint16_t firsts[3] = {0, 10, 15};
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list_.GetConfig(i)->mapNumber, i);
        EXPECT_EQ(list_.GetFirstLayer(i), firsts[i]);
    }
    CConfigLayerRange ranges[3];
    list_.GetLayerRanges(ranges);
    const CConfigLayerRange expected[3] = {{0, 10, 0, 9}, {0, 5, 10, 14}, {0, 7, 15, 21}};
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(ranges[i].reserved, 0u);
        EXPECT_EQ(ranges[i].count, expected[i].count) << i;
        EXPECT_EQ(ranges[i].first, expected[i].first) << i;
        EXPECT_EQ(ranges[i].last, expected[i].last) << i;
    }
    ASSERT_EQ(copyrights_.count, 3);
    EXPECT_STREQ(copyrights_.texts[0], "a1");
    EXPECT_STREQ(copyrights_.texts[2], "b1");

    EXPECT_EQ(list_.GetFirstLayer(3), 0xFFFF);
    EXPECT_EQ(list_.GetLayerCount(3), 0xFFFF);
    EXPECT_EQ(list_.GetLayerCount(2), 7);
    EXPECT_EQ(list_.GetFormatKind(1), CMapConfig::kFormatPlain);
    EXPECT_EQ(list_.GetFormatKind(3), CMapConfig::kFormatUndetermined);
    EXPECT_EQ(list_.GetIniFile(3, 0), nullptr);
    EXPECT_EQ(list_.GetIniFile(2, 1), nullptr) << "no POI file";
    EXPECT_EQ(list_.GetIniFile(0, 0), list_.GetMainIni());
    EXPECT_EQ(CMapConfigList::GetFirstLayerCount(&list_), 10);
    EXPECT_EQ(CMapConfigList::GetFirstLayerCount(nullptr), 0);
    EXPECT_NE(std::string(list_.GetNameText()).find("lay_info"), std::string::npos);
    EXPECT_STREQ(list_.GetEntryPathText(3), "");

    // What the start-up caches read: the maps' entry paths and main files.
    IFastCacheSource& source = list_;
    EXPECT_EQ(source.GetMapCount(), 3u);
    CRefStrStd path;
    ASSERT_TRUE(source.GetFirstEntryPath(&path));
    EXPECT_EQ(std::string(path.c_str()).rfind("\\\\.\\", 0), 0u) << path.c_str();
    EXPECT_NE(std::string(path.c_str()).find("list1.cvi|lay_info.ini"), std::string::npos) << path.c_str();
    ASSERT_TRUE(source.GetMapPath(1, &path));
    EXPECT_NE(std::string(path.c_str()).find("list3.poi|add.ini"), std::string::npos)
        << "map 1 is the third entry: the second had no configuration";
    EXPECT_FALSE(source.GetMapPath(3, &path));
    EXPECT_EQ(source.GetIniFile(0), list_.GetMainIni());
    EXPECT_EQ(source.GetIniFile(3), nullptr);

    ASSERT_EQ(Load({{4, {}}}), 1);
    CConfigLayerRange single;
    list_.GetLayerRanges(&single);
    EXPECT_EQ(single.first, 0);
    EXPECT_EQ(single.count, 4);
    EXPECT_EQ(single.last, 3);

    EXPECT_EQ(Load({{0, {}}, {4, {}}}), 0) << "a first map without configuration leaves the list empty";
}

TEST_F(MapConfigList, FrameValuesCombineOverTheMaps)
{
    ASSERT_EQ(Load({{1,
                     {{"LIMITRECTANGLE", {{"BOUNDRECT", "0 10 0 10"}}},
                      {"TRANSFORMCOORD", {{"MINMAXNATIVEZOOM", "100 5"}}},
                      {"MAP_INFO", {{"BND_BOX", "1.5 2 3 4"}}}}},
                    {1,
                     {{"LIMITRECTANGLE", {{"BOUNDRECT", "-5 5 2 20"}}},
                      {"TRANSFORMCOORD", {{"MINMAXNATIVEZOOM", "300 1"}}}}},
                    {1, {{"TRANSFORMCOORD", {{"MINMAXNATIVEZOOM", "200 2"}}}}}}),
              3);
    double box[4] = {};
    EXPECT_EQ(list_.GetBoundRect(box), 0) << "the third map has no BOUNDRECT";
    EXPECT_DOUBLE_EQ(box[0], -5);
    EXPECT_DOUBLE_EQ(box[1], 10);
    EXPECT_DOUBLE_EQ(box[2], 0);
    EXPECT_DOUBLE_EQ(box[3], 20);
    double first = 0;
    double second = 0;
    list_.GetNativeZoom(first, second);
    EXPECT_DOUBLE_EQ(first, 300);
    EXPECT_DOUBLE_EQ(second, 1);
    double info[4] = {};
    ASSERT_EQ(list_.GetMapInfoBox(info), 1);
    EXPECT_DOUBLE_EQ(info[0], 1.5);
    EXPECT_DOUBLE_EQ(info[3], 4);

    ASSERT_EQ(Load({{1, {}}}), 1);
    EXPECT_EQ(list_.GetMapInfoBox(info), 0);
}

TEST_F(MapConfigList, BaseMapKeysDecideFeatureTypeSharingAndAbbreviations)
{
    RecordingFactory factory;
    CountingFeatureTypes types;
    const IniSection oneType{"SEM_TYPES", {{"NUMBER", "1"}, {"0", "type"}}};
    ASSERT_EQ(Load({{1, {oneType, {"FEATURE_TYPES", {{"SHARE_BASEMAP_SEM_TYPES", "1"}}},
                         {"GROUPS", {{"CITY_GROUP", "4"}, {"ABB_NUM", "74 1"}, {"ABB_LIST", "AL AK"}}}}},
                    {1, {oneType}},
                    {1, {oneType}}}),
              3);
    EXPECT_EQ(list_.LoadFeatureTypes(types, factory), 1);
    EXPECT_EQ(factory.prepared, 3);
    EXPECT_EQ(factory.sharing, 1);
    EXPECT_EQ(types.maps, (std::vector<uint16_t>{0})) << "only the base map's feature types";

    int32_t cityGroup = -1;
    EXPECT_EQ(list_.LoadCityGroup(data_, cityGroup, factory), 1);
    EXPECT_EQ(cityGroup, 4);
    EXPECT_EQ(factory.first, 1);
    EXPECT_EQ(factory.last, 74);
    EXPECT_EQ(factory.abbreviations, "AL AK");

    CountingFeatureTypes every;
    RecordingFactory plain;
    ASSERT_EQ(Load({{1, {oneType}}, {1, {oneType}}}), 2);
    EXPECT_EQ(list_.LoadFeatureTypes(every, plain), 1);
    EXPECT_EQ(every.maps, (std::vector<uint16_t>{0, 1}));
    EXPECT_EQ(list_.LoadCityGroup(data_, cityGroup, plain), 1);
    EXPECT_EQ(cityGroup, 0);
    EXPECT_EQ(plain.abbreviationCalls, 0) << "no ABB_NUM, no table";

    CMapConfigList empty;
    EXPECT_EQ(empty.LoadFeatureTypes(every, plain), 0);
}

TEST_F(MapConfigList, InspectionOrderPutsMarkedPointsFirstAndStaysWithinTheTotal)
{
    ASSERT_EQ(Load({{3, {{"ACLV_INFO", {{"TOT_INSP_ORDER", "1 2"}}}}}, {2, {{"ACLV_INFO", {{"TOT_INSP_ORDER", "2 1 0"}}}}}}),
              2);
    // Map 0 marks layers 0 (lines) and 1 (points), drawn in that order.
    CMapConfig& base = *list_.GetConfig(0);
    base.groups[1] = {0, 2};
    data_.drawOrder[0] = 0;
    data_.drawOrder[1] = 1;
    data_.layerRecords[0].flags |= CEngLayerRecord::kFlagMarked;
    data_.layerRecords[1].flags |= CEngLayerRecord::kFlagMarked;
    data_.layerRecords[0].recordKind = 13;
    data_.layerRecords[1].recordKind = 11;
    data_.layerRecords[2].globalWeight = 5;
    data_.layerRecords[3].globalWeight = 5;
    data_.layerRecords[4].globalWeight = 1;

    struct Case {
        bool weights;
        std::vector<uint16_t> order;
    };
    const Case cases[] = {{false, {1, 0, 4, 3, 2}}, {true, {1, 0, 3, 2, 4}}};
    for (const Case& c : cases) {
        data_.globalWeights = c.weights;
        CScaleOrderTable table;
        ASSERT_EQ(list_.BuildInspectionOrder(table, data_), 1);
        ASSERT_EQ(table.EntryCount(), 1u);
        const CUShortArray& list = table.EntryAt(0).list;
        EXPECT_EQ(std::vector<uint16_t>(list.Data(), list.Data() + list.Length()), c.order) << c.weights;
    }

    // The inspection order repeats a layer: with the marked ones the map gives more layers
    // than there are.
    ASSERT_EQ(Load({{3, {{"ACLV_INFO", {{"TOT_INSP_ORDER", "3 2 2 2"}}}}}}), 1);
    list_.GetConfig(0)->groups[1] = {0, 2};
    data_.drawOrder[0] = 0;
    data_.drawOrder[1] = 1;
    data_.layerRecords[0].flags |= CEngLayerRecord::kFlagMarked;
    data_.layerRecords[1].flags |= CEngLayerRecord::kFlagMarked;
    CScaleOrderTable table;
    EXPECT_EQ(list_.BuildInspectionOrder(table, data_), 0);
    EXPECT_EQ(table.EntryCount(), 0u);
}

TEST_F(MapConfigList, AddressDatabaseNamesTheMapsWithADataBaseInOrder)
{
    SearchGroupsDouble groups;
    RecordingFactory factory;
    ASSERT_EQ(Load({{2, {{"LAYERS", {{"DB_NAME", "A"}}}, {"TABLES", {{"ZIP_TABLE", "3 0"}}}}},
                    {1, {}},
                    {1, {{"LAYERS", {{"DB_NAME", "B"}}}}}}),
              3);
    // The maps' layer lines came with the LAYERS section the keys were added to.
    uint32_t total = 0;
    ASSERT_EQ(list_.LoadGroups(data_, groups, total, nullptr), 1);
    EXPECT_EQ(total, 4u) << "one default group per layer";
    EXPECT_EQ(list_.GetConfig(2)->firstSearchGroup, 3);

    CRefStrStd names;
    EXPECT_EQ(list_.CreateAddressDatabase(data_, groups, factory, &names), nullptr);
    ASSERT_TRUE(factory.created);
    const std::string joined = names.c_str();
    EXPECT_EQ(joined, factory.createdNames);
    const size_t separator = joined.find(';');
    ASSERT_NE(separator, std::string::npos);
    EXPECT_EQ(joined.find(';', separator + 1), std::string::npos);
    EXPECT_EQ(joined.substr(separator - 1, 1), "A");
    EXPECT_EQ(joined.back(), 'B');
    EXPECT_EQ(factory.layers, 4u);
    EXPECT_EQ(factory.groups, 4u);
    EXPECT_EQ(factory.withDatabase, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(factory.zipTables[0], 3);
    EXPECT_EQ(data_.layerRecords[0].dbNumber, 0);
    EXPECT_EQ(data_.layerRecords[2].dbNumber, -1);
    EXPECT_EQ(data_.layerRecords[3].dbNumber, 1) << "the second map with a data base";
    EXPECT_EQ(groups[3].dbNumber, 1);

    RecordingFactory none;
    ASSERT_EQ(Load({{1, {}}, {1, {}}}), 2);
    EXPECT_EQ(list_.CreateAddressDatabase(data_, groups, none), nullptr);
    EXPECT_FALSE(none.created);
}

TEST_F(MapConfigList, ReadersInStartUpOrderOverABaseWithPoiLayersAndTwoAddOns)
{
    const IniSection box{"MAP_INFO", {{"BND_BOX", "0 10 0 10"}}};
    ASSERT_EQ(Load({{7,
                     {box,
                      {"LAYERS", {{"DB_NAME", "A"}}},
                      {"GROUPS", {{"NUMBER", "1"}, {"0", "STREETS 2 0 ( ) 1 ( 4 )"}}},
                      {"ACLV_INFO", {{"TOT_INSP_ORDER", "2 0 1"}}},
                      {"TRANSFORMCOORD", {{"ZOOM_TBL", "3 100 1000"}}},
                      {"COPYRIGHT", {{"1", "base"}}}},
                     3,
                     {{"CATEGORIES", {{"CAT_DISTRIBUTION", "1 2"}}}}},
                    {5, {box, {"ACLV_INFO", {{"TOT_INSP_ORDER", "1 0"}}}, {"COPYRIGHT", {{"1", "first"}}}}},
                    {7,
                     {box,
                      {"LAYERS", {{"DB_NAME", "B"}}},
                      {"ACLV_INFO", {{"TOT_INSP_ORDER", "1 3"}}},
                      {"COPYRIGHT", {{"1", "second"}}}}}}),
              3);
    EXPECT_EQ(list_.GetTotalLayers(), 22);
    CConfigLayerRange ranges[3];
    list_.GetLayerRanges(ranges);
    EXPECT_EQ(ranges[0].count, 10) << "main and POI layers";
    EXPECT_EQ(ranges[1].first, 10);
    EXPECT_EQ(ranges[2].first, 15);
    EXPECT_EQ(ranges[2].last, 21);
    ASSERT_EQ(copyrights_.count, 2);
    EXPECT_STREQ(copyrights_.texts[1], "first");

    CScaleTable::Destroy();
    EXPECT_EQ(list_.LoadScaleTables(), 0) << "the add-ons have no zoom table of their own";
    ASSERT_NE(CScaleTable::GetInstance(), nullptr);
    EXPECT_DOUBLE_EQ(CScaleTable::GetInstance()->GetScale(0, 1), 100);
    CScaleTable::Destroy();

    ASSERT_EQ(list_.LoadImageTypes(data_), 1);
    SearchGroupsDouble groups;
    uint32_t total = 0;
    ASSERT_EQ(list_.LoadGroups(data_, groups, total, nullptr), 1);
    // Base: STREETS, the POI group, five default groups; then one per add-on layer.
    EXPECT_EQ(total, 7u + 5u + 7u);
    EXPECT_EQ(groups[1].definitions.at(0), "POI_BASE  3 7 ( 0 ) 8 ( 0 ) 9 ( 0 ) ");
    EXPECT_TRUE(groups[1].HasIndexMap());
    EXPECT_EQ(groups[0].fields, (std::vector<std::vector<int>>{{}, {4}}));
    EXPECT_EQ(list_.GetConfig(1)->firstSearchGroup, 7);
    EXPECT_EQ(groups[7].layers, (std::vector<uint16_t>{10}));
    EXPECT_EQ(groups[7].mapNumber, 1);

    ASSERT_EQ(list_.LoadMapInfo(data_), 1);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(data_.mapRecords[i].loaded) << i;
    }

    RecordingFactory factory;
    CRefStrStd names;
    list_.CreateAddressDatabase(data_, groups, factory, &names);
    const std::string joined = names.c_str();
    ASSERT_NE(joined.find(';'), std::string::npos);
    EXPECT_EQ(joined.substr(joined.find(';') - 1, 2), "A;");
    EXPECT_EQ(joined.back(), 'B');
    EXPECT_EQ(factory.groups, total);
    EXPECT_EQ(data_.layerRecords[9].dbNumber, 0);
    EXPECT_EQ(data_.layerRecords[12].dbNumber, -1);
    EXPECT_EQ(data_.layerRecords[21].dbNumber, 1);

    CScaleOrderTable table;
    ASSERT_EQ(list_.BuildInspectionOrder(table, data_), 1);
    const CUShortArray& order = table.EntryAt(0).list;
    EXPECT_EQ(std::vector<uint16_t>(order.Data(), order.Data() + order.Length()),
              (std::vector<uint16_t>{18, 10, 0, 1}))
        << "the last map's layers first";

    // No map names a phoneme data base: there is nothing to open, so no set.
    EXPECT_EQ(list_.LoadPhonemes(data_, nullptr), nullptr);
}

}  // namespace
