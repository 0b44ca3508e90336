// A map's layer lines in the plain, styled and common formats, from text and ".dat" files: the
// names with the add-on prefix rule, the files each layer opens, queue sizes, data-base
// references and visibility; the colours and semantic types of the styled lines.
#include "CEngLayerRecord.h"
#include "CMapConfig.h"
#include "CMapEngine.h"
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

enum class Format { Plain, Styled, CommonPlain, CommonStyled };

constexpr uint16_t kFirstLayer = 3;
constexpr int kAllFiles = 7;
constexpr int kNoRoutingFile = 3;

struct Layer {
    std::string name;
    int16_t dbReference;
    uint16_t queue;
    uint8_t visible;
    int files;
};

struct Case {
    const char* what;
    Format format;
    uint16_t map;
    std::vector<IniKey> mainLayers;   // [LAYERS] of the main file
    std::vector<IniKey> poiLayers;    // [LAYERS] of the POI file; none: no POI file
    std::vector<std::string> stems;   // written with all three files
    std::vector<std::string> files;   // further single files
    int result;
    std::vector<Layer> layers;        // the first layers of the map, as read
};

class MapConfigLayers : public cvnConfigTesting::MapLayersTest {
protected:
    CMapConfig* MakeMap(const Case& c, IniForm form)
    {
        IniContent main;
        if (c.format == Format::CommonPlain || c.format == Format::CommonStyled) {
            main.sections.push_back({"COMMON_INI_FORMAT", {{"USE_COMMON_INI_FORMAT", "1"}}});
        }
        if (!c.poiLayers.empty()) {
            main.sections.push_back({"POI", {{"POI_CONFIG", "poi.ini"}}});
        }
        main.sections.push_back({"LAYERS", c.mainLayers});
        std::vector<ContainerFile> files = IniFiles("lay_info", main, form);
        if (!c.poiLayers.empty()) {
            for (ContainerFile& file : IniFiles("poi", {{{"LAYERS", c.poiLayers}}}, form)) {
                files.push_back(file);
            }
        }
        for (ContainerFile& file : LayerFiles(c.stems)) {
            files.push_back(file);
        }
        for (const std::string& name : c.files) {
            files.push_back({name, "x"});
        }
        EngSetDeviceFlag(c.format == Format::CommonPlain ? 0 : 1);
        return Make(files, c.map, kFirstLayer);
    }
};

