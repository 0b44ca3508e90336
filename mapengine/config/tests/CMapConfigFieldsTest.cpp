// A map's attribute field settings (interpreters, hidden fields, moved fields of POI tables) and
// its feature-type lines, from the main file, an added file or the POI file.
#include "CBitTable.h"
#include "CIniFile.h"
#include "IAttributeFieldServices.h"
#include "MapLayersFixture.h"
#include "RoutingAddressServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using cvnConfigTesting::IniFiles;
using cvnConfigTesting::IniForm;
using cvnMapTesting::ContainerFile;
using cvnMapTesting::IniContent;
using cvnMapTesting::IniKey;
using cvnMapTesting::IniSection;

namespace {

struct FakeMovedFields : CMovedFieldList {
    void Parse(const char* text, int16_t table) override
    {
        parsed = text;
        parsedTable = table;
    }
    std::string parsed;
    int16_t parsedTable = -1;
};

struct FakeGroup : INameGroupTable {
    FakeGroup(int16_t dbTable, bool map) : table(dbTable), indexMap(map) {}
    bool HasIndexMap() const override { return indexMap; }
    int16_t GetDbTable() const override { return table; }
    int AttachMovedFields(CMovedFieldList* list) override
    {
        moved.reset(static_cast<FakeMovedFields*>(list));
        return 1;
    }
    int16_t table;
    bool indexMap;
    std::unique_ptr<FakeMovedFields> moved;
};

struct FakeDatabase : IMovedFieldsDatabase {
    bool HasTable(int16_t table) const override { return table >= 0 && table < 3; }
    CMovedFieldList* CreateMovedFieldList() override { return new FakeMovedFields; }
};

struct FakeFeatureTypes : IFeatureTypeTable {
    int MakeMapEntry(uint16_t map, uint32_t count) override
    {
        entries.emplace_back(map, count);
        return 1;
    }
    int AddLine(uint16_t map, const char* text, uint32_t size, uint32_t index) override
    {
        EXPECT_GT(size, 0u);
        lines.push_back(std::to_string(map) + ":" + std::to_string(index) + "=" + text);
        return std::string(text).find("bad") == std::string::npos;
    }
    std::vector<std::pair<uint16_t, uint32_t>> entries;
    std::vector<std::string> lines;
};

class MapFields : public cvnConfigTesting::MapLayersTest {
protected:
    // A plain map of two layers with further sections, its search groups from 1 on: the first
    // names table 2, the second table 0; a POI file when poi has sections.
    CMapConfig* MakeMap(std::vector<IniSection> sections, std::vector<IniSection> poi = {},
                        std::vector<ContainerFile> files = {})
    {
        IniContent main{{{"LAYERS", {{"NUMBER", "2"}, {"0", "L0 l0"}, {"1", "L1 l1"}}}}};
        for (IniSection& section : sections) {
            main.sections.push_back(section);
        }
        if (!poi.empty()) {
            main.sections.push_back({"POI", {{"POI_CONFIG", "poi.ini"}}});
            poi.insert(poi.begin(), {"LAYERS", {{"NUMBER", "1"}, {"0", "P0 p0"}}});
            for (ContainerFile& file : IniFiles("poi", {poi}, IniForm::Text)) {
                files.push_back(file);
            }
        }
        for (ContainerFile& file : IniFiles("lay_info", main, IniForm::Text)) {
            files.push_back(file);
        }
        CMapConfig* config = Make(files, 3);
        if (config != nullptr) {
            config->firstSearchGroup = 1;
            config->searchGroupCount = 2;
        }
        return config;
    }

