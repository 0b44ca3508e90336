// The place search near a position over 10^5 and 10^6 places on about 100 x 100 km: wanted 20
// and 200, radius 0 (100 km), all categories or one category with a name prefix, against
// Boost.Geometry's R-tree nearest(k) over the same points (with the same category and name as
// a predicate). The layer items' readers deliver 1 km cells in rings, as the map's readers do;
// the search runs with a notifier, so that it stops once no nearer place can come. Counters:
// ring scans of the queue (cells visited) and features read per search. Prints the ratios.
#include <benchmark/benchmark.h>
#include "cvnBenchRatios.h"

#include "CPlaceSearchEngine.h"
#include "NearSearchFixture.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <cmath>
#include <map>
#include <memory>
#include <strings.h>
#include <vector>

namespace {

using namespace cvnNearTesting;
namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

constexpr int32_t kCellUnits = 1000;   // about 1 km
constexpr int kCentres = 64;
constexpr const char* kName = "b";

// A layer item's reader over 1 km cells: ring k delivers every cell whose nearest point lies
// from k to k + 1 ring widths away, whole.
class CellReader final : public IPlaceCellReader {
public:
    using Cells = std::map<int64_t, std::vector<int32_t>>;
    // The item's cells, made once per item.
    static Cells CellsOf(const PlaceMap& map, const std::vector<int32_t>& records)
    {
        Cells cells;
        for (int32_t r : records) {
            const FixturePlace& p = map.places[size_t(r - 1)];
            cells[Cell(p.point.x / kCellUnits, p.point.y / kCellUnits)].push_back(r);
        }
        return cells;
    }
    CellReader(const PlaceMap& map, const Cells& cells) : m_map(map), m_cells(cells) {}
    bool StartNear(const MapPoint& centre, uint32_t radiusMetres, uint32_t firstRingMetres) override
    {
        m_centre = centre;
        m_rings.Start(radiusMetres, firstRingMetres);
        Collect();
        return true;
    }
    bool StartBox(double, double, double, double) override { return false; }
    IPlaceNearFeature* Next() override
    {
        while (m_cell < m_ring.size()) {
            const std::vector<int32_t>& records = *m_ring[m_cell];
            if (m_at < records.size()) {
                const int32_t r = records[m_at++];
                m_feature.Set(&m_map.places[size_t(r - 1)], r, kPlaceKindPlaceRecord);
                return &m_feature;
            }
            ++m_cell;
            m_at = 0;
        }
        return nullptr;
    }
    bool HasMoreRings() override { return m_rings.HasMore(); }
    uint32_t ReachedMetres() override { return m_rings.outer; }
    void SetNextRing(uint32_t metres) override { m_rings.SetNext(metres); }
    bool AdvanceRing() override
    {
        if (!m_rings.Advance()) {
            return false;
        }
        Collect();
        return true;
    }
    void Close() override {}

private:
    static int64_t Cell(int32_t cx, int32_t cy) { return (int64_t{cx} << 32) | uint32_t(cy); }
    // The cells whose nearest point lies in the ring.
    void Collect()
    {
        m_ring.clear();
        m_cell = 0;
        m_at = 0;
        const double cx = (m_centre.x - kWest) / kDegreesPerUnit;
        const double cy = (m_centre.y - kSouth) / kDegreesPerUnit;
        const double cosine = PlaceCosine(m_centre.y);
        // Metres per grid unit, north and east.
        const double my = kDegreesPerUnit * kPlaceKmPerDegree * 1000.0;
        const double mx = my * cosine;
        const double reach = m_rings.outer / (mx < my ? mx : my);
        const auto x0 = static_cast<int32_t>(std::floor((cx - reach) / kCellUnits));
        const auto x1 = static_cast<int32_t>(std::floor((cx + reach) / kCellUnits));
        const auto y0 = static_cast<int32_t>(std::floor((cy - reach) / kCellUnits));
        const auto y1 = static_cast<int32_t>(std::floor((cy + reach) / kCellUnits));
        for (int32_t x = x0; x <= x1; ++x) {
            for (int32_t y = y0; y <= y1; ++y) {
                const auto it = m_cells.find(Cell(x, y));
                if (it == m_cells.end()) {
                    continue;
                }
                const double nx = std::max<double>(x * kCellUnits, std::min<double>(cx, (x + 1) * kCellUnits));
                const double ny = std::max<double>(y * kCellUnits, std::min<double>(cy, (y + 1) * kCellUnits));
                const double d = std::hypot((nx - cx) * mx, (ny - cy) * my);
                if (d >= m_rings.inner && d < m_rings.outer) {
                    m_ring.push_back(&it->second);
                }
            }
        }
    }

