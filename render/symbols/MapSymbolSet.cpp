#include "MapSymbolSet.h"

#include "MapCanvas.h"
#include "MapImage.h"
#include "GroundProjection.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr int32_t kColourCount = MapSymbolSet::kColours;

struct DefaultColour {
    int32_t first, last;
    uint16_t value;
};

// Indexes without a default start black until the skin sets them.
constexpr DefaultColour kDefaults[] = {
    {0, 2, 0xF77B},     {4, 4, 0xFFFF},     {5, 5, 0xB596},     {6, 6, 0x630C},     {7, 7, 0x0000},
    {8, 8, 0x001F},     {9, 9, 0x0400},     {10, 10, 0x0011},   {11, 11, 0xF800},   {12, 12, 0xFFE0},
    {13, 13, 0xFD20},   {14, 14, 0x07FF},   {15, 15, 0xA145},   {16, 16, 0xF798},   {17, 17, 0xC718},
    {18, 18, 0x8800},   {19, 19, 0xF81F},   {256, 256, 0xD73A}, {257, 257, 0xF62C}, {258, 258, 0x07E0},
    {259, 259, 0xA62C}, {260, 260, 0x95BA}, {261, 261, 0xF180}, {262, 263, 0xC673}, {264, 264, 0x0727},
    {265, 265, 0x0008}, {266, 266, 0x0000}, {268, 268, 0xBF3F}, {269, 269, 0xFFFF}, {270, 270, 0xD54B},
    {271, 271, 0xAC03}, {272, 272, 0x6A80}, {273, 273, 0x07E0}, {274, 274, 0xFFE0}, {275, 275, 0x001F},
    {276, 276, 0xFFE0}, {277, 277, 0x0B87}, {278, 283, 0xFFE0}, {284, 284, 0xA60C}, {285, 285, 0x959A},
    {286, 286, 0xD73A}, {287, 290, 0xFFFF}, {291, 291, 0xC673}, {292, 292, 0x0000}, {293, 294, 0x041F},
    {295, 295, 0xFC00}, {296, 296, 0xF800}, {297, 297, 0x07FF},
};

uint16_t g_mapColours[kColourCount];

const char* const kTableNames[] = {"Area", "Line", "Label", "Shield", "Point", "POI", "Brand"};

bool NamesContain(const MapClassDescription& d, const char* const* words, size_t count) {
    for (size_t w = 0; w < count; ++w) {
        if (d.firstName && std::strstr(d.firstName, words[w])) return true;
        if (d.secondName && std::strstr(d.secondName, words[w])) return true;
    }
    return false;
}

const char* const kParkWords[] = {"Park", "park"};
const char* const kWaterAreaWords[] = {"Hydro", "hydro", "Water", "water", "Sea",   "sea",
                                       "Ocean", "ocean", "Lake",  "lake",  "Coast", "coast"};
const char* const kWaterLineWords[] = {"Hydro", "hydro", "Water", "water", "River", "river"};

struct Rgb {
    int32_t r, g, b;
};

Rgb LightRgb(int32_t code) {
    switch (code) {
        case 1: return {255, 255, 255};
        case 3: return {255, 0, 0};
        case 4: return {0, 255, 0};
        case 5: return {0, 0, 139};
        case 6: return {255, 255, 0};
        case 7: return {169, 169, 169};
        case 8: return {165, 42, 42};
        case 9: return {240, 240, 192};
        case 10: return {0, 0, 255};
        case 11: return {255, 165, 0};
        case 12: return {149, 48, 152};
        case 13: return {255, 0, 0};
        default: return {0, 0, 0};
    }
}

struct SinePair {
    int16_t cosine, sine;
};

// Cosine and sine x 256 of 0, 2, ..., 358 degrees, each + 0.5 and truncated toward zero.
const SinePair* SineTable() {
    static const auto table = [] {
        struct Table {
            SinePair p[180];
        } t{};
        const double pi = std::acos(-1.0);
        for (int32_t i = 0; i < 180; ++i) {
            const double a = i * 2.0 * pi / 180.0;
            t.p[i].cosine = static_cast<int16_t>(std::trunc(std::cos(a) * 256.0 + 0.5));
            t.p[i].sine = static_cast<int16_t>(std::trunc(std::sin(a) * 256.0 + 0.5));
        }
        return t;
    }();
    return table.p;
}

constexpr uint32_t kPatternColours[16] = {0xFFFFFF, 0xD3D3D3, 0xA9A9A9, 0x000000, 0xFF0000, 0x008000,
                                          0x8B0000, 0x0000FF, 0x00FFFF, 0x00A5FF, 0xFFFF00, 0x2A2AA5,
                                          0x50D0F0, 0x98FB98, 0x00008B, 0xFF00FF};
constexpr uint32_t kPatternClear = 0x80000;  // converts to the key colour 1

uint32_t PlaneValue(const uint8_t* row, int32_t x, int32_t bits) {
    const int64_t bit = static_cast<int64_t>(x) * bits;
    const uint8_t byte = row[bit / 8];
    const int32_t shift = 8 - bits - static_cast<int32_t>(bit % 8);
    return (byte >> shift) & ((1u << bits) - 1u);
}

}  // namespace

