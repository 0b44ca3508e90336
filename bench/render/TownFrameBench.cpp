// The "town" scene as a map set (the fixture writers' layers, list and configuration) opened
// as a map view and drawn whole through the drawer's DrawFrame on the engine's 240 x 320
// canvas, in the views a user sees: north-up, rotated 30 degrees, tilted 0.72, a quick frame
// while dragging, and scrolled by (12, 0). The view is attached the way the product attaches
// it: the drawing facade opens it through the map service opener with the production drawing
// services, whose drawer adapter reads the frame's items from it; the frames are then drawn
// through that adapter's DrawFrame. Each view draws 20 frames unmeasured, then 200 measured
// ones; it reports their median and 95th percentile, the time of every display step per
// frame ("step<type>") and outside them, features and heap allocations per frame, the pixels
// that differ from the background, and the process's peak resident size. One frame of each
// view is written as a PNG into the build tree.
//
// Raster and elevation are switched on (tint and shade) and the tile cache has 12 pages, but
// the set has neither raster tiles nor elevation data: those steps run and find nothing to
// draw. The set's layers give their features classes through their name groups, read through
// the engine's attribute table, and each class draws in its style of the painter benchmark
// (see TownSymbols), icons with the style's own image.
#include "TownDrawing.h"
#include "TownStyles.h"
#include "cvnBenchAllocations.h"

#include "DrawStepHook.h"
#include "MapSymbolSet.h"
#include "MapViewDrawer.h"
#include "RasterTileCache.h"

#include <QImage>
#include <QString>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kSeed = 35;  // the painter benchmark's scene
constexpr int32_t kWarmUps = 20;
constexpr int32_t kFrames = 200;
constexpr uint8_t kTintAndShade = 3;
constexpr uint16_t kBackground = 0xEF7D;  // both background colours: a plain pale grey
constexpr int32_t kTiles = 12;            // pages of the raster tile cache
constexpr int32_t kLastStepType = 24;     // the highest display step type a frame can run

// Times each display step: a step runs from its AcceptStep to the next one's, the last to the
// frame's end. Features (type 4 with their category) only pass, and are counted.
class StepClock final : public DrawStepHook {
public:
    int32_t AcceptStep(int32_t type, int32_t value) override
    {
        if (value != kStepValue) {
            ++features;
            return 1;
        }
        const Clock::time_point now = Clock::now();
        Close(now);
        m_current = type;
        m_since = now;
        return 1;
    }
    int32_t OnFrame(int32_t, int32_t, const uint8_t*, const int32_t*) override { return 0; }
    int32_t CheckFrame(const FrameRect&) override { return 0; }
    int32_t GroupRoadLayers() override { return grouping; }

    void EndFrame() { Close(Clock::now()); }
    // Nanoseconds per step type, summed over the measured frames.
    std::map<int32_t, double> totals;
    bool measuring = false;
    int32_t grouping = 0;
    int64_t features = 0;

private:
    void Close(Clock::time_point now)
    {
        if (m_current >= 0 && measuring)
            totals[m_current] += std::chrono::duration<double, std::nano>(now - m_since).count();
        m_current = -1;
    }
    int32_t m_current = -1;
    Clock::time_point m_since;
};

struct View {
    const char* name;
    double rotation;  // degrees
    float tilt;       // radians, negative for none
    bool quick;       // low quality, no labels, roads grouped as while dragging
    int32_t panX, panY;
};

const View kViews[] = {
    {"north_up", 0, -1, false, 0, 0},  {"rotated_30", 30, -1, false, 0, 0}, {"tilted_0.72", 0, 0.72f, false, 0, 0},
    {"quick", 0, -1, true, 0, 0},      {"scrolled_12_0", 0, -1, false, 12, 0},
};