TEST_F(MapConfigLayers, LayerLinesOfEachFormatFillTheLayerRecords)
{
    const std::string name559(559, 'N');
    const std::string name560(560, 'N');
    const std::string stem252(252, 's');
    const Case cases[] = {
        {"plain base map keeps numeric prefixes", Format::Plain, 0,
         {{"NUMBER", "2"}, {"0", "12_ROADS roads"}, {"1", "LAKES lakes"}}, {}, {"roads", "lakes"}, {}, 1,
         {{"12_ROADS", -1, 20, 0, kAllFiles}, {"LAKES", -1, 20, 0, kAllFiles}}},
        {"plain add-on takes its first prefix off; another prefix or a letter keeps the name", Format::Plain, 2,
         {{"NUMBER", "4"},
          {"0", "12_ROADS roads"},
          {"1", "13_RIVERS rivers"},
          {"2", "12_AREAS areas"},
          {"3", "A1_LAKES lakes"},
          {"SIZEQUEUES", "5 6"},
          {"DB_REF", "3 40000 -2"}},
         {}, {"rivers", "areas", "lakes"}, {"roads.lay", "roads.clt"}, 1,
         {{"ROADS", 3, 5, 0, kNoRoutingFile},
          {"13_RIVERS", -1, 6, 0, kAllFiles},
          {"AREAS", -1, 20, 0, kAllFiles},
          {"A1_LAKES", -1, 20, 0, kAllFiles}}},
        {"plain POI layers: their own queue sizes and visibility, the POI index", Format::Plain, 0,
         {{"NUMBER", "3"},
          {"0", "A a"},
          {"1", "B b"},
          {"2", "C c"},
          {"SIZEQUEUES", "5 6 7 8"},
          {"LAYERSVISIBILITY", "2 0 5"}},
         {{"NUMBER", "3"}, {"0", "D d"}, {"1", "E e"}, {"2", "F f"}, {"SIZEQUEUES", "9"}, {"LAYERSVISIBILITY", "1 1"}},
         {"a", "b", "c", "d", "e", "f"}, {}, 1,
         {{"A", -1, 5, 1, kAllFiles},
          {"B", -1, 6, 0, kAllFiles},
          {"C", -1, 7, 0, kAllFiles},
          {"D", 0, 9, 0, kAllFiles},
          {"E", 0, 20, 1, kAllFiles},
          {"F", 0, 20, 1, kAllFiles}}},
        {"plain: a missing line fails; the layers before it stay", Format::Plain, 0,
         {{"NUMBER", "2"}, {"0", "A a"}}, {}, {"a"}, {}, 0, {{"A", 0, 0, 0, kAllFiles}}},
        {"plain: an over-long name fails the line", Format::Plain, 0, {{"NUMBER", "1"}, {"0", name560 + " a"}}, {},
         {"a"}, {}, 0, {}},
        {"styled add-on: prefix rule, stem holding '.', negative reference, missing .rt", Format::Styled, 1,
         {{"NUMBER", "3"},
          {"POI_INDEX", "4"},
          {"0", StyledLine("07_PARKS parks.v2 30 1 -4", "GREEN road")},
          {"1", StyledLine("_TOP top 12 0 5", "RED river")},
          {"2", StyledLine("A1_X x 0 2 7", "BLUE lake")}},
         {{"NUMBER", "1"}, {"0", StyledLine("SHOPS shops 10 1 9", "RED road")}}, {"top", "x", "shops"},
         {"parks.v2.lay", "parks.clt"}, 1,
         {{"PARKS", -1, 30, 1, kNoRoutingFile},
          {"TOP", 5, 12, 0, kAllFiles},
          {"A1_X", 7, 0, 1, kAllFiles},
          {"SHOPS", 4, 10, 1, kAllFiles}}},
        {"styled: the .clt of a dotted stem is named by its part before the '.'", Format::Styled, 0,
         {{"NUMBER", "1"}, {"0", StyledLine("P parks.v2 1 1 0", "GREEN road")}}, {}, {},
         {"parks.v2.lay", "parks.v2.clt", "parks.v2.rt"}, 0, {}},
        {"styled: a name at the limit is read", Format::Styled, 0,
         {{"NUMBER", "1"}, {"0", StyledLine(name559 + " a 1 1 0", "GREEN road")}}, {}, {"a"}, {}, 1,
         {{name559, 0, 1, 1, kAllFiles}}},
        {"common add-on: prefix taken off, a negative reference repeats the one before", Format::CommonPlain, 1,
         {{"NUMBER", "3"}, {"0", "09_ROADS roads 15 3 -3"}, {"1", "RIVERS rivers 16 0 2"}, {"2", "LAKES lakes 17 1 -1"}},
         {}, {"roads", "rivers", "lakes"}, {}, 1,
         {{"ROADS", -1, 15, 3, kAllFiles}, {"RIVERS", 2, 16, 0, kAllFiles}, {"LAKES", 2, 17, 1, kAllFiles}}},
        {"common: a missing .rt fails", Format::CommonStyled, 0,
         {{"NUMBER", "2"}, {"0", "ROADS roads 15 1 2"}, {"1", "LAKES lakes 17 1 4"}}, {}, {"roads"},
         {"lakes.lay", "lakes.clt"}, 0, {{"ROADS", 2, 15, 1, kAllFiles}}},
        {"common: an over-long stem fails the line", Format::CommonPlain, 0,
         {{"NUMBER", "1"}, {"0", "A " + stem252 + " 1 1 0"}}, {}, {}, {}, 0, {}},
    };
    for (const IniForm form : {IniForm::Text, IniForm::Dat}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (form == IniForm::Dat ? " (.dat)" : " (text)"));
            CMapConfig* config = MakeMap(c, form);
            ASSERT_NE(config, nullptr);
            EXPECT_EQ(config->LoadLayers(data_), c.result);
            for (size_t i = 0; i < c.layers.size(); ++i) {
                SCOPED_TRACE("layer " + std::to_string(i));
                const Layer& want = c.layers[i];
                const uint32_t layer = kFirstLayer + static_cast<uint32_t>(i);
                const CEngLayerRecord& record = data_.layerRecords[layer];
                EXPECT_EQ(Name(layer), want.name);
                EXPECT_EQ(OpenFiles(layer), want.files);
                EXPECT_EQ(record.mapNumber, c.map);
                if (c.result == 1) {
                    EXPECT_EQ(record.dbReference, want.dbReference);
                    EXPECT_EQ(data_.queueSizes[layer], want.queue);
                    EXPECT_EQ(data_.visibility[layer], want.visible);
                }
            }
            // Layers of the map data outside the map are left alone.
            EXPECT_EQ(data_.layerRecords[kFirstLayer - 1].name, nullptr);
            EXPECT_EQ(OpenFiles(kFirstLayer - 1), 0);
        }
    }
}

