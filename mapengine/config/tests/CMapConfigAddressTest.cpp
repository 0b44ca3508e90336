// Address search configuration of a map: the search groups with their keys, the POI group and
// the default groups; sort orders; the data base, its table references and the simple address
// information; the phoneme entry.
#include "CAddressTableRef.h"
#include "CIniFile.h"
#include "CMapConfig.h"
#include "CPhonemeSet.h"
#include "EngVirtualPath.h"
#include "IMapMultimedia.h"
#include "MapLayersFixture.h"
#include "SearchGroupsDouble.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using cvnMapTesting::ContainerFile;
using cvnMapTesting::IniContent;
using cvnMapTesting::IniKey;
using cvnMapTesting::IniSection;
using cvnConfigTesting::IniFiles;
using cvnConfigTesting::IniForm;
using cvnConfigTesting::SearchGroupDouble;
using cvnConfigTesting::SearchGroupsDouble;

namespace {

class RecordingMultimedia final : public IMapMultimedia {
public:
    void LoadImages(CIniFile& file, uint16_t map) override
    {
        calls.push_back("images " + std::string(file.GetFilePath().c_str()) + " " + std::to_string(map));
    }
    void LoadConfig(CIniFile& poiFile, const char* containerPath) override
    {
        calls.push_back("config " + std::string(poiFile.GetFilePath().c_str()) + " " + containerPath);
    }
    std::vector<std::string> calls;
};

class MapAddress : public cvnConfigTesting::MapLayersTest {
protected:
    // A plain map of mainLayers layers with the sections; with poiLayers a POI file of them
    // and its sections. Layer i gets the data-base reference references[i] (0 beyond).
    CMapConfig* MakeMap(uint32_t mainLayers, std::vector<IniSection> sections, uint32_t poiLayers = 0,
                        std::vector<IniSection> poi = {}, std::vector<ContainerFile> files = {},
                        uint16_t mapNumber = 0, std::vector<int16_t> references = {})
    {
        IniSection layers{"LAYERS", {{"NUMBER", std::to_string(mainLayers)}}};
        for (uint32_t i = 0; i < mainLayers; ++i) {
            layers.keys.push_back({std::to_string(i), "L" + std::to_string(i) + " l" + std::to_string(i)});
        }
        IniContent main{{layers}};
        for (IniSection& section : sections) {
            if (section.name == "LAYERS") {
                for (IniKey& key : section.keys) {
                    main.sections[0].keys.push_back(key);
                }
            } else {
                main.sections.push_back(section);
            }
        }
        if (poiLayers != 0) {
            main.sections.push_back({"POI", {{"POI_CONFIG", "poi.ini"}}});
            IniSection poiLayerSection{"LAYERS", {{"NUMBER", std::to_string(poiLayers)}}};
            for (uint32_t i = 0; i < poiLayers; ++i) {
                poiLayerSection.keys.push_back({std::to_string(i), "P" + std::to_string(i) + " p" + std::to_string(i)});
            }
            poi.insert(poi.begin(), poiLayerSection);
            for (ContainerFile& file : IniFiles("poi", {poi}, IniForm::Text)) {
                files.push_back(file);
            }
        }
        for (ContainerFile& file : IniFiles("lay_info", main, IniForm::Text)) {
            files.push_back(file);
        }
        CMapConfig* config = Make(files, mapNumber, 0, 0, 3);
        if (config != nullptr) {
            for (uint32_t i = 0; i < config->layerCount; ++i) {
                data_.layerRecords[i].dbReference = i < references.size() ? references[i] : int16_t{0};
                data_.layerRecords[i].typeCode = static_cast<uint16_t>(100 + i);
                names_[i] = "layer" + std::to_string(i);
                data_.layerRecords[i].name = names_[i].c_str();
            }
        }
        return config;
    }

