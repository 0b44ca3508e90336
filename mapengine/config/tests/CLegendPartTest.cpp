// The legend part of a map: codes through the style tables and the renderer's folding, codes
// by style, the category table, the draw styles of the built-in classes, and loading the tables
// from the legend key or, without one, from the attribute-to-icon keys.
#include "CIniFile.h"
#include "CIniTextWriter.h"
#include "CLegendHandler.h"
#include "CLegendPart.h"
#include "CMapRecord.h"
#include "ConfigTestFixture.h"
#include "LegendDoubles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using cvnLegendTesting::FakeFeatureTypes;
using cvnLegendTesting::FakeIconTable;
using cvnLegendTesting::FakeLegendServices;
using cvnLegendTesting::TableLoad;
using cvnMapTesting::CIniTextWriter;
using cvnMapTesting::IniContent;

namespace {

constexpr uint16_t kNone = 0xFFFF;

class RecordingProvider final : public ILegendIconProvider {
public:
    uint16_t MapOwnCode(const CMapRecord& owner, uint16_t code) override
    {
        owners.push_back(&owner);
        return static_cast<uint16_t>(1000 + code);
    }
    uint16_t MapCode(uint16_t code) override { return static_cast<uint16_t>(2000 + code); }
    std::vector<const CMapRecord*> owners;
};

class LegendPart : public cvnConfigTesting::ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        LegendSetServices(&services_);
    }
    void TearDown() override
    {
        LegendSetServices(nullptr);
        ConfigTest::TearDown();
    }
    // Opens a configuration file written from the content.
    void OpenIni(CIniFile& ini, const IniContent& content)
    {
        const std::string path = WriteDevice("SDMMC/maps/legend" + std::to_string(files_++) + ".ini",
                                             CIniTextWriter::Build(content));
        ASSERT_EQ(ini.Open(path.c_str()), 1);
    }
    static const FakeIconTable& Table(const CLegendPart& part, int kind)
    {
        return *static_cast<const FakeIconTable*>(part.GetTable(kind));
    }
    // A part whose tables hold the given entries.
    void Fill(CLegendPart& part, std::vector<std::pair<std::string, std::vector<std::pair<uint32_t, LegendStyleEntry>>>> keys)
    {
        for (auto& [prefix, entries] : keys) {
            services_.script.entries[prefix] = entries;
        }
        CIniFile ini;
        OpenIni(ini, {{{"FEATURE_TYPES", {{"LEGEND", "0"}}}}});
        part.Load(ini, "MAP", nullptr, 0);
        services_.script = {};
    }

    FakeLegendServices services_;
    CMapRecord record_;
    int files_ = 0;
};

