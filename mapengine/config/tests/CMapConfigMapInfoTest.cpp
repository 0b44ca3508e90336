// A map's information record over written map containers: names, kinds and roles, versions,
// shields, the bounding box, a role-2 map's start scale and region, copyrights (the record's
// and the engine's), search groups through a double of the group table, the image type and
// the number-list reader.
#include "CMapConfig.h"
#include "CMapRecord.h"
#include "IMapSearchGroups.h"
#include "SearchGroupsDouble.h"
#include "MapLayersFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

using cvnConfigTesting::IniFiles;
using cvnConfigTesting::IniForm;
using cvnMapTesting::ContainerFile;
using cvnMapTesting::IniContent;
using cvnMapTesting::IniKey;
using cvnMapTesting::IniSection;

namespace {

const IniKey kBox{"BND_BOX", "10 20 30 40"};

class MapInfo : public cvnConfigTesting::MapLayersTest {
protected:
    void SetUp() override
    {
        MapLayersTest::SetUp();
        types_.SetTable(shieldTypes_, static_cast<uint16_t>(std::size(shieldTypes_)), 3);
        EngSetMapSearchGroups(&groups_);
    }
    void TearDown() override
    {
        EngSetMapSearchGroups(nullptr);
        MapLayersTest::TearDown();
    }
    // A plain map of two layers whose main file also holds the sections; maps records.
    CMapConfig* MakeMap(std::vector<IniSection> sections, uint16_t mapNumber = 0, uint16_t maps = 4)
    {
        IniContent main{{{"LAYERS", {{"NUMBER", "2"}, {"0", "a a"}, {"1", "b b"}}}}};
        main.sections.insert(main.sections.end(), sections.begin(), sections.end());
        return Make(IniFiles("lay_info", main, IniForm::Text), mapNumber, 0, 0, maps);
    }
    CMapRecord& Record() { return data_.mapRecords[config_->mapNumber]; }