    SearchGroupsDouble groups_;
    RecordingMultimedia media_;
    std::string names_[32];
};

TEST_F(MapAddress, GroupsWithTheirKeysThenThePoiGroupThenOneGroupPerUnusedLayer)
{
    const std::vector<IniSection> main = {
        {"GROUPS",
         {{"NEW_DB_FLD_LOGIC", "258"},
          {"NUMBER", "3"},
          {"0", "STREETS 2 0 ( 1 2 ) 1 ( )"},
          {"0_ADD_FLDS", "4 5"},
          {"0_ADDRESS_INFO", "1"},
          {"0_SORT_ORDER", "COMPOSITE_KEY"},
          {"0_PREFIXES", "rue de"},
          {"0_A_PREFIXES", "r"},
          {"0_PREF_APOSTROPHE_AS_SPACE", "1"},
          {"1", "12_CITIES 1 2 ( 0 )"},
          {"1_PROPERLY_SORTED", "1"},
          {"1_SORT_ORDER", "CASE"},
          {"1_SUFFIXES", "#words.txt"},
          {"1_TYPES", "#missing.txt"},
          {"1_PREF_APOSTROPHE_AS_SPACE", "1"}}},
        {"MULTIMEDIA_DATA", {{"0", "pic.mif"}}}};
    const std::vector<IniSection> poi = {
        {"EMBEDDED_DB", {{"NO_NAMES", "1"}, {"SORT_ORDER", "german"}}},
        {"CATEGORIES", {{"CAT_DISTRIBUTION", "1 2 3"}}},
        {"CAT_TO_BRANDS", {{"1", "10 11"}, {"2", "12"}}},
        {"CAT_SCAT_TO_BRANDS", {{"1_4", "13"}}},
        {"BRAND_OPT", {{"OPT_FILE", "brands.opt"}}},
        {"MAP_INFO", {{"UNION_IDS", "1"}}}};
    groups_.sortTables = {"french", "german"};
    // Groups (not a group of the map) before the map's first.
    CMapConfig* config = MakeMap(4, main, 3, poi, {{"words.txt", "ave st"}});
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->layerCount, 7);
    uint16_t count = 0;
    ASSERT_EQ(config->LoadGroups(data_, groups_, 5, count, &media_), 1);

    // STREETS (layers 0, 1), CITIES (2), POI (4-6), then layer 3 alone.
    EXPECT_EQ(count, 4);
    EXPECT_EQ(config->firstSearchGroup, 5);
    EXPECT_EQ(config->searchGroupCount, 4);
    SearchGroupDouble& streets = groups_[5];
    EXPECT_EQ(streets.name, "STREETS");
    EXPECT_EQ(streets.layers, (std::vector<uint16_t>{0, 1}));
    EXPECT_EQ(streets.fields, (std::vector<std::vector<int>>{{1, 2}, {}}));
    EXPECT_EQ(streets.additionalFields, "4 5");
    EXPECT_EQ(streets.newFieldLogic, 2) << "the low byte";
    EXPECT_EQ(streets.addressInfo, 1);
    EXPECT_EQ(streets.properlySorted, 0);
    EXPECT_EQ(streets.sortOrder, 1);
    EXPECT_EQ(streets.words[INameGroupTable::kPrefixes], "rue de");
    EXPECT_EQ(streets.alternatives[INameGroupTable::kPrefixes], "r");
    EXPECT_EQ(streets.apostropheAsSpace, 1);
    EXPECT_FALSE(streets.HasWordList(INameGroupTable::kSuffixes));

    SearchGroupDouble& cities = groups_[6];
    EXPECT_EQ(cities.layers, (std::vector<uint16_t>{2}));
    EXPECT_EQ(cities.properlySorted, 1);
    EXPECT_EQ(cities.sortOrder, 0) << "CASE is stored as NO_CASE";
    EXPECT_EQ(cities.words[INameGroupTable::kSuffixes], "ave st");
    EXPECT_TRUE(cities.wordsFromFile[INameGroupTable::kSuffixes]);
    EXPECT_NE(cities.includePaths[INameGroupTable::kSuffixes].find("words.txt"), std::string::npos);
    EXPECT_EQ(cities.alternatives[INameGroupTable::kSuffixes], "(none)");
    EXPECT_FALSE(cities.HasWordList(INameGroupTable::kTypes)) << "an include that cannot be read sets nothing";
    EXPECT_EQ(cities.apostropheAsSpace, -1) << "only prefix lists take the apostrophe key";