// The set written and opened once for the run, below a folder of its own.
struct Town {
    Town()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "cvn_town_frame.XXXXXX").string();
        char real[PATH_MAX];
        if (::mkdtemp(pattern.data()) == nullptr || ::realpath(pattern.c_str(), real) == nullptr)
            std::abort();
        root = real;
        map = std::make_unique<town::TownMapView>(scene, root, false);
    }
    ~Town()
    {
        RasterTileCache::Instance().Init(nullptr, 0);
        map.reset();
        std::filesystem::remove_all(root);
    }
    const town::Scene scene = town::MakeScene(kSeed);
    std::string root;
    std::unique_ptr<town::TownMapView> map;
    // The raster tile cache's pages, the process-wide cache's for the run.
    std::vector<uint8_t> tiles = std::vector<uint8_t>(size_t{kTiles} * RasterTileCache::kPageBytes);
};

std::unique_ptr<Town>& TheTown()
{
    static std::unique_ptr<Town> town;
    if (town == nullptr)
        town = std::make_unique<Town>();
    return town;
}

// The scene's styles in the symbol tables, each at its class's type code in its kind's table.
// A style's deferred part (a road's cores, a layered area's second style) goes to queue level
// 1, which a frame draws after its layers; levels 2 to 4 are the road groups of a dragging
// frame, cleared unpainted otherwise.
class TownSymbols {
public:
    explicit TownSymbols(MapSymbolSet& symbols)
    {
        symbols.AllocSymbolTable(MapSymbolSet::kArea, 64);
        symbols.AllocSymbolTable(MapSymbolSet::kLine, 64);
        symbols.AllocSymbolTable(MapSymbolSet::kPoint, 64);
        const int32_t styleCounts[town::kStages] = {town::kAreaStyles, town::kRoadStyles, town::kLineStyles,
                                                    town::kIconStyles, 1, 1};
        size_t n = 0;
        for (int32_t s = 0; s < town::kStages; ++s) {
            const auto stage = static_cast<town::Stage>(s);
            for (int32_t style = 0; style < styleCounts[s]; ++style, ++n) {
                m_levels[n] = OnLevelOne(m_styles.Of(stage, style));
                m_variants[n] = SymbolVariants{&m_levels[n], 1};
                symbols.SetSymbol(TableOf(stage), town::ClassOf(stage, style), &m_variants[n]);
            }
        }
    }

private:
    static constexpr size_t kStyles = size_t{town::kAreaStyles} + town::kRoadStyles + town::kLineStyles + town::kIconStyles + 2;

    const cvnSkin::StyleRecord* OnLevelOne(const cvnSkin::StyleRecord* style)
    {
        if (const auto* cased = dynamic_cast<const cvnSkin::LineStyle13*>(style)) {
            m_cased = *cased;
            m_cased.p2 = 1;
            return &m_cased;
        }
        if (const auto* layered = dynamic_cast<const cvnSkin::AreaStyle8*>(style)) {
            m_layered = *layered;
            m_layered.p2 = 1;
            return &m_layered;
        }
        return style;
    }
    static int32_t TableOf(town::Stage stage)
    {
        return stage == town::kAreas ? MapSymbolSet::kArea : stage == town::kIcons ? MapSymbolSet::kPoint : MapSymbolSet::kLine;
    }
    const town::styles::Styles m_styles;
    cvnSkin::LineStyle13 m_cased;
    cvnSkin::AreaStyle8 m_layered;
    const cvnSkin::StyleRecord* m_levels[kStyles]{};
    SymbolVariants m_variants[kStyles]{};
};

long PeakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double Percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    return values[at];
}

