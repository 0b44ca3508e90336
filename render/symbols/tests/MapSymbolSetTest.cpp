#include "MapImage.h"
#include "MapSymbolSet.h"
#include "SolidCanvas.h"
#include "cvnSkinStyles.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

TEST(MapSymbolSet, VariantsPerLevelAndTableBounds) {
    MapSymbolSet set(0);
    cvnSkin::LineStyle3 first, second;
    const cvnSkin::StyleRecord* levels[] = {&first, &second};
    SymbolVariants symbol{levels, 2};
    set.AllocSymbolTable(MapSymbolSet::kLine, 3);
    EXPECT_EQ(set.SetSymbol(MapSymbolSet::kLine, 1, &symbol), nullptr);
    EXPECT_EQ(set.SetSymbol(MapSymbolSet::kLine, 1, &symbol), &symbol) << "answers the previous";

    struct Case {
        int32_t level;
        const cvnSkin::StyleRecord* expected;
    } cases[] = {{0, nullptr}, {1, &first}, {2, &second}, {3, &second}, {-4, nullptr}};
    for (const Case& c : cases) {
        set.SetLevel(c.level);
        EXPECT_EQ(set.GetLineSymbol(1), c.expected) << c.level;
    }
    set.SetLevel(3);
    for (int32_t index : {-1, 0, 3, INT_MIN}) EXPECT_EQ(set.GetLineSymbol(index), nullptr) << index;
    EXPECT_EQ(set.GetAreaSymbol(0), nullptr) << "other tables are empty";
    for (int32_t index : {-1, 3}) EXPECT_EQ(set.SetSymbol(MapSymbolSet::kLine, index, &symbol), nullptr);
    EXPECT_EQ(set.SetSymbol(9, 0, &symbol), nullptr);

    set.AllocSymbolTable(MapSymbolSet::kLine, 0);
    EXPECT_EQ(set.SymbolCount(MapSymbolSet::kLine), 0);
    EXPECT_EQ(set.GetLineSymbol(1), nullptr);
    set.AllocSymbolTable(MapSymbolSet::kLine, -5);
    EXPECT_EQ(set.SymbolCount(MapSymbolSet::kLine), 0);
}

TEST(MapSymbolSet, LevelClearsTheRedrawRequest) {
    MapSymbolSet set(0);
    EXPECT_EQ(set.GetLevel(), 8);
    set.SetRedrawRequest(1);
    set.SetLevel(8);
    EXPECT_EQ(set.GetRedrawRequest(), 0) << "the same level still clears a request";
    set.SetLevel(5);
    EXPECT_EQ(set.GetLevel(), 5);
}

struct FakeClasses : MapClassSource {
    std::vector<MapClassDescription> classes;
    bool elevation = false;
    bool DescribeClass(int32_t index, MapClassDescription* out) override {
        if (index < 0 || index >= static_cast<int32_t>(classes.size())) return false;
        *out = classes[static_cast<size_t>(index)];
        return true;
    }
    bool HasElevation() override { return elevation; }
};