    const PlaceMap& m_map;
    const Cells& m_cells;
    std::vector<const std::vector<int32_t>*> m_ring;
    size_t m_cell = 0;
    size_t m_at = 0;
    FixtureFeature m_feature;
    MapPoint m_centre{};
    FixtureRings m_rings;
};

using Point = bg::model::point<double, 2, bg::cs::cartesian>;
using Value = std::pair<Point, int32_t>;

struct World {
    explicit World(size_t count) : map(SpreadPlaces(count)), search(map)
    {
        search.makeReader = [this](uint16_t item, const std::vector<int32_t>& records) {
            auto it = cells.find(item);
            if (it == cells.end()) {
                it = cells.emplace(item, CellReader::CellsOf(map, records)).first;
            }
            return std::unique_ptr<IPlaceCellReader>(new CellReader(map, it->second));
        };
        std::vector<Value> values;
        values.reserve(map.places.size());
        for (size_t i = 0; i < map.places.size(); ++i) {
            values.push_back({Planar(map.places[i].point.x, map.places[i].point.y), int32_t(i + 1)});
        }
        tree = std::make_unique<bgi::rtree<Value, bgi::rstar<16>>>(values.begin(), values.end());
        uint32_t random = 4242;
        for (int i = 0; i < kCentres; ++i) {
            random = random * 1103515245u + 12345u;
            const int32_t x = int32_t((random >> 8) % kSpanX);
            random = random * 1103515245u + 12345u;
            const int32_t y = int32_t((random >> 8) % kSpanY);
            centres.push_back(ToDegrees(x, y));
            points.push_back(Planar(x, y));
        }
    }
    // Grid units to planar kilometres at the square's middle latitude.
    static Point Planar(int32_t x, int32_t y)
    {
        const double km = kDegreesPerUnit * kPlaceKmPerDegree;
        return Point(x * km * PlaceCosine(kSouth + kSpanY * kDegreesPerUnit / 2), y * km);
    }

    PlaceMap map;
    FixtureSearchMap search;
    std::map<uint16_t, CellReader::Cells> cells;
    std::unique_ptr<bgi::rtree<Value, bgi::rstar<16>>> tree;
    std::vector<MapPoint> centres;
    std::vector<Point> points;
};

// Each size built once per run.
World& WorldOf(size_t count)
{
    static std::map<size_t, std::unique_ptr<World>> worlds;
    std::unique_ptr<World>& w = worlds[count];
    if (w == nullptr) {
        w = std::make_unique<World>(count);
    }
    return *w;
}

bool GoOn(int, double, void*)
{
    return true;
}

// Arguments: places, wanted, with a name (category 0 and the prefix) or not.
void BM_SearchNear(benchmark::State& state)
{
    World& world = WorldOf(size_t(state.range(0)));
    const int wanted = int(state.range(1));
    const bool named = state.range(2) != 0;
    CPlaceSearchEngine engine(&world.search, &world.search);
    CCallbackNearSearchNotifyer notifier(&GoOn, nullptr);
    size_t i = 0;
    double cells = 0;
    double features = 0;
    int64_t searches = 0;
    for (auto _ : state) {
        const MapPoint& centre = world.centres[i++ % world.centres.size()];
        const int rc = engine.SearchNear(centre, named ? 0 : -1, -1, -1, wanted, 0.0, 0, named ? kName : nullptr,
                                         &notifier, nullptr, 0, 1.0f);
        benchmark::DoNotOptimize(rc);
        cells += engine.CellsVisited();
        features += engine.FeaturesRead();
        ++searches;
    }
    state.counters["cells"] = cells / double(searches);
    state.counters["features"] = features / double(searches);
}

void BM_RTreeNearest(benchmark::State& state)
{
    World& world = WorldOf(size_t(state.range(0)));
    const unsigned wanted = unsigned(state.range(1));
    const bool named = state.range(2) != 0;
    std::vector<Value> out;
    out.reserve(wanted);
    size_t i = 0;
    const PlaceMap& map = world.map;
    for (auto _ : state) {
        out.clear();
        const Point& centre = world.points[i++ % world.points.size()];
        if (named) {
            world.tree->query(bgi::nearest(centre, wanted) && bgi::satisfies([&map](const Value& v) {
                                  const FixturePlace& p = map.places[size_t(v.second - 1)];
                                  return p.category == 1 && strncasecmp(p.name.c_str(), kName, 1) == 0;
                              }),
                              std::back_inserter(out));
        } else {
            world.tree->query(bgi::nearest(centre, wanted), std::back_inserter(out));
        }
        benchmark::DoNotOptimize(out.data());
    }
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int64_t places : {100000, 1000000}) {
        for (int64_t wanted : {20, 200}) {
            for (int64_t named : {0, 1}) {
                b->Args({places, wanted, named});
            }
        }
    }
}

BENCHMARK(BM_SearchNear)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RTreeNearest)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    std::vector<cvnBenchRatio> ratios;
    static std::vector<std::string> names;
    for (const char* places : {"100000", "1000000"}) {
        for (const char* wanted : {"20", "200"}) {
            for (const char* named : {"0", "1"}) {
                const std::string args = std::string(places) + "/" + wanted + "/" + named;
                names.push_back("near " + std::string(places) + " places, wanted " + wanted +
                                (named[0] == '1' ? ", named" : "") + " / R-tree");
                names.push_back("BM_SearchNear/" + args);
                names.push_back("BM_RTreeNearest/" + args);
            }
        }
    }
    for (size_t k = 0; k + 2 < names.size(); k += 3) {
        ratios.push_back({names[k].c_str(), names[k + 1].c_str(), names[k + 2].c_str()});
    }
    return cvnRunBenchmarksWithRatios(argc, argv, ratios);
}