void Frame(benchmark::State& state)
{
    const View& view = kViews[state.range(0)];
    Town& town = *TheTown();
    if (!town.map->IsOpen()) {
        state.SkipWithError(("the town set does not open: " + town.map->Failure()).c_str());
        return;
    }

    // The facade opens its own view on the town's session, as the product opens the map's.
    town::TownDrawing drawing(*town.map);
    if (!drawing.IsReady()) {
        state.SkipWithError("no drawing engine");
        return;
    }
    MapDrawInterface& facade = drawing.Facade();
    MapServiceDrawer& adapter = drawing.Adapter();
    facade.SetTileCacheMemory({town.tiles.data(), static_cast<int32_t>(town.tiles.size())});
    TownSymbols symbols(drawing.Symbols());
    facade.SetMapColor(262, kBackground);
    facade.SetMapColor(263, kBackground);
    facade.SetElevationMode(kTintAndShade);
    StepClock clock;
    clock.grouping = view.quick ? 1 : 0;
    facade.SetDrawCallback(&clock);

    // The engine frames the town, then the view is put exactly on the scene's window.
    if (!drawing.Show(view.rotation)) {
        state.SkipWithError("the view cannot show the scene");
        return;
    }
    MapViewDrawer& drawer = adapter.Drawer();
    drawer.rasterMode = 1;
    if (view.tilt >= 0)
        drawer.ApplyTilt(view.tilt);
    DualCanvas& canvas = drawing.Canvas();
    canvas.highQuality = view.quick ? 0 : 1;
    const int32_t labels = view.quick ? 0 : 1;

    auto draw = [&] {
        adapter.DrawFrame(1, labels, 0, view.panX, view.panY);
        clock.EndFrame();
        benchmark::DoNotOptimize(canvas.GetPixels());
    };
    for (int32_t i = 0; i < kWarmUps; ++i)
        draw();
    // What one frame drew: its features, the pixels off the background, and its picture.
    clock.features = 0;
    draw();
    const double features = static_cast<double>(clock.features);
    const uint16_t* pixels = canvas.GetPixels();
    int64_t changed = 0;
    for (int32_t i = 0; i < town::kWidth * town::kHeight; ++i)
        changed += pixels[i] != kBackground ? 1 : 0;
    QImage(reinterpret_cast<const uchar*>(pixels), town::kWidth, town::kHeight, town::kWidth * 2, QImage::Format_RGB16)
        .save(QString::fromUtf8(TOWN_FRAME_PICTURE_DIR) + QString::fromUtf8("/town_frame_") +
              QString::fromUtf8(view.name) + QString::fromUtf8(".png"));

    clock.measuring = true;
    std::vector<double> times;
    times.reserve(kFrames);
    const int64_t allocations = cvnBenchAllocations();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        draw();
        const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        times.push_back(ns);
        state.SetIterationTime(ns * 1e-9);
    }
    const auto frames = static_cast<double>(times.size());
    state.counters["allocs/frame"] = static_cast<double>(cvnBenchAllocations() - allocations) / frames;
    state.counters["features/frame"] = features;
    state.counters["changed_px"] = static_cast<double>(changed);
    state.counters["median_us"] = Percentile(times, 0.5) / 1e3;
    state.counters["p95_us"] = Percentile(times, 0.95) / 1e3;
    double inSteps = 0;
    // Every view reports every step type, so the tabular reporters see one set of columns.
    for (int32_t type = 0; type <= kLastStepType; ++type) {
        const auto it = clock.totals.find(type);
        const double ns = it != clock.totals.end() ? it->second : 0.0;
        state.counters["step" + std::to_string(type) + "_us"] = ns / frames / 1e3;
        inSteps += ns;
    }
    // Building the display list, the background before it and the highlights after it.
    double all = 0;
    for (double ns : times)
        all += ns;
    state.counters["outside_steps_us"] = (all - inSteps) / frames / 1e3;
    state.counters["peak_rss_kb"] = static_cast<double>(PeakResidentKb());
    state.SetLabel(view.name);
    facade.SetDrawCallback(nullptr);
    facade.SetTileCacheMemory({nullptr, 0});
}

void Views(benchmark::internal::Benchmark* b)
{
    b->ArgName("view");
    for (int64_t v = 0; v < static_cast<int64_t>(std::size(kViews)); ++v)
        b->Arg(v);
    b->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(Frame)->Apply(Views);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The set's engine services go before the process's statics.
    TheTown().reset();
    return 0;
}
