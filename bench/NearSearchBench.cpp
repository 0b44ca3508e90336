// The place search near a position over 10^5 and 10^6 places on about 100 x 100 km: wanted 20
// and 200, radius 0 (100 km), all categories or one category with a name prefix, against
// Boost.Geometry's R-tree nearest(k) over the same points (with the same category and name as
// a predicate). The layer items' readers deliver 1 km cells in rings, as the map's readers do;
// the search runs with a notifier, so that it stops once no nearer place can come. Counters:
// ring scans of the queue (cells visited) and features read per search. A second peer: SQLite
// with an R*Tree over the same points and the names under an ICU collator of primary strength,
// its window doubled from 1 km until it holds the wanted places nearer than its half-width.
// Prints the ratios.
#include <benchmark/benchmark.h>
#include "cvnBenchRatios.h"

#include "CPlaceSearchEngine.h"
#include "NearSearchFixture.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <sqlite3.h>
#include <unicode/ucol.h>

#include <cmath>
#include <cstdlib>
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
    // A cell as a map's block holds it: its records' numbers and the records themselves side
    // by side, in the item's order.
    struct Cell {
        std::vector<int32_t> records;
        std::vector<FixturePlace> places;
    };
    // The item's cells by column and row, as a map's cell index addresses them.
    struct Cells {
        static constexpr int32_t kColumns = (kSpanX + kCellUnits - 1) / kCellUnits;
        static constexpr int32_t kRows = (kSpanY + kCellUnits - 1) / kCellUnits;
        std::vector<Cell> cells = std::vector<Cell>(size_t(kColumns) * kRows);
        const Cell* Find(int32_t x, int32_t y) const
        {
            if (x < 0 || y < 0 || x >= kColumns || y >= kRows) {
                return nullptr;
            }
            const Cell& cell = cells[size_t(x) * kRows + size_t(y)];
            return cell.records.empty() ? nullptr : &cell;
        }
    };
    // The item's cells, made once per item.
    static Cells CellsOf(const PlaceMap& map, const std::vector<int32_t>& records)
    {
        Cells cells;
        for (int32_t r : records) {
            const FixturePlace& p = map.places[size_t(r - 1)];
            cells.cells[size_t(p.point.x / kCellUnits) * Cells::kRows + size_t(p.point.y / kCellUnits)].records.push_back(r);
        }
        for (Cell& cell : cells.cells) {
            cell.places.reserve(cell.records.size());
            for (int32_t r : cell.records) {
                cell.places.push_back(map.places[size_t(r - 1)]);
            }
        }
        return cells;
    }
    explicit CellReader(const Cells& cells) : m_cells(cells) {}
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
            const Cell& cell = *m_ring[m_cell];
            if (m_at < cell.records.size()) {
                const size_t at = m_at++;
                m_feature.Set(&cell.places[at], cell.records[at], kPlaceKindPlaceRecord);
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
                const Cell* cell = m_cells.Find(x, y);
                if (cell == nullptr) {
                    continue;
                }
                const double nx = std::max<double>(x * kCellUnits, std::min<double>(cx, (x + 1) * kCellUnits));
                const double ny = std::max<double>(y * kCellUnits, std::min<double>(cy, (y + 1) * kCellUnits));
                const double d = std::hypot((nx - cx) * mx, (ny - cy) * my);
                if (d >= m_rings.inner && d < m_rings.outer) {
                    m_ring.push_back(cell);
                }
            }
        }
    }

    const Cells& m_cells;
    std::vector<const Cell*> m_ring;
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
            return std::unique_ptr<IPlaceCellReader>(new CellReader(it->second));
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

UCollator* PrimaryCollator()
{
    static UCollator* collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* made = ucol_open("", &status);
        if (U_FAILURE(status))
            std::abort();
        ucol_setStrength(made, UCOL_PRIMARY);
        return made;
    }();
    return collator;
}

int IcuCompare(void*, int aLength, const void* a, int bLength, const void* b)
{
    UErrorCode status = U_ZERO_ERROR;
    return ucol_strcollUTF8(PrimaryCollator(), static_cast<const char*>(a), aLength, static_cast<const char*>(b),
                            bLength, &status);
}