MapSymbolSet::MapSymbolSet(int32_t count) {
    InitColors(nullptr);
    if (count > 0) {
        classOverride.reset(new (std::nothrow) int32_t[static_cast<size_t>(count)]);
        colourOverride.reset(new (std::nothrow) int32_t[static_cast<size_t>(count)]);
    }
    // Without both tables no class has an override.
    if (classOverride && colourOverride) {
        classCount = count;
        for (int32_t i = 0; i < count; ++i) {
            classOverride[i] = kNoClassOverride;
            colourOverride[i] = kNoColourOverride;
        }
    } else {
        classOverride.reset();
        colourOverride.reset();
    }
    for (int32_t i = 0; i < 6; ++i) overlayColourOn[i] = overlayColour2On[i] = 1;
}

MapSymbolSet::~MapSymbolSet() = default;

void MapSymbolSet::AllocSymbolTable(int32_t table, int32_t count) {
    if (table < 0 || table >= kTables) return;
    symbols[table].reset();
    counts[table] = 0;
    if (count <= 0) return;
    symbols[table].reset(new (std::nothrow) const SymbolVariants*[static_cast<size_t>(count)]());
    if (symbols[table]) counts[table] = count;
}

const SymbolVariants* MapSymbolSet::SetSymbol(int32_t table, int32_t index, const SymbolVariants* symbol) {
    if (table < 0 || table >= kTables || index < 0 || index >= counts[table]) return nullptr;
    const SymbolVariants* previous = symbols[table][index];
    symbols[table][index] = symbol;
    return previous;
}

int32_t MapSymbolSet::SymbolCount(int32_t table) const {
    return table >= 0 && table < kTables ? counts[table] : 0;
}

const cvnSkin::StyleRecord* MapSymbolSet::VariantFor(const SymbolVariants* symbol, int32_t lvl) {
    return symbol ? symbol->ForLevel(lvl) : nullptr;
}

const cvnSkin::StyleRecord* MapSymbolSet::Lookup(int32_t table, int32_t index) const {
    if (index < 0 || index >= counts[table]) {
        (void)kTableNames;  // "ERROR: %s symbol %d is out of bounds": the trace writes nowhere
        return nullptr;
    }
    return VariantFor(symbols[table][index], level);
}

void MapSymbolSet::SetLevel(int32_t newLevel) {
    if (newLevel != level || redrawRequest) {
        redrawRequest = 0;
        level = newLevel;
    }
}

const SymbolVariants* MapSymbolSet::SetElevationRamp(const SymbolVariants* ramp) {
    const SymbolVariants* previous = elevationRamp;
    elevationRamp = ramp;
    return previous;
}

void MapSymbolSet::SetClassOverride(int32_t cls, int32_t value) {
    if (cls < 0 || cls >= classCount) return;
    classOverride[cls] = value;
    classOverrideOn = 1;
}

void MapSymbolSet::SetColourOverride(int32_t cls, int32_t value) {
    if (cls < 0 || cls >= classCount) return;
    colourOverride[cls] = value;
}

int32_t MapSymbolSet::GetClassOverride(int32_t fallback, int32_t cls) const {
    if (!classOverrideOn || cls < 0 || cls >= classCount) return fallback;
    return classOverride[cls] == kNoClassOverride ? fallback : classOverride[cls];
}

int32_t MapSymbolSet::GetColourOverride(int32_t fallback, int32_t cls) const {
    if (!colourOverrideOn || cls < 0 || cls >= classCount) return fallback;
    return colourOverride[cls] == kNoColourOverride ? fallback : colourOverride[cls];
}

void MapSymbolSet::SetOverlayFlag(int32_t index, uint8_t value) {
    if (index >= 0 && index < 8) overlayColourOn[index] = value;
}

int32_t MapSymbolSet::GetOverlayColour(int32_t type) const {
    return type >= 1 && type <= 5 && overlayColourOn[type] ? 286 + type : 0;
}

int32_t MapSymbolSet::GetOverlayColour2(int32_t type) const {
    return type >= 1 && type <= 5 && overlayColour2On[type] ? 291 + type : 0;
}

void MapSymbolSet::ClassifyLayers(int32_t kind, int32_t value, MapClassSource* classes, uint8_t* optionBytes) {
    if (kind == 2 || kind == 3) {
        if (optionBytes) optionBytes[kind - 2] = value == 0 ? 1 : 0;
        return;
    }
    if ((kind != 0 && kind != 1) || !classes) return;
    if (kind == 1 && !classes->HasElevation()) return;
    for (int32_t c = 0; c < classCount; ++c) {
        MapClassDescription d;
        if (!classes->DescribeClass(c, &d)) continue;
        const bool park = NamesContain(d, kParkWords, 2);
        if (kind == 1) {
            if (d.type == 1 && park) SetClassOverride(c, 18);
            continue;
        }
        if (d.type == 1) {
            if (park)
                SetClassOverride(c, 23);
            else if (NamesContain(d, kWaterAreaWords, 12))
                SetClassOverride(c, 24);
        } else if (d.type == 2 && NamesContain(d, kWaterLineWords, 6)) {
            SetClassOverride(c, 16);
        }
    }
}

