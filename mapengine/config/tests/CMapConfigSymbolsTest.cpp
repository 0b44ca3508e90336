// A map's colours, symbols, icons and marine types over written map containers: hex colours,
// the styled parts' user and contour colours and type codes, the superlayer and navaids values,
// marine types from GA_INFO lines and from the fixed semantic types (an absent name marks
// nothing), the POI icon map text and custom icons through a double of the icon services.
#include "CEngLayerRecord.h"
#include "CMapConfig.h"
#include "CMapRecord.h"
#include "CMarineTypeMap.h"
#include "IMapIconServices.h"
#include "ILegendPart.h"
#include "MapLayersFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using cvnConfigTesting::IniFiles;
using cvnConfigTesting::IniForm;
using cvnConfigTesting::StyledLine;
using cvnMapTesting::ContainerFile;
using cvnMapTesting::IniContent;
using cvnMapTesting::IniKey;
using cvnMapTesting::IniSection;

namespace {

constexpr int32_t kGreen = 0x008000;

// Feature types by (semantic code, kind): code 0 has types 40 and 41 of kind 11, code 5 type 7
// of kind 13.
class FakeLegendPart final : public ILegendPart {
public:
    int FindCodes(uint16_t style, int kind, uint16_t* codes, int max) override
    {
        asked.push_back(style);
        int count = 0;
        if (style == 0 && kind == 11) {
            for (uint16_t code : {uint16_t{40}, uint16_t{41}}) {
                if (count < max) {
                    codes[count++] = code;
                }
            }
        } else if (style == 5 && kind == 13 && max > 0) {
            codes[count++] = 7;
        }
        return count;
    }
    std::vector<uint16_t> asked;
};

struct FakeIcons final : IMapCustomIcons {};

class FakeIconServices final : public IMapIconServices {
public:
    void* GetPoiPart(CMapRecord&) override { return hasPoiPart ? this : nullptr; }
    bool ApplyPoiIconMap(const char* text, uint16_t map, const void*, bool bySubcategory, void*) override
    {
        applied = text;
        appliedMap = map;
        subcategories = bySubcategory;
        return applyResult;
    }
    IMapCustomIcons* LoadCustomIcons(CIniFile&, const void*, uint16_t, void*) override { return new FakeIcons; }

