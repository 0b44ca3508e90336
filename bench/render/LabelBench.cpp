// A frame of labels on a 240 x 320 RGB565 bitmap: seeded point and line label candidates placed
// through the label layout, resolved with their real names and drawn by the real label drawers
// with the font engine (DejaVu Sans Bold, as on the device), the map panning a little each
// frame so that labels are kept, re-placed and dropped as they are while driving. Milliseconds
// per frame (median and 95th percentile) and per stage, at 1300 candidates (1000 point, 300
// line) and at 250 in the same mix. Every candidate walks the labels placed so far, so the
// walk could grow with the square of the candidates; CollisionWalk runs the same frames with
// texts measured by a fixed width and drawn by no one, to show the walk alone. Glyph copies
// and transforms are counted by standing in front of FreeType's FT_Glyph_Copy and
// FT_Glyph_Transform, heap allocations by bench/common's counter.
#include "BenchFontRoot.h"
#include "cvnBenchAllocations.h"
#include "cvnBenchRatios.h"

#include "DualCanvas.h"
#include "MapImage.h"
#include "MapLabelLayout.h"
#include "MapSymbolSet.h"
#include "PainterSet.h"
#include "SymbolVariants.h"
#include "cvnCFontEngine.h"
#include "cvnHost.h"
#include "cvnSkinStyles.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The glyph operations of the frame so far, whoever calls them.
int64_t g_glyphCopies = 0;
int64_t g_glyphTransforms = 0;

template <class Fn>
Fn NextSymbol(const char* name)
{
    void* next = dlsym(RTLD_NEXT, name);
    if (next == nullptr)
        std::abort();
    return reinterpret_cast<Fn>(next);
}

}  // namespace

extern "C" {

FT_Error FT_Glyph_Copy(FT_Glyph source, FT_Glyph* target)
{
    using Fn = FT_Error (*)(FT_Glyph, FT_Glyph*);
    static const Fn next = NextSymbol<Fn>("FT_Glyph_Copy");
    ++g_glyphCopies;
    return next(source, target);
}

FT_Error FT_Glyph_Transform(FT_Glyph glyph, const FT_Matrix* matrix, const FT_Vector* delta)
{
    using Fn = FT_Error (*)(FT_Glyph, const FT_Matrix*, const FT_Vector*);
    static const Fn next = NextSymbol<Fn>("FT_Glyph_Transform");
    ++g_glyphTransforms;
    return next(glyph, matrix, delta);
}

}  // extern "C"

namespace {

constexpr int32_t kWidth = 240;
constexpr int32_t kHeight = 320;
constexpr uint32_t kSeed = 37;
constexpr uint16_t kBackground = 0xEF5D;
constexpr int32_t kLabelSymbols = 22;
constexpr int32_t kShieldSymbols = 4;
constexpr uint16_t kNameLayer = 3;
// Candidates come as 10 point labels to 3 line labels.
constexpr int32_t kPointShare = 10, kLineShare = 3;
// The map pans back and forth by up to this many pixels.
constexpr int32_t kPanRange = 24;
constexpr int32_t kWarmFrames = 3;
constexpr int kFrames = 300;


const char* const kPlaceNames[] = {
    "Hamburg",      "Altona",          "Rathaus",         "Hauptbahnhof",   "St. Georg",
    "Kirche",       "Post",            "Museum",          "Schwimmbad",     "Stadtpark",
    "Bäckerei",     "Apotheke",        "Tankstelle",      "Hotel Atlantic", "Markt",
    "Jugendherberge", "Krankenhaus",   "Rastplatz Ost",   "Kino",           "Zoo"};
const char* const kStreetNames[] = {
    "Hauptstraße",  "Lange Reihe",     "Mönckebergstraße", "Am Wall",       "Ring 2",
    "Elbchaussee",  "Hafenstraße",     "Große Bergstraße", "Jungfernstieg", "Ost-West-Straße",
    "Kaiser-Wilhelm-Straße / Neuer Wall", "Amsinckstraße", "Bundesstraße",  "Weg",
    "Reeperbahn"};
const char* const kRoadNumbers[] = {"A7", "B 431", "A 255", "E45", "B4/B75", "K12"};

std::u16string Latin1(const char* utf8)
{
    std::u16string out;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(utf8); *c != 0; ++c) {
        if (*c == 0xC3 && c[1] != 0) {
            out.push_back(static_cast<char16_t>(0xC0 + (c[1] & 0x3F)));
            ++c;
        } else {
            out.push_back(*c);
        }
    }
    return out;
}

