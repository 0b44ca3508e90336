// Map searches at scale 0 over 20 000 points (spread over the world, and clustered in one city)
// for small, medium and large rectangles: the cell grid against an R-tree (rstar<16>) over the
// same points and against a scan of all of them; the three result sets are checked equal before
// timing. Also the placement of one point while filling, since each insert rewrites its cell.
// The ratios (grid time over R-tree time, below 1 when the grid is faster) are printed at the end.
#include "UGDS.h"
#include "UgdsApi.h"
#include "UgdsCellGrid.h"
#include "UgdsStrips.h"
#include "cvnBenchRatios.h"
#include "cvnHost.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <vector>

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using Point = bg::model::point<uint32_t, 2, bg::cs::cartesian>;
using Box = bg::model::box<Point>;
using Tree = bgi::rtree<std::pair<Point, uint32_t>, bgi::rstar<16>>;

constexpr int kPoints = 20000;

struct Spot {
    uint32_t lon, lat, id;
};

uint32_t Lon(double d)
{
    UgdsStorePoint_t p;
    return UgdsApi::LonToStoreUnits(p, d);
}
uint32_t Lat(double d)
{
    UgdsStorePoint_t p;
    return UgdsApi::LatToStoreUnits(p, d);
}

struct Store {
    explicit Store(const char* name)
    {
        root = (std::filesystem::temp_directory_path() / ("cvnUgdsGridBench." + std::string(name) + "." +
                                                          std::to_string(::getpid())))
                   .string();
        std::filesystem::create_directories(root);
        cvnHost::SetDeviceRoot(root);
        cvnHost::SetDebugSink([](std::u16string_view) {});
        UgdsSetWriteBackTiming({5, 3600 * 1000});
        UgdsInitParams_t params;
        params.binFile = u"\\HDD\\UGDS.BIN";
        params.mountedStorages = 0xF;
        params.maxCells = 65536;
        api.Create();
        api.Init(params);
        cvnOS_EnterCS(&Engine().Lock());
        Engine().StartSession();
    }
    ~Store()
    {
        Engine().EndSession();
        cvnOS_LeaveCS(&Engine().Lock());
        api.DeInit();
        std::filesystem::remove_all(root);
    }
    UGDS& Engine() { return *api.Engine(); }
    bool Place(uint32_t lon, uint32_t lat)
    {
        const UgdsManager::UgdsID_t id = Engine().IDTEntryCreate(UGDS_Object_e::Waypoint);
        UgdsCellPoint cp;
        cp.lon = lon;
        cp.lat = lat;
        cp.id = id;
        std::copy_n(u"Waypoint 0001", 14, cp.name);
        uint32_t reference = 0;
        if (id == 0 || CPI_PlaceNewCPToCell(Engine(), reference, cp) != 1)
            return false;
        CSmart_IDT_Entry(Engine(), id).SetCellReference(reference);
        spots.push_back({lon, lat, id});
        return true;
    }

    std::string root;
    UgdsApi api;
    std::vector<Spot> spots;
};

std::vector<std::pair<uint32_t, uint32_t>> Positions(bool city, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (int i = 0; i < kPoints; ++i) {
        if (city)
            out.push_back({Lon(13.4 + std::normal_distribution<>(0, 0.05)(rng)),
                           Lat(52.5 + std::normal_distribution<>(0, 0.03)(rng))});
        else
            out.push_back({Lon(std::uniform_real_distribution<>(-180, 180)(rng)),
                           Lat(std::uniform_real_distribution<>(-85, 85)(rng))});
    }
    return out;
}

struct Rect {
    double w, n, e, s;
};

// Small, medium and large rectangles around the data: a street, a town, a country.
Rect RectOf(bool city, int size, int k)
{
    const double spans[2][3] = {{0.5, 5, 40}, {0.005, 0.05, 0.3}};
    const double span = spans[city][size];
    const double lon = city ? 13.4 + 0.02 * (k % 5 - 2) : -150 + 60 * (k % 6);
    const double lat = city ? 52.5 + 0.01 * (k % 3 - 1) : -60 + 40 * (k % 4);
    return {lon - span / 2, lat + span / 2, lon + span / 2, lat - span / 2};
}