TEST(MapSymbolSet, ClassifiesByClassNames) {
    struct Case {
        MapClassDescription d;
        int32_t kind0, kind1;
    } cases[] = {
        {{1, "City Park", nullptr}, 23, 18},
        {{1, "Lake Park", nullptr}, 23, 18},  // parks are tested first
        {{1, nullptr, "parkland"}, 23, 18},
        {{1, "Inland water", nullptr}, 24, -1},
        {{1, "Coastline", "x"}, 24, -1},
        {{1, "River bank", nullptr}, -1, -1},  // rivers are water only as lines
        {{1, "LAKE", nullptr}, -1, -1},        // case-sensitive
        {{2, "River", nullptr}, 16, -1},
        {{2, "Hydrography", nullptr}, 16, -1},
        {{2, "Lake shore", nullptr}, -1, -1},
        {{2, "Park path", nullptr}, -1, -1},
        {{3, "Park", nullptr}, -1, -1},
        {{1, nullptr, nullptr}, -1, -1},
    };
    FakeClasses source;
    for (const Case& c : cases) source.classes.push_back(c.d);
    const int32_t n = static_cast<int32_t>(source.classes.size());

    MapSymbolSet byName(n);
    byName.ClassifyLayers(0, 0, &source, nullptr);
    MapSymbolSet flat(n);
    flat.ClassifyLayers(1, 0, &source, nullptr);
    source.elevation = true;
    MapSymbolSet relief(n);
    relief.ClassifyLayers(1, 0, &source, nullptr);
    for (int32_t i = 0; i < n; ++i) {
        const Case& c = cases[i];
        const std::string name = c.d.firstName ? c.d.firstName : "-";
        EXPECT_EQ(byName.GetClassOverride(-1, i), c.kind0) << name;
        EXPECT_EQ(relief.GetClassOverride(-1, i), c.kind1) << name;
        EXPECT_EQ(flat.GetClassOverride(-1, i), -1) << "no elevation: " << name;
    }
    EXPECT_EQ(byName.GetClassOverride(7, n), 7);
    EXPECT_EQ(byName.GetClassOverride(7, -1), 7);

    uint8_t options[3] = {9, 9, 9};
    byName.ClassifyLayers(2, 0, &source, options);
    byName.ClassifyLayers(3, 5, &source, options);
    EXPECT_EQ(options[0], 1);
    EXPECT_EQ(options[1], 0);
    EXPECT_EQ(options[2], 9);
    byName.ClassifyLayers(4, 0, &source, options);
    byName.ClassifyLayers(0, 0, nullptr, options);
}

TEST(MapSymbolSet, OverridesAndOverlayColoursHonourTheirSwitches) {
    MapSymbolSet set(4);
    set.SetColourOverride(1, 12);
    EXPECT_EQ(set.GetColourOverride(5, 1), 5) << "switch off";
    set.EnableColourOverride(true);
    EXPECT_EQ(set.GetColourOverride(5, 1), 12);
    EXPECT_EQ(set.GetColourOverride(5, 2), 5) << "298 means none";
    EXPECT_EQ(set.GetClassOverride(3, 1), 3);
    set.SetClassOverride(9, 1);  // outside the classes: ignored
    set.SetClassOverride(2, 30);
    EXPECT_EQ(set.GetClassOverride(3, 2), 30);

    for (int32_t type = 0; type <= 6; ++type) {
        const bool listed = type >= 1 && type <= 5;
        EXPECT_EQ(set.GetOverlayColour(type), listed ? 286 + type : 0) << type;
        EXPECT_EQ(set.GetOverlayColour2(type), listed ? 291 + type : 0) << type;
    }
    set.SetOverlayFlag(2, 0);
    set.SetOverlayFlag(8, 0);
    set.SetOverlayFlag(-1, 0);
    EXPECT_EQ(set.GetOverlayColour(2), 0);
    EXPECT_EQ(set.GetOverlayColour(3), 289);
}

TEST(MapColours, DefaultsBoundsAndResetByANewSet) {
    MapSymbolSet::InitColors(nullptr);
    const std::map<int32_t, uint16_t> samples{{0, 0xF77B}, {2, 0xF77B}, {19, 0xF81F}, {263, 0xC673},
                                              {280, 0xFFE0}, {289, 0xFFFF}, {297, 0x07FF}};
    for (auto [index, value] : samples) EXPECT_EQ(MapSymbolSet::GetMapColor(index), value) << index;

    struct Case {
        int32_t index;
        bool taken;
    } cases[] = {{0, true}, {297, true}, {298, false}, {-1, false}, {INT_MIN, false}, {INT_MAX, false}};
    for (const Case& c : cases) EXPECT_EQ(MapSymbolSet::SetMapColor(c.index, 0x1234), c.taken) << c.index;
    EXPECT_EQ(MapSymbolSet::GetMapColor(297), 0x1234);
    EXPECT_EQ(MapSymbolSet::GetMapColor(-1), 0);

    MapSymbolSet fresh(0);
    EXPECT_EQ(MapSymbolSet::GetMapColor(297), 0x07FF);

    uint16_t source[MapSymbolSet::kColours];
    for (int32_t i = 0; i < MapSymbolSet::kColours; ++i) source[i] = static_cast<uint16_t>(i);
    MapSymbolSet::InitColors(source);
    EXPECT_EQ(MapSymbolSet::GetMapColor(200), 200);
    MapSymbolSet::InitColors(nullptr);
}

