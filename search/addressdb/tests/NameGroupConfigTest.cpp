// A map's configuration builds its name groups end to end: definitions, sort orders, word
// lists from the container, additional fields, the extra group's distribution, brand tables
// and brand names, and the map's search-group list.
#include "CBrandNamesWriter.h"
#include "CMapConfig.h"
#include "CNameGroupSet.h"
#include "CNameList.h"
#include "DbSemanticTypes.h"
#include "MapLayersFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using cvnMapTesting::ContainerFile;
using cvnMapTesting::IniContent;
using cvnMapTesting::IniSection;
using cvnConfigTesting::IniFiles;
using cvnConfigTesting::IniForm;

namespace {

class NameGroupConfig : public cvnConfigTesting::MapLayersTest {
protected:
    // A map of mainLayers layers and a POI file of poiLayers layers; layer i names address
    // table references[i] (0 beyond).
    CMapConfig* MakeMap(uint32_t mainLayers, std::vector<IniSection> sections, uint32_t poiLayers,
                        std::vector<IniSection> poi, std::vector<ContainerFile> files, uint16_t mapNumber,
                        std::vector<int16_t> references)
    {
        IniSection layers{"LAYERS", {{"NUMBER", std::to_string(mainLayers)}}};
        for (uint32_t i = 0; i < mainLayers; ++i) {
            layers.keys.push_back({std::to_string(i), "L" + std::to_string(i) + " l" + std::to_string(i)});
        }
        IniContent main{{layers}};
        for (IniSection& section : sections) {
            main.sections.push_back(section);
        }
        main.sections.push_back({"POI", {{"POI_CONFIG", "poi.ini"}}});
        IniSection poiLayerSection{"LAYERS", {{"NUMBER", std::to_string(poiLayers)}}};
        for (uint32_t i = 0; i < poiLayers; ++i) {
            poiLayerSection.keys.push_back({std::to_string(i), "P" + std::to_string(i) + " p" + std::to_string(i)});
        }
        poi.insert(poi.begin(), poiLayerSection);
        for (ContainerFile& file : IniFiles("poi", {poi}, IniForm::Text)) {
            files.push_back(file);
        }
        for (ContainerFile& file : IniFiles("lay_info", main, IniForm::Text)) {
            files.push_back(file);
        }
        CMapConfig* config = Make(files, mapNumber, 0, 0, 3);
        if (config != nullptr) {
            for (uint32_t i = 0; i < config->layerCount; ++i) {
                data_.layerRecords[i].dbReference = i < references.size() ? references[i] : int16_t{0};
                data_.layerRecords[i].typeCode = static_cast<uint16_t>(100 + i);
                layerNames_[i] = "layer" + std::to_string(i);
                data_.layerRecords[i].name = layerNames_[i].c_str();
            }
        }
        return config;
    }
    std::string layerNames_[32];
};

TEST_F(NameGroupConfig, TheConfigurationBuildsItsGroups)
{
    cvnAddressTesting::BrandNamesFile brands;
    brands.brandCount = 20;
    brands.records = {{10, "ZETA FUEL", 3}, {11, "ALPHA OIL"}, {13, "MIKE MART"}};
    const std::vector<IniSection> main = {
        {"GROUPS",
         {{"NEW_DB_FLD_LOGIC", "1"},
          {"NUMBER", "2"},
          {"0", "12_STREETS 2 0 ( 1 2 ) 1 ( )"},
          {"0_ADD_FLDS", "2 !PHONE! !WEB!"},
          {"0_ADDRESS_INFO", "1"},
          {"0_SORT_ORDER", "COMPOSITE_KEY"},
          {"0_PREFIXES", "2 N NORTH"},
          {"0_PREF_APOSTROPHE_AS_SPACE", "1"},
          {"0_TYPES", "#types.txt"},
          {"1", "CITIES 1 2 ( 7 )"},
          {"1_TYPES", "#types.txt"},
          {"SEARCH_GROUPS", "3 0 1 3"}}}};
    const std::vector<IniSection> poi = {
        {"EMBEDDED_DB", {{"NO_NAMES", "1"}, {"SORT_ORDER", "NO_CASE"}}},
        {"CATEGORIES", {{"CAT_DISTRIBUTION", "3 0 ( 1 3 ) 1 ( 2 ) 2 ( )"}}},
        {"CAT_TO_BRANDS", {{"1", "2 10 11"}, {"2", "1 13"}}},
        {"CAT_SCAT_TO_BRANDS", {{"1,4", "1 11"}}},
        {"BRAND_OPT", {{"OPT_FILE", "brands.opt"}}},
        {"MAP_INFO", {{"UNION_IDS", "1"}}}};
    // Layers 0-2 name address table 4, layer 3 none, the POI layers 4-6 table 0.
    CMapConfig* config = MakeMap(4, main, 3, poi,
                                 {{"types.txt", "2\nST\nAVE"}, {"brands.opt", brands.Pack()}}, 1, {4, 4, 4, -1});
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->layerCount, 7);
    CNameGroupSet groups(8, &names_);
    uint16_t count = 0;
    ASSERT_EQ(config->LoadGroups(data_, groups, 2, count, nullptr), 1);
    // STREETS, CITIES, the POI group, then layer 3 alone.
    ASSERT_EQ(count, 4);