struct World {
    Store store;
    Tree tree;
    explicit World(bool city) : store(city ? "city" : "world")
    {
        for (const auto& [lon, lat] : Positions(city, city ? 7 : 3)) {
            if (!store.Place(lon, lat)) {
                std::fprintf(stderr, "placement failed\n");
                std::abort();
            }
        }
        for (const Spot& s : store.spots)
            tree.insert({Point(s.lon, s.lat), s.id});
        // The three searches agree before anything is timed.
        for (int size = 0; size < 3; ++size) {
            for (int k = 0; k < 12; ++k) {
                const Rect r = RectOf(city, size, k);
                if (Grid(r) != Scan(r) || RTree(r) != Scan(r)) {
                    std::fprintf(stderr, "result sets differ\n");
                    std::abort();
                }
            }
        }
    }
    std::set<uint32_t> Grid(const Rect& r)
    {
        std::set<uint32_t> ids;
        CP_BeginSearch(store.Engine(), r.w, r.n, r.e, r.s, 0, 0, 0, 0, 0, 0);
        while (const UgdsCellPoint* p = CP_GetNext(store.Engine()))
            ids.insert(p->id);
        CP_EndSearch(store.Engine());
        return ids;
    }
    std::set<uint32_t> Scan(const Rect& r)
    {
        const uint32_t W = Lon(r.w), E = Lon(r.e), N = Lat(r.n), S = Lat(r.s);
        std::set<uint32_t> ids;
        for (const Spot& s : store.spots)
            if (W <= s.lon && s.lon < E && N <= s.lat && s.lat < S)
                ids.insert(s.id);
        return ids;
    }
    std::set<uint32_t> RTree(const Rect& r)
    {
        const uint32_t W = Lon(r.w), E = Lon(r.e), N = Lat(r.n), S = Lat(r.s);
        std::vector<std::pair<Point, uint32_t>> hits;
        // The tree's boxes are closed: the half-open edges are one unit in.
        tree.query(bgi::intersects(Box(Point(W, N), Point(E - 1, S - 1))), std::back_inserter(hits));
        std::set<uint32_t> ids;
        for (const auto& h : hits)
            ids.insert(h.second);
        return ids;
    }
};

World& WorldOf(bool city)
{
    static World* worlds[2] = {nullptr, nullptr};
    if (!worlds[city])
        worlds[city] = new World(city);
    return *worlds[city];
}

void BM_GridSearch(benchmark::State& state)
{
    const bool city = state.range(0) != 0;
    World& world = WorldOf(city);
    int k = 0;
    size_t found = 0;
    for (auto _ : state) {
        const Rect r = RectOf(city, static_cast<int>(state.range(1)), k++ % 12);
        CP_BeginSearch(world.store.Engine(), r.w, r.n, r.e, r.s, 0, 0, 0, 0, 0, 0);
        while (const UgdsCellPoint* p = CP_GetNext(world.store.Engine())) {
            benchmark::DoNotOptimize(p);
            ++found;
        }
        CP_EndSearch(world.store.Engine());
    }
    state.counters["points"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

void BM_RTreeSearch(benchmark::State& state)
{
    const bool city = state.range(0) != 0;
    World& world = WorldOf(city);
    int k = 0;
    std::vector<std::pair<Point, uint32_t>> hits;
    for (auto _ : state) {
        const Rect r = RectOf(city, static_cast<int>(state.range(1)), k++ % 12);
        const uint32_t W = Lon(r.w), E = Lon(r.e), N = Lat(r.n), S = Lat(r.s);
        hits.clear();
        world.tree.query(bgi::intersects(Box(Point(W, N), Point(E - 1, S - 1))), std::back_inserter(hits));
        benchmark::DoNotOptimize(hits.data());
    }
}

void BM_ScanSearch(benchmark::State& state)
{
    const bool city = state.range(0) != 0;
    World& world = WorldOf(city);
    int k = 0;
    for (auto _ : state) {
        const Rect r = RectOf(city, static_cast<int>(state.range(1)), k++ % 12);
        const uint32_t W = Lon(r.w), E = Lon(r.e), N = Lat(r.n), S = Lat(r.s);
        size_t n = 0;
        for (const Spot& s : world.store.spots)
            n += W <= s.lon && s.lon < E && N <= s.lat && s.lat < S;
        benchmark::DoNotOptimize(n);
    }
}

// One placement while a store fills up to 20 000 points.
void BM_PlaceWhileFilling(benchmark::State& state)
{
    const bool city = state.range(0) != 0;
    const auto positions = Positions(city, 11);
    Store* store = nullptr;
    size_t next = 0;
    for (auto _ : state) {
        if (store == nullptr || next == positions.size()) {
            state.PauseTiming();
            delete store;
            store = new Store(city ? "fillcity" : "fillworld");
            next = 0;
            state.ResumeTiming();
        }
        if (!store->Place(positions[next].first, positions[next].second))
            state.SkipWithError("placement failed");
        ++next;
    }
    delete store;
}

#define SEARCHES(fn) BENCHMARK(fn)->ArgsProduct({{0, 1}, {0, 1, 2}})->ArgNames({"city", "size"})
SEARCHES(BM_GridSearch);
SEARCHES(BM_RTreeSearch);
SEARCHES(BM_ScanSearch);
BENCHMARK(BM_PlaceWhileFilling)->Arg(0)->Arg(1)->ArgName("city")->Iterations(kPoints);

}  // namespace

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(
        argc, argv,
        {{"grid / R-tree, world, street", "BM_GridSearch/city:0/size:0", "BM_RTreeSearch/city:0/size:0"},
         {"grid / R-tree, world, town", "BM_GridSearch/city:0/size:1", "BM_RTreeSearch/city:0/size:1"},
         {"grid / R-tree, world, country", "BM_GridSearch/city:0/size:2", "BM_RTreeSearch/city:0/size:2"},
         {"grid / R-tree, city, street", "BM_GridSearch/city:1/size:0", "BM_RTreeSearch/city:1/size:0"},
         {"grid / R-tree, city, town", "BM_GridSearch/city:1/size:1", "BM_RTreeSearch/city:1/size:1"},
         {"grid / R-tree, city, country", "BM_GridSearch/city:1/size:2", "BM_RTreeSearch/city:1/size:2"}});
}