TEST(MapColours, ColourForValues) {
    MapSymbolSet::InitColors(nullptr);
    MapSymbolSet::SetMapColor(284, 284);
    MapSymbolSet::SetMapColor(285, 285);
    MapSymbolSet::SetMapColor(286, 286);
    struct Case {
        double first, second;
        uint16_t colour;
    } cases[] = {{10.0, -1.0, 284}, {10.0, 1.0, 286}, {10.0, 0.0, 284},     {214748364.6, 1.0, 285},
                 {25.0, 1.0, 284},  {20.0, 1.0, 284}, {4.99, 1.0, 285},     {5.0, 1.0, 286}};
    for (const Case& c : cases) EXPECT_EQ(MapSymbolSet::ColourForValues(c.first, c.second), c.colour) << c.first << " " << c.second;
    MapSymbolSet::InitColors(nullptr);
}

// Records the sector's strokes.
struct SectorCanvas : SolidCanvas {
    SectorCanvas() : SolidCanvas(pixels, 100, 100) {}
    struct Stroke {
        int32_t x0, y0, x1, y1, width;
        bool operator==(const Stroke&) const = default;
    };
    void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t) override { lines.push_back({x0, y0, x1, y1, 1}); }
    void DrawWideLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t w, uint32_t) override {
        arcs.push_back({x0, y0, x1, y1, w});
    }
    uint16_t pixels[100 * 100] = {};
    std::vector<Stroke> lines, arcs;
};

TEST(LightSector, BearingsOfRotatedMapsStayInTheTable) {
    struct Case {
        int32_t bearing, index;
    } cases[] = {{270, 0}, {0, 135}, {359, 135}, {718, 136}, {-90, 0}, {90, 90}, {1080, 135}, {INT_MIN, 19}, {INT_MAX, 71}};
    for (const Case& c : cases) EXPECT_EQ(MapSymbolSet::BearingIndex(c.bearing), c.index) << c.bearing;

    // Bearing 270 points along +x: the radius runs from 4 to 35 pixels.
    SectorCanvas canvas;
    MapSymbolSet::DrawLightSector(&canvas, nullptr, 50, 50, 270, 270, 0xF800, 2);
    ASSERT_EQ(canvas.lines.size(), 2u);
    EXPECT_EQ(canvas.lines[0], (SectorCanvas::Stroke{54, 50, 85, 50, 1}));
    EXPECT_TRUE(canvas.arcs.empty());

    // A rotated map's bearings draw what their reductions draw.
    struct Pair {
        int32_t b1, b2, r1, r2;
        size_t arcs;
    } pairs[] = {{718, 0, 358, 0, 1}, {-90, 0, 270, 0, 45}, {0, 359, 0, 359, 0}, {359, -90, 359, 270, 135}};
    for (const Pair& p : pairs) {
        SectorCanvas rotated, plain;
        MapSymbolSet::DrawLightSector(&rotated, nullptr, 50, 50, p.b1, p.b2, 0, 2);
        MapSymbolSet::DrawLightSector(&plain, nullptr, 50, 50, p.r1, p.r2, 0, 2);
        EXPECT_EQ(rotated.lines, plain.lines) << p.b1;
        EXPECT_EQ(rotated.arcs, plain.arcs) << p.b1;
        EXPECT_EQ(rotated.arcs.size(), p.arcs) << p.b1;
        for (const auto& s : rotated.arcs) {
            EXPECT_LE(std::abs(s.x0 - 50), 35);
            EXPECT_LE(std::abs(s.y1 - 50), 35);
        }
    }

    // Style 1 dashes the arc: only segments whose index has bit 1 set.
    SectorCanvas dashed;
    MapSymbolSet::DrawLightSector(&dashed, nullptr, 50, 50, 262, 270, 0, 1);
    EXPECT_EQ(dashed.arcs.size(), 2u) << "indexes 2 and 3 of 0 to 3";
}