    SearchGroupDouble& poiGroup = groups_[7];
    ASSERT_EQ(poiGroup.definitions.size(), 1u);
    EXPECT_EQ(poiGroup.definitions[0], "POI_BASE  3 4 ( 0 ) 5 ( 0 ) 6 ( 0 ) ");
    EXPECT_TRUE(poiGroup.poiFlag);
    EXPECT_EQ(poiGroup.layers, (std::vector<uint16_t>{4, 5, 6}));
    EXPECT_EQ(poiGroup.noNames, 1);
    EXPECT_EQ(poiGroup.categories, "1 2 3");
    EXPECT_TRUE(poiGroup.HasIndexMap());
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(poiGroup.brands, (Pairs{{"1", "10 11"}, {"2", "12"}}));
    EXPECT_EQ(poiGroup.subcategoryBrandPairs, (Pairs{{"1_4", "13"}}));
    EXPECT_NE(poiGroup.brandOptions.find("brands.opt"), std::string::npos);
    EXPECT_EQ(poiGroup.sortOrder, 4) << "the second loaded sort table";
    EXPECT_EQ(poiGroup.unionIds, 1);

    SearchGroupDouble& single = groups_[8];
    EXPECT_TRUE(single.single);
    EXPECT_EQ(single.layers, (std::vector<uint16_t>{3}));
    EXPECT_EQ(single.tableCode, 103);
    EXPECT_EQ(single.name, "layer3");
    EXPECT_EQ(single.mapNumber, 0);
    const uint16_t expectedGroups[7] = {5, 5, 6, 8, 7, 7, 7};
    for (uint32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(data_.layerRecords[i].searchGroup, expectedGroups[i]) << "layer " << i;
    }
    EXPECT_EQ(groups_[9].resets, 0) << "no group beyond the map's";

    ASSERT_EQ(media_.calls.size(), 3u);
    EXPECT_NE(media_.calls[0].find("lay_info.ini 0"), std::string::npos) << media_.calls[0];
    EXPECT_NE(media_.calls[1].find("poi.ini 0"), std::string::npos) << media_.calls[1];
    EXPECT_EQ(media_.calls[2].rfind("config ", 0), 0u);
}

