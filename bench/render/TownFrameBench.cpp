// The "town" scene as a map set (the fixture writers' layers, list and configuration) drawn
// whole through MapViewDrawer::DrawFrame on a 240 x 320 canvas, in the views a user sees:
// north-up, rotated 30 degrees, tilted 0.72, a quick frame while dragging, and scrolled by
// (12, 0). Each view draws 20 frames unmeasured, then 200 measured ones; it reports their
// median and 95th percentile, the time of every display step per frame ("step<type>") and
// outside them, heap allocations per frame and the process's peak resident size.
//
// The drawer reads the map through its frame item source over a map view, and a map view
// finds a layer's cells through the cell walk services, which nothing in the product provides
// yet. Until then the set is written but not read: a frame runs the renderer's own steps only
// (display list, background, queue levels, overlays, markers), and the rotated view, which
// turns the map view, is skipped.
#include "TownMapSet.h"
#include "cvnBenchAllocations.h"

#include "DrawStepHook.h"
#include "DualCanvas.h"
#include "MapSymbolSet.h"
#include "MapViewDrawer.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kSeed = 35;  // the painter benchmark's scene
constexpr int32_t kWarmUps = 20;
constexpr int32_t kFrames = 200;
constexpr uint8_t kTintAndShade = 3;

// Times each display step: a step runs from its AcceptStep to the next one's, the last to the
// frame's end. Features (type 4 with their category) only pass.
class StepClock final : public DrawStepHook {
public:
    int32_t AcceptStep(int32_t type, int32_t value) override
    {
        if (value != kStepValue)
            return 1;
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
    double rotation;  // degrees; needs the map view
    float tilt;       // radians, negative for none
    bool quick;       // low quality, no labels, roads grouped as while dragging
    int32_t panX, panY;
};

const View kViews[] = {
    {"north_up", 0, -1, false, 0, 0},  {"rotated_30", 30, -1, false, 0, 0}, {"tilted_0.72", 0, 0.72f, false, 0, 0},
    {"quick", 0, -1, true, 0, 0},      {"scrolled_12_0", 0, -1, false, 12, 0},
};

// The written set, below a folder of this run; the set is the fixture's, the same file for
// every view.
const cvnMapTesting::WrittenMapSet& TheMapSet()
{
    static const cvnMapTesting::WrittenMapSet written = [] {
        const std::filesystem::path root = std::filesystem::temp_directory_path() / "cvn_town_frame_bench";
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        cvnMapTesting::WrittenMapSet out;
        if (!cvnMapTesting::CMapSetWriter::Write(town::BuildMapSet(town::MakeScene(kSeed)), root.string(), &out))
            std::abort();
        return out;
    }();
    return written;
}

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
    benchmark::DoNotOptimize(&TheMapSet());
    if (view.rotation != 0) {
        state.SkipWithError("the rotation turns the map view, which cannot read the written set yet");
        return;
    }
    std::vector<uint16_t> pixels(size_t{town::kWidth} * town::kHeight);
    DualCanvas canvas(0, pixels.data(), town::kWidth, town::kHeight);
    MapSymbolSet symbols(MapViewDrawer::kAssignedCategories);
    MapViewDrawer drawer(nullptr);
    drawer.AttachTarget(&canvas, nullptr, &symbols);
    StepClock clock;
    clock.grouping = view.quick ? 1 : 0;
    drawer.hook = &clock;
    drawer.rasterMode = 1;
    drawer.elevationMode = kTintAndShade;
    if (view.tilt >= 0)
        drawer.ApplyTilt(view.tilt);
    canvas.highQuality = view.quick ? 0 : 1;
    const uint8_t labels = view.quick ? 0 : 1;

    auto draw = [&] {
        drawer.DrawFrame(1, labels, 0, view.panX, view.panY);
        clock.EndFrame();
        benchmark::DoNotOptimize(pixels.data());
    };
    for (int32_t i = 0; i < kWarmUps; ++i)
        draw();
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
    state.counters["median_us"] = Percentile(times, 0.5) / 1e3;
    state.counters["p95_us"] = Percentile(times, 0.95) / 1e3;
    double inSteps = 0;
    for (const auto& [type, ns] : clock.totals) {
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

BENCHMARK_MAIN();