struct PointCandidate {
    int32_t x, y;
    std::u16string text;
    int32_t kind, symbolId;
};

struct LineCandidate {
    MapLabelKey key;
    std::array<int32_t, 3> extent;
    std::vector<LabelPoint> points;
    int32_t kind, symbolId;
    bool shield, alongLine;
};

struct Scene {
    std::vector<PointCandidate> points;
    std::vector<LineCandidate> lines;
    // Names of the line features in the layer's 8-bit code page (Latin-1).
    std::map<int32_t, std::string> names;
};

std::string ToLatin1Bytes(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out.push_back(static_cast<char>(c));
    return out;
}

Scene MakeScene(int32_t candidates)
{
    std::mt19937 random(kSeed);
    auto uniform = [&random](int32_t lo, int32_t hi) {
        return std::uniform_int_distribution<int32_t>(lo, hi)(random);
    };
    const int32_t lineCount = candidates * kLineShare / (kPointShare + kLineShare);
    const int32_t pointCount = candidates - lineCount;
    Scene scene;
    // Point kinds as the feature types give them, per mille: the stronger classes 1 to 4 (8),
    // shields (5), the odd unconditional one (2), else plain points (15, weaker than roads).
    for (int32_t i = 0; i < pointCount; ++i) {
        PointCandidate p;
        p.x = uniform(-10, kWidth - 1);
        p.y = uniform(0, kHeight + 10);
        const int32_t draw = uniform(0, 999);
        p.kind = draw < 8 ? 1 + draw % 4 : draw < 13 ? 5 : draw < 15 ? 0 : 15;
        p.symbolId = p.kind == MapLabelLayout::kKindShield ? uniform(0, kShieldSymbols - 1) : 0;
        p.text = Latin1(p.kind == MapLabelLayout::kKindShield ? kRoadNumbers[uniform(0, 5)]
                                                              : kPlaceNames[uniform(0, 19)]);
        scene.points.push_back(std::move(p));
    }
    // Roads of 2 to 6 points, gently bending, some across the screen edge.
    const int32_t lineKinds[] = {6, 7, 8, 9, 10, 14};
    for (int32_t i = 0; i < lineCount; ++i) {
        LineCandidate l;
        l.key = MapLabelKey{1000 + i, kNameLayer, 0};
        l.extent = {i, 2 * i, 7};
        l.shield = uniform(0, 11) == 0;
        l.alongLine = l.shield || uniform(0, 9) != 0;
        l.kind = l.shield ? MapLabelLayout::kKindShield : lineKinds[uniform(0, 5)];
        l.symbolId = l.shield ? uniform(0, kShieldSymbols - 1) : 0;
        double x = uniform(-40, kWidth + 40), y = uniform(-40, kHeight + 40);
        double angle = std::uniform_real_distribution<double>(0, 6.283)(random);
        const int32_t count = uniform(2, 6);
        for (int32_t k = 0; k < count; ++k) {
            l.points.push_back(LabelPoint{static_cast<int32_t>(x), static_cast<int32_t>(y)});
            const double step = uniform(30, 110);
            angle += std::uniform_real_distribution<double>(-0.25, 0.25)(random);
            x += step * std::cos(angle);
            y += step * std::sin(angle);
        }
        scene.names[l.key.id] = ToLatin1Bytes(
            Latin1(l.shield ? kRoadNumbers[uniform(0, 5)] : kStreetNames[uniform(0, 14)]));
        scene.lines.push_back(std::move(l));
    }
    return scene;
}

// The map view's names: the layer's code page is Latin-1.
class SceneView final : public LabelMapView {
public:
    explicit SceneView(const Scene& scene) : m_scene(scene) {}
    void GeoToView(double x, double y, int32_t* sx, int32_t* sy) const override
    {
        *sx = static_cast<int32_t>(x);
        *sy = static_cast<int32_t>(y);
    }
    bool GetFieldText(int32_t id, uint16_t, char* out, size_t size) override
    {
        const auto it = m_scene.names.find(id);
        if (it == m_scene.names.end() || size == 0) {
            if (size != 0)
                out[0] = 0;
            return false;
        }
        const size_t n = std::min(it->second.size(), size - 1);
        it->second.copy(out, n);
        out[n] = 0;
        return true;
    }
    void DecodeString(uint16_t, const char* text, char16_t* out, size_t outSize) override
    {
        size_t n = 0;
        for (; text[n] != 0 && n + 1 < outSize; ++n)
            out[n] = static_cast<unsigned char>(text[n]);
        out[n] = 0;
    }

private:
    const Scene& m_scene;
};