TEST(ExpandPattern, ColoursMasksAndRefusals) {
    SectorCanvas canvas;
    const uint32_t clear = canvas.ColorRefTo565(0x80000);
    EXPECT_EQ(clear, 1u);
    uint16_t pixels[8] = {};
    MapImage image;
    image.width = 4;
    image.height = 2;
    image.pixels = pixels;

    // 8-bit planes: data 7 (red 0x0000FF) under mask 0 shows; mask 3 and 15 (black entry) and
    // values beyond the table are clear.
    const uint8_t data8[8] = {7, 7, 7, 200, 7, 16, 4, 4};
    const uint8_t mask8[8] = {0, 3, 15, 0, 255, 0, 0, 1};
    ASSERT_TRUE(MapSymbolSet::ExpandPattern(&canvas, data8, 8, mask8, 8, 8, &image));
    const uint16_t red = static_cast<uint16_t>(canvas.ColorRefTo565(0x0000FF));
    const uint16_t blue = static_cast<uint16_t>(canvas.ColorRefTo565(0xFF0000));
    const uint16_t expected8[8] = {red, 1, 1, 1, 1, 1, blue, blue};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(pixels[i], expected8[i]) << i;

    // 2-bit planes, pixels from the top bits: one byte a row.
    const uint8_t data2[2] = {0b00011011, 0b11111111};
    const uint8_t mask2[2] = {0b00000011, 0b00000000};
    ASSERT_TRUE(MapSymbolSet::ExpandPattern(&canvas, data2, 2, mask2, 2, 2, &image));
    const uint16_t white = static_cast<uint16_t>(canvas.ColorRefTo565(0xFFFFFF));
    const uint16_t light = static_cast<uint16_t>(canvas.ColorRefTo565(0xD3D3D3));
    const uint16_t dark = static_cast<uint16_t>(canvas.ColorRefTo565(0xA9A9A9));
    const uint16_t black = static_cast<uint16_t>(canvas.ColorRefTo565(0x000000));
    const uint16_t expected2[8] = {white, light, dark, 1, black, black, black, black};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(pixels[i], expected2[i]) << i;

    // Other depths and short planes draw nothing.
    std::fill(std::begin(pixels), std::end(pixels), 0xABCD);
    EXPECT_FALSE(MapSymbolSet::ExpandPattern(&canvas, data8, 8, mask8, 8, 3, &image));
    EXPECT_FALSE(MapSymbolSet::ExpandPattern(&canvas, data8, 8, mask8, 8, 16, &image));
    EXPECT_FALSE(MapSymbolSet::ExpandPattern(&canvas, data8, 7, mask8, 8, 8, &image));
    EXPECT_FALSE(MapSymbolSet::ExpandPattern(&canvas, data8, 8, mask8, 7, 8, &image));
    EXPECT_FALSE(MapSymbolSet::ExpandPattern(&canvas, data2, 1, mask2, 2, 2, &image));
    EXPECT_FALSE(MapSymbolSet::ExpandPattern(nullptr, data8, 8, mask8, 8, 8, &image));
    for (uint16_t p : pixels) EXPECT_EQ(p, 0xABCD);

    // A 1-bit row of 9 pixels takes two bytes.
    uint16_t wide[9] = {};
    MapImage row;
    row.width = 9;
    row.height = 1;
    row.pixels = wide;
    const uint8_t ones[2] = {0xFF, 0x80}, zeros[2] = {0, 0};
    ASSERT_TRUE(MapSymbolSet::ExpandPattern(&canvas, ones, 2, zeros, 2, 1, &row));
    EXPECT_EQ(wide[8], light);
    EXPECT_FALSE(MapSymbolSet::ExpandPattern(&canvas, ones, 1, zeros, 1, 1, &row));
}

TEST(LightColour, CodesThroughTheCanvas) {
    SectorCanvas canvas;
    struct Case {
        int32_t code, r, g, b;
    } cases[] = {{1, 255, 255, 255}, {5, 0, 0, 139}, {12, 149, 48, 152}, {13, 255, 0, 0}, {2, 0, 0, 0}, {-7, 0, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(MapSymbolSet::LightColour(&canvas, c.code), canvas.RgbTo565(c.r, c.g, c.b)) << c.code;
}

}  // namespace