    FakeGroup otherMap_{1, true};
    FakeGroup first_{2, true};
    FakeGroup second_{0, false};
    INameGroupTable* groups_[3] = {&otherMap_, &first_, &second_};
    // Data-base tables 0 to 2 with 4 fields each.
    const uint16_t fields_[3] = {4, 4, 4};
};

TEST_F(MapFields, InterpreterLinesAndHiddenFieldsSetTheTablesOfTheMapsGroups)
{
    struct Case {
        const char* name;
        std::vector<IniKey> interpreters;
        const char* hidden;
        int result;
        std::vector<std::pair<uint32_t, uint32_t>> interpreted;   // (table, field)
        std::vector<std::pair<uint32_t, uint32_t>> hiddenCells;
    };
    const Case cases[] = {
        {"state field of group 0", {{"NUMBER", "1"}, {"0", "!STATE_IND_FLD! 1 0 3"}}, "", 1, {{2, 3}}, {}},
        {"line without '!' is skipped",
         {{"NUMBER", "2"}, {"0", "STATE_IND_FLD 1 0 3"}, {"1", "  !STATE_IND_FLD! 2 1 0 0 1"}}, "", 1,
         {{0, 0}, {2, 1}}, {}},
        {"another name stops the lines",
         {{"NUMBER", "2"}, {"0", "!OTHER! 1 0 3"}, {"1", "!STATE_IND_FLD! 1 0 2"}}, "", 0, {}, {}},
        {"a name cut at 29 characters is no known name",
         {{"NUMBER", "1"}, {"0", "!STATE_IND_FLDXXXXXXXXXXXXXXXXXXXXXXXXX! 1 0 3"}}, "", 0, {}, {}},
        {"a group the map lacks", {{"NUMBER", "1"}, {"0", "!STATE_IND_FLD! 1 2 0"}}, "", 0, {}, {}},
        {"a field the table lacks", {{"NUMBER", "1"}, {"0", "!STATE_IND_FLD! 1 0 4"}}, "", 0, {}, {}},
        {"hidden fields", {}, "2 1 2 0 0", 1, {}, {{0, 2}, {2, 0}}},
        {"hidden count 0 changes nothing", {}, "0 1 2", 1, {}, {}},
        {"a hidden field that cannot be set", {}, "2 1 2 1 9", 0, {}, {{0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<IniSection> sections;
        if (!c.interpreters.empty()) {
            sections.push_back({"FLDS_INTERPRETATORS", c.interpreters});
        }
        sections.push_back({"UNVISIBLE_FIELDS", {{"FIELDS", c.hidden}}});
        CMapConfig* config = MakeMap(sections);
        ASSERT_NE(config, nullptr);
        CBitTable settings(fields_, 3, nullptr);
        EXPECT_EQ(config->LoadFieldInterpreters(settings, groups_, 3), c.result);
        for (uint32_t table = 0; table < 3; ++table) {
            for (uint32_t field = 0; field < 4; ++field) {
                const std::pair<uint32_t, uint32_t> cell{table, field};
                const bool interpreted = std::find(c.interpreted.begin(), c.interpreted.end(), cell) != c.interpreted.end();
                const bool hidden = std::find(c.hiddenCells.begin(), c.hiddenCells.end(), cell) != c.hiddenCells.end();
                EXPECT_EQ(settings.GetInterpreter(table, field) != nullptr, interpreted) << table << " " << field;
                EXPECT_EQ(settings.Get(table, field), hidden ? 0 : 1) << table << " " << field;
            }
        }
    }
}

TEST_F(MapFields, MovedFieldsGoToThePoiGroupsWhoseTableTheDataBaseHolds)
{
    CMapConfig* config = MakeMap({}, {{"EMBEDDED_DB", {{"MOVED_FIELDS", "2 5 6"}}}});
    ASSERT_NE(config, nullptr);
    FakeDatabase database;
    FakeGroup outsideDb{7, true};
    INameGroupTable* groups[3] = {&otherMap_, &first_, &outsideDb};
    EXPECT_EQ(config->LoadMovedFields(groups, 3, &database), 1);
    ASSERT_NE(first_.moved, nullptr);
    EXPECT_EQ(first_.moved->parsed, "2 5 6");
    EXPECT_EQ(first_.moved->parsedTable, 2);
    EXPECT_EQ(otherMap_.moved, nullptr) << "another map's group";
    EXPECT_EQ(outsideDb.moved, nullptr) << "a table the data base lacks";

    second_.indexMap = true;
    INameGroupTable* two[2] = {&otherMap_, &first_};
    first_.moved.reset();
    EXPECT_EQ(config->LoadMovedFields(two, 2, nullptr), 1) << "no data base";
    EXPECT_EQ(first_.moved, nullptr);
    EXPECT_EQ(config->LoadMovedFields(two, 2, &database), 1) << "the map's second group lies beyond the engine's";
    EXPECT_NE(first_.moved, nullptr);

    CMapConfig* withoutPoi = MakeMap({});
    ASSERT_NE(withoutPoi, nullptr);
    first_.moved.reset();
    EXPECT_EQ(withoutPoi->LoadMovedFields(groups_, 3, &database), 1);
    EXPECT_EQ(first_.moved, nullptr);
}

TEST_F(MapFields, FeatureTypesComeFromTheAddedFileOrTheMainFile)
{
    const IniSection mainTypes{"SEM_TYPES", {{"NUMBER", "3"}, {"0", "m0"}, {"1", "m1"}, {"2", "m2"}}};
    struct Case {
        const char* name;
        std::vector<IniSection> sections;
        std::vector<ContainerFile> files;
        int result;
        int flag;
        std::vector<std::string> lines;
    };
    const std::vector<ContainerFile> addedWithoutCount = {
        {"types.ini", cvnMapTesting::CIniTextWriter::Build({{{"SEM_TYPES", {{"NUMBER", "0"}, {"1", "a1"}}}}})}};
    const Case cases[] = {
        {"main file", {mainTypes}, {}, 1, 0, {"3:0=m0", "3:1=m1", "3:2=m2"}},
        {"feature-type section", {{"FEATURE_TYPES", {{"NUMBER", "2"}, {"0", "f0"}, {"1", "bad f1"}}}}, {}, 0, 0,
         {"3:0=f0", "3:1=bad f1"}},
        {"missing added file", {mainTypes, {"SEM_TYPES", {{"USE_ADD_FILE", "1 missing.ini"}}}}, {}, 1, 0,
         {"3:0=m0", "3:1=m1", "3:2=m2"}},
        {"added file without a count",
         {{"SEM_TYPES", {{"NUMBER", "3"}, {"0", "m0"}, {"1", "m1"}, {"2", "m2"}, {"USE_ADD_FILE", "1 types.ini"}}}},
         addedWithoutCount, 1, 1, {"3:0=m0", "3:1=a1", "3:2=m2"}},
        {"flag under the feature-type section",
         {{"FEATURE_TYPES", {{"USE_ADD_FILE", "1 types.ini"}}}},
         {{"types.ini", cvnMapTesting::CIniTextWriter::Build({{{"FEATURE_TYPES", {{"NUMBER", "1"}, {"0", "t0"}}}}})}}, 1, 1,
         {"3:0=t0"}},
        {"no feature types", {}, {}, 1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMapConfig* config = MakeMap(c.sections, {}, c.files);
        ASSERT_NE(config, nullptr);
        CIniFile* file = nullptr;
        int flag = -1;
        config->OpenFeatureTypeFile(file, flag);
        EXPECT_EQ(flag, c.flag);
        EXPECT_EQ(file == config->GetMainIni(), c.flag == 0);
        if (flag != 0) {
            delete file;
        }
        FakeFeatureTypes table;
        EXPECT_EQ(config->LoadFeatureTypes(table), c.result);
        EXPECT_EQ(table.lines, c.lines);
        if (!c.lines.empty()) {
            ASSERT_EQ(table.entries.size(), 1u);
            EXPECT_EQ(table.entries[0].second, c.lines.size());
        }
    }
}

}  // namespace