// A road shield picture of one colour with a border, text box (3, 3) - (20, 12).
struct ShieldPicture {
    ShieldPicture()
    {
        for (int32_t y = 0; y < kPictureHeight; ++y)
            for (int32_t x = 0; x < kPictureWidth; ++x) {
                const bool border = x == 0 || y == 0 || x == kPictureWidth - 1 || y == kPictureHeight - 1;
                pixels[size_t(y) * kPictureWidth + x] = border ? 0xFFFF : 0x041F;
            }
        image.flags = 0;
        image.width = kPictureWidth;
        image.height = kPictureHeight;
        image.keyColour = 0xF81F;
        image.pixels = pixels.data();
    }
    static constexpr int32_t kPictureWidth = 24, kPictureHeight = 16;
    std::array<uint16_t, size_t(kPictureWidth) * kPictureHeight> pixels{};
    MapImage image;
};

// The label and shield symbols of a skin that draws everything with the font engine: along the
// line text on a halo (kind 6), point names on a halo beside the point (7), plain (8) or framed
// (9), and road numbers in a shield stretched sideways (10), moved up and right into the box
// placement keeps for it; one shield shows only the number before a slash. Slots: 0 of 18,
// 1 of 16, 2 of 12 pixels.
class SkinSymbols {
public:
    explicit SkinSymbols(cvnBCFontEngine* engine) : symbols(0)
    {
        symbols.AllocSymbolTable(MapSymbolSet::kLabel, kLabelSymbols);
        symbols.AllocSymbolTable(MapSymbolSet::kShield, kShieldSymbols);
        for (int32_t i = 0; i < kLabelSymbols; ++i) {
            std::unique_ptr<cvnSkin::TextStyle> style;
            if (i == MapLabelLayout::kAlongLineSymbol) {
                auto s = std::make_unique<cvnSkin::TextStyle6>();
                s->p1 = 2;
                s->p2 = s->p3 = 2;
                s->p4 = 0xFFFF;
                style = std::move(s);
            } else if (i % 3 == 0) {
                auto s = std::make_unique<cvnSkin::TextStyle7>();
                s->p1 = 2;
                s->p2 = s->p3 = 2;
                s->p4 = 0xFFFF;
                style = std::move(s);
            } else if (i % 3 == 1) {
                auto s = std::make_unique<cvnSkin::TextStyle8>();
                s->p1 = i < 5 ? 1 : 2;
                style = std::move(s);
            } else {
                auto s = std::make_unique<cvnSkin::TextStyle9>();
                s->p1 = 2;
                s->p2 = 0xFFE0;
                s->p3 = 0xFFFF;
                s->p4 = 0x0000;
                s->p5 = 2;
                s->p6 = 1;
                style = std::move(s);
            }
            Install(MapSymbolSet::kLabel, i, std::move(style), engine);
        }
        for (int32_t i = 0; i < kShieldSymbols; ++i) {
            auto s = std::make_unique<cvnSkin::TextStyle10>();
            s->p1 = 2;
            s->p2 = &picture.image;
            const int32_t geometry[] = {15, -18, 3, 3, 20, 12, 2, i == 3 ? 1 : 0};
            std::copy(std::begin(geometry), std::end(geometry), s->p3_10);
            Install(MapSymbolSet::kShield, i, std::move(s), engine);
        }
    }
    SkinSymbols(const SkinSymbols&) = delete;
    SkinSymbols& operator=(const SkinSymbols&) = delete;

    MapSymbolSet symbols;

private:
    struct Entry {
        std::unique_ptr<cvnSkin::TextStyle> style;
        const cvnSkin::StyleRecord* level = nullptr;
        SymbolVariants variants;
    };

