// A styled map opened through the production start-up gets its legend part with the style
// tables of its colour section, its layers the legend's draw styles; closing the maps takes
// the legend's services out again.
#include "CEngLayerRecord.h"
#include "CIniTextWriter.h"
#include "CMapData.h"
#include "CMapRecord.h"
#include "CTwoMapSetWriter.h"
#include "ILegendPart.h"
#include "ILegendServices.h"
#include "MapDbSetTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cvnMapTesting::IniContent;
using cvnMapTesting::IniSection;

// Engine layers 0 to 3 are the styled base map's, 4 the plain add-on's.
const cvnMapTesting::TwoMapLayer kLayers[] = {
    {"Lake_Shore", 12, {{0, {{100, 100}, {400, 100}, {400, 400}, {100, 400}}}}},
    {"Highway_A1", 13, {{0, {{50, 50}, {950, 500}}}}},
    {"Mill_Street", 13, {{0, {{100, 900}, {800, 200}}}}},
    {"Icons", 11, {{0, {{200, 200}}}}},
    {"Extra", 13, {{0, {{0, 500}, {1000, 520}}}}},
};
constexpr uint16_t kLayerCount = 5;

// A styled layer line: name, stem, queue size, visibility, data-base reference, the 30 scale
// values, colour and semantic type.
std::string StyledLine(const char* name, int layer, const char* colour)
{
    std::string line = std::string(name) + " L" + std::to_string(layer) + " 20 1 -1";
    for (int i = 0; i < 30; ++i)
        line += " 0";
    return line + " " + colour + " NONE";
}

// The base map's configuration in the styled form, with the legend's attribute-to-icon keys:
// no point entries, so the points come from the marine keys; more sections after them.
std::string StyledConfiguration(const std::vector<IniSection>& more = {})
{
    IniSection layers{"LAYERS", {{"NUMBER", "4"}}};
    const char* colours[] = {"BLACK", "BLACK", "LIGHT_GRAY", "WHITE"};
    for (int l = 0; l < 4; ++l)
        layers.keys.push_back({std::to_string(l), StyledLine(kLayers[l].name, l, colours[l])});
    const std::string box = "8.0 8.01 47.0 47.01";
    IniContent ini{{layers,
                          {"COLORS4BITS",
                           {{"ATTR2LINE", "1 5 RED 33"}, {"ATTR2AREA", "1 3 BLUE 12"}, {"MARINE_CAT2ICON", "1 7 40"}}},
                          {"MAP_INFO", {{"BND_BOX", box}}},
                          {"LIMITRECTANGLE", {{"BOUNDRECT", box}}},
                          {"TRANSFORMCOORD", {{"MINMAXNATIVEZOOM", "500000 100"}}},
                          {"COPYRIGHT", {{"1", "c"}}}}};
    ini.sections.insert(ini.sections.end(), more.begin(), more.end());
    return cvnMapTesting::CIniTextWriter::Build(ini);
}

class LegendStartupTest : public cvnMapTesting::MapDbSetTest {
protected:
    void Open(const std::vector<IniSection>& more = {})
    {
        cvnMapTesting::TwoMapSet set;
        set.base = {kLayers[0], kLayers[1], kLayers[2], kLayers[3]};
        set.addOn = {kLayers[4]};
        cvnMapTesting::MapSet written = cvnMapTesting::CTwoMapSetWriter::Build(set);
        written.maps[0].configuration = StyledConfiguration(more);
        OpenWritten(written, kLayerCount);
    }
    static CMapData& Data() { return CMapEngine::Instance()->MapData(); }
};

TEST_F(LegendStartupTest, AStyledMapIsDrawnWithItsLegendsStylesAndTheClosedMapsLeaveNoServices)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_GE(Data().mapCount, 1);
    ASSERT_NE(Data().mapRecords[0].parts, nullptr);
    ILegendPart* legend = Data().mapRecords[0].parts->legend;
    ASSERT_NE(legend, nullptr) << "no legend part for the styled map";
    EXPECT_NE(LegendGetServices(), nullptr);

    struct Case {
        uint16_t code;
        int kind;
        uint16_t style;
        uint32_t colour;
        uint16_t colour4;
    };
    const Case cases[] = {
        {5, kLegendKindLine, 33, 0x0000FF, 11},
        {3, kLegendKindArea, 12, 0xFF0000, 8},
        {7, kLegendKindPoint, 40, 0xFFFFFFFF, 7},   // point form: no colours of its own
        {6, kLegendKindLine, 0xFFFF, 0xFFFFFFFF, 7},
    };
    for (const Case& c : cases) {
        uint32_t colour = 0xFFFFFFFF;
        uint16_t colour4 = 7;
        EXPECT_EQ(legend->MapCode(c.code, c.kind, 0xFFFF, &colour, &colour4, 1, 0), c.style) << c.code;
        EXPECT_EQ(colour, c.colour) << c.code;
        EXPECT_EQ(colour4, c.colour4) << c.code;
    }

    // Water 8, a ranked road 11, a street 7; the point layer keeps its own white; the plain
    // add-on's layers all 7.
    const uint16_t styled[] = {8, 11, 7, 4, 7};
    for (uint16_t l = 0; l < kLayerCount; ++l)
        EXPECT_EQ(Data().layerRecords[l].colour4, styled[l]) << Data().layerRecords[l].name;

    CloseMaps();
    EXPECT_EQ(LegendGetServices(), nullptr);
}

// A counted legend names the map's feature types: every (record kind, code) member of a listed
// type takes the entry's style and colour in the table of its kind; members of types the
// legend does not list, and codes of other kinds, keep none.
TEST_F(LegendStartupTest, ACountedLegendStylesTheMembersOfTheMapsFeatureTypes)
{
    ASSERT_NO_FATAL_FAILURE(Open({{"FEATURE_TYPES",
                                   {{"NUMBER", "2"},
                                    {"0", "!Roads! 2 13 4 12 9"},
                                    {"1", "!Lakes! 1 12 7"},
                                    {"LEGEND", "2 0 RED 21 5 GREEN 3"}}}}));
    ASSERT_GE(Data().mapCount, 1);
    ASSERT_NE(Data().mapRecords[0].parts, nullptr);
    ILegendPart* legend = Data().mapRecords[0].parts->legend;
    ASSERT_NE(legend, nullptr);
    struct Case {
        uint16_t code;
        int kind;
        uint16_t style;
        uint32_t colour;
    };
    const Case cases[] = {
        {4, kLegendKindLine, 21, 0x0000FF},
        {9, kLegendKindArea, 21, 0x0000FF},
        {7, kLegendKindArea, 0xFFFF, 0xFFFFFFFF},   // Lakes: not in the legend
        {9, kLegendKindLine, 0xFFFF, 0xFFFFFFFF},   // an area code of Roads only
    };
    for (const Case& c : cases) {
        uint32_t colour = 0xFFFFFFFF;
        uint16_t colour4 = 7;
        EXPECT_EQ(legend->MapCode(c.code, c.kind, 0xFFFF, &colour, &colour4, 1, 0), c.style) << c.kind << "/" << c.code;
        EXPECT_EQ(colour, c.colour) << c.kind << "/" << c.code;
    }
    CloseMaps();
}

}  // namespace