    bool hasPoiPart = true;
    bool applyResult = true;
    std::string applied;
    uint16_t appliedMap = 0;
    bool subcategories = false;
};

class MapSymbols : public cvnConfigTesting::MapLayersTest {
protected:
    void TearDown() override
    {
        EngSetMapIconServices(nullptr);
        MapLayersTest::TearDown();
    }
    // A map of three layers (styled lines unless plain) whose main file holds the sections; a
    // POI file with its own sections when given.
    CMapConfig* MakeMap(bool styled, std::vector<IniSection> sections, std::vector<IniSection> poi = {},
                        uint16_t mapNumber = 0)
    {
        IniSection layers{"LAYERS", {{"NUMBER", "3"}}};
        for (int i = 0; i < 3; ++i) {
            const std::string head = "L" + std::to_string(i) + " l" + std::to_string(i);
            layers.keys.push_back({std::to_string(i), styled ? StyledLine(head + " 1 1 0", "RED road") : head});
        }
        IniContent main{{layers}};
        main.sections.insert(main.sections.end(), sections.begin(), sections.end());
        std::vector<ContainerFile> files = IniFiles("lay_info", main, IniForm::Text);
        if (!poi.empty()) {
            main.sections.push_back({"POI", {{"POI_CONFIG", "poi.ini"}}});
            files = IniFiles("lay_info", main, IniForm::Text);
            for (const ContainerFile& file : IniFiles("poi", {poi}, IniForm::Text)) {
                files.push_back(file);
            }
        }
        CMapConfig* config = Make(files, mapNumber, 0, 0, 2);
        if (config != nullptr) {
            const uint8_t kinds[] = {11, 13, 16};
            for (int i = 0; i < 3; ++i) {
                data_.layerRecords[i].recordKind = kinds[i];
            }
        }
        return config;
    }
    CMapRecord& Record() { return data_.mapRecords[config_->mapNumber]; }
};

TEST(HexColours, RedGoesToTheLowByte)
{
    const struct {
        const char* text;
        int32_t colour;
    } cases[] = {{"FF8000", 0x0080FF}, {"0xFF8000", 0x0080FF}, {"0X123456", 0x563412}, {"abcdef99", 0xEFCDAB},
                 {"FF800", -1},        {"0xFF80", -1},         {"", -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(ParseHexColor(c.text), c.colour) << c.text;
    }
    EXPECT_EQ(ParseHexDigits("zz1A-3", 6), 0x1A) << "skips to the first digit, stops at the next other character";
    EXPECT_EQ(ParseHexDigits("123456", 3), 0x123);
}

TEST_F(MapSymbols, StyledPartsColoursAndTypeCodes)
{
    CMapConfig* config = MakeMap(true, {{"COLORS4BITS",
                                         {{"DEFAULT_COMBO_ATTR", "3 1 river 2 lake 9 road"},
                                          {"MYCOLORS", "4 2 FF8000 7 112233 3 0x12 4 0x0000FF"},
                                          {"TOPO_THICK_COLOR", "12345"},
                                          {"TOPO_THIN_COLOR", "RED"}}},
                                        {"SYMBOLS", {{"SUPERLAYER_OFF", "9"}, {"NAVAIDS_RNG", "1 3 8"}}}},
                                 {}, 1);
    ASSERT_NE(config, nullptr);
    CMapRecord& record = Record();
    ASSERT_EQ(record.kind, CMapRecord::kKindDetail);
    ASSERT_EQ(config->InitMapInfoParts(record, data_), 1);
    EXPECT_EQ(record.superlayerOff, 9);
    EXPECT_EQ(record.navaidsRange[0], 3);
    EXPECT_EQ(record.navaidsRange[1], 8);
    EXPECT_EQ(data_.layerRecords[0].typeCode, 25) << "kind 11's default";
    EXPECT_EQ(data_.layerRecords[1].typeCode, 16) << "river, a line type";
    EXPECT_EQ(data_.layerRecords[2].typeCode, 0) << "lake is no type of kind 16";
    ASSERT_NE(record.parts, nullptr);
    EXPECT_EQ(std::vector<int32_t>(record.parts->userColours, record.parts->userColours + 6),
              (std::vector<int32_t>{-1, 0x0080FF, -1, 0xFF0000, -1, -1}));
    EXPECT_EQ(record.parts->thickContourColour, kGreen) << "five digits";
    EXPECT_EQ(record.parts->thinContourColour, 0x0000FF);

    // The base map reads no superlayer value; the plain form only creates the parts.
    config = MakeMap(true, {{"SYMBOLS", {{"SUPERLAYER_OFF", "9"}}}});
    Record().kind = CMapRecord::kRoleBase;   // as the information record gives it
    ASSERT_EQ(config->InitMapInfoParts(Record(), data_), 1);
    EXPECT_EQ(Record().superlayerOff, 0);
    config = MakeMap(false, {{"COLORS4BITS", {{"MYCOLORS", "1 1 FF8000"}}}});
    ASSERT_EQ(config->InitMapInfoParts(Record(), data_), 1);
    ASSERT_NE(Record().parts->legend, nullptr);
    EXPECT_EQ(Record().parts->userColours[0], -1);
    EXPECT_EQ(Record().parts->thinContourColour, kGreen);
}

TEST_F(MapSymbols, PlainMarineTypesFromGaInfoLines)
{
    CMarineTypeMap* map = new CMarineTypeMap;
    CMapConfig* config =
        MakeMap(false, {{"GA_INFO", {{"NUMBER", "3"}, {"0", "!DEPTH_SPT! 1 11 4"}, {"2", "!ANNOT! 1 11 6"}}}});
    config->LoadMarineTypes(*map, Record(), data_);
    EXPECT_EQ(map->GetCode(11, 4), kMarineDepthSpot);
    EXPECT_EQ(map->GetCode(11, 6), kMarineAnnotation) << "an empty line is skipped";
    map->Destroy();

    map = new CMarineTypeMap;
    config = MakeMap(false, {{"GA_INFO", {{"NUMBER", "0"}, {"0", "!DEPTH_SPT! 1 11 4"}}}});
    config->LoadMarineTypes(*map, Record(), data_);
    EXPECT_FALSE(map->IsModified());
    map->Destroy();
}

TEST_F(MapSymbols, StyledMarineTypesOnlyForNamesTheTableHolds)
{
    // Table 1 holds the line names; "TOPO_THICK" is code 5. No point names: code 0's feature
    // types stay ordinary.
    SemanticTypeEntry lines[] = {{"topo_thick", {0, 0}, 5}};
    types_.SetTable(lines, 1, 1);
    CMapConfig* config = MakeMap(true, {});
    ASSERT_EQ(config->InitMapInfoParts(Record(), data_), 1);
    auto* legend = new FakeLegendPart;
    delete Record().parts->legend;
    Record().parts->legend = legend;
    CMarineTypeMap* map = new CMarineTypeMap;
    config->LoadMarineTypes(*map, Record(), data_);
    EXPECT_EQ(map->GetCode(13, 7), kMarineIsoStatic);
    EXPECT_EQ(map->GetCode(11, 40), CMarineTypeMap::kNoCode);
    EXPECT_EQ(map->GetCode(11, 41), CMarineTypeMap::kNoCode);
    EXPECT_EQ(legend->asked, std::vector<uint16_t>{5});
    map->Destroy();
}

TEST_F(MapSymbols, PoiIconMapTextAndCustomIcons)
{
    FakeIconServices services;
    EngSetMapIconServices(&services);
    CMapConfig* config = MakeMap(true, {}, {{"LAYERS", {{"NUMBER", "1"}, {"0", StyledLine("P p 1 1 0", "RED road")},
                                                        {"POI_CATSCAT2ICON", "by sub"}, {"POI_CAT2ICON", "by cat"}}}});
    ASSERT_NE(config, nullptr);
    char* text = nullptr;
    ASSERT_EQ(config->GetPoiIconMapText(text), 6);
    EXPECT_STREQ(text, "by sub");
    ASSERT_EQ(config->LoadCustomIcons(nullptr, Record()), 1);
    EXPECT_EQ(services.applied, "by sub");
    EXPECT_TRUE(services.subcategories);
    EXPECT_NE(Record().customIcons, nullptr);

    config = MakeMap(true, {}, {{"LAYERS", {{"NUMBER", "1"}, {"0", StyledLine("P p 1 1 0", "RED road")},
                                            {"POI_CAT2ICON", "by cat"}}}}, 1);
    ASSERT_EQ(config->GetPoiIconMapText(text), 6);
    EXPECT_STREQ(text, "by cat");
    services.applyResult = false;
    EXPECT_EQ(config->LoadCustomIcons(nullptr, Record()), 0);
    EXPECT_FALSE(services.subcategories);
    EXPECT_EQ(services.appliedMap, 1);
    EXPECT_EQ(Record().customIcons, nullptr);
    services.applyResult = true;
    services.hasPoiPart = false;
    EXPECT_EQ(config->LoadCustomIcons(nullptr, Record()), 0);

    // Without a POI file there is no icon map; the plain classes have none at all.
    config = MakeMap(true, {{"LAYERS", {{"POI_CAT2ICON", "main"}}}});
    EXPECT_EQ(config->GetPoiIconMapText(text), 0);
    config = MakeMap(false, {}, {{"LAYERS", {{"NUMBER", "1"}, {"0", "P p"}, {"POI_CAT2ICON", "x"}}}});
    EXPECT_EQ(config->GetPoiIconMapText(text), 0);
    EXPECT_EQ(config->LoadCustomIcons(nullptr, Record()), 0);
}

}  // namespace