    void Install(int32_t table, int32_t index, std::unique_ptr<cvnSkin::TextStyle> style,
                 cvnBCFontEngine* engine)
    {
        auto entry = std::make_unique<Entry>();
        entry->style = std::move(style);
        entry->style->font = engine;
        entry->style->colour = 0x0000;
        entry->style->painterType = PainterTypeOf(*entry->style);
        entry->style->kind = static_cast<uint32_t>(entry->style->painterType);
        entry->level = entry->style.get();
        entry->variants.levels = &entry->level;
        entry->variants.levelCount = 1;
        symbols.SetSymbol(table, index, &entry->variants);
        m_entries.push_back(std::move(entry));
    }
    static int32_t PainterTypeOf(const cvnSkin::TextStyle& s)
    {
        if (dynamic_cast<const cvnSkin::TextStyle6*>(&s) != nullptr)
            return 6;
        if (dynamic_cast<const cvnSkin::TextStyle7*>(&s) != nullptr)
            return 7;
        if (dynamic_cast<const cvnSkin::TextStyle8*>(&s) != nullptr)
            return 8;
        if (dynamic_cast<const cvnSkin::TextStyle9*>(&s) != nullptr)
            return 9;
        return 10;
    }

    ShieldPicture picture;
    std::vector<std::unique_ptr<Entry>> m_entries;
};

// Texts 7 pixels a unit and 14 high, drawn by no one: placement and resolve with the text
// measuring taken out, so the collision walk shows alone.
class FixedWidthStyle final : public cvnSkin::TextStyle {
public:
    uint16_t GetTextWidth(const char16_t* text) const override
    {
        size_t n = 0;
        while (text != nullptr && text[n] != 0)
            ++n;
        return static_cast<uint16_t>(std::min<size_t>(n * 7, 0xFFFF));
    }
    uint16_t GetTextHeight() const override { return 14; }
};

struct FixedWidthSymbols {
    FixedWidthSymbols() : symbols(0)
    {
        symbols.AllocSymbolTable(MapSymbolSet::kLabel, kLabelSymbols);
        symbols.AllocSymbolTable(MapSymbolSet::kShield, kShieldSymbols);
        for (int32_t i = 0; i < kLabelSymbols; ++i)
            symbols.SetSymbol(MapSymbolSet::kLabel, i, &variants);
        for (int32_t i = 0; i < kShieldSymbols; ++i)
            symbols.SetSymbol(MapSymbolSet::kShield, i, &variants);
    }
    FixedWidthStyle style;
    const cvnSkin::StyleRecord* level = &style;
    SymbolVariants variants{&level, 1};
    MapSymbolSet symbols;
};

struct GlyphCount {
    int64_t copies = 0, transforms = 0;
    static GlyphCount Now() { return {g_glyphCopies, g_glyphTransforms}; }
    GlyphCount operator-(const GlyphCount& o) const { return {copies - o.copies, transforms - o.transforms}; }
    GlyphCount& operator+=(const GlyphCount& o)
    {
        copies += o.copies;
        transforms += o.transforms;
        return *this;
    }
};

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(fraction * double(values.size())));
    return values[index];
}