TEST_F(MapConfigLayers, PlainAddOnMapKeepsItsPrefixAndWhichNamesLostIt)
{
    CMapConfig* config =
        MakeMap({"", Format::Plain, 1,
                 {{"NUMBER", "3"}, {"0", "LAKES lakes"}, {"1", "12_ROADS roads"}, {"2", "13_RIVERS rivers"}},
                 {}, {"lakes", "roads", "rivers"}, {}, 1, {}},
                IniForm::Text);
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->LoadLayers(data_), 1);
    auto* plain = dynamic_cast<CMapConfigPlain*>(config);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(plain->layerNamePrefix, nullptr);
    EXPECT_STREQ(plain->layerNamePrefix, "12");
    EXPECT_EQ(std::vector<uint32_t>(plain->prefixTaken, plain->prefixTaken + 3), (std::vector<uint32_t>{0, 1, 0}));
    // Equal names share one pooled text.
    EXPECT_EQ(names_.Intern("ROADS"), data_.layerRecords[kFirstLayer + 1].name);
    // The plain format knows no semantic types.
    EXPECT_EQ(data_.layerRecords[kFirstLayer].semanticType, CEngLayerRecord::kNoType);
    EXPECT_EQ(data_.layerRecords[kFirstLayer].typeCode, CEngLayerRecord::kNoType);
}

