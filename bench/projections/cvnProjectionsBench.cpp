// Each benchmark iteration runs 10^6 conversions over a spread of positions in the
// grid's area.
#include "cvnCoordinateGrids.h"
#include "cvnDatums.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kConversions = 1000000;
constexpr int kPoints = 1024;

struct Area {
    int32_t grid;
    double lon, lat;      // centre
    double spanLon, spanLat;
};

// A user grid on the polyconic projection, the one kind no built-in grid uses.
const GridZoneRecord kPolyconicZone = {nullptr, kGridPolyconic, -1, 1.0, 30.0, -96.0,
                                       0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};

GridDefinitionRecord DefinitionFor(int32_t grid)
{
    if (grid == -1) {
        GridDefinitionRecord user = *GridGetDefinition(kGridUser);
        user.zones = &kPolyconicZone;
        user.northingMin = -20000000;
        user.eastingMin = -20000000;
        return user;
    }
    return *GridGetDefinition(grid);
}

Area AreaOf(int32_t grid)
{
    switch (grid) {
    case kGridUtm:
    case kGridMgrs:
        return {grid, 10.0, 20.0, 300.0, 120.0};
    case kGridOsgb:
        return {grid, -2.0, 54.0, 4.0, 6.0};
    case kGridIrish:
        return {grid, -8.0, 53.5, 3.0, 3.0};
    case kGridFrench:
        return {grid, 2.5, 46.5, 6.0, 7.0};
    case kGridBorneo:
        return {grid, 115.0, 3.0, 6.0, 4.0};
    case kGridNetherlands:
        return {grid, 5.4, 52.2, 2.0, 2.0};
    case kGridSwiss:
        return {grid, 8.2, 46.8, 3.0, 1.2};
    case kGridSwedish99:
        return {grid, 15.0, 62.0, 8.0, 10.0};
    default:  // the polyconic user grid
        return {grid, -96.0, 38.0, 30.0, 20.0};
    }
}

struct Sample {
    double lon, lat;
    GridPosition grid;
    int32_t zone;
    std::u16string text;
};

std::vector<Sample> SamplesOf(const GridDefinitionRecord& def, const Area& area)
{
    std::vector<Sample> out;
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1u << 24) - 0.5;
    };
    for (int tries = 0; out.size() < static_cast<size_t>(kPoints) && tries < 100 * kPoints; ++tries) {
        Sample s{area.lon + area.spanLon * next(), area.lat + area.spanLat * next(), {}, -1, {}};
        GridZoneText text{};
        if (GridFromWgs84(s.lon, s.lat, 0.0, def, s.grid, s.zone, text) == 1) {
            s.text = text;
            out.push_back(s);
        }
    }
    if (out.empty()) {
        out.push_back(Sample{area.lon, area.lat, {}, -1, {}});
    }
    return out;
}

void FromWgs84(benchmark::State& state)
{
    const int32_t grid = static_cast<int32_t>(state.range(0));
    const GridDefinitionRecord def = DefinitionFor(grid);
    const std::vector<Sample> samples = SamplesOf(def, AreaOf(grid));
    for (auto _ : state) {
        for (int i = 0; i < kConversions; ++i) {
            const Sample& s = samples[static_cast<size_t>(i) % samples.size()];
            GridPosition p{};
            int32_t zone = -1;
            GridZoneText text{};
            benchmark::DoNotOptimize(GridFromWgs84(s.lon, s.lat, 0.0, def, p, zone, text));
            benchmark::DoNotOptimize(p);
        }
    }
    state.SetItemsProcessed(state.iterations() * kConversions);
}

void ToWgs84(benchmark::State& state)
{
    const int32_t grid = static_cast<int32_t>(state.range(0));
    const GridDefinitionRecord def = DefinitionFor(grid);
    const std::vector<Sample> samples = SamplesOf(def, AreaOf(grid));
    for (auto _ : state) {
        for (int i = 0; i < kConversions; ++i) {
            const Sample& s = samples[static_cast<size_t>(i) % samples.size()];
            GridGeoPosition g{};
            benchmark::DoNotOptimize(GridToWgs84(s.grid.easting, s.grid.northing, 0.0, def, s.zone,
                                                 s.text, g));
            benchmark::DoNotOptimize(g);
        }
    }
    state.SetItemsProcessed(state.iterations() * kConversions);
}

void DatumShift(benchmark::State& state)
{
    const DatumRecord& datum = *DatumGetRecord(static_cast<int32_t>(state.range(0)));
    const int direction = static_cast<int>(state.range(1));
    for (auto _ : state) {
        for (int i = 0; i < kConversions; ++i) {
            GridGeoPosition p{10.0 + (i % 1000) * 0.001, 50.0 + (i % 997) * 0.001, 100.0};
            DatumTransform(direction, datum, p);
            benchmark::DoNotOptimize(p);
        }
    }
    state.SetItemsProcessed(state.iterations() * kConversions);
}

// Grid numbers; -1 is the polyconic user grid.
void GridArgs(benchmark::internal::Benchmark* b)
{
    for (int64_t grid : {int64_t{kGridUtm}, int64_t{kGridMgrs}, int64_t{kGridOsgb},
                         int64_t{kGridIrish}, int64_t{kGridSwedish99}, int64_t{kGridFrench},
                         int64_t{kGridBorneo}, int64_t{kGridNetherlands}, int64_t{kGridSwiss},
                         int64_t{-1}}) {
        b->Arg(grid);
    }
    b->ArgName("grid")->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(FromWgs84)->Apply(GridArgs);
BENCHMARK(ToWgs84)->Apply(GridArgs);
// ED50 (translation only) and RT90 (rotations and scale), both directions.
BENCHMARK(DatumShift)
    ->ArgNames({"datum", "direction"})
    ->Args({33, kDatumFromWgs84})
    ->Args({33, kDatumToWgs84})
    ->Args({124, kDatumFromWgs84})
    ->Args({124, kDatumToWgs84})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