TEST_F(LegendPart, CodesGoThroughTheirTableAndFold)
{
    CLegendPart part(record_);
    Fill(part, {{"ATTR2POINT", {{40, {300, 0x112233, 9}}, {41, {20, 1, 1}}, {42, {31, 1, 1}}, {43, {5, 1, 1}}}},
                {"ATTR2LINE", {{7, {77, 0xAA, 11}}}},
                {"ATTR2AREA", {{8, {33, 0xBB, 12}}}}});
    RecordingProvider provider;

    const struct {
        const char* what;
        int kind;
        uint16_t code;
        int translate;
        int clamp;
        bool withProvider;
        uint16_t expected;
    } cases[] = {
        {"point through its table, not folded", kLegendKindPoint, 40, 1, 0, false, 300},
        {"point without translate", kLegendKindPoint, 40, 0, 0, false, 40},
        {"a code without entry gives the default", kLegendKindPoint, 99, 1, 0, false, 500},
        {"above 255 without provider", kLegendKindPoint, 40, 1, 1, false, 256},
        {"above 255 to the provider with the owner", kLegendKindPoint, 40, 1, 1, true, 1300},
        {"12-25 fold to 1-14", kLegendKindPoint, 41, 1, 1, false, 9},
        {"31 folds to 15", kLegendKindPoint, 42, 1, 1, false, 15},
        {"below 12 fold to 0", kLegendKindPoint, 43, 1, 1, false, 0},
        {"others without provider", kLegendKindPoint, 26, 0, 1, false, 14},
        {"others to the provider", kLegendKindPoint, 26, 0, 1, true, 2026},
        {"line through its table, folded above 50", kLegendKindLine, 7, 1, 1, false, 19},
        {"line at 50 stays", kLegendKindLine, 50, 0, 1, false, 50},
        {"line unfolded", kLegendKindLine, 7, 1, 0, false, 77},
        {"area folded above 44", kLegendKindArea, 45, 0, 1, false, 5},
        {"area through its table", kLegendKindArea, 8, 1, 1, false, 33},
        {"other kinds pass", 17, 1234, 1, 1, false, 1234},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        part.SetIconProvider(c.withProvider ? &provider : nullptr);
        EXPECT_EQ(part.MapCode(c.code, c.kind, 500, nullptr, nullptr, c.translate, c.clamp), c.expected);
    }
    EXPECT_EQ(provider.owners, std::vector<const CMapRecord*>{&record_});

    // The colours come from the entry the code translated through.
    uint32_t colour = 0;
    uint16_t colour4 = 0;
    EXPECT_EQ(part.MapCode(7, kLegendKindLine, 0, &colour, &colour4, 1, 0), 77);
    EXPECT_EQ(colour, 0xAAu);
    EXPECT_EQ(colour4, 11);
    EXPECT_EQ(part.MapCode(40, kLegendKindPoint, 0, &colour, nullptr, 1, 0), 300);
    EXPECT_EQ(colour, 0x112233u);
}

TEST_F(LegendPart, CodesAreFoundByStyleUpToTheLimit)
{
    CLegendPart part(record_);
    Fill(part, {{"ATTR2LINE", {{3, {9, 0, 7}}, {5, {4, 0, 7}}, {6, {9, 0, 7}}, {1023, {9, 0, 7}}}}});
    uint16_t codes[4] = {};
    EXPECT_EQ(part.FindCodes(9, kLegendKindLine, codes, 4), 3);
    EXPECT_EQ(std::vector<uint16_t>(codes, codes + 3), (std::vector<uint16_t>{3, 6, 1023}));
    EXPECT_EQ(part.FindCodes(9, kLegendKindLine, codes, 2), 2);
    EXPECT_EQ(part.FindCodes(9, kLegendKindArea, codes, 4), 0);
    EXPECT_EQ(part.FindCodes(9, 17, codes, 4), 0);
    EXPECT_EQ(part.FindCodes(9, kLegendKindLine, nullptr, 4), 0);
}

TEST_F(LegendPart, CategoryCellsAndValuesComeFromTheCategoryTable)
{
    CLegendPart part(record_);
    EXPECT_EQ(part.MapCode(0x0203, kLegendKindCategory, 0, nullptr, nullptr, 1, 0), kNone);
    EXPECT_EQ(part.LookupCategory(2, 3), kNone);

    services_.categories.cells = {{{2, 3, 0}, 40}, {{2, 3, 1}, 41}};
    services_.categories.items = {{{2, 3}, 7}};
    ICategoryTable* table = part.GetCategoryTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(part.GetCategoryTable(), table);
    EXPECT_EQ(part.MapCode(0x0203, kLegendKindCategory, 0, nullptr, nullptr, 1, 0), 40);
    EXPECT_EQ(part.MapCode(0x0203, kLegendKindCategory, 0, nullptr, nullptr, 1, 1), 41);
    EXPECT_EQ(part.MapCode(0x0302, kLegendKindCategory, 0, nullptr, nullptr, 1, 1), kNone);
    EXPECT_EQ(part.LookupCategory(2, 3), 7);
    EXPECT_EQ(part.LookupCategory(3, 2), kNone);
}

