#include "DemoSkin.h"

#include "TownMapSet.h"
#include "cvnSkinWriter.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace cvnDemoRoot {

namespace {

namespace W = cvnSkinWriter;

// Version 12 carries a stamp, by which the map manager prefers the newer of two skins.
constexpr int32_t kVersion = 12;
constexpr int32_t kStamp = 1;

// Symbol tables, as the skin's categories give them to the drawing.
constexpr int kAreaTable = 0;
constexpr int kLineTable = 1;
constexpr int kLabelTable = 2;
constexpr int kPointTable = 4;

// Style kinds and the painter types used here.
constexpr uint8_t kLineKind = 0;
constexpr uint8_t kAreaKind = 1;
constexpr uint8_t kSymbolKind = 2;
constexpr uint8_t kTextKind = 3;
constexpr int32_t kPatternLine = 1;  // a dashed line of a width when that is 2 or more
constexpr int32_t kRailLine = 2;     // thin: cross ticks; 3 wide or more: white dashes
constexpr int32_t kSmoothLine = 4;
constexpr int32_t kWideLine = 5;
constexpr int32_t kZigzagLinePainter = 6;
constexpr int32_t kDoubleLinePainter = 7;
constexpr int32_t kCasedLine = 13;
constexpr int32_t kOutlineArea = 1;
constexpr int32_t kFillArea = 5;
constexpr int32_t kLayeredArea = 8;
constexpr int32_t kCentredSymbol = 1;
// The font engine's texts on a halo: along the label's box (names of lines), beside the
// anchor (names of points).
constexpr int32_t kHaloText = 6;
constexpr int32_t kHaloBesideText = 7;

// Road cores wait in queue level 1, drawn after every casing, so that crossings stay open; a
// building's outline goes on at once, over its own fill.
constexpr int32_t kCoreLevel = 1;
constexpr int32_t kAtOnce = 6;
constexpr uint32_t kDashes = 0xFF00FF00u;  // 8 pixels on, 8 off

// The drawing's colour table up to the background's two tones (262 top, 263 bottom). The
// styles carry their own colours: the named colours (0-19) and the map's own ones (256-261)
// keep the renderer's start values, for what draws in table colours.
constexpr int kBackgroundTop = 262;
constexpr int kBackgroundBottom = 263;
constexpr int kColourCount = 264;
struct ColourRun {
    int first, last;
    int32_t value;
};
constexpr ColourRun kTableColours[] = {
    {0, 2, 0xF77B},     {4, 4, 0xFFFF},     {5, 5, 0xB596},     {6, 6, 0x630C},     {7, 7, 0x0000},
    {8, 8, 0x001F},     {9, 9, 0x0400},     {10, 10, 0x0011},   {11, 11, 0xF800},   {12, 12, 0xFFE0},
    {13, 13, 0xFD20},   {14, 14, 0x07FF},   {15, 15, 0xA145},   {16, 16, 0xF798},   {17, 17, 0xC718},
    {18, 18, 0x8800},   {19, 19, 0xF81F},   {256, 256, 0xD73A}, {257, 257, 0xF62C}, {258, 258, 0x07E0},
    {259, 259, 0xA62C}, {260, 260, 0x95BA}, {261, 261, 0xF180},
};

constexpr int32_t Rgb(int red, int green, int blue)
{
    return ((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3);
}

// The day map's colours.
constexpr int32_t kLand = Rgb(0xF2, 0xEF, 0xE9);
constexpr int32_t kWater = Rgb(0xAA, 0xD3, 0xDF);
constexpr int32_t kPark = Rgb(0xC2, 0xE4, 0xA8);
constexpr int32_t kBuilding = Rgb(0xD9, 0xD0, 0xC9);
constexpr int32_t kBuildingEdge = Rgb(0xA8, 0x9A, 0x8E);
constexpr int32_t kCasing = Rgb(0x9A, 0x8C, 0x7E);
constexpr int32_t kMajorRoad = Rgb(0xF9, 0xC2, 0x7A);
constexpr int32_t kSecondaryRoad = Rgb(0xF7, 0xF4, 0xB0);
constexpr int32_t kMinorRoad = Rgb(0xFF, 0xFF, 0xFF);
constexpr int32_t kPath = Rgb(0xB0, 0x6E, 0x48);
constexpr int32_t kStream = Rgb(0x5A, 0x9A, 0xD0);
constexpr int32_t kBoundary = Rgb(0x9C, 0x6C, 0xB0);
constexpr int32_t kRailway = Rgb(0x60, 0x60, 0x60);
constexpr int32_t kThinLine = Rgb(0x90, 0x90, 0x90);
constexpr int32_t kTrack = Rgb(0xC8, 0x20, 0x80);
constexpr int32_t kRoute = Rgb(0x30, 0x60, 0xE0);
constexpr int32_t kRoutePreview = Rgb(0x80, 0xA0, 0xF0);
constexpr int32_t kActiveRoute = kActiveRouteInk;
constexpr int32_t kGoToLine = kGoToLineInk;
constexpr int32_t kIconRed = Rgb(0xC0, 0x39, 0x2B);
constexpr int32_t kIconBlue = Rgb(0x2E, 0x6E, 0xB0);
constexpr int32_t kIconRim = Rgb(0xFF, 0xFF, 0xFF);
constexpr int32_t kStreetName = kStreetNameInk;
constexpr int32_t kPlaceName = kPlaceNameInk;
constexpr int32_t kNameHalo = Rgb(0xFF, 0xFF, 0xFF);
// The label kinds (also the label table's numbers): places beside their points, names along
// main and other streets, and the symbol of every text that follows its line.
constexpr int32_t kPointLabel = 15;
constexpr int32_t kMainStreetLabel = 10;
constexpr int32_t kStreetLabel = 14;
constexpr int32_t kAlongLineLabel = 21;
// The font engine's slots: 12 pixels for streets, 16 for places.
constexpr int16_t kSmallFont = 2;
constexpr int16_t kMiddleFont = 1;
constexpr uint16_t kIconKey = 0xF81F;  // the icons' clear pixels
constexpr int16_t kIconSide = 11;

W::Node Symbol(int32_t number, const std::vector<int32_t>& palette, std::vector<W::Node> styles,
               std::vector<W::Node> imageRefs = {})
{
    std::vector<W::Node> colours;
    for (int32_t colour : palette)
        colours.push_back(W::Colour(colour));
    // One level: the last style serves every zoom level; those before it are its parts.
    const int32_t last = static_cast<int32_t>(styles.size()) - 1;
    return W::Symbol(number, {last}, W::List(std::move(colours)), W::List(std::move(styles)),
                     W::List(std::move(imageRefs)));
}

// A style in the symbol's palette colour, that colour used rather than the feature's.
W::Node Coloured(int32_t painterType, uint8_t kind, int32_t colour)
{
    W::Node style = W::Style(painterType, kind);
    style.Int32(colour).Int32(1);
    return style;
}

// A style made of two earlier ones (indexes into the symbol's styles), the second queued.
W::Node Composed(int32_t painterType, uint8_t kind, int32_t first, int32_t level, int32_t second)
{
    W::Node style = W::Style(painterType, kind);
    style.Int32(0).Int32(0).Int32(first).Int32(level).Int32(second);
    return style;
}

W::Node Road(int32_t number, int32_t core, int32_t width)
{
    W::Node casing = Coloured(kWideLine, kLineKind, 0);
    casing.Int32(width + 2);
    W::Node inner = Coloured(kWideLine, kLineKind, 1);
    inner.Int32(width);
    return Symbol(number, {kCasing, core},
                  {casing, inner, Composed(kCasedLine, kLineKind, 0, kCoreLevel, 1)});
}

W::Node Wide(int32_t number, int32_t colour, int32_t width)
{
    W::Node style = Coloured(kWideLine, kLineKind, 0);
    style.Int32(width);
    return Symbol(number, {colour}, {style});
}

W::Node Dashed(int32_t number, int32_t colour, int32_t width)
{
    W::Node style = Coloured(kPatternLine, kLineKind, 0);
    style.Int32(static_cast<int32_t>(kDashes)).Int32(width).Int32(0);
    return Symbol(number, {colour}, {style});
}

W::Node Plain(int32_t number, int32_t painterType, uint8_t kind, int32_t colour)
{
    return Symbol(number, {colour}, {Coloured(painterType, kind, 0)});
}

// A line style of the painter with its width.
W::Node Widthed(int32_t number, int32_t painterType, int32_t colour, int32_t width)
{
    W::Node style = Coloured(painterType, kLineKind, 0);
    style.Int32(width);
    return Symbol(number, {colour}, {style});
}

// The railway: a wide band with white dashes close in, a thin line with cross ticks from the
// town's whole view out (a symbol's variant per zoom level: level L takes entry min(L, n) - 1).
W::Node Railway(int32_t number, int32_t colour)
{
    W::Node wide = Coloured(kRailLine, kLineKind, 0);
    wide.Int32(3);
    W::Node thin = Coloured(kRailLine, kLineKind, 0);
    thin.Int32(1);
    std::vector<int32_t> levels(static_cast<size_t>(kRailTicksFromLevel - 1), 0);
    levels.push_back(1);
    return W::Symbol(number, levels, W::List({W::Colour(colour)}), W::List({wide, thin}), W::List({}));
}

// A round keyed icon: a coloured disc with a light rim.
W::Node Disc(int32_t colour)
{
    std::string pixels;
    const double centre = (kIconSide - 1) / 2.0;
    for (int y = 0; y < kIconSide; ++y) {
        for (int x = 0; x < kIconSide; ++x) {
            const double distance = std::hypot(x - centre, y - centre);
            const auto pixel = static_cast<uint16_t>(distance <= centre - 1.5 ? colour
                                                     : distance <= centre + 0.3 ? kIconRim
                                                                                : kIconKey);
            pixels.push_back(static_cast<char>(pixel & 0xFF));
            pixels.push_back(static_cast<char>(pixel >> 8));
        }
    }
    return W::Image(kIconKey, kIconSide, kIconSide, 0x10, 16, pixels);
}

W::Node Icon(int32_t number, int32_t image)
{
    W::Node style = W::Style(kCentredSymbol, kSymbolKind);
    style.Int32(0).Int32(image);
    return Symbol(number, {}, {style}, {W::ImageRef(image)});
}

W::Node Areas()
{
    using town::kAreas;
    W::Node fill = Coloured(kFillArea, kAreaKind, 0);
    W::Node edge = Coloured(kOutlineArea, kAreaKind, 1);
    return W::Category(kAreaTable, W::List({}),
                       W::List({Plain(town::ClassOf(kAreas, town::kSea), kFillArea, kAreaKind, kWater),
                                Plain(town::ClassOf(kAreas, town::kPatternArea), kFillArea, kAreaKind, kPark),
                                Symbol(town::ClassOf(kAreas, town::kLayeredArea), {kBuilding, kBuildingEdge},
                                       {fill, edge, Composed(kLayeredArea, kAreaKind, 0, kAtOnce, 1)})}));
}

W::Node Lines()
{
    using town::kLines;
    using town::kRoads;
    return W::Category(
        kLineTable, W::List({}),
        W::List({
            Road(town::ClassOf(kRoads, town::kCasedRoad), kMajorRoad, 3),
            Road(town::ClassOf(kRoads, town::kWideRoad), kSecondaryRoad, 2),
            Road(town::ClassOf(kRoads, town::kDashedRoad), kMinorRoad, 1),
            Dashed(town::ClassOf(kLines, town::kHairLine), kPath, 2),
            Plain(town::ClassOf(kLines, town::kSmoothLine), kSmoothLine, kLineKind, kStream),
            Dashed(town::ClassOf(kLines, town::kPatternLine), kBoundary, 1),
            Railway(town::ClassOf(kLines, town::kRailLine), kRailway),
            Plain(town::ClassOf(kLines, town::kZigzagLine), kZigzagLinePainter, kLineKind, kThinLine),
            Widthed(town::ClassOf(kLines, town::kDoubleLine), kDoubleLinePainter, kThinLine, kDoubleLineWidth),
            Plain(town::ClassOf(kLines, town::kOffsetLine), kSmoothLine, kLineKind, kThinLine),
            Wide(town::ClassOf(town::kTrack, 0), kTrack, 2),
            Wide(town::ClassOf(town::kRoute, 0), kRoute, 4),
        }));
}

W::Node Points()
{
    using town::kIcons;
    return W::Category(kPointTable, W::List({Disc(kIconRed), Disc(kIconBlue)}),
                       W::List({Icon(town::ClassOf(kIcons, town::kCentredIcon), 0),
                                Icon(town::ClassOf(kIcons, town::kOffsetIcon), 1)}));
}

// A name along its line: the text on a halo (palette colour 1), one font slot whatever the
// perspective.
W::Node LineName(int32_t number, int32_t colour, int16_t slot)
{
    W::Node style = Coloured(kHaloText, kTextKind, 0);
    style.Int32(1).Int32(0).Int32(0).Int32(0).Int16(slot).Int16(slot).Int16(slot);
    return Symbol(number, {colour, kNameHalo}, {style});
}

// A name beside its point, on a halo, without the anchor's cross.
W::Node PointName(int32_t number, int32_t colour, int16_t slot)
{
    W::Node style = Coloured(kHaloBesideText, kTextKind, 0);
    style.Int32(1).Int32(0).Int32(0).Int32(0).Int32(0).Int16(slot).Int16(slot).Int16(slot).UInt8(0);
    return Symbol(number, {colour, kNameHalo}, {style});
}

W::Node Labels()
{
    return W::Category(kLabelTable, W::List({}),
                       W::List({LineName(kMainStreetLabel, kStreetName, kSmallFont),
                                LineName(kStreetLabel, kStreetName, kSmallFont),
                                PointName(kPointLabel, kPlaceName, kMiddleFont),
                                LineName(kAlongLineLabel, kStreetName, kSmallFont)}));
}

// The colour table of both skins.
std::vector<W::Node> Colours()
{
    std::array<int32_t, kColourCount> table{};
    for (const ColourRun& run : kTableColours) {
        for (int i = run.first; i <= run.last; ++i)
            table[static_cast<size_t>(i)] = run.value;
    }
    table[kBackgroundTop] = table[kBackgroundBottom] = kLand;
    std::vector<W::Node> colours;
    for (int32_t colour : table)
        colours.push_back(W::Colour(colour));
    return colours;
}

}  // namespace

std::string UserDataSkin()
{
    // The line symbols the user-data symbol file names: route, route preview and track lines.
    std::array<W::Node, 7> categories;
    for (W::Node& category : categories)
        category = W::EmptyCategory();
    categories[kLineTable] = W::Category(kLineTable, W::List({}),
                                         W::List({Wide(10, kTrack, 2), Wide(50, kRoute, 4), Wide(51, kActiveRoute, 4),
                                                  Wide(52, kGoToLine, 3), Wide(235, kRoutePreview, 3)}));
    return W::Bytes(W::Skin(kVersion, kStamp, W::List(Colours()), std::move(categories)));
}

std::string DaySkin()
{
    std::array<W::Node, 7> categories;
    for (W::Node& category : categories)
        category = W::EmptyCategory();
    categories[kAreaTable] = Areas();
    categories[kLineTable] = Lines();
    categories[kPointTable] = Points();
    categories[kLabelTable] = Labels();
    return W::Bytes(W::Skin(kVersion, kStamp, W::List(Colours()), std::move(categories)));
}

}  // namespace cvnDemoRoot