// Frames of the scene of state.range(0) candidates with the symbols given.
void RunFrames(benchmark::State& state, const MapSymbolSet& symbols)
{
    const Scene scene = MakeScene(static_cast<int32_t>(state.range(0)));
    SceneView view(scene);
    std::vector<uint16_t> pixels(size_t(kWidth) * kHeight, kBackground);
    DualCanvas canvas(0, pixels.data(), kWidth, kHeight);
    PainterSet painters;
    painters.canvas = &canvas;
    MapLabelLayout layout(&painters, &symbols);

    std::vector<LabelPoint> moved;
    int frame = 0;
    GlyphCount place, resolve, draw;
    int64_t labels = 0, lineLabels = 0;
    std::vector<double> total, placing, resolving, drawing;
    // One frame with the map panned by the frame's offset; the last stage's glyphs go to the
    // counts when asked.
    auto run = [&](bool count) {
        const int phase = frame % (2 * kPanRange);
        const int32_t dx = phase < kPanRange ? phase : 2 * kPanRange - phase;
        const int32_t dy = dx / 2;
        ++frame;
        std::fill(pixels.begin(), pixels.end(), kBackground);
        const GlyphCount g0 = GlyphCount::Now();
        const auto t0 = Clock::now();
        layout.BeginFrame();
        layout.UpdateViewRect(&canvas);
        for (const LineCandidate& l : scene.lines) {
            moved.assign(l.points.begin(), l.points.end());
            for (LabelPoint& p : moved) {
                p.x += dx;
                p.y += dy;
            }
            if (l.shield)
                layout.PlaceShieldAlongLine(&canvas, moved.data(), int32_t(moved.size()), l.key, l.extent,
                                            l.symbolId);
            else
                layout.PlaceLabelAlongLine(&canvas, moved.data(), int32_t(moved.size()), l.key, l.extent,
                                           l.kind, l.symbolId, l.alongLine);
        }
        for (const PointCandidate& p : scene.points)
            layout.PlacePointLabel(p.x + dx, p.y + dy, p.text.c_str(), p.kind, p.symbolId);
        const GlyphCount g1 = GlyphCount::Now();
        const auto t1 = Clock::now();
        layout.ResolveLabels(view);
        const GlyphCount g2 = GlyphCount::Now();
        const auto t2 = Clock::now();
        layout.DrawLabels(view);
        const auto t3 = Clock::now();
        const GlyphCount g3 = GlyphCount::Now();
        benchmark::DoNotOptimize(pixels.data());
        if (!count)
            return Clock::duration{};
        place += g1 - g0;
        resolve += g2 - g1;
        draw += g3 - g2;
        labels += static_cast<int64_t>(layout.Current().size());
        for (const auto& [key, label] : layout.Current())
            lineLabels += key.id != -1 ? 1 : 0;
        total.push_back(Ms(t3 - t0));
        placing.push_back(Ms(t1 - t0));
        resolving.push_back(Ms(t2 - t1));
        drawing.push_back(Ms(t3 - t2));
        return t3 - t0;
    };

    for (int i = 0; i < kWarmFrames; ++i)
        run(false);
    const int64_t allocationsBefore = cvnBenchAllocations();
    for (auto _ : state)
        state.SetIterationTime(std::chrono::duration<double>(run(true)).count());
    const double frames = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    const double drawn = std::max<double>(static_cast<double>(labels), 1);
    state.counters["labels/frame"] = static_cast<double>(labels) / frames;
    state.counters["lines/frame"] = static_cast<double>(lineLabels) / frames;
    state.counters["ms_median"] = Percentile(total, 0.5);
    state.counters["ms_p95"] = Percentile(total, 0.95);
    state.counters["place_ms"] = Percentile(placing, 0.5);
    state.counters["resolve_ms"] = Percentile(resolving, 0.5);
    state.counters["draw_ms"] = Percentile(drawing, 0.5);
    state.counters["copies/label"] = static_cast<double>(place.copies + resolve.copies + draw.copies) / drawn;
    state.counters["transf/label"] =
        static_cast<double>(place.transforms + resolve.transforms + draw.transforms) / drawn;
    state.counters["place_copies/label"] = static_cast<double>(place.copies) / drawn;
    state.counters["resolve_copies/label"] = static_cast<double>(resolve.copies) / drawn;
    state.counters["draw_copies/label"] = static_cast<double>(draw.copies) / drawn;
    state.counters["draw_transf/label"] = static_cast<double>(draw.transforms) / drawn;
    state.counters["allocs/frame"] = static_cast<double>(cvnBenchAllocations() - allocationsBefore) / frames;
}

// The real drawers with the font engine.
void LabelFrame(benchmark::State& state)
{
    static BenchFontRoot root("cvnLabelBench");
    cvnCFontEngine engine;
    if (!engine.IsFontReady(2)) {
        state.SkipWithError("no font");
        return;
    }
    SkinSymbols skin(&engine);
    RunFrames(state, skin.symbols);
}

void CollisionWalk(benchmark::State& state)
{
    const FixedWidthSymbols fixed;
    RunFrames(state, fixed.symbols);
}

BENCHMARK(LabelFrame)->Arg(1300)->Arg(250)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CollisionWalk)->Arg(1300)->Arg(250)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(argc, argv,
                                      {{"Label frame, 1300 : 250 candidates", "LabelFrame/1300", "LabelFrame/250"},
                                       {"Collision walk alone, 1300 : 250 candidates", "CollisionWalk/1300",
                                        "CollisionWalk/250"}});
}