TEST_F(LegendPart, WithoutServicesEveryLookupGivesItsDefault)
{
    LegendSetServices(nullptr);
    CLegendPart part(record_);
    CIniFile ini;
    OpenIni(ini, {{{"FEATURE_TYPES", {{"LEGEND", "0"}}}}});
    part.Load(ini, "MAP", nullptr, 0);
    EXPECT_EQ(part.GetTable(kLegendKindPoint), nullptr);
    EXPECT_EQ(part.MapCode(40, kLegendKindPoint, 500, nullptr, nullptr, 1, 0), 500);
    EXPECT_EQ(part.GetCategoryTable(), nullptr);
    uint8_t fields[4] = {1, 2, 3, 4};
    record_.layerTable = {0, 4};
    EXPECT_EQ(part.PrepareLayers(fields, 1, 4), 1);
    EXPECT_EQ(std::vector<uint8_t>(fields, fields + 4), (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST_F(LegendPart, DrawStylesColourWaterParksAndRoads)
{
    auto facts = [](int kind, uint16_t type, const char* name) {
        LegendLayerFacts f;
        f.recordKind = kind;
        f.semanticType = type;
        f.className = "Other";
        f.name = name;
        return f;
    };
    // The map owns layers 2-7 of an 8-entry table; layer 7 has no facts.
    services_.layers = {{1, facts(kLegendKindLine, 15, "x")},         {2, facts(kLegendKindLine, 15, "x")},
                        {3, facts(kLegendKindArea, 23, "x")},         {4, facts(kLegendKindLine, 40, "x")},
                        {5, facts(kLegendKindLine, 99, "Main Street")}, {6, facts(kLegendKindPoint, 1, "x")}};
    record_.layerTable = {2, 6};
    CLegendPart part(record_);
    constexpr size_t kStride = 3;
    std::vector<uint8_t> table(8 * kStride, 0xEE);
    EXPECT_EQ(part.PrepareLayers(table.data(), kStride, 8), 1);
    std::vector<uint8_t> colours;
    for (size_t i = 0; i < 8; ++i) {
        colours.push_back(table[i * kStride]);
    }
    EXPECT_EQ(colours, (std::vector<uint8_t>{0xEE, 0xEE, 8, 17, 11, 7, 0xEE, 0xEE}));
    // Only the fields are written.
    EXPECT_EQ(table[2 * kStride + 1], 0xEE);

    // A table shorter than the map's range is written only within itself.
    std::vector<uint8_t> shortTable(3, 0);
    EXPECT_EQ(part.PrepareLayers(shortTable.data(), 1, 3), 1);
    EXPECT_EQ(shortTable, (std::vector<uint8_t>{0, 0, 8}));
    EXPECT_EQ(part.PrepareLayers(nullptr, 1, 3), 0);
}

TEST_F(LegendPart, LegendCountZeroReadsTheAttributeKeysWithTheirFallbacks)
{
    // No point entries under ATTR2POINT: the marine keys are read; lines have their own.
    services_.script.entries["MARINE_CAT2ICON"] = {{12, {5, 0xFFFFFFFF, 7}}};
    services_.script.entries["ATTR2LINE"] = {{3, {8, 0x10, 9}}};
    CLegendPart part(record_);
    CIniFile ini;
    OpenIni(ini, {{{"FEATURE_TYPES", {{"LEGEND", " 0 3 RED 4"}}}}});
    part.Load(ini, "MY_MAP", nullptr, 0);
    EXPECT_EQ(services_.script.loads, (std::vector<TableLoad>{{"MY_MAP", "ATTR2POINT", true},
                                                             {"MY_MAP", "MARINE_CAT2ICON", true},
                                                             {"MY_MAP", "ATTR2LINE", false},
                                                             {"MY_MAP", "ATTR2AREA", false},
                                                             {"MY_MAP", "MARINE_CAT2AREA", false}}));
    EXPECT_EQ(services_.script.compactions, 0);
    EXPECT_EQ(part.MapCode(12, kLegendKindPoint, 0, nullptr, nullptr, 1, 0), 5);
    EXPECT_EQ(part.MapCode(3, kLegendKindLine, 0, nullptr, nullptr, 1, 0), 8);

    // A file without the key counts as 0 too.
    CIniFile bare;
    OpenIni(bare, {{{"OTHER", {{"X", "1"}}}}});
    services_.script.loads.clear();
    CLegendPart second(record_);
    second.Load(bare, "M", nullptr, 0);
    EXPECT_EQ(services_.script.loads.size(), 5u);
}

TEST_F(LegendPart, LegendEntriesStyleEveryMemberOfTheirFeatureType)
{
    // Names sorted with capitals folded, as the engine's tables are.
    FakeFeatureTypes types({{"lake", {}, 61}, {"ROADS", {}, 77}});
    types.members[{3, 5}] = {{kLegendKindPoint, 100}, {kLegendKindLine, 200}, {kLegendKindArea, 300}, {15, 400}};
    types.members[{3, 7}] = {{kLegendKindLine, 201}};
    types.members[{3, 9}] = {{kLegendKindArea, 301}};
    types.members[{4, 8}] = {{kLegendKindArea, 302}};
    CLegendPart part(record_);
    CIniFile ini;
    // Type 8 is not one of map 3's feature types; the count of 6 runs past the five entries.
    OpenIni(ini, {{{"FEATURE_TYPES", {{"LEGEND", "6  5 RED 12\t7 CUST_COLOR3 Roads 9 NO_COLOR lake 8 BLUE 1 5 TOPO_THIN_COLOR -1"}}}}});
    part.Load(ini, "MAP", &types, 3);

    const auto entry = [&](int kind, uint32_t code) {
        const auto& entries = Table(part, kind).Entries();
        const auto found = entries.find(code);
        return found != entries.end() ? std::make_tuple(found->second.style, found->second.colour, found->second.colour4)
                                      : std::make_tuple(uint16_t{0}, uint32_t{0}, uint16_t{0});
    };
    using E = std::tuple<uint16_t, uint32_t, uint16_t>;
    // The last entry for type 5 wins; its 4-bit colour 263 is drawable.
    EXPECT_EQ(entry(kLegendKindPoint, 100), (E{0xFFFF, 0xFF000008, 263}));
    EXPECT_EQ(entry(kLegendKindLine, 200), (E{0xFFFF, 0xFF000008, 263}));
    EXPECT_EQ(entry(kLegendKindArea, 300), (E{0xFFFF, 0xFF000008, 263}));
    EXPECT_EQ(entry(kLegendKindLine, 201), (E{77, 0xFF000003, 258}));
    EXPECT_EQ(entry(kLegendKindArea, 301), (E{61, 0xFFFFFF, 4}));
    EXPECT_EQ(Table(part, kLegendKindArea).Entries().count(302), 0u);
    EXPECT_EQ(Table(part, kLegendKindPoint).Entries().size(), 1u);
    EXPECT_EQ(Table(part, kLegendKindLine).Entries().size(), 2u);
    EXPECT_EQ(Table(part, kLegendKindArea).Entries().size(), 2u);
    EXPECT_EQ(services_.script.compactions, 3);
    EXPECT_TRUE(services_.script.loads.empty());
}

TEST_F(LegendPart, InstallMakesMapRecordsCreateTheLegendPart)
{
    CLegendPart::Install();
    CMapRecord record;
    CMapRecord::CreatePart(record, CMapRecord::kPartLegendHandler);
    CLegendHandler::SetFactory(nullptr);
    ASSERT_NE(record.parts, nullptr);
    EXPECT_NE(dynamic_cast<CLegendPart*>(record.parts->legend), nullptr);
}

}  // namespace