    CNameGroupTable& streets = *groups.Group(2);
    EXPECT_STREQ(streets.Name(), "STREETS") << "an added map's group number goes";
    EXPECT_EQ(streets.MemberCount(), 2);
    EXPECT_EQ(streets.MemberLayer(1), 1);
    EXPECT_EQ(streets.MemberColumn(1), 101);
    EXPECT_EQ(streets.tableIndex, 4);
    EXPECT_EQ(streets.Items().size(), 2u);
    EXPECT_EQ(streets.sortOrder, 1);
    EXPECT_EQ(streets.addressInfo, 1);
    EXPECT_EQ(streets.newFieldLogic, 1);
    ASSERT_EQ(streets.AdditionalFields().size(), 2u);
    EXPECT_STREQ(groups.FieldNames().At(streets.AdditionalFields()[1]), "WEB");
    EXPECT_EQ(data_.layerRecords[0].searchGroup, 2);
    EXPECT_EQ(streets.groupNumber, 2) << "the search group its layers carry";
    ASSERT_NE(streets.nameParts, nullptr);
    EXPECT_TRUE(streets.HasWordList(CNamePartSet::kPrefixes));
    EXPECT_FALSE(streets.HasWordList(CNamePartSet::kSuffixes));
    EXPECT_TRUE(streets.nameParts->ApostropheFlag());
    CDbCollation collation(kCollationCompositeKey);
    char composite[kDbNameBuffer];
    EXPECT_TRUE(streets.nameParts->SplitName("NORTH ELM AVE", composite, nullptr, nullptr, nullptr, &collation, true));
    EXPECT_EQ(std::string(composite), "ELM\x09" "AVE\x10NORTH");

    CNameGroupTable& cities = *groups.Group(3);
    EXPECT_STREQ(cities.Name(), "CITIES");
    ASSERT_NE(cities.nameParts, nullptr);
    EXPECT_EQ(&cities.nameParts->List(CNamePartSet::kTypes), &streets.nameParts->List(CNamePartSet::kTypes))
        << "lists of one file are shared";

    CNameGroupTable& places = *groups.Group(4);
    EXPECT_EQ(places.MemberCount(), 3);
    EXPECT_EQ(places.MemberLayer(0), 4);
    EXPECT_EQ(places.noNames, 1);
    EXPECT_EQ(places.unionIds, 1);
    EXPECT_EQ(places.sortOrder, 0);
    EXPECT_TRUE(places.HasIndexMap());
    EXPECT_EQ(places.GetMappedIndex(2), 1);
    EXPECT_EQ(places.GetValue(3), 4);
    CBrandList list;
    EXPECT_TRUE(places.GetCategoryBrands(1, list, true));
    EXPECT_EQ(list, (CBrandList{11, 10})) << "ALPHA OIL before ZETA FUEL";
    EXPECT_TRUE(places.HasBrand(11, 1, 4));
    EXPECT_STREQ(places.GetBrandName(13), "MIKE MART");
    EXPECT_EQ(places.GetBrandClass(10), 3);

    CNameGroupTable& lone = *groups.Group(5);
    EXPECT_EQ(lone.MemberCount(), 1);
    EXPECT_EQ(lone.MemberLayer(0), 3);
    EXPECT_EQ(lone.tableIndex, -1);
    EXPECT_STREQ(lone.Name(), "layer3");

    // Local groups 0 and 1 have tables, 3 (layer 3) has none; the POI group comes last.
    CMapRecord record;
    record.pairs[CMapRecord::kSearchGroupPair] = {2, 4};
    CMapRecord::SearchGroupList searchGroups;
    ASSERT_TRUE(groups.ParseGroupList("3 0 1 3", record, searchGroups));
    ASSERT_EQ(searchGroups.count, 3);
    EXPECT_EQ(searchGroups.groups[0], 0);
    EXPECT_EQ(searchGroups.groups[1], 1);
    EXPECT_EQ(searchGroups.groups[2], 2);
    searchGroups.Clear();
}

TEST_F(NameGroupConfig, SemanticTypesAreReadIntoTheMapsSets)
{
    for (const bool colliding : {false, true}) {
        const std::vector<IniSection> main = {
            {"SEM_TYPES",
             {{"NUMBER", "2"}, {"0", "!Roads! 2 3 10 3 2"}, {"1", colliding ? "!Paths! 1 3 2" : "!Paths! 1 4 2"}}}};
        CMapConfig* config = MakeMap(2, main, 1, {}, {}, 0, {});
        ASSERT_NE(config, nullptr);
        CSemTypeSets sets;
        sets.Init(3);
        EXPECT_EQ(config->LoadFeatureTypes(sets), colliding ? 0 : 1) << "a collision fails the configuration";
        sets.Finish(true);
        ASSERT_NE(sets.Set(0), nullptr);
        ASSERT_NE(sets.Set(0)->FindType(3, 10), nullptr);
        EXPECT_EQ(sets.Set(0)->FindType(3, 10)->name, "Roads");
        EXPECT_EQ(sets.Set(2), sets.Set(0)) << "an added map without types shares the base map's";
        if (!colliding) {
            EXPECT_EQ(sets.Set(1)->FindType(4, 2)->number, 1);
        }
    }
}

TEST_F(NameGroupConfig, ARefusedDefinitionFailsTheConfiguration)
{
    const std::vector<IniSection> main = {
        {"GROUPS", {{"NUMBER", "2"}, {"0", "STREETS 1 0 ( 1 )"}, {"1", "AGAIN 1 0 ( 2 )"}}}};
    CMapConfig* config = MakeMap(2, main, 1, {}, {}, 0, {});
    ASSERT_NE(config, nullptr);
    CNameGroupSet groups(8, &names_);
    uint16_t count = 0;
    EXPECT_EQ(config->LoadGroups(data_, groups, 0, count, nullptr), 0);
    EXPECT_EQ(groups.Group(1)->MemberCount(), 0) << "the group that named a used layer is empty";
}

}  // namespace
