// Colour names and the built-in layer classes: the whole name table, the custom-colour rule,
// and water, park and road recognition from semantic type, class name and layer name.
#include "LegendColors.h"
#include "LegendDoubles.h"
#include "LegendLayerClass.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

namespace {

TEST(LegendColors, NamesGiveTheirColourAndFourBitColour)
{
    const struct {
        const char* name;
        uint32_t color;
        uint16_t color4;
    } cases[] = {
        {"BLACK", 0x000000, 7},
        {"LIGHT_GRAY", 0xB0B0B0, 5},
        {"DARK_GRAY", 0x606060, 6},
        {"WHITE", 0xFFFFFF, 4},
        {"BLUE", 0xFF0000, 8},
        {"GREEN", 0x008000, 9},
        {"DARK_BLUE", 0x8B0000, 10},
        {"RED", 0x0000FF, 11},
        {"YELLOW", 0x00FFFF, 12},
        {"ORANGE", 0xFF000001, 13},
        {"CYAN", 0xFF000002, 14},
        {"BROWN", 0xFF000003, 15},
        {"PAIL_YELLOW", 0xFF000004, 16},
        {"PAIL_GREEN", 0xFF000005, 17},
        {"DARK_RED", 0xFF000006, 18},
        {"MAGENTA", 0xFF00FF, 19},
        {"TOPO_THICK_COLOR", 0xFF000007, 262},
        {"TOPO_THIN_COLOR", 0xFF000008, 263},
        {"CUST_COLOR1", 0xFF000001, 256},
        {"CUST_COLOR3", 0xFF000003, 258},
        {"CUST_COLOR6", 0xFF000006, 261},
        // Custom numbers outside 1-6, a bare prefix and other spellings are unknown names.
        {"CUST_COLOR7", 0xFFFFFF, 4},
        {"CUST_COLOR0", 0xFFFFFF, 4},
        {"CUST_COLOR16", 0xFFFFFF, 4},
        {"CUST_COLOR", 0xFFFFFF, 4},
        {"cust_color2", 0xFFFFFF, 4},
        {"black", 0xFFFFFF, 4},
        {"BLACK ", 0xFFFFFF, 4},
        {"PURPLE", 0xFFFFFF, 4},
        {"", 0xFFFF, 7},
        {nullptr, 0xFFFF, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
        EXPECT_EQ(LegendColorFromName(c.name), c.color);
        EXPECT_EQ(LegendColor4BitFromName(c.name), c.color4);
    }
    EXPECT_EQ(LegendFallbackColor(1), 0xC0F0F0u);
    EXPECT_EQ(LegendFallbackColor(0), 0x008000u);
}

LegendLayerFacts Facts(int kind, uint16_t type, const char* className, const char* name)
{
    LegendLayerFacts facts;
    facts.recordKind = kind;
    facts.semanticType = type;
    facts.className = className;
    facts.name = name;
    return facts;
}

TEST(LegendLayerClass, WaterParksAndRoadsAreRecognised)
{
    constexpr int kPoint = kLegendKindPoint;
    constexpr int kArea = kLegendKindArea;
    constexpr int kLine = kLegendKindLine;
    const struct {
        const char* what;
        LegendLayerFacts facts;
        uint32_t expected;
    } cases[] = {
        {"water line types 15-18", Facts(kLine, 15, "Other", "x"), kLegendClassWater},
        {"", Facts(kLine, 18, nullptr, nullptr), kLegendClassWater},
        {"type 15 is water only as a line", Facts(kArea, 15, "Other", "x"), 0},
        {"type 24 in any kind", Facts(kPoint, 24, "Other", "x"), kLegendClassWater},
        {"class Hydrography", Facts(kArea, 1, "Hydrography", "x"), kLegendClassWater},
        {"class by its first five characters", Facts(kPoint, 1, "WATERWAYS_2", "x"), kLegendClassWater},
        {"class shorter than five", Facts(kArea, 1, "Wate", "x"), 0},
        {"Hydr after a three-character prefix", Facts(kArea, 1, "01_Hydro", "x"), kLegendClassWater},
        {"Hydr prefixed but shorter than seven", Facts(kArea, 1, "01_Hyd", "x"), 0},
        {"a water word in the name", Facts(kArea, 1, "Other", "Riverbank path"), kLegendClassWater},
        {"water words ignore case", Facts(kPoint, 1, "Other", "deep sea"), kLegendClassWater},
        {"water before road", Facts(kLine, 2, "Road", "Lake road"), kLegendClassWater},
        {"park area type 23", Facts(kArea, 23, "Other", "x"), kLegendClassPark},
        {"park classes", Facts(kArea, 1, "Parks", "x"), kLegendClassPark},
        {"", Facts(kArea, 1, "Park.", "x"), kLegendClassPark},
        {"Park after a prefix", Facts(kArea, 1, "07_Parkland", "x"), kLegendClassPark},
        {"a longer class is no park class", Facts(kArea, 1, "Parking", "x"), 0},
        {"park classes count for areas only", Facts(kPoint, 23, "Park", "x"), 0},
        {"freeway types", Facts(kLine, 40, "Other", "x"), 0x0C},
        {"highway types", Facts(kLine, 37, "Other", "x"), 0x14},
        {"main road types", Facts(kLine, 5, "Other", "x"), 0x44},
        {"street types", Facts(kLine, 47, "Other", "x"), 0x84},
        {"road classes keep the road flag", Facts(kLine, 12, "Transport_Network", "x"), 0x44},
        {"", Facts(kLine, 2, "Roads", "x"), 0x0C},
        {"", Facts(kLine, 6, "03_Roadway", "x"), 0x84},
        {"other types decide by name: Main Street", Facts(kLine, 99, "Other", "Main Street"), 0x84},
        {"Hwy", Facts(kLine, 99, "Other", "HWY 5"), 0x14},
        {"Fwy before Road", Facts(kLine, 99, "Other", "Fwy road"), 0x0C},
        {"Freeway", Facts(kLine, 99, "Other", "Pacific Freeway"), 0x0C},
        {"Road", Facts(kLine, 99, "Other", "Ring road"), 0x44},
        {"Trail", Facts(kLine, 99, "Other", "Trail"), 0x04},
        {"no road word", Facts(kLine, 99, "Other", "Path"), 0x04},
        {"road flags only for lines", Facts(kPoint, 5, "Other", "Main Street"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ClassifyFeatureType(c.facts), c.expected)
            << (c.facts.className ? c.facts.className : "") << " / " << (c.facts.name ? c.facts.name : "");
    }
    EXPECT_EQ(RoadWordIndex("Old Highway 1"), 2);
    EXPECT_EQ(RoadWordIndex(nullptr), -1);
}

TEST(LegendLayerClass, WordSearchIgnoresCaseAndTakesTheEndAsBlank)
{
    const struct {
        const char* text;
        const char* word;
        bool found;
    } cases[] = {
        {"Big LAKE", "lake", true},  {"xSeax", "SEA", true}, {"Lak", "Lake", false}, {"Lake", "Lake ", true},
        {"Lake", "Lake x", false},   {"", "Sea", false},      {nullptr, "Sea", false}, {"Se", "Sea", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LegendTextContainsNoCase(c.text, c.word), c.found) << (c.text ? c.text : "(null)") << " / " << c.word;
    }
    EXPECT_TRUE(LegendTextEqualNoCase("ROADS", "roads"));
    EXPECT_FALSE(LegendTextEqualNoCase("Road", "Roads"));
    EXPECT_TRUE(LegendTextEqualNoCase("Roadway", "ROAD", 4));
}

TEST(LegendLayerClass, LayersOfTheOpenMapAreClassifiedThroughTheServices)
{
    EXPECT_EQ(ClassifyFeatureType(3u), 0u);
    cvnLegendTesting::FakeLegendServices services;
    services.layers[3] = Facts(kLegendKindArea, 23, "Other", "x");
    LegendSetServices(&services);
    EXPECT_EQ(ClassifyFeatureType(3u), static_cast<uint32_t>(kLegendClassPark));
    EXPECT_EQ(ClassifyFeatureType(4u), 0u);
    LegendSetServices(nullptr);
}

}  // namespace