TEST_F(MapConfigLayers, StyledColoursAndTypesComeFromTheLineOrTheColourTables)
{
    struct Style {
        uint32_t colour;
        uint16_t colour4;
        uint32_t marineColour;
        uint16_t type;
        uint16_t marineType;
    };
    struct StyleCase {
        const char* what;
        std::vector<std::pair<uint32_t, LegendStyleEntry>> colours;   // entries by map-local layer
        std::vector<std::pair<uint32_t, LegendStyleEntry>> marine;
        std::vector<std::string> styles;   // colour and type names per layer
        uint16_t colourFlag;
        std::vector<Style> layers;
    };
    const StyleCase cases[] = {
        {"names only, all of the device's palette", {}, {}, {"BLACK road", "DARK_GRAY river"}, 1,
         {{0x000000, 7, 0x000000, 3, 3}, {0x606060, 6, 0x606060, 16, 16}}},
        {"a colour outside the device's palette", {}, {}, {"BLACK road", "BLUE unknown"}, 0,
         {{0x000000, 7, 0x000000, 3, 3}, {0xFF0000, 8, 0xFF0000, 0, 0}}},
        {"table entries replace the line's colour and type", {{1, {24, 0x123456, 5}}}, {{0, {16, 0xABCDEF, 9}}},
         {"BLACK road", "RED river"}, 0, {{0x000000, 7, 0xABCDEF, 3, 16}, {0x123456, 5, 0x123456, 24, 24}}},
        {"an entry of style 0 is an entry", {{0, {0, 0x111111, 6}}}, {}, {"BLACK road"}, 0,
         {{0x111111, 6, 0x111111, 0, 0}}},
    };
    for (const Format format : {Format::Styled, Format::CommonStyled}) {
        for (const StyleCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (format == Format::Styled ? " (styled)" : " (common styled)"));
            legend_.script = {};
            legend_.script.entries["LAY_COLOR"] = c.colours;
            legend_.script.entries["LAY_COLOR4BITS"] = c.marine;
            std::vector<IniKey> lines{{"NUMBER", std::to_string(c.styles.size())}};
            std::vector<IniKey> render;
            std::vector<std::string> stems;
            for (size_t i = 0; i < c.styles.size(); ++i) {
                const std::string stem = "l" + std::to_string(i);
                stems.push_back(stem);
                lines.push_back({std::to_string(i), format == Format::Styled
                                                        ? StyledLine("L " + stem + " 1 1 0", c.styles[i])
                                                        : "L " + stem + " 1 1 0"});
                render.push_back({std::to_string(i), c.styles[i]});
            }
            std::vector<ContainerFile> files = LayerFiles(stems);
            IniContent main{{{"LAYERS", lines}}};
            if (format == Format::CommonStyled) {
                main.sections.insert(main.sections.begin(), IniSection{"COMMON_INI_FORMAT",
                                                                       {{"USE_COMMON_INI_FORMAT", "1"},
                                                                        {"UNIT_INI_FILE_REF", "unit.ini"}}});
                files.push_back({"unit.ini", cvnMapTesting::CIniTextWriter::Build({{{"LAYER_TO_RENDER", render}}})});
            }
            for (ContainerFile& file : IniFiles("lay_info", main, IniForm::Text)) {
                files.push_back(file);
            }
            CMapConfig* config = Make(files, 0, kFirstLayer);
            ASSERT_NE(config, nullptr);
            ASSERT_EQ(config->LoadLayers(data_), 1);
            EXPECT_EQ(config->layerColourFlag, c.colourFlag);
            for (size_t i = 0; i < c.layers.size(); ++i) {
                SCOPED_TRACE("layer " + std::to_string(i));
                const CEngLayerRecord& record = data_.layerRecords[kFirstLayer + i];
                const Style& want = c.layers[i];
                EXPECT_EQ(record.colour, want.colour);
                EXPECT_EQ(record.defaultColour, want.colour);
                EXPECT_EQ(record.colour4, want.colour4);
                EXPECT_EQ(record.marineColour, want.marineColour);
                EXPECT_EQ(record.semanticType, want.type);
                EXPECT_EQ(record.anyKindSemanticType, want.type);
                EXPECT_EQ(record.marineSemanticType, want.marineType);
            }
            // Both tables come from the file of the platform's colours.
            const std::vector<cvnLegendTesting::TableLoad> loads = {{"COLORS4BITS", "LAY_COLOR", false},
                                                                    {"MARINE_MODE", "LAY_COLOR4BITS", false}};
            EXPECT_EQ(legend_.script.loads, loads);
        }
    }
}

TEST_F(MapConfigLayers, CommonStyledWithoutSettingsFileLeavesColoursUnset)
{
    EngSetDeviceFlag(1);
    std::vector<ContainerFile> files = LayerFiles({"a"});
    for (ContainerFile& file :
         IniFiles("lay_info",
                  {{{"COMMON_INI_FORMAT", {{"USE_COMMON_INI_FORMAT", "1"}, {"UNIT_INI_FILE_REF", "absent.ini"}}},
                    {"LAYERS", {{"NUMBER", "1"}, {"0", "A a 1 1 0"}}}}},
                  IniForm::Text)) {
        files.push_back(file);
    }
    CMapConfig* config = Make(files, 0, kFirstLayer);
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->LoadLayers(data_), 1);
    EXPECT_EQ(data_.layerRecords[kFirstLayer].colour, 0xFFFFFFFFu);
    EXPECT_EQ(config->layerColourFlag, 1);
    EXPECT_TRUE(legend_.script.loads.empty());
}

TEST_F(MapConfigLayers, LayersOutsideTheMapDataFailBeforeAnythingIsWritten)
{
    std::vector<ContainerFile> files = LayerFiles({"a", "b"});
    for (ContainerFile& file :
         IniFiles("lay_info", {{{"LAYERS", {{"NUMBER", "2"}, {"0", "A a"}, {"1", "B b"}}}}}, IniForm::Text)) {
        files.push_back(file);
    }
    CMapConfig* config = Make(files, 0, 0);
    ASSERT_NE(config, nullptr);
    config->firstLayer = 1;   // its second layer would lie beyond the two of the map data
    EXPECT_EQ(config->LoadLayers(data_), 0);
    EXPECT_EQ(data_.layerRecords[1].name, nullptr);
}

}  // namespace