    SemanticTypeEntry shieldTypes_[2] = {{"interstate", {0, 0}, 41}, {"us_route", {0, 0}, 42}};
    cvnConfigTesting::SearchGroupsDouble groups_;
};

TEST_F(MapInfo, BaseMapRecordFromItsKeys)
{
    CMapConfig* config = MakeMap({{"MAP_INFO",
                                   {{"MAP_NAME", std::string(120, 'N')},
                                    {"MAPTYPE", "NAV_MARINE"},
                                    {"VENDOR_ID", "7"},
                                    {"REGION_ID", "8"},
                                    {"VERSION_ID", "9"},
                                    {"LIB_VERSION", "10"},
                                    {"COMP_VERSION", "2.5"},
                                    {"BND_BOX", "-5 6 50 40"},
                                    {"VERSION", "4.25"},
                                    {"MAP_ID", "base id"},
                                    {"ZLEVEL_INFO_PRESENT", "1"}}},
                                  {"COPYRIGHT", {{"1", "(c) " + std::string(30, 'x')}, {"3", "unseen"}}},
                                  {"DYNA_LBLS_ACLV_INFO", {{"HIGHWAY_SHIELDS", "3 9 us_route 2 interstate 5 bogus"}}},
                                  {"3DBUILD_INFO", {{"DEFAULT_TEXTURE", "4"}}}});
    ASSERT_NE(config, nullptr);
    config->groups[1] = {5, 3};
    CMapRecord& record = Record();
    ASSERT_EQ(config->LoadMapInfo(record, data_), 1);
    EXPECT_EQ(std::string(record.name), std::string(99, 'N'));
    EXPECT_EQ(record.mapKind, 2);
    EXPECT_EQ(record.kind, CMapRecord::kRoleBase);
    EXPECT_EQ(record.vendorId + record.regionId * 100 + record.versionId * 10000 + record.libraryVersion * 1000000,
              7u + 800u + 90000u + 10000000u);
    EXPECT_FLOAT_EQ(record.compilerVersion, 2.5f);
    EXPECT_EQ(record.layerTable.first, 0);
    EXPECT_EQ(record.layerTable.count, 2);
    EXPECT_EQ(record.pairs[2].first, 5);
    EXPECT_EQ(record.pairs[2].count, 3);
    // The third and fourth numbers are swapped when the third is the greater.
    EXPECT_EQ(std::vector<double>({record.west, record.east, record.south, record.north}),
              (std::vector<double>{-5, 6, 40, 50}));
    ASSERT_EQ(record.shieldCount, 3);
    EXPECT_EQ(record.shields[0].number, 2);
    EXPECT_EQ(record.FindShield(2), 41);
    EXPECT_EQ(record.FindShield(5), 0) << "an unknown name";
    EXPECT_EQ(record.FindShield(9), 42);
    ASSERT_NE(record.parts, nullptr);
    EXPECT_STREQ(record.parts->versionText, "4.25");
    EXPECT_EQ(record.parts->versionNumber, 4250);
    EXPECT_STREQ(record.parts->mapId, "") << "the base map has no id";
    ASSERT_EQ(record.parts->copyrightCount, 1) << "key 2 is missing";
    EXPECT_EQ(std::string(record.parts->copyrights[0]), "(c) " + std::string(19, 'x'));
    EXPECT_EQ(record.replacePresentation, 1);
    EXPECT_EQ(record.defaultTexture, 4);
    EXPECT_EQ(record.zLevelInfo, 1);
    EXPECT_TRUE(record.loaded);
    EXPECT_EQ(record.pointCount, 0) << "only role-2 maps get a region";
}

TEST_F(MapInfo, NamesKindsRolesAndVersions)
{
    const struct {
        uint16_t map;
        std::vector<IniKey> keys;
        const char* name;
        int32_t kind;
        int32_t role;
        uint16_t version;
    } cases[] = {
        {3, {}, "ADD_MAP#3", 0, 2, 0},
        {1, {{"MAPTYPE", "ISO_MAP"}, {"IS_ADD", "1"}}, "ADD_MAP#1", 4, 2, 0},
        {1, {{"MAPTYPE", "NAV_MARINE"}, {"IS_ADD", "1"}, {"VERSION", "4.2"}}, "ADD_MAP#1", 2, 1, 4200},
        {0, {{"MAPTYPE", "anything"}, {"VERSION", "4.x5"}}, "BASE_MAP", 1, 0, 4000},
        {2, {{"MAP_NAME", "Alps"}, {"MAPTYPE", "POI_MAP"}, {"VERSION", "12"}}, "Alps", 7, 2, 12000},
    };
    for (const auto& c : cases) {
        std::vector<IniKey> keys = c.keys;
        keys.push_back(kBox);
        CMapConfig* config = MakeMap({{"MAP_INFO", keys}}, c.map);
        ASSERT_NE(config, nullptr);
        CMapRecord& record = Record();
        ASSERT_EQ(config->LoadMapInfo(record, data_), 1) << c.name;
        EXPECT_STREQ(record.name, c.name);
        EXPECT_EQ(record.mapKind, c.kind) << c.name;
        EXPECT_EQ(record.kind, c.role) << c.name;
        EXPECT_EQ(record.parts->versionNumber, c.version) << c.name;
    }
}

TEST_F(MapInfo, MissingBoxLeavesTheRecordUnloaded)
{
    CMapConfig* config =
        MakeMap({{"MAP_INFO", {{"MAP_NAME", "m"}, {"VERSION", "1.5"}}}, {"COPYRIGHT", {{"1", "c"}}}}, 1);
    CMapRecord& record = Record();
    EXPECT_EQ(config->LoadMapInfo(record, data_), 0);
    EXPECT_STREQ(record.name, "m");
    EXPECT_FALSE(record.loaded);
    EXPECT_EQ(record.parts->versionNumber, 0);
    EXPECT_EQ(record.parts->copyrightCount, 0);
}

TEST_F(MapInfo, RoleTwoStartScaleAndRegion)
{
    const struct {
        const char* what;
        std::vector<IniKey> keys;
        double scale;
        std::vector<double> points;   // x, y pairs
        bool isDefault;
    } cases[] = {
        {"defaults", {}, 20000000.0, {1, 3, 2, 3, 2, 4, 1, 4}, true},
        {"given", {{"START_SCALE", "25000"}, {"REGION", "3 1 1 2 1 1.5 2"}}, 25000.0, {1, 1, 2, 1, 1.5, 2}, false},
        {"zero count", {{"REGION", "0 5 5"}}, 20000000.0, {1, 3, 2, 3, 2, 4, 1, 4}, true},
        // A count beyond the numbers given takes the points the value holds (the last y 0).
        {"count past the value", {{"REGION", "60000 7 8 9"}}, 20000000.0, {7, 8, 9, 0}, false},
    };
    for (const auto& c : cases) {
        std::vector<IniKey> keys = c.keys;
        keys.push_back({"BND_BOX", "1 2 3 4"});
        CMapConfig* config = MakeMap({{"MAP_INFO", keys}}, 1);
        CMapRecord& record = Record();
        ASSERT_EQ(config->LoadMapInfo(record, data_), 1) << c.what;
        ASSERT_EQ(record.kind, CMapRecord::kKindDetail);
        EXPECT_EQ(record.detailScale, c.scale) << c.what;
        EXPECT_EQ(record.detailStarts[4], c.scale) << c.what;
        EXPECT_EQ(record.defaultRegion, c.isDefault) << c.what;
        std::vector<double> points;
        for (uint32_t i = 0; i < record.pointCount; ++i) {
            points.push_back(record.polygon[i].x);
            points.push_back(record.polygon[i].y);
        }
        EXPECT_EQ(points, c.points) << c.what;
    }
}

TEST_F(MapInfo, EngineCopyrightListTakesNineAcrossMaps)
{
    const auto copyrights = [](int count, char tag) {
        IniSection section{"COPYRIGHT", {}};
        for (int i = 1; i <= count; ++i) {
            section.keys.push_back({std::to_string(i), std::string(1, tag) + std::to_string(i)});
        }
        return section;
    };
    // Making a map clears the map data: the list is carried across.
    CMapData::CopyrightList list;
    const auto load = [&](int count, char tag, uint16_t map) {
        CMapConfig* config = MakeMap({copyrights(count, tag)}, map);
        data_.copyrights = list;
        config->LoadCopyrights(data_);
        list = data_.copyrights;
    };
    load(5, 'a', 0);
    load(6, 'b', 1);
    ASSERT_EQ(list.count, 9);
    EXPECT_STREQ(list.texts[4], "a5");
    EXPECT_STREQ(list.texts[5], "b1") << "each map's keys start at 1";
    EXPECT_STREQ(list.texts[8], "b4");
    load(2, 'c', 2);
    EXPECT_EQ(list.count, 9);
    EXPECT_STREQ(list.texts[8], "b4");
}

TEST_F(MapInfo, SearchGroupsFromTheTextOrTheGroupsWithTables)
{
    groups_[11].table = 0;
    groups_[13].table = 2;
    CMapConfig* config = MakeMap({{"MAP_INFO", {kBox}}, {"GROUPS", {{"ADDRESS_GROUP", "2"}}}}, 1);
    config->firstSearchGroup = 10;
    config->searchGroupCount = 4;
    CMapRecord& record = Record();
    ASSERT_EQ(config->LoadMapInfo(record, data_), 1);
    const CMapRecord::SearchGroupList& list = record.parts->searchGroups;
    EXPECT_EQ(std::vector<uint16_t>(list.groups, list.groups + list.count), (std::vector<uint16_t>{1, 3}));
    EXPECT_EQ(list.addressGroup, 2);
    EXPECT_EQ(record.pairs[CMapRecord::kSearchGroupPair].first, 10);

    config = MakeMap({{"MAP_INFO", {kBox}}, {"GROUPS", {{"ADDRESS_GROUP", "2"}, {"SEARCH_GROUPS", "3 0"}}}}, 1);
    ASSERT_EQ(config->LoadMapInfo(Record(), data_), 1);
    const CMapRecord::SearchGroupList& parsed = Record().parts->searchGroups;
    EXPECT_EQ(std::vector<uint16_t>(parsed.groups, parsed.groups + parsed.count), (std::vector<uint16_t>{3, 0}));

    config = MakeMap({{"MAP_INFO", {kBox}}, {"GROUPS", {{"ADDRESS_GROUP", "2"}, {"SEARCH_GROUPS", "refused"}}}}, 1);
    ASSERT_EQ(config->LoadMapInfo(Record(), data_), 1);
    EXPECT_EQ(Record().parts->searchGroups.count, 0);
    EXPECT_EQ(Record().parts->searchGroups.addressGroup, -1) << "an empty list has no address group";

    // Without MAPTYPE, a map whose only search group has an index map is a POI map.
    groups_[10].indexMap = true;
    config = MakeMap({{"MAP_INFO", {kBox}}}, 1);
    config->firstSearchGroup = 10;
    config->searchGroupCount = 1;
    ASSERT_EQ(config->LoadMapInfo(Record(), data_), 1);
    EXPECT_EQ(Record().mapKind, 7);
    config->searchGroupCount = 2;
    Record().mapKind = 0;
    ASSERT_EQ(config->LoadMapInfo(Record(), data_), 1);
    EXPECT_EQ(Record().mapKind, 0);
}

TEST_F(MapInfo, ImageTypeAndEntryTexts)
{
    CMapConfig* config = MakeMap({}, 0);
    ASSERT_EQ(config->LoadImageType(Record()), 1);
    EXPECT_EQ(Record().imageType, 1);
    EXPECT_STREQ(Record().texts[CMapRecord::kContainerText].c_str(), container_.c_str());
    EXPECT_STREQ(Record().texts[CMapRecord::kFileNameText].c_str(), config->GetEntry().fileName.c_str());
    config = MakeMap({}, 1);
    config->LoadImageType(Record());
    EXPECT_EQ(Record().imageType, 2);
    config = MakeMap({{"MAP_INFO", {{"MAP_IMAGE_TYPE", "LIGHT_MAP"}}}}, 1);
    config->LoadImageType(Record());
    EXPECT_EQ(Record().imageType, 4);
    config = MakeMap({{"MAP_INFO", {{"MAP_IMAGE_TYPE", "3D_BUILDINGS"}}}}, 0);
    config->LoadImageType(Record());
    EXPECT_EQ(Record().imageType, 7);
}

TEST_F(MapInfo, NumberListReader)
{
    CMapConfig* config = MakeMap({{"S", {{"counted", "2 7 8 9"},
                                         {"negative", "-1 1 2 3 4 5"},
                                         {"plain", "4 5"},
                                         {"pairs", "2 1 2 3"},
                                         {"zero", "0 1"}}}});
    CIniFile* file = config->GetMainIni();
    uint16_t items[4];
    EXPECT_EQ(CMapConfig::ReadNumberList(file, "S", "counted", items, 4, 99, CMapConfig::kListCounted, nullptr,
                                         nullptr),
              2u);
    EXPECT_EQ(std::vector<uint16_t>(items, items + 4), (std::vector<uint16_t>{7, 8, 99, 99}));
    EXPECT_EQ(CMapConfig::ReadNumberList(file, "S", "negative", items, 4, 0, CMapConfig::kListCounted, nullptr,
                                         nullptr),
              4u);
    EXPECT_EQ(items[3], 4);
    EXPECT_EQ(CMapConfig::ReadNumberList(file, "S", "plain", items, 4, 1, 0, nullptr, nullptr), 2u);
    EXPECT_EQ(std::vector<uint16_t>(items, items + 4), (std::vector<uint16_t>{4, 5, 1, 1}));
    EXPECT_EQ(CMapConfig::ReadNumberList(file, "S", "absent", items, 4, 6, 0, nullptr, nullptr), 0u);
    EXPECT_EQ(items[0], 6);

    uint16_t* out = items;
    const uint32_t flags = CMapConfig::kListCounted | CMapConfig::kListPairs;
    ASSERT_EQ(CMapConfig::ReadNumberList(file, "S", "pairs", nullptr, 10, 0, flags, &out, nullptr), 2u);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::vector<uint16_t>(out, out + 4), (std::vector<uint16_t>{1, 2, 3, 0})) << "a missing number is 0";
    EngFree(out);
    EXPECT_EQ(CMapConfig::ReadNumberList(file, "S", "zero", nullptr, 10, 0, flags, &out, nullptr), 0u);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(CMapConfig::ReadNumberList(file, "S", "absent", nullptr, 10, 0, flags, &out, nullptr), 0u);
    EXPECT_EQ(out, nullptr);
}

}  // namespace