void MapSymbolSet::InitColors(const uint16_t* source) {
    if (source) {
        std::memcpy(g_mapColours, source, sizeof g_mapColours);
        return;
    }
    std::memset(g_mapColours, 0, sizeof g_mapColours);
    for (const DefaultColour& d : kDefaults)
        for (int32_t i = d.first; i <= d.last; ++i) g_mapColours[i] = d.value;
}

uint16_t MapSymbolSet::GetMapColor(int32_t index) {
    return index >= 0 && index < kColourCount ? g_mapColours[index] : 0;
}

bool MapSymbolSet::SetMapColor(int32_t index, uint16_t colour) {
    if (index < 0 || index >= kColourCount) return false;
    g_mapColours[index] = colour;
    return true;
}

uint16_t MapSymbolSet::ColourForValues(double first, double second) {
    int32_t index;
    if (!(second > 0.0))
        index = 284;
    else if (first >= 214748364.6)
        index = 285;
    else if (first >= 20.0)
        index = 284;
    else if (first >= 5.0)
        index = 286;
    else
        index = 285;
    return GetMapColor(index);
}

uint32_t MapSymbolSet::LightColour(MapCanvas* canvas, int32_t code) {
    if (!canvas) return 0;
    const Rgb c = LightRgb(code);
    return canvas->RgbTo565(c.r, c.g, c.b);
}

int32_t MapSymbolSet::BearingIndex(int32_t bearing) {
    // Rotated maps pass bearings beyond 0..359; reduce first so the index stays in the table.
    int64_t b = bearing % 360;
    if (b < 0) b += 360;
    int64_t a = 270 - b;
    if (a < 0) a += 360;
    return static_cast<int32_t>(a / 2);
}

void MapSymbolSet::DrawLightSector(MapCanvas* canvas, const PerspectiveProjection* perspective, int32_t x,
                                   int32_t y, int32_t bearing1, int32_t bearing2, uint32_t colour,
                                   int32_t style) {
    if (!canvas) return;
    int32_t inner = 4, outer = 35;
    if (perspective) {
        const double s = (static_cast<double>(perspective->Tilt()) + 1.0) * (static_cast<double>(perspective->Tilt()) + 1.0);
        inner = static_cast<int32_t>(s * 4);
        outer = static_cast<int32_t>(s * 35);
    }
    const SinePair* table = SineTable();
    auto at = [&](int32_t index, int32_t radius, int32_t* px, int32_t* py) {
        *px = x + table[index].cosine * radius / 256;
        *py = y - table[index].sine * radius / 256;
        if (perspective) perspective->Project(*px, *py, px, py);
    };
    const int32_t index1 = BearingIndex(bearing1);
    const int32_t index2 = BearingIndex(bearing2);
    for (int32_t index : {index2, index1}) {
        int32_t x0, y0, x1, y1;
        at(index, inner, &x0, &y0);
        at(index, outer, &x1, &y1);
        canvas->DrawLine(x0, y0, x1, y1, 0);
    }
    const int32_t end = index1 < index2 ? index1 + 180 : index1;
    for (int32_t step = index2; step < end; ++step) {
        const int32_t i = step % 180;
        if (style == 1 && !(i & 2)) continue;
        int32_t x0, y0, x1, y1;
        at(i, outer, &x0, &y0);
        at((i + 1) % 180, outer, &x1, &y1);
        canvas->DrawWideLine(x0, y0, x1, y1, style, colour);
    }
}

bool MapSymbolSet::ExpandPattern(MapCanvas* canvas, const uint8_t* dataPlane, size_t dataLength,
                                 const uint8_t* maskPlane, size_t maskLength, int32_t bits, MapImage* image) {
    if (!canvas || !dataPlane || !maskPlane || !image || !image->pixels) return false;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8) return false;
    const size_t rowBytes = (static_cast<size_t>(image->width) * static_cast<size_t>(bits) + 7) / 8;
    const size_t need = rowBytes * image->height;
    if (dataLength < need || maskLength < need) return false;
    const uint32_t clear = canvas->ColorRefTo565(kPatternClear);
    for (int32_t y = 0; y < image->height; ++y) {
        const uint8_t* dataRow = dataPlane + rowBytes * static_cast<size_t>(y);
        const uint8_t* maskRow = maskPlane + rowBytes * static_cast<size_t>(y);
        for (int32_t x = 0; x < image->width; ++x) {
            uint32_t m = PlaneValue(maskRow, x, bits);
            if (m == 15) m = 3;
            const uint32_t d = PlaneValue(dataRow, x, bits);
            // Values beyond the 16-entry table (8-bit planes) are transparent.
            const bool opaque = m < 16 && d < 16 && kPatternColours[m] != 0;
            image->pixels[static_cast<size_t>(y) * image->width + x] =
                static_cast<uint16_t>(opaque ? canvas->ColorRefTo565(kPatternColours[d]) : clear);
        }
    }
    return true;
}