TEST_F(MapAddress, ARefusedDefinitionEndsTheListWithoutPoiOrDefaultGroups)
{
    CMapConfig* config = MakeMap(3,
                                 {{"GROUPS",
                                   {{"NUMBER", "3"},
                                    {"0", "A 1 0 ( )"},
                                    {"1", "B 1 0 ( )"},   // layer 0 is taken
                                    {"1_ADDRESS_INFO", "1"},
                                    {"2", "C 1 1 ( )"}}}},
                                 2);
    ASSERT_NE(config, nullptr);
    uint16_t count = 0;
    EXPECT_EQ(config->LoadGroups(data_, groups_, 0, count, nullptr), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(config->searchGroupCount, 1);
    EXPECT_EQ(groups_[1].addressInfo, 1) << "the refused group's keys are still read";
    ASSERT_EQ(groups_[1].definitions.size(), 1u) << "the third definition is not read into the next group";
    EXPECT_EQ(groups_[2].resets, 0) << "no POI group";
    EXPECT_EQ(groups_[3].resets, 0) << "no default groups";
}

TEST_F(MapAddress, DefaultGroupsAndTheLimitsOfTheGroupSet)
{
    struct Case {
        const char* name;
        std::vector<IniKey> groupKeys;
        uint32_t capacity;
        int result;
        uint16_t count;
        std::vector<std::vector<uint16_t>> layers;
    };
    const Case cases[] = {
        {"NUMBER 0: one group per layer", {{"NUMBER", "0"}}, 64, 1, 3, {{0}, {1}, {2}}},
        {"groups using every layer leave none", {{"NUMBER", "1"}, {"0", "ALL 3 2 ( ) 0 ( ) 1 ( 7 )"}}, 64, 1, 1,
         {{2, 0, 1}}},
        {"an empty value ends the list", {{"NUMBER", "5"}, {"0", "ONE 1 1 ( )"}}, 64, 1, 3, {{1}, {0}, {2}}},
        {"a set without room fails", {{"NUMBER", "0"}}, 2, 0, 2, {{0}, {1}}},
        {"a layer count above the map's is refused", {{"NUMBER", "1"}, {"0", "BIG 4 0 ( ) 1 ( ) 2 ( ) 3 ( )"}}, 64, 0,
         0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SearchGroupsDouble groups(c.capacity);
        CMapConfig* config = MakeMap(3, {{"GROUPS", c.groupKeys}});
        ASSERT_NE(config, nullptr);
        uint16_t count = 99;
        EXPECT_EQ(config->LoadGroups(data_, groups, 0, count, nullptr), c.result);
        EXPECT_EQ(count, c.count);
        for (size_t g = 0; g < c.layers.size(); ++g) {
            EXPECT_EQ(groups[static_cast<uint32_t>(g)].layers, c.layers[g]) << "group " << g;
        }
    }
}

TEST_F(MapAddress, PoiGroupTextsAndAddOnMaps)
{
    char text[64];
    ASSERT_EQ(CMapConfig::BuildPoiGroupText(3, 10, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, "POI_BASE  3 10 ( 0 ) 11 ( 0 ) 12 ( 0 ) ");
    ASSERT_EQ(CMapConfig::BuildPoiGroupText(1, 4, 2, text, sizeof text), 1);
    EXPECT_STREQ(text, "POI_#2  1 4 ( 0 ) ");
    EXPECT_EQ(CMapConfig::BuildPoiGroupText(10, 100, 0, text, sizeof text), 0) << "cut definitions are not given";
    EXPECT_STREQ(text, "");

    CMapConfig* config = MakeMap(2, {{"GROUPS", {{"NUMBER", "1"}, {"0", "12_ROADS 1 0 ( )"}}}}, 1, {}, {}, 2);
    ASSERT_NE(config, nullptr);
    uint16_t count = 0;
    ASSERT_EQ(config->LoadGroups(data_, groups_, 3, count, nullptr), 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(groups_[3].mapNumber, 2);
    EXPECT_EQ(groups_[4].definitions.at(0), "POI_#2  1 2 ( 0 ) ");
    EXPECT_EQ(groups_[5].layers, (std::vector<uint16_t>{1}));

    // A POI group whose brand set-up is refused fails the map, and no default groups follow.
    groups_[4].refuseBrands = true;
    groups_[5].resets = 0;
    EXPECT_EQ(config->LoadGroups(data_, groups_, 3, count, nullptr), 0);
    EXPECT_EQ(groups_[5].resets, 0);
}

TEST_F(MapAddress, SortOrdersByNameOrIncludeFile)
{
    groups_.sortTables = {"french", "german"};
    struct Case {
        const char* value;   // null: absent
        int32_t order;
    };
    const Case cases[] = {{"CASE", 0},      {"NO_CASE", 0},   {"COMPOSITE_KEY", 1}, {"german", 4},
                          {"french", 3},    {"unknown", 0},   {nullptr, 0},         {"#sort.tbl", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "(absent)");
        std::vector<IniKey> keys;
        if (c.value != nullptr) {
            keys.push_back({"ZIP_TABLE_SORT", c.value});
        }
        CMapConfig* config = MakeMap(1, {{"TABLES", keys}});
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->ReadSortOrder(config->GetMainIni(), "TABLES", "ZIP_TABLE_SORT", "CASE", groups_), c.order);
    }
    ASSERT_EQ(groups_.sortFiles.size(), 1u);
    EXPECT_NE(groups_.sortFiles[0].find("sort.tbl"), std::string::npos);
}

TEST_F(MapAddress, TablesOfTheDataBaseAndTheNumberInEveryLayerAndGroup)
{
    CMapConfig* config = MakeMap(
        2,
        {{"LAYERS", {{"DB_NAME", "addr.db"}, {"HELP_INDEX", "6"}}},
         {"TABLES",
          {{"ZIP_TABLE", "4 2 1 2 3 4"},
           {"EXTENDED_ADDR_INFO", "7 5 1 2"},
           {"ZIPSTR_RULE", "USA"},
           {"ZIP_TABLE_SORT_ORDER", "CI ST SE ZI"},
           {"ZIP_TABLE_USE_PLACE_INDEX", "5"},
           {"PLACE_TABLE_USE_PURE_ZIP_INDEX", "1"}}},
         {"SIMPLE_ADDRESS_INFO", {{"INFO", "3 0 5 6 1 7 8 1 1 1"}}}});
    ASSERT_NE(config, nullptr);
    config->firstSearchGroup = 2;
    config->searchGroupCount = 2;
    groups_[2].table = 11;
    groups_[3].table = 12;

    CRefStrStd path;
    int16_t poiIndex = 9;
    int32_t help = 0;
    CAddressTableRef tables[3];
    CSimpleAddressInfo info;
    ASSERT_EQ(config->LoadAddressTables(data_, groups_, 1, path, poiIndex, help, tables, info), 1);
    const std::string virtualPath = path.c_str();
    EXPECT_EQ(virtualPath.rfind(std::string(kEngVirtualPrefix), 0), 0u) << virtualPath;
    EXPECT_NE(virtualPath.find(container_), std::string::npos);
    EXPECT_EQ(virtualPath.substr(virtualPath.size() - 7), "addr.db");
    EXPECT_EQ(poiIndex, -1);
    EXPECT_EQ(help, 6);

    EXPECT_EQ(tables[0].table, 4);
    ASSERT_EQ(tables[0].count, 2);
    EXPECT_EQ(tables[0].pairs[1][0], 3);
    EXPECT_EQ(tables[0].pairs[1][1], 4);
    EXPECT_EQ(tables[1].table, -1);
    EXPECT_EQ(tables[1].count, 0);
    EXPECT_EQ(tables[2].table, 7);
    EXPECT_EQ(tables[2].count, 1) << "a count beyond the pairs given is cut";
    EXPECT_EQ(tables[0].zipStringRule, 0);
    EXPECT_EQ(tables[0].sortOrderKind, 2);
    EXPECT_EQ(tables[0].zipSortOrder, 0);
    EXPECT_EQ(tables[0].zipUsesPlaceIndex, 1);
    EXPECT_EQ(tables[0].placeUsesZipIndex, 0);
    EXPECT_EQ(tables[0].placeUsesPureZipIndex, 1);

    ASSERT_EQ(info.count, 3u);
    EXPECT_EQ(info.firstGroup, 2);
    info.Resolve(groups_);
    EXPECT_EQ(info.triples[0][0], 11);
    EXPECT_EQ(info.triples[1][0], 12);
    EXPECT_EQ(info.triples[1][1], 7);
    EXPECT_EQ(info.triples[2][0], 12);

    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(data_.layerRecords[i].dbNumber, 1);
    }
    EXPECT_EQ(groups_[2].dbNumber, 1);
    EXPECT_EQ(groups_[3].dbNumber, 1);
    EXPECT_EQ(groups_[4].dbNumber, -1) << "not a group of the map";

    // Defaults: rule and kind 1.
    config = MakeMap(1, {{"LAYERS", {{"DB_NAME", "addr.db"}}}});
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->LoadAddressTables(data_, groups_, 0, path, poiIndex, help, tables, info), 1);
    EXPECT_EQ(tables[0].table, -1);
    EXPECT_EQ(tables[0].zipStringRule, 1);
    EXPECT_EQ(tables[0].sortOrderKind, 1);
    EXPECT_EQ(help, -1);
    EXPECT_EQ(info.count, 0u);

    // No data base: number -1 everywhere.
    config = MakeMap(2, {{"TABLES", {{"ZIP_TABLE", "4 0"}}}});
    ASSERT_NE(config, nullptr);
    config->firstSearchGroup = 2;
    config->searchGroupCount = 1;
    data_.layerRecords[1].dbNumber = 5;
    EXPECT_EQ(config->LoadAddressTables(data_, groups_, 3, path, poiIndex, help, tables, info), 0);
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_EQ(data_.layerRecords[1].dbNumber, -1);
    EXPECT_EQ(groups_[2].dbNumber, -1);
}

TEST_F(MapAddress, TableReferencesAndSimpleAddressInfoParseBoundedCounts)
{
    struct Case {
        const char* text;
        int16_t table;
        uint16_t count;
    };
    const Case cases[] = {{"-1 3 1 2 3 4 5 6", -1, 0}, {"3 99999 1 2", 3, 1}, {"3 -4 1 2", 3, 0},
                          {"5", 5, 0},                 {"", 0, 0},            {"2 2 1 2 3", 2, 1}};
    for (const Case& c : cases) {
        CAddressTableRef ref;
        EXPECT_EQ(ref.Parse(c.text), 1) << c.text;
        EXPECT_EQ(ref.table, c.table) << c.text;
        EXPECT_EQ(ref.count, c.count) << c.text;
    }
    CSimpleAddressInfo info;
    EXPECT_EQ(info.Parse("70000 1 2 3 4 5"), 1);
    EXPECT_EQ(info.count, 1u);
    info.firstGroup = 60;
    info.Resolve(groups_);
    EXPECT_EQ(info.triples[0][0], -1) << "a group beyond the set";
}

TEST_F(MapAddress, PhonemeEntryOfTheMap)
{
    EXPECT_EQ(CMapConfig::PhonemeTypeFromName("NT_SAMPA"), 0);
    EXPECT_EQ(CMapConfig::PhonemeTypeFromName("TA_L&H"), 1);
    EXPECT_EQ(CMapConfig::PhonemeTypeFromName(""), 0);
    EXPECT_EQ(CMapConfig::PhonemeTypeFromName("OTHER"), 2);

    struct Case {
        const char* name;
        std::vector<IniKey> keys;
        int result;
        const char* pathEnd;   // "" for an empty path
        int32_t language;
        int32_t type;
    };
    const Case cases[] = {
        {"with relations",
         {{"PH_DB", "ph.db"}, {"PH_TYPE", "TA_L&H"}, {"GRP_REL", "1 0 0"}, {"LANGUAGE", "12"}}, 1, "ph.db", 12, 1},
        {"no relations", {{"PH_DB", "ph.db"}, {"PH_TYPE", "TA_L&H"}}, 0, nullptr, 0, 0},
        {"no data base", {{"GRP_REL", "1 0 0"}}, 1, "", 40, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMapConfig* config = MakeMap(2, {{"PHONEMAS", c.keys}});
        ASSERT_NE(config, nullptr);
        CPhonemeSet* set = CPhonemeSet::Create(data_.layerRecords, data_.layerRecordCount);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(config->LoadPhonemes(*set), c.result);
        CPhonemeTables* tables = set->Tables();
        if (c.pathEnd == nullptr) {
            EXPECT_EQ(tables->paths.count, 0u);
        } else {
            ASSERT_EQ(tables->paths.count, 1u);
            const std::string path = tables->paths.items[0].c_str();
            EXPECT_EQ(path.size() >= std::strlen(c.pathEnd) &&
                          path.compare(path.size() - std::strlen(c.pathEnd), std::string::npos, c.pathEnd) == 0,
                      true)
                << path;
            EXPECT_EQ(path.empty(), c.pathEnd[0] == '\0');
            EXPECT_EQ(tables->languages.items[0].language, c.language);
            EXPECT_EQ(tables->languages.items[0].type, c.type);
        }
        delete set;
    }
}

}  // namespace