// The world's places in an in-memory SQLite database, planar kilometres as the R-tree's.
class SqlitePlaces {
public:
    explicit SqlitePlaces(const World& world)
    {
        if (sqlite3_open(":memory:", &m_db) != SQLITE_OK ||
            sqlite3_create_collation(m_db, "ICU", SQLITE_UTF8, nullptr, &IcuCompare) != SQLITE_OK ||
            sqlite3_exec(m_db,
                         "CREATE TABLE p(id INTEGER PRIMARY KEY, category INTEGER, name TEXT, x REAL, y REAL);"
                         "CREATE VIRTUAL TABLE box USING rtree(id, x0, x1, y0, y1); BEGIN;",
                         nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
        sqlite3_stmt* place = nullptr;
        sqlite3_stmt* box = nullptr;
        sqlite3_prepare_v2(m_db, "INSERT INTO p VALUES(?1, ?2, ?3, ?4, ?5)", -1, &place, nullptr);
        sqlite3_prepare_v2(m_db, "INSERT INTO box VALUES(?1, ?2, ?2, ?3, ?3)", -1, &box, nullptr);
        for (size_t i = 0; i < world.map.places.size(); ++i) {
            const FixturePlace& p = world.map.places[i];
            const Point at = World::Planar(p.point.x, p.point.y);
            sqlite3_bind_int64(place, 1, int64_t(i + 1));
            sqlite3_bind_int(place, 2, p.category);
            sqlite3_bind_text(place, 3, p.name.c_str(), int(p.name.size()), SQLITE_STATIC);
            sqlite3_bind_double(place, 4, bg::get<0>(at));
            sqlite3_bind_double(place, 5, bg::get<1>(at));
            sqlite3_bind_int64(box, 1, int64_t(i + 1));
            sqlite3_bind_double(box, 2, bg::get<0>(at));
            sqlite3_bind_double(box, 3, bg::get<1>(at));
            if (sqlite3_step(place) != SQLITE_DONE || sqlite3_step(box) != SQLITE_DONE)
                std::abort();
            sqlite3_reset(place);
            sqlite3_reset(box);
        }
        sqlite3_finalize(place);
        sqlite3_finalize(box);
        const std::string window = "SELECT p.id, (p.x - ?1) * (p.x - ?1) + (p.y - ?2) * (p.y - ?2) AS d FROM box "
                                   "JOIN p ON p.id = box.id WHERE box.x0 <= ?1 + ?3 AND box.x1 >= ?1 - ?3 AND "
                                   "box.y0 <= ?2 + ?3 AND box.y1 >= ?2 - ?3";
        // Names from the prefix up to the next letter, as the collator orders them.
        const std::string named = window + " AND p.category = 1 AND p.name >= '" + kName +
                                  "' COLLATE ICU AND p.name < '" + std::string(1, char(kName[0] + 1)) +
                                  "' COLLATE ICU";
        if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(m_db, (window + " ORDER BY d LIMIT ?4").c_str(), -1, &m_all, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(m_db, (named + " ORDER BY d LIMIT ?4").c_str(), -1, &m_named, nullptr) != SQLITE_OK)
            std::abort();
    }
    ~SqlitePlaces()
    {
        sqlite3_finalize(m_all);
        sqlite3_finalize(m_named);
        sqlite3_close(m_db);
    }
    SqlitePlaces(const SqlitePlaces&) = delete;
    SqlitePlaces& operator=(const SqlitePlaces&) = delete;

    // The wanted nearest places within 100 km, nearest first.
    void Nearest(const Point& centre, int wanted, bool named, std::vector<int32_t>& out)
    {
        sqlite3_stmt* query = named ? m_named : m_all;
        for (double half = 1.0;; half *= 2.0) {
            out.clear();
            double last = 0.0;
            sqlite3_bind_double(query, 1, bg::get<0>(centre));
            sqlite3_bind_double(query, 2, bg::get<1>(centre));
            sqlite3_bind_double(query, 3, half);
            sqlite3_bind_int(query, 4, wanted);
            while (sqlite3_step(query) == SQLITE_ROW) {
                out.push_back(int32_t(sqlite3_column_int64(query, 0)));
                last = sqlite3_column_double(query, 1);
            }
            sqlite3_reset(query);
            if ((int(out.size()) == wanted && last <= half * half) || half >= 100.0)
                return;
        }
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_all = nullptr;
    sqlite3_stmt* m_named = nullptr;
};

SqlitePlaces& SqliteOf(size_t count)
{
    static std::map<size_t, std::unique_ptr<SqlitePlaces>> databases;
    std::unique_ptr<SqlitePlaces>& d = databases[count];
    if (d == nullptr) {
        d = std::make_unique<SqlitePlaces>(WorldOf(count));
    }
    return *d;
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

void BM_SqliteNearest(benchmark::State& state)
{
    World& world = WorldOf(size_t(state.range(0)));
    SqlitePlaces& places = SqliteOf(size_t(state.range(0)));
    const int wanted = int(state.range(1));
    const bool named = state.range(2) != 0;
    std::vector<int32_t> out;
    out.reserve(size_t(wanted));
    size_t i = 0;
    for (auto _ : state) {
        places.Nearest(world.points[i++ % world.points.size()], wanted, named, out);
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
BENCHMARK(BM_SqliteNearest)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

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
                names.push_back("near " + std::string(places) + " places, wanted " + wanted +
                                (named[0] == '1' ? ", named" : "") + " / SQLite");
                names.push_back("BM_SearchNear/" + args);
                names.push_back("BM_SqliteNearest/" + args);
            }
        }
    }
    for (size_t k = 0; k + 2 < names.size(); k += 3) {
        ratios.push_back({names[k].c_str(), names[k + 1].c_str(), names[k + 2].c_str()});
    }
    return cvnRunBenchmarksWithRatios(argc, argv, ratios);
}
