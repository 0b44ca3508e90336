// The cell grid against a model: placement and removal of seeded random points, every map
// search at scale 0 against a brute-force half-open filter, the cell references, splits,
// level-31 chains, a full cell table, cluster records, and the shared geometry.
#include "UgdsBlockFileChecker.h"
#include "UgdsCellGrid.h"
#include "UgdsStrips.h"
#include "UgdsTestStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <thread>

using namespace UgdsTesting;
using UgdsGrid::Cell;

namespace {

struct Model {
    uint32_t lon, lat;
    std::u16string name;
};

uint32_t LonUnits(double d)
{
    UgdsStorePoint_t p;
    return UgdsApi::LonToStoreUnits(p, d);
}
uint32_t LatUnits(double d)
{
    UgdsStorePoint_t p;
    return UgdsApi::LatToStoreUnits(p, d);
}

class CellGridTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        cvnHost::SetDebugSink([this](std::u16string_view text) { trace_ += cvnHost::ToUtf8(text); });
        params_.mountedStorages = 0xF;
    }
    void TearDown() override
    {
        if (api_.Engine() && Engine().Initialised()) {
            if (Engine().Flags() & UGDS::kFlagSearch)
                CP_EndSearch(Engine());
            if (Engine().Flags() & UGDS::kFlagSession)
                End();
            api_.DeInit();
            const BlockFileImage image = CheckBlockFile(Host(kBinHost), {}).image;
            std::vector<ChainDef> chains;
            if (image.Add(168) > 0)
                chains.push_back({image.Add(284), image.Add(168) * 16});
            const CheckResult check = CheckBlockFile(Host(kBinHost), chains);
            EXPECT_EQ(check.verdict, Verdict::Sound) << check.problem;
        }
        cvnHost::SetDebugSink({});
        StoreTest::TearDown();
    }
    void Start()
    {
        cvnOS_EnterCS(&Engine().Lock());
        ASSERT_EQ(Engine().StartSession(), 1);
    }
    void End()
    {
        Engine().EndSession();
        cvnOS_LeaveCS(&Engine().Lock());
    }
    bool Traced(const std::string& text) const { return trace_.find(text) != std::string::npos; }

    UgdsManager::UgdsID_t Place(uint32_t lon, uint32_t lat, const std::u16string& name, uint32_t flags = 0)
    {
        const UgdsManager::UgdsID_t id = Engine().IDTEntryCreate(UGDS_Object_e::Waypoint);
        EXPECT_NE(id, 0u);
        UgdsCellPoint cp;
        cp.lon = lon;
        cp.lat = lat;
        cp.id = id;
        cp.flags = flags;
        std::copy(name.begin(), name.end(), cp.name);
        uint32_t reference = 0;
        if (CPI_PlaceNewCPToCell(Engine(), reference, cp) != 1)
            return 0;
        CSmart_IDT_Entry entry(Engine(), id);
        entry.SetCellReference(reference);
        model_[id] = {lon, lat, name};
        return id;
    }
    bool Remove(UgdsManager::UgdsID_t id)
    {
        CSmart_IDT_Entry entry(Engine(), id);
        uint32_t reference = entry.CellReference();
        if (CPI_DeleteCPFromCell(Engine(), reference) != 1)
            return false;
        entry.SetCellReference(reference);
        model_.erase(id);
        return reference == 0;
    }

    // Ids returned by a search (degrees), with the cluster records counted apart.
    std::multiset<uint32_t> Search(double w, double n, double e, double s, double scale = 0,
                                   const double ex[4] = nullptr, uint32_t mask = 0)
    {
        const double none[4] = {0, 0, 0, 0};
        const double* x = ex ? ex : none;
        CP_BeginSearch(Engine(), w, n, e, s, x[0], x[1], x[2], x[3], scale, mask);
        std::multiset<uint32_t> ids;
        while (const UgdsCellPoint* p = CP_GetNext(Engine())) {
            ids.insert(p->id);
            if (p->id == UgdsGrid::kClusterId)
                lastCluster_ = *p;
        }
        CP_EndSearch(Engine());
        return ids;
    }
    std::multiset<uint32_t> Brute(double w, double n, double e, double s, const double ex[4] = nullptr)
    {
        const uint32_t W = LonUnits(w), E = LonUnits(e), N = LatUnits(n), S = LatUnits(s);
        std::multiset<uint32_t> ids;
        for (const auto& [id, m] : model_) {
            if (ex && LonUnits(ex[0]) <= m.lon && m.lon < LonUnits(ex[2]) && LatUnits(ex[1]) <= m.lat &&
                m.lat < LatUnits(ex[3]))
                continue;
            if (W <= m.lon && m.lon < E && N <= m.lat && m.lat < S)
                ids.insert(id);
        }
        return ids;
    }
    // The cell table is sorted, its cells do not overlap, their counts are their points, and
    // every point's reference reads its own record.
    void CheckGrid()
    {
        const uint32_t cells = UgdsGrid::CellCount(Engine());
        uint64_t total = 0;
        for (uint32_t i = 0; i < cells; ++i) {
            const Cell c = UgdsGrid::CellAt(Engine(), i);
            if (i > 0) {
                ASSERT_GT(c.key, UgdsGrid::CellAt(Engine(), i - 1).keyEnd());
            }
            total += c.count;
        }
        ASSERT_EQ(total, model_.size());
        for (const auto& [id, m] : model_) {
            UgdsCellPoint got;
            ASSERT_EQ(CP_GetShortInfo(Engine(), id, got), 1);
            ASSERT_EQ(got.id, id);
            ASSERT_EQ(got.lon, m.lon);
            ASSERT_EQ(got.lat, m.lat);
            ASSERT_EQ(std::u16string(got.name), m.name);
        }
    }

    std::map<uint32_t, Model> model_;
    UgdsCellPoint lastCluster_;
    std::string trace_;
};

TEST_F(CellGridTest, RandomPointsAgainstABruteForceFilter)
{
    ASSERT_TRUE(Open());
    Start();
    std::mt19937 rng(112);
    enum Spread { Uniform, City, OnePlace };
    for (Spread spread : {Uniform, City, OnePlace}) {
        for (int batch = 0; batch < 4; ++batch) {
            for (int i = 0; i < 300; ++i) {
                double lon = 0, lat = 0;
                if (spread == Uniform) {
                    lon = std::uniform_real_distribution<>(-180, 180)(rng);
                    lat = std::uniform_real_distribution<>(-89.9, 90)(rng);
                } else if (spread == City) {
                    lon = 13.4 + std::normal_distribution<>(0, 0.05)(rng);
                    lat = 52.5 + std::normal_distribution<>(0, 0.03)(rng);
                } else {
                    lon = 2.35;
                    lat = 48.85;
                }
                std::u16string name(rng() % 24, u'a');
                for (char16_t& c : name)
                    c = static_cast<char16_t>(u'a' + rng() % 26);
                ASSERT_NE(Place(LonUnits(lon), LatUnits(lat), name), 0u) << spread << " " << i;
            }
            // Remove a third, at random.
            std::vector<uint32_t> ids;
            for (const auto& kv : model_)
                ids.push_back(kv.first);
            std::shuffle(ids.begin(), ids.end(), rng);
            for (size_t i = 0; i < ids.size() / 3; ++i) {
                ASSERT_TRUE(Remove(ids[i]));
            }
            CheckGrid();
            for (int q = 0; q < 25; ++q) {
                double w, e, n, s;
                if (q % 2) {
                    w = std::uniform_real_distribution<>(-180, 170)(rng);
                    e = std::min(180.0, w + std::uniform_real_distribution<>(0.1, 180)(rng));
                    n = std::uniform_real_distribution<>(-80, 90)(rng);
                    s = std::max(-90.0, n - std::uniform_real_distribution<>(0.1, 90)(rng));
                } else {
                    w = 13.4 - std::uniform_real_distribution<>(0, 0.2)(rng);
                    e = w + std::uniform_real_distribution<>(0.001, 0.4)(rng);
                    n = 52.5 + std::uniform_real_distribution<>(0, 0.1)(rng);
                    s = n - std::uniform_real_distribution<>(0.001, 0.2)(rng);
                }
                const double ex[4] = {w + (e - w) / 4, n - (n - s) / 4, w + (e - w) / 2, n - (n - s) / 2};
                ASSERT_EQ(Search(w, n, e, s), Brute(w, n, e, s)) << spread << " " << q;
                ASSERT_EQ(Search(w, n, e, s, 0, ex), Brute(w, n, e, s, ex)) << spread << " " << q;
            }
            ASSERT_EQ(Search(-180, 90, 180, -90).size(), Brute(-180, 90, 180, -90).size());
            // Everything survives a restart.
            End();
            api_.DeInit();
            ASSERT_TRUE(Open());
            ASSERT_FALSE(Engine().Flags() & UGDS::kFlagCreated);
            Start();
            CheckGrid();
        }
        for (const auto& id : std::vector<uint32_t>([&] {
                 std::vector<uint32_t> v;
                 for (const auto& kv : model_)
                     v.push_back(kv.first);
                 return v;
             }()))
            ASSERT_TRUE(Remove(id));
        CheckGrid();
    }
}

TEST_F(CellGridTest, FirstPointSplitsAndLevel31Chains)
{
    ASSERT_TRUE(Open());
    Start();
    ASSERT_NE(Place(LonUnits(-100), LatUnits(40), u"first"), 0u);
    const uint32_t cells = UgdsGrid::CellCount(Engine());
    const Cell first = UgdsGrid::CellAt(Engine(), 0);
    EXPECT_EQ(first.level, 1u);
    EXPECT_EQ(first.count, 1u);
    EXPECT_EQ(first.xmin(), 0u);
    EXPECT_EQ(first.xmax(), (1u << 30) - 1);

    // Two quadrants of the western cell: the full block splits into two cells of level 2.
    int placed = 1;
    while (UgdsGrid::CellCount(Engine()) == cells) {
        const bool west = placed % 2 == 0;
        ASSERT_NE(Place(LonUnits(west ? -135 : -45), LatUnits(west ? 45 : -45), std::u16string(20, u'x')), 0u);
        ++placed;
        ASSERT_LT(placed, 400);
    }
    EXPECT_EQ(UgdsGrid::CellCount(Engine()), cells + 1);
    EXPECT_EQ(UgdsGrid::CellAt(Engine(), 0).level, 2u);
    EXPECT_EQ(UgdsGrid::CellAt(Engine(), 1).level, 2u);
    CheckGrid();

    // Many points on one position end in a level-31 cell with a chain; the search gives all.
    std::set<uint32_t> same;
    for (int i = 0; i < 500; ++i)
        same.insert(Place(LonUnits(100.5), LatUnits(-30.25), u"same place name"));
    bool deep = false;
    for (uint32_t i = 0; i < UgdsGrid::CellCount(Engine()); ++i) {
        const Cell c = UgdsGrid::CellAt(Engine(), i);
        if (c.level == 31 && c.count == 500)
            deep = true;
    }
    EXPECT_TRUE(deep);
    const std::multiset<uint32_t> got = Search(100, -30, 101, -31);
    EXPECT_EQ(std::set<uint32_t>(got.begin(), got.end()), same);
    EXPECT_EQ(got.size(), 500u);
    CheckGrid();
}

// A placement never changes a cell's blocks in place: the cell's points, the new one with them,
// go into fresh blocks, so a placement cut short leaves the old chain as it was. Checked for a
// one-block cell with room to spare and for a level-31 chain.
TEST_F(CellGridTest, APlacementWritesTheCellIntoFreshBlocks)
{
    ASSERT_TRUE(Open());
    Start();
    const auto chainOf = [this](const Cell& c) {
        std::set<uint32_t> blocks;
        for (uint32_t b = c.block; b != 0 && blocks.size() < 100;) {
            blocks.insert(b);
            uint8_t* data = Engine().Blocks().BlockGet(b);
            if (data == nullptr)
                break;
            uint32_t head = 0;
            std::memcpy(&head, data, 4);
            Engine().Blocks().BlockRelease(data);
            b = head >> 12;
        }
        return blocks;
    };
    const uint32_t lat = LatUnits(5.25);
    const auto cellOf = [this, lat](uint32_t lon) {
        for (uint32_t i = 0; i < UgdsGrid::CellCount(Engine()); ++i) {
            const Cell c = UgdsGrid::CellAt(Engine(), i);
            if (c.xmin() <= lon && lon <= c.xmax() && c.ymin() <= lat && lat <= c.ymax())
                return c;
        }
        return Cell{};
    };
    struct Case {
        const char* what;
        int points;  // placed on the same position before the one watched
    };
    for (const Case& c : {Case{"one block", 1}, Case{"chain", 300}}) {
        const uint32_t lon = LonUnits(c.points == 1 ? 10.5 : 20.5);
        for (int i = 0; i < c.points; ++i)
            ASSERT_NE(Place(lon, lat, u"cellmate"), 0u) << c.what;
        const std::set<uint32_t> before = chainOf(cellOf(lon));
        ASSERT_FALSE(before.empty()) << c.what;
        ASSERT_NE(Place(lon, lat, u"watched"), 0u) << c.what;
        const Cell after = cellOf(lon);
        EXPECT_EQ(after.count, static_cast<uint32_t>(c.points + 1)) << c.what;
        for (uint32_t b : chainOf(after))
            EXPECT_EQ(before.count(b), 0u) << c.what << ": block " << b << " changed in place";
        CheckGrid();
    }
}

TEST_F(CellGridTest, HalfOpenEdgesAndTheCellsLastUnit)
{
    ASSERT_TRUE(Open());
    Start();
    // Longitude 0 is the western cell's last unit.
    const uint32_t id = Place(LonUnits(0), LatUnits(10), u"edge");
    ASSERT_EQ(LonUnits(0), (1u << 30) - 1);
    EXPECT_EQ(Search(0, 20, 5, 0).count(id), 1u) << "on the west edge: inside";
    EXPECT_EQ(Search(-5, 20, 0, 0).count(id), 0u) << "on the east edge: outside";
    EXPECT_EQ(Search(-5, 10, 5, 0).count(id), 1u) << "on the north edge: inside";
    EXPECT_EQ(Search(-5, 20, 5, 10).count(id), 0u) << "on the south edge: outside";
    const double ex[4] = {-1, 11, 1, 9};
    EXPECT_EQ(Search(-5, 20, 5, 0, 0, ex).count(id), 0u) << "inside the exclusion";
}

// A search's edges in degrees become exactly the units the store's conversions give: a point
// on the west or north edge is inside, one unit further out is not, and the last unit before
// the east or south edge is inside, the edge itself not; degrees beyond the world are clamped.
TEST_F(CellGridTest, SearchEdgesAreTheStoresUnitsExactly)
{
    ASSERT_TRUE(Open());
    Start();
    struct Edges {
        double w, n, e, s;
    };
    std::vector<Edges> cases = {{0, 10.001, 0.001, 10},          {-180, 90, -179.999, 89.999},
                                {179.998, -89.998, 180, -90},    {-185, 0.5, -179.5, 0},
                                {179.5, 95, 190, 89.5},          {13.4, 52.500001, 13.400001, 52.5},
                                {-0.3, 0.1, 0.1, -0.3},          {45.123456789, -33.1, 45.2, -33.123456789}};
    std::mt19937 rng(31);
    for (int k = 0; k < 40; ++k) {
        const double w = std::uniform_real_distribution<>(-180, 179)(rng);
        const double s = std::uniform_real_distribution<>(-90, 89)(rng);
        const double span = std::uniform_real_distribution<>(1e-6, 0.5)(rng);
        cases.push_back({w, s + span, w + span, s});
    }
    for (size_t k = 0; k < cases.size(); ++k) {
        const Edges& c = cases[k];
        const uint32_t W = LonUnits(std::clamp(c.w, -180.0, 180.0)), E = LonUnits(std::clamp(c.e, -180.0, 180.0));
        const uint32_t N = LatUnits(c.n), S = LatUnits(c.s);
        ASSERT_LT(W + 1, E) << k;
        ASSERT_LT(N + 1, S) << k;
        std::vector<UgdsManager::UgdsID_t> in, out;
        in.push_back(Place(W, N, u"nw"));
        in.push_back(Place(E - 1, S - 1, u"se"));
        out.push_back(Place(E, S - 1, u"east"));
        out.push_back(Place(E - 1, S, u"south"));
        if (W > 0)
            out.push_back(Place(W - 1, N, u"west"));
        if (N > 0)
            out.push_back(Place(W, N - 1, u"north"));
        const std::multiset<uint32_t> found = Search(c.w, c.n, c.e, c.s);
        for (UgdsManager::UgdsID_t id : in)
            EXPECT_EQ(found.count(id), 1u) << "case " << k;
        for (UgdsManager::UgdsID_t id : out)
            EXPECT_EQ(found.count(id), 0u) << "case " << k;
    }
    CheckGrid();
}

TEST_F(CellGridTest, ClustersAtSmallScalesNeverAtScaleZero)
{
    ASSERT_TRUE(Open());
    Start();
    for (int i = 0; i < 10; ++i) {
        ASSERT_NE(Place(LonUnits(-100 + i), LatUnits(5), u"p"), 0u);
    }
    EXPECT_EQ(Search(-180, 90, 180, -90, 0).count(UgdsGrid::kClusterId), 0u);
    const std::multiset<uint32_t> coarse = Search(-180, 90, 180, -90, double(1u << 28));
    ASSERT_EQ(coarse.size(), 1u);
    EXPECT_EQ(*coarse.begin(), UgdsGrid::kClusterId);
    const Cell west = UgdsGrid::CellAt(Engine(), 0);
    EXPECT_EQ(lastCluster_.lon, west.xmin() / 2 + west.xmax() / 2);
    EXPECT_EQ(lastCluster_.lat, west.ymin() / 2 + west.ymax() / 2);
    EXPECT_EQ(lastCluster_.symbol, Engine().ClusterSymbol());

    // The western cell's centre is on the equator, where the density factor is 1: ten points
    // are dense when 10 × 10000 / a exceeds 300, a = 4^30 / s² / 9.
    auto areaAt = [](uint64_t s) { return (1ull << 60) / (s * s) / 9; };
    uint64_t scale = 1;
    while (areaAt(scale) > 312)
        scale *= 2;
    uint64_t low = scale / 2, high = scale;
    while (high - low > 1) {
        const uint64_t mid = (low + high) / 2;
        (areaAt(mid) > 312 ? low : high) = mid;
    }
    ASSERT_EQ(areaAt(high), 312u);  // 10 × 10000 / 312 = 320: dense
    EXPECT_EQ(Search(-180, 90, 180, -90, double(high)).count(UgdsGrid::kClusterId), 1u);
    uint64_t sparse = high;
    while (areaAt(sparse) < 340)
        --sparse;  // 10 × 10000 / 340 = 294: not dense
    EXPECT_EQ(Search(-180, 90, 180, -90, double(sparse)).count(UgdsGrid::kClusterId), 0u);

    // At the south pole the factor is the table's last entry, never 0.
    EXPECT_EQ(UgdsGrid::Cosine(0), 65535);
    EXPECT_EQ(UgdsGrid::Cosine(4096), 1);
    EXPECT_NEAR(UgdsGrid::Cosine(2048), 65535 * std::cos(M_PI / 4), 1);
}

TEST_F(CellGridTest, GridFullGivesError8)
{
    params_.maxCells = 3;
    ASSERT_TRUE(Open());
    Start();
    // Two quadrants of the western cell: the split makes the table full.
    for (int i = 0; UgdsGrid::CellCount(Engine()) < 3; ++i) {
        ASSERT_NE(Place(LonUnits(i % 2 ? -135 : -45), LatUnits(i % 2 ? 45 : -45), std::u16string(20, u'x')), 0u);
        ASSERT_LT(i, 400);
    }
    // A point in a quadrant no cell covers needs a new cell.
    EXPECT_EQ(Place(LonUnits(-135), LatUnits(-45), u"lone"), 0u);
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_CELLS_FULL);
    EXPECT_TRUE(Traced("Das ist fantastish!  GCT is full."));
    // A split that needs a fourth cell.
    bool refused = false;
    for (int i = 0; i < 400 && !refused; ++i)
        refused = Place(LonUnits(i % 2 ? -160 : -110), LatUnits(i % 2 ? 70 : 20), std::u16string(20, u'y')) == 0;
    EXPECT_TRUE(refused);
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_CELLS_FULL);
    EXPECT_TRUE(Traced("Error: GCT is full;"));
    // Refused points leave the grid as it was.
    CheckGrid();
}

TEST_F(CellGridTest, UpdateShortInfoKindsAndTheSearchLock)
{
    ASSERT_TRUE(Open());
    Start();
    const uint32_t id = Place(LonUnits(20), LatUnits(30), u"four");
    uint32_t reference = CSmart_IDT_Entry(Engine(), id).CellReference();
    UgdsCellPoint cp;
    ASSERT_EQ(CP_GetShortInfo(Engine(), id, cp), 1);
    std::copy_n(u"five", 5, cp.name);
    cp.symbol = 7;
    EXPECT_EQ(CPI_UpdateCPInCell(Engine(), reference, cp), 1) << "same size";
    std::copy_n(u"seventeen", 10, cp.name);
    EXPECT_EQ(CPI_UpdateCPInCell(Engine(), reference, cp), 0);
    EXPECT_TRUE(Traced("Source Pt len != dest Pt len! Still not supported!"));
    UgdsCellPoint back;
    ASSERT_EQ(CP_GetShortInfo(Engine(), id, back), 1);
    EXPECT_EQ(std::u16string(back.name), u"five");
    EXPECT_EQ(back.symbol, 7);
    model_[id].name = u"five";

    EXPECT_EQ(Search(10, 40, 30, 20).count(id), 1u);
    Engine().SetKindsFlag(0x1, false);
    EXPECT_EQ(Search(10, 40, 30, 20).count(id), 0u);
    EXPECT_EQ(Search(10, 40, 30, 20, 0, nullptr, 0x1).count(id), 1u) << "a given mask wins";
    Engine().SetKindsFlag(0x1, true);
    EXPECT_EQ(Search(10, 40, 30, 20).count(id), 1u);

    EXPECT_EQ(CP_GetNext(Engine()), nullptr);
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_NO_SEARCH);

    // A running search keeps the lock: another thread's call waits for its end.
    End();
    ASSERT_EQ(CP_BeginSearch(Engine(), 10, 40, 30, 20, 0, 0, 0, 0, 0, 0), 1);
    std::atomic<bool> done{false};
    std::thread other([&] {
        UgdsCellPoint info;
        CP_GetShortInfo(Engine(), id, info);
        done = true;
    });
    for (int i = 0; i < 20; ++i)
        std::this_thread::yield();
    EXPECT_FALSE(done.load());
    ASSERT_NE(CP_GetNext(Engine()), nullptr);
    CP_EndSearch(Engine());
    other.join();
    EXPECT_TRUE(done.load());
    Start();
    CheckGrid();
}

TEST_F(CellGridTest, ADamagedCellTableRebuildsTheStore)
{
    ASSERT_TRUE(Open());
    Start();
    ASSERT_NE(Place(LonUnits(20), LatUnits(30), u"a"), 0u);
    End();
    api_.DeInit();
    const std::string path = Host(kBinHost);
    std::vector<char> original;
    {
        std::ifstream in(path, std::ios::binary);
        original.assign(std::istreambuf_iterator<char>(in), {});
    }
    const BlockFileImage image = CheckBlockFile(path, {}).image;
    const size_t table = static_cast<size_t>(image.Add(152)) * image.blockSize;
    struct Damage {
        size_t offset;
        uint32_t value;
    } damages[] = {{table + 12, 40u << 26}, {table + 8, 0xFFFFF000u | 1}, {table + 20, 0}, {48 + 156, 9000}};
    for (const Damage& d : damages) {
        std::vector<char> bytes = original;
        std::memcpy(bytes.data() + d.offset, &d.value, 4);
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        ASSERT_TRUE(Open());
        EXPECT_TRUE(Engine().Flags() & UGDS::kFlagCreated) << d.offset;
        api_.DeInit();
    }
    model_.clear();
    ASSERT_TRUE(Open());
    Start();
}

// What a search must give, read the slow way: every cell of the table that meets the
// rectangle (and is not inside the exclusion), in table order, and their points in block
// order that the mask and the mounted storages show; the sum of those cells' counts is what
// CP_BeginSearch returns.
struct Reading {
    std::vector<uint32_t> ids;
    int counted = 0;
};

Reading ReadSlowly(UGDS& engine, const uint32_t r[4], const uint32_t ex[4], uint32_t mask = ~0u,
                   uint32_t mounted = 0xF)
{
    Reading out;
    for (uint32_t i = 0; i < UgdsGrid::CellCount(engine); ++i) {
        const Cell c = UgdsGrid::CellAt(engine, i);
        const bool meets = c.xmin() < r[2] && c.ymin() < r[3] && r[0] <= c.xmax() && r[1] <= c.ymax();
        const bool excluded = !(c.xmin() < ex[0] || c.ymin() < ex[1] || ex[2] <= c.xmax() || ex[3] <= c.ymax());
        if (c.count == 0 || !meets || excluded)
            continue;
        out.counted += static_cast<int>(c.count);
        std::vector<UgdsCellPoint> points;
        EXPECT_TRUE(UgdsGrid::CellPoints(engine, i, points));
        for (const UgdsCellPoint& p : points) {
            if (ex[0] <= p.lon && p.lon < ex[2] && ex[1] <= p.lat && p.lat < ex[3])
                continue;
            const uint32_t storage = (p.flags & UgdsCpState::kStorageMask) >> UgdsCpState::kStorageShift;
            if (!(UgdsGrid::VisibilityOf(p) & mask) || !(mounted & (1u << storage)))
                continue;
            if (r[0] <= p.lon && p.lon < r[2] && r[1] <= p.lat && p.lat < r[3])
                out.ids.push_back(p.id);
        }
    }
    return out;
}

// A search in degrees, as a caller makes it, of a box in units (east and south exclusive),
// with an exclusion box or none; `expected` is the slow reading of the units those degrees
// become.
Reading SearchInDegrees(UGDS& engine, const uint32_t box[4], const uint32_t* exclusion, Reading& expected)
{
    const double w = UgdsApi::StoreUnitsToLon(box[0]), e = UgdsApi::StoreUnitsToLon(box[2]);
    const double n = UgdsApi::StoreUnitsToLat(box[1]), s = UgdsApi::StoreUnitsToLat(box[3]);
    double x[4] = {0, 0, 0, 0};
    if (exclusion)
        x[0] = UgdsApi::StoreUnitsToLon(exclusion[0]), x[1] = UgdsApi::StoreUnitsToLat(exclusion[1]),
        x[2] = UgdsApi::StoreUnitsToLon(exclusion[2]), x[3] = UgdsApi::StoreUnitsToLat(exclusion[3]);
    const uint32_t r[4] = {LonUnits(w), LatUnits(n), LonUnits(e), LatUnits(s)};
    const uint32_t xr[4] = {LonUnits(x[0]), LatUnits(x[1]), LonUnits(x[2]), LatUnits(x[3])};
    expected = ReadSlowly(engine, r, xr);
    Reading got;
    got.counted = CP_BeginSearch(engine, w, n, e, s, x[0], x[1], x[2], x[3], 0, 0);
    while (const UgdsCellPoint* p = CP_GetNext(engine))
        got.ids.push_back(p->id);
    CP_EndSearch(engine);
    return got;
}

// The search keeps copies of the cells it read and walks the table by jumps; neither may
// change a result, its order or the count, also right after points move, go or change.
TEST_F(CellGridTest, SearchesMatchASlowReadingInOrderAcrossChanges)
{
    ASSERT_TRUE(Open());
    Start();
    std::mt19937 rng(205);
    auto place = [&](double lon, double lat) {
        std::u16string name(1 + rng() % 12, u'a');
        for (char16_t& c : name)
            c = static_cast<char16_t>(u'a' + rng() % 26);
        return Place(LonUnits(lon), LatUnits(lat), name);
    };
    for (int i = 0; i < 1500; ++i) {
        if (i % 3 == 0)
            ASSERT_NE(place(std::uniform_real_distribution<>(-180, 180)(rng), std::uniform_real_distribution<>(-89, 89)(rng)), 0u);
        else
            ASSERT_NE(place(13.4 + std::normal_distribution<>(0, 0.05)(rng), 52.5 + std::normal_distribution<>(0, 0.03)(rng)), 0u);
    }
    ASSERT_GT(UgdsGrid::CellCount(Engine()), 20u);

    auto check = [&](double w, double n, double e, double s, const double* exDegrees, const std::string& what) {
        const double none[4] = {0, 0, 0, 0};
        const double* x = exDegrees ? exDegrees : none;
        const uint32_t r[4] = {LonUnits(std::clamp(w, -180.0, 180.0)), LatUnits(n), LonUnits(std::clamp(e, -180.0, 180.0)),
                               LatUnits(s)};
        const uint32_t ex[4] = {LonUnits(x[0]), LatUnits(x[1]), LonUnits(x[2]), LatUnits(x[3])};
        const Reading expected = ReadSlowly(Engine(), r, ex);
        // Twice: the first reads the blocks, the second the copies.
        for (int pass = 0; pass < 2; ++pass) {
            const int counted = CP_BeginSearch(Engine(), w, n, e, s, x[0], x[1], x[2], x[3], 0, 0);
            std::vector<uint32_t> got;
            while (const UgdsCellPoint* p = CP_GetNext(Engine()))
                got.push_back(p->id);
            CP_EndSearch(Engine());
            ASSERT_EQ(counted, expected.counted) << what << " pass " << pass;
            ASSERT_EQ(got, expected.ids) << what << " pass " << pass;
        }
    };
    auto rounds = [&](const std::string& stage) {
        struct Fixed {
            double w, n, e, s;
            const char* what;
        };
        const Fixed fixed[] = {
            {-180, 90, 180, -90, "the world"},
            {13.3, 52.6, 13.5, 52.4, "the city"},
            {13.3999, 52.6, 13.4001, 52.4, "a thin column through the city"},
            {13.2, 52.5001, 13.6, 52.4999, "a thin row through the city"},
            {13.4, 52.5, 13.4, 52.4, "no width"},
            {13.5, 52.5, 13.3, 52.4, "west of east"},
            {-10, 10, 10, -10, "around the origin"},
            {179.9, 89.9, 180, 89.8, "a corner of the world"},
        };
        for (const Fixed& f : fixed)
            check(f.w, f.n, f.e, f.s, nullptr, stage + ": " + f.what);
        const double ex[4] = {13.38, 52.52, 13.42, 52.48};
        check(13.3, 52.6, 13.5, 52.4, ex, stage + ": the city less its centre");
        for (int q = 0; q < 30; ++q) {
            const bool city = q % 2 == 0;
            const double span = city ? std::uniform_real_distribution<>(0.0005, 0.2)(rng)
                                     : std::uniform_real_distribution<>(0.5, 90)(rng);
            const double w = city ? 13.4 + std::normal_distribution<>(0, 0.05)(rng) - span / 2
                                  : std::uniform_real_distribution<>(-180, 180)(rng);
            const double n = city ? 52.5 + std::normal_distribution<>(0, 0.03)(rng) + span / 4
                                  : std::uniform_real_distribution<>(-80, 90)(rng);
            check(w, n, w + span, n - span / 2, nullptr, stage + ": random " + std::to_string(q));
        }
    };
    rounds("filled");

    // Changes after the copies were made: new points, removed points, a point changed in
    // its block, storages going away and a mask.
    for (int i = 0; i < 200; ++i)
        ASSERT_NE(place(13.4 + std::normal_distribution<>(0, 0.01)(rng), 52.5 + std::normal_distribution<>(0, 0.01)(rng)), 0u);
    std::vector<uint32_t> ids;
    for (const auto& kv : model_)
        ids.push_back(kv.first);
    std::shuffle(ids.begin(), ids.end(), rng);
    for (size_t i = 0; i < 300; ++i)
        ASSERT_TRUE(Remove(ids[i]));
    const uint32_t changed = ids[400];
    UgdsCellPoint cp;
    ASSERT_EQ(CP_GetShortInfo(Engine(), changed, cp), 1);
    const double lon = UgdsApi::StoreUnitsToLon(cp.lon), lat = UgdsApi::StoreUnitsToLat(cp.lat);
    EXPECT_EQ(Search(lon - 0.001, lat + 0.001, lon + 0.001, lat - 0.001).count(changed), 1u);
    cp.name[0] = cp.name[0] == u'z' ? u'y' : u'z';
    cp.symbol = 99;
    ASSERT_EQ(CPI_UpdateCPInCell(Engine(), CSmart_IDT_Entry(Engine(), changed).CellReference(), cp), 1);
    model_[changed].name = cp.name;
    bool seen = false;
    CP_BeginSearch(Engine(), lon - 0.001, lat + 0.001, lon + 0.001, lat - 0.001, 0, 0, 0, 0, 0, 0);
    while (const UgdsCellPoint* p = CP_GetNext(Engine())) {
        if (p->id == changed) {
            seen = true;
            EXPECT_EQ(std::u16string(p->name), model_[changed].name);
            EXPECT_EQ(p->symbol, 99);
        }
    }
    CP_EndSearch(Engine());
    EXPECT_TRUE(seen);
    rounds("changed");

    Engine().SetMountedStorages(0xE);
    EXPECT_TRUE(Search(-180, 90, 180, -90).empty()) << "storage 0 is not mounted";
    Engine().SetMountedStorages(0xF);
    EXPECT_EQ(Search(-180, 90, 180, -90).size(), model_.size());
    EXPECT_TRUE(Search(-180, 90, 180, -90, 0, nullptr, 0x800).empty()) << "no address points";
    CheckGrid();

    // A store made anew has none of the old points, though the search copied them.
    End();
    api_.DeInit();
    std::filesystem::remove(Host(kBinHost));
    model_.clear();
    ASSERT_TRUE(Open());
    Start();
    EXPECT_EQ(CP_BeginSearch(Engine(), -180, 90, 180, -90, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(CP_GetNext(Engine()), nullptr);
    CP_EndSearch(Engine());
}

// Cells whose points differ in storage and kind bits, searched under masks, mounted storages
// and exclusions that change from one search to the next: each search gives what a slow
// reading gives, from the blocks and from the copies, and a point placed into a copied cell
// shows in the very next search.
TEST_F(CellGridTest, MixedPointsMasksStoragesAndExclusionsMatchASlowReading)
{
    ASSERT_TRUE(Open());
    Start();
    std::mt19937 rng(2027);
    auto flags = [&] {
        return (rng() % 3 == 0 ? UgdsCpState::kFavourite : 0u) | ((rng() % 4) << UgdsCpState::kStorageShift);
    };
    // Names of 1 to 40 letters: cells of a few dozen and of over a hundred points.
    for (int i = 0; i < 2400; ++i) {
        const bool city = i % 3 != 0;
        const double lon = city ? 13.4 + std::normal_distribution<>(0, 0.05)(rng) : std::uniform_real_distribution<>(-180, 180)(rng);
        const double lat = city ? 52.5 + std::normal_distribution<>(0, 0.03)(rng) : std::uniform_real_distribution<>(-85, 85)(rng);
        ASSERT_NE(Place(LonUnits(lon), LatUnits(lat), std::u16string(1 + i % 40, u'm'), flags()), 0u);
    }
    ASSERT_GT(UgdsGrid::CellCount(Engine()), 20u);
    uint32_t largest = 0;
    for (uint32_t i = 0; i < UgdsGrid::CellCount(Engine()); ++i)
        largest = std::max(largest, UgdsGrid::CellAt(Engine(), i).count);
    ASSERT_GT(largest, 64u);

    struct Rect {
        double w, n, e, s;
    };
    std::vector<Rect> rects = {{-180, 90, 180, -90}, {13.3, 52.6, 13.5, 52.4}, {13.399, 52.501, 13.401, 52.499},
                               {-20, 60, 40, 0}};
    for (int q = 0; q < 24; ++q) {
        const bool city = q % 2 == 0;
        const double span = city ? std::uniform_real_distribution<>(0.001, 0.1)(rng) : std::uniform_real_distribution<>(1, 60)(rng);
        const double w = city ? 13.4 + std::normal_distribution<>(0, 0.05)(rng) - span / 2 : std::uniform_real_distribution<>(-180, 150)(rng);
        const double n = city ? 52.5 + std::normal_distribution<>(0, 0.03)(rng) + span / 4 : std::uniform_real_distribution<>(-60, 85)(rng);
        rects.push_back({w, n, w + span, n - span / 2});
    }
    const double exclusions[3][4] = {{0, 0, 0, 0}, {13.38, 52.52, 13.42, 52.48}, {-10, 50, 13.4, 30}};
    struct Setting {
        uint32_t mask, mounted;
        int exclusion;
    } settings[] = {{0, 0xF, 0},   {0x2, 0xF, 1},   {0x1, 0x5, 1}, {0x3, 0xE, 2},
                    {0x2, 0xA, 0}, {0x1, 0xF, 2},   {0x800, 0xF, 0}, {0, 0xF, 1}};
    for (const Setting& setting : settings) {
        Engine().SetMountedStorages(setting.mounted);
        const double* x = exclusions[setting.exclusion];
        const uint32_t ex[4] = {LonUnits(x[0]), LatUnits(x[1]), LonUnits(x[2]), LatUnits(x[3])};
        const uint32_t mask = setting.mask != 0 ? setting.mask : Engine().KindsMask();
        for (size_t k = 0; k < rects.size(); ++k) {
            const Rect& q = rects[k];
            // The search clamps the longitudes, the units wrap them.
            const uint32_t r[4] = {LonUnits(std::clamp(q.w, -180.0, 180.0)), LatUnits(q.n),
                                   LonUnits(std::clamp(q.e, -180.0, 180.0)), LatUnits(q.s)};
            const Reading expected = ReadSlowly(Engine(), r, ex, mask, setting.mounted);
            for (int pass = 0; pass < 2; ++pass) {
                const int counted = CP_BeginSearch(Engine(), q.w, q.n, q.e, q.s, x[0], x[1], x[2], x[3], 0, setting.mask);
                std::vector<uint32_t> got;
                while (const UgdsCellPoint* p = CP_GetNext(Engine()))
                    got.push_back(p->id);
                CP_EndSearch(Engine());
                ASSERT_EQ(counted, expected.counted) << "mask " << setting.mask << " rect " << k << " pass " << pass;
                ASSERT_EQ(got, expected.ids) << "mask " << setting.mask << " mounted " << setting.mounted
                                             << " exclusion " << setting.exclusion << " rect " << k << " pass " << pass;
            }
        }
    }
    Engine().SetMountedStorages(0xF);

    // Inside one copied cell and across several, a new point is seen at once.
    for (const Rect& q : {rects[2], rects[1]}) {
        const std::multiset<uint32_t> before = Search(q.w, q.n, q.e, q.s);
        const UgdsManager::UgdsID_t id = Place(LonUnits((q.w + q.e) / 2), LatUnits((q.n + q.s) / 2), u"new", 0);
        ASSERT_NE(id, 0u);
        std::multiset<uint32_t> after = Search(q.w, q.n, q.e, q.s);
        EXPECT_EQ(after.count(id), 1u);
        after.erase(id);
        EXPECT_EQ(after, before);
    }
    CheckGrid();
}

// Cells of a few dozen points, each searched by rectangles made from its own bounds: a thin
// band, most of its height, its whole height or width with the other edge cut, and a single
// point. These take the copies' band and whole-cell scans, with groups read past a cell's last
// point. Every search gives what a slow reading gives, from the blocks and from the copies,
// and again after a point of a copied cell goes, a new one comes and one moves.
TEST_F(CellGridTest, CopiedCellsAnswerBandsWholeCellsAndChangesLikeASlowReading)
{
    ASSERT_TRUE(Open());
    Start();
    std::mt19937 rng(4);
    for (int i = 0; i < 900; ++i)
        ASSERT_NE(Place(LonUnits(std::uniform_real_distribution<>(-30, 30)(rng)),
                        LatUnits(std::uniform_real_distribution<>(-20, 20)(rng)), std::u16string(1 + i % 9, u'p')),
                  0u);
    struct Box {
        uint32_t w, n, e, s;  // units, east and south exclusive
    };
    std::vector<Box> boxes;
    uint32_t small = 0;
    for (uint32_t i = 0; i < UgdsGrid::CellCount(Engine()); ++i) {
        const Cell c = UgdsGrid::CellAt(Engine(), i);
        if (c.count == 0 || c.count > 64)
            continue;
        ++small;
        const uint64_t x0 = c.xmin(), y0 = c.ymin(), dx = uint64_t{c.xmax()} - x0 + 1, dy = uint64_t{c.ymax()} - y0 + 1;
        auto at = [](uint64_t origin, uint64_t span, double f) { return static_cast<uint32_t>(origin + span * f); };
        const Box own[] = {
            {at(x0, dx, 0.2), at(y0, dy, 0.45), at(x0, dx, 0.8), at(y0, dy, 0.55)},  // a thin band
            {at(x0, dx, 0.3), at(y0, dy, 0.1), at(x0, dx, 0.7), at(y0, dy, 0.9)},    // most of its height
            {at(x0, dx, 0.25), static_cast<uint32_t>(y0), at(x0, dx, 0.75), at(y0, dy, 1.0)},  // longitudes cut
            {static_cast<uint32_t>(x0), at(y0, dy, 0.3), at(x0, dx, 1.0), at(y0, dy, 0.6)},     // latitudes cut
        };
        boxes.insert(boxes.end(), std::begin(own), std::end(own));
    }
    ASSERT_GT(small, 10u);
    // One point alone: its own unit.
    const Model& one = model_.begin()->second;
    boxes.push_back({one.lon, one.lat, one.lon + 1, one.lat + 1});

    auto check = [&](const std::string& stage) {
        const uint32_t none[4] = {0, 0, 0, 0};
        for (size_t k = 0; k < boxes.size(); ++k) {
            const Box& b = boxes[k];
            const double w = UgdsApi::StoreUnitsToLon(b.w), e = UgdsApi::StoreUnitsToLon(b.e);
            const double n = UgdsApi::StoreUnitsToLat(b.n), s = UgdsApi::StoreUnitsToLat(b.s);
            // The units the search works with, from the degrees it is given.
            const uint32_t r[4] = {LonUnits(w), LatUnits(n), LonUnits(e), LatUnits(s)};
            const Reading expected = ReadSlowly(Engine(), r, none);
            for (int pass = 0; pass < 2; ++pass) {
                const int counted = CP_BeginSearch(Engine(), w, n, e, s, 0, 0, 0, 0, 0, 0);
                std::vector<uint32_t> got;
                while (const UgdsCellPoint* p = CP_GetNext(Engine()))
                    got.push_back(p->id);
                CP_EndSearch(Engine());
                ASSERT_EQ(counted, expected.counted) << stage << " box " << k << " pass " << pass;
                ASSERT_EQ(got, expected.ids) << stage << " box " << k << " pass " << pass;
            }
        }
    };
    check("filled");

    // The copies exist now; each change must show in the very next searches.
    std::vector<uint32_t> ids;
    for (const auto& kv : model_)
        ids.push_back(kv.first);
    std::shuffle(ids.begin(), ids.end(), rng);
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(Remove(ids[static_cast<size_t>(i)]));
    check("points gone");
    for (size_t k = 0; k < boxes.size(); k += 3) {
        const Box& b = boxes[k];
        ASSERT_NE(Place(b.w + (b.e - b.w) / 2, b.n + (b.s - b.n) / 2, u"new"), 0u);
    }
    check("points come");
    for (int i = 40; i < 60; ++i) {
        const Model moved = model_[ids[static_cast<size_t>(i)]];
        ASSERT_TRUE(Remove(ids[static_cast<size_t>(i)]));
        ASSERT_NE(Place(moved.lon + 1000, moved.lat - 1000, moved.name), 0u);
    }
    check("points moved");
    CheckGrid();
}

// A copied cell answers a rectangle that meets none of its points from the eighths of its
// width and height that hold points. Rectangles of exactly one such square, one unit wider
// on every side, of several squares, and one unit at, beside and below each point must read
// as slowly; then a point put into an empty square, one taken away and one moved must show
// in the next search.
TEST_F(CellGridTest, CellSquaresAnswerRectanglesThatMeetNoPointLikeASlowReading)
{
    ASSERT_TRUE(Open());
    Start();
    std::mt19937 rng(57);
    for (int i = 0; i < 700; ++i)
        ASSERT_NE(Place(LonUnits(std::uniform_real_distribution<>(-40, 40)(rng)),
                        LatUnits(std::uniform_real_distribution<>(-30, 30)(rng)), std::u16string(1 + i % 7, u'q')),
                  0u);
    struct Box {
        uint32_t w, n, e, s;  // units, east and south exclusive
    };
    auto boxesNow = [&] {
        std::vector<Box> boxes;
        for (uint32_t i = 0; i < UgdsGrid::CellCount(Engine()); ++i) {
            const Cell c = UgdsGrid::CellAt(Engine(), i);
            if (c.count == 0)
                continue;
            const uint64_t x0 = c.xmin(), y0 = c.ymin();
            const uint64_t dx = (uint64_t{c.xmax()} - x0 + 1) / 8, dy = (uint64_t{c.ymax()} - y0 + 1) / 8;
            if (dx < 2 || dy < 2)
                continue;
            // The squares of one row, one column and the diagonal.
            for (uint64_t k = 0; k < 8; ++k) {
                const uint64_t squares[3][2] = {{k, 3}, {5, k}, {k, k}};
                for (const auto& sq : squares) {
                    const uint64_t w = x0 + sq[0] * dx, n = y0 + sq[1] * dy;
                    boxes.push_back({static_cast<uint32_t>(w), static_cast<uint32_t>(n), static_cast<uint32_t>(w + dx),
                                     static_cast<uint32_t>(n + dy)});
                    boxes.push_back({static_cast<uint32_t>(w - 1), static_cast<uint32_t>(n - 1),
                                     static_cast<uint32_t>(w + dx + 1), static_cast<uint32_t>(n + dy + 1)});
                }
                // Three squares wide, five high, into the next cells where they pass the edge.
                const uint64_t w = x0 + k * dx, n = y0 + (7 - k) * dy;
                boxes.push_back({static_cast<uint32_t>(w), static_cast<uint32_t>(n), static_cast<uint32_t>(w + 3 * dx),
                                 static_cast<uint32_t>(n + 5 * dy)});
            }
        }
        for (const auto& kv : model_) {
            const Model& m = kv.second;
            boxes.push_back({m.lon, m.lat, m.lon + 1, m.lat + 1});
            boxes.push_back({m.lon + 1, m.lat, m.lon + 2, m.lat + 1});
            boxes.push_back({m.lon, m.lat + 1, m.lon + 1, m.lat + 2});
        }
        return boxes;
    };
    // Searched in degrees, as a caller does; the slow reading uses the units they become.
    auto search = [&](const Box& b, Reading& expected) {
        const uint32_t box[4] = {b.w, b.n, b.e, b.s};
        return SearchInDegrees(Engine(), box, nullptr, expected);
    };
    size_t empty = 0, found = 0;
    auto check = [&](const std::string& stage) {
        const std::vector<Box> boxes = boxesNow();
        // Twice: the first search reads the blocks, the second the copies.
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t k = 0; k < boxes.size(); ++k) {
                Reading expected;
                const Reading got = search(boxes[k], expected);
                ASSERT_EQ(got.counted, expected.counted) << stage << " box " << k << " pass " << pass;
                ASSERT_EQ(got.ids, expected.ids) << stage << " box " << k << " pass " << pass;
                (expected.ids.empty() ? empty : found) += 1;
            }
        }
    };
    check("filled");
    // Both answers were asked for many times.
    EXPECT_GT(empty, 500u);
    EXPECT_GT(found, 500u);

    // A square of a copied cell that holds no point gets one; the copy must not answer "none".
    uint32_t added = 0;
    for (uint32_t i = 0; i < UgdsGrid::CellCount(Engine()) && added < 8; ++i) {
        const Cell c = UgdsGrid::CellAt(Engine(), i);
        const uint64_t dx = (uint64_t{c.xmax()} - c.xmin() + 1) / 8, dy = (uint64_t{c.ymax()} - c.ymin() + 1) / 8;
        if (c.count == 0 || c.count >= 30 || dx < 2 || dy < 2)
            continue;
        for (uint64_t sq = 0; sq < 64; ++sq) {
            const Box b = {static_cast<uint32_t>(c.xmin() + (sq % 8) * dx),
                           static_cast<uint32_t>(c.ymin() + (sq / 8) * dy),
                           static_cast<uint32_t>(c.xmin() + (sq % 8 + 1) * dx),
                           static_cast<uint32_t>(c.ymin() + (sq / 8 + 1) * dy)};
            Reading expected;
            if (!search(b, expected).ids.empty())
                continue;
            const UgdsManager::UgdsID_t id =
                Place(b.w + static_cast<uint32_t>(dx / 2), b.n + static_cast<uint32_t>(dy / 2), u"in");
            ASSERT_NE(id, 0u);
            const Reading got = search(b, expected);
            ASSERT_EQ(got.ids, expected.ids) << "cell " << i << " square " << sq;
            ASSERT_NE(std::find(got.ids.begin(), got.ids.end(), id), got.ids.end()) << "cell " << i << " square " << sq;
            ++added;
            break;
        }
    }
    ASSERT_GT(added, 3u);
    check("points come");

    // A point taken away, and one moved into the unit beside another, show at once.
    std::vector<uint32_t> ids;
    for (const auto& kv : model_)
        ids.push_back(kv.first);
    std::shuffle(ids.begin(), ids.end(), rng);
    for (int i = 0; i < 30; ++i) {
        const Model gone = model_[ids[static_cast<size_t>(i)]];
        Reading expected;
        ASSERT_EQ(search({gone.lon, gone.lat, gone.lon + 1, gone.lat + 1}, expected).ids, expected.ids);
        ASSERT_TRUE(Remove(ids[static_cast<size_t>(i)]));
        const Reading got = search({gone.lon, gone.lat, gone.lon + 1, gone.lat + 1}, expected);
        ASSERT_EQ(got.ids, expected.ids) << "point " << i;
        ASSERT_EQ(std::find(got.ids.begin(), got.ids.end(), ids[static_cast<size_t>(i)]), got.ids.end());
    }
    for (int i = 30; i < 50; ++i) {
        const Model next = model_[ids[static_cast<size_t>(i + 30)]];
        ASSERT_TRUE(Remove(ids[static_cast<size_t>(i)]));
        ASSERT_NE(Place(next.lon + 1, next.lat, u"moved"), 0u);
    }
    check("points gone and moved");
    CheckGrid();
}

// Rectangles that reach from a cell over its east or south side, by one unit or by more,
// into the cell beside it or into a gap, and over both sides at once: each gives what a slow
// reading gives, also when an exclusion holds one of the cells. NaN edges read as the west
// and north edges of the world.
TEST_F(CellGridTest, RectanglesOverACellSideAndNaNEdgesLikeASlowReading)
{
    ASSERT_TRUE(Open());
    Start();
    std::mt19937 rng(91);
    for (int i = 0; i < 900; ++i) {
        const bool west = i % 3 != 0;  // a sparse east leaves gaps between cells
        ASSERT_NE(Place(LonUnits(west ? std::uniform_real_distribution<>(-60, 0)(rng)
                                      : std::uniform_real_distribution<>(0, 60)(rng)),
                        LatUnits(std::uniform_real_distribution<>(-40, 40)(rng)), std::u16string(1 + i % 5, u'r')),
                  0u);
    }
    struct Box {
        uint32_t w, n, e, s;  // units, east and south exclusive
    };
    auto search = [&](const Box& b, const Box* ex, Reading& expected) {
        const uint32_t box[4] = {b.w, b.n, b.e, b.s};
        const uint32_t exclusion[4] = {ex ? ex->w : 0, ex ? ex->n : 0, ex ? ex->e : 0, ex ? ex->s : 0};
        return SearchInDegrees(Engine(), box, ex ? exclusion : nullptr, expected);
    };
    size_t twoCells = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (uint32_t i = 0; i < UgdsGrid::CellCount(Engine()); ++i) {
            const Cell c = UgdsGrid::CellAt(Engine(), i);
            const uint64_t dx = (uint64_t{c.xmax()} - c.xmin() + 1) / 8, dy = (uint64_t{c.ymax()} - c.ymin() + 1) / 8;
            if (c.count == 0 || dx < 2 || dy < 2 || c.xmax() + 2 * dx >= (1u << 31) || c.ymax() + 2 * dy >= (1u << 31))
                continue;
            const uint32_t x0 = c.xmax() - static_cast<uint32_t>(3 * dx), y0 = c.ymin() + static_cast<uint32_t>(2 * dy);
            const uint32_t y1 = c.ymax() - static_cast<uint32_t>(3 * dy), x1 = c.xmin() + static_cast<uint32_t>(2 * dx);
            std::vector<Box> boxes;
            for (const uint32_t over : {1u, 2u, static_cast<uint32_t>(dx), static_cast<uint32_t>(2 * dx)}) {
                boxes.push_back({x0, y0, c.xmax() + over, y0 + static_cast<uint32_t>(dy)});  // over the east side
                boxes.push_back({x1, y1, x1 + static_cast<uint32_t>(dx), c.ymax() + over});  // over the south side
                boxes.push_back({x0, y1, c.xmax() + over, c.ymax() + over});                  // over both
            }
            boxes.push_back({x0, y0, c.xmax() + 1, y0 + static_cast<uint32_t>(dy)});  // up to the side, inside
            const Box cell = {c.xmin(), c.ymin(), c.xmax() + 1, c.ymax() + 1};
            for (size_t k = 0; k < boxes.size(); ++k) {
                for (const Box* ex : {static_cast<const Box*>(nullptr), &cell}) {
                    Reading expected;
                    const Reading got = search(boxes[k], ex, expected);
                    ASSERT_EQ(got.counted, expected.counted) << "cell " << i << " box " << k << " pass " << pass;
                    ASSERT_EQ(got.ids, expected.ids) << "cell " << i << " box " << k << " pass " << pass;
                }
                twoCells += k % 3 != 2 && k + 1 < boxes.size();
            }
        }
    }
    EXPECT_GT(twoCells, 200u);

    // NaN gives unit 0: the west edge of the world for a longitude, the north edge for a
    // latitude; an east or south edge there leaves nothing.
    const double nan = std::nan("");
    const std::multiset<uint32_t> world = Search(-180, 90, 180, -90);
    ASSERT_EQ(world.size(), model_.size());
    EXPECT_EQ(Search(nan, 90, 180, -90), world);
    EXPECT_EQ(Search(-180, nan, 180, -90), world);
    EXPECT_TRUE(Search(-180, 90, nan, -90).empty());
    EXPECT_TRUE(Search(-180, 90, 180, nan).empty());
    const double nanExclusion[4] = {nan, nan, 0, 0};  // from the north-west corner to (0, 0)
    const double corner[4] = {-180, 90, 0, 0};
    EXPECT_EQ(Search(-180, 90, 180, -90, 0, nanExclusion), Search(-180, 90, 180, -90, 0, corner));
    EXPECT_EQ(Search(-180, 90, 180, -90, 0, nanExclusion), Brute(-180, 90, 180, -90, corner));
}

// Rectangles over a cell's south-east corner, over cells of other sizes on each side: points
// packed in a patchwork of dense and sparse squares make the cells east, south and
// south-east of a cell larger (one of them then holding the corner's share too) or smaller
// (leaving some of the rectangle to cells further on).
TEST_F(CellGridTest, RectanglesOverACellCornerLikeASlowReading)
{
    ASSERT_TRUE(Open());
    Start();
    std::mt19937 rng(17);
    const int counts[4] = {300, 10, 60, 150};
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 6; ++column) {
            const int points = counts[(row * 5 + column * 3 + row * column) % 4];
            for (int i = 0; i < points; ++i) {
                const double lon = -18 + 6 * column + std::uniform_real_distribution<>(0, 6)(rng);
                const double lat = 18 - 6 * row - std::uniform_real_distribution<>(0, 6)(rng);
                ASSERT_NE(Place(LonUnits(lon), LatUnits(lat), std::u16string(1 + i % 3, u'c')), 0u);
            }
        }
    }
    const uint32_t cells = UgdsGrid::CellCount(Engine());
    auto cellAt = [&](uint32_t x, uint32_t y) {
        for (uint32_t i = 0; i < cells; ++i) {
            const Cell c = UgdsGrid::CellAt(Engine(), i);
            if (c.xmin() <= x && x <= c.xmax() && c.ymin() <= y && y <= c.ymax())
                return static_cast<int>(i);
        }
        return -1;
    };
    // The rectangles' shares east, south and south-east of the cell, by the cells that hold
    // their corners.
    size_t cornerEast = 0, cornerSouth = 0, shortEast = 0, narrowSouth = 0;
    for (uint32_t i = 0; i < cells; ++i) {
        const Cell c = UgdsGrid::CellAt(Engine(), i);
        const uint64_t dx = (uint64_t{c.xmax()} - c.xmin() + 1) / 8, dy = (uint64_t{c.ymax()} - c.ymin() + 1) / 8;
        if (dx < 2 || dy < 2 || c.xmax() + 32 * dx >= (1u << 31) || c.ymax() + 32 * dy >= (1u << 31))
            continue;
        const uint32_t x = c.xmax() + 1, y = c.ymax() + 1;
        for (const uint64_t in : {uint64_t{0}, uint64_t{1}, uint64_t{4}, uint64_t{7}}) {
            const uint32_t w = static_cast<uint32_t>(in == 0 ? x - 1 : x - in * dx);
            const uint32_t n = static_cast<uint32_t>(in == 0 ? y - 1 : y - in * dy);
            const int east = cellAt(x, n), south = cellAt(w, y);
            const int corner = cellAt(x, y);
            cornerEast += corner >= 0 && corner == east;
            cornerSouth += corner >= 0 && corner == south;
            shortEast += east >= 0 && UgdsGrid::CellAt(Engine(), static_cast<uint32_t>(east)).ymax() < c.ymax();
            narrowSouth += south >= 0 && UgdsGrid::CellAt(Engine(), static_cast<uint32_t>(south)).xmax() < c.xmax();
            for (const uint64_t over : {uint64_t{0}, uint64_t{1}, uint64_t{8}, uint64_t{16}, uint64_t{32}}) {
                for (const uint64_t overSouth : {over, over / 2}) {
                    const uint32_t r[4] = {w, n, static_cast<uint32_t>(over == 0 ? x + 1 : x + over * dx),
                                           static_cast<uint32_t>(overSouth == 0 ? y + 1 : y + overSouth * dy)};
                    Reading expected;
                    const Reading got = SearchInDegrees(Engine(), r, nullptr, expected);
                    ASSERT_EQ(got.counted, expected.counted) << "cell " << i << " in " << in << " over " << over;
                    ASSERT_EQ(got.ids, expected.ids) << "cell " << i << " in " << in << " over " << over;
                }
            }
        }
    }
    // The layouts the corner meets.
    EXPECT_GT(cornerEast, 5u);
    EXPECT_GT(cornerSouth, 5u);
    EXPECT_GT(shortEast, 5u);
    EXPECT_GT(narrowSouth, 5u);
}

// A search takes the cells its copies answer at its start. A change that its own thread makes
// while it runs still reaches the cells after the one being read, which are read as the grid
// is then; the cell being read goes on with what it read. Every point comes out once.
TEST_F(CellGridTest, AChangeWhileASearchRunsReachesTheCellsAfterTheOneBeingRead)
{
    ASSERT_TRUE(Open());
    Start();
    std::mt19937 rng(17);
    for (int i = 0; i < 600; ++i)
        ASSERT_NE(Place(LonUnits(std::uniform_real_distribution<>(10, 12)(rng)),
                        LatUnits(std::uniform_real_distribution<>(40, 42)(rng)), u"name"),
                  0u);
    auto cellOf = [&](uint32_t id) {
        const Model& m = model_[id];
        for (uint32_t i = 0; i < UgdsGrid::CellCount(Engine()); ++i) {
            const Cell c = UgdsGrid::CellAt(Engine(), i);
            if (c.xmin() <= m.lon && m.lon <= c.xmax() && c.ymin() <= m.lat && m.lat <= c.ymax())
                return i;
        }
        return ~0u;
    };
    // A band across the cells cuts every one, so that each is picked from its copies at the start.
    const double w = 9, n = 41.3, e = 13, so = 40.7;
    const std::multiset<uint32_t> inside = Brute(w, n, e, so);
    std::set<uint32_t> cells;
    for (const uint32_t id : inside)
        cells.insert(cellOf(id));
    ASSERT_GE(cells.size(), 4u);
    const char16_t* const names[] = {u"nam0", u"nam1", u"nam2"};
    int round = 0;
    for (const size_t before : {size_t{0}, size_t{1}, size_t{7}}) {
        // Once to make the copies, then the search that sees the change.
        ASSERT_EQ(Search(w, n, e, so), inside) << "round " << round;
        CP_BeginSearch(Engine(), w, n, e, so, 0, 0, 0, 0, 0, 0);
        std::map<uint32_t, std::u16string> got;
        std::vector<uint32_t> order;
        for (size_t k = 0; k < before; ++k) {
            const UgdsCellPoint* p = CP_GetNext(Engine());
            ASSERT_NE(p, nullptr);
            got[p->id] = p->name;
            order.push_back(p->id);
        }
        // A point of a cell after the one being read, and one of that cell itself.
        const uint32_t reading = order.empty() ? 0 : cellOf(order.back());
        uint32_t later = 0, same = 0;
        for (const uint32_t id : inside) {
            if (!got.count(id) && cellOf(id) > reading && (later == 0 || cellOf(id) > cellOf(later)))
                later = id;
            if (!order.empty() && !got.count(id) && cellOf(id) == reading)
                same = id;
        }
        ASSERT_NE(later, 0u);
        const char16_t* const name = names[round++];
        for (const uint32_t id : {later, same}) {
            if (id == 0)
                continue;
            UgdsCellPoint cp;
            ASSERT_EQ(CP_GetShortInfo(Engine(), id, cp), 1);
            std::copy_n(name, 5, cp.name);
            ASSERT_EQ(CPI_UpdateCPInCell(Engine(), CSmart_IDT_Entry(Engine(), id).CellReference(), cp), 1);
        }
        while (const UgdsCellPoint* p = CP_GetNext(Engine())) {
            EXPECT_TRUE(got.emplace(p->id, p->name).second) << "twice: " << p->id;
            order.push_back(p->id);
        }
        CP_EndSearch(Engine());
        EXPECT_EQ(got.size(), inside.size());
        EXPECT_EQ(got[later], name) << "a later cell is read as the grid is now";
        if (same != 0) {
            EXPECT_EQ(got[same], model_[same].name) << "the cell being read goes on with what it read";
        }
        model_[later].name = name;
        if (same != 0)
            model_[same].name = name;
    }
    CheckGrid();
}

// A cell chain that leads back to itself (a damaged file) ends the search instead of
// returning its points for ever; another thread's call waits for a running search and then
// finds none.
TEST_F(CellGridTest, ALoopingChainEndsTheSearchAndOtherThreadsWait)
{
    ASSERT_TRUE(Open());
    Start();
    const uint32_t id = Place(LonUnits(20), LatUnits(30), u"loop");
    ASSERT_NE(id, 0u);
    UgdsBlockFile& blocks = Engine().Blocks();
    const uint32_t block = CSmart_IDT_Entry(Engine(), id).CellReference() / blocks.BlockSize();
    uint8_t* data = blocks.BlockGet(block);
    ASSERT_NE(data, nullptr);
    const uint32_t head = (block << 12) | 1;
    std::memcpy(data, &head, 4);
    blocks.BlockPut(data, true);

    CP_BeginSearch(Engine(), 10, 40, 30, 20, 0, 0, 0, 0, 0, 0);
    uint64_t returned = 0;
    while (CP_GetNext(Engine()) != nullptr && returned < 10'000'000)
        ++returned;
    EXPECT_LE(returned, blocks.TotalBlocks());
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_INCONSISTENT);
    CP_EndSearch(Engine());

    // Mend the block so that the store checks sound at the end.
    data = blocks.BlockGet(block);
    ASSERT_NE(data, nullptr);
    const uint32_t mended = 1;
    std::memcpy(data, &mended, 4);
    blocks.BlockPut(data, true);
    EXPECT_EQ(Search(10, 40, 30, 20).count(id), 1u);

    End();
    ASSERT_EQ(CP_BeginSearch(Engine(), 10, 40, 30, 20, 0, 0, 0, 0, 0, 0), 1);
    std::atomic<bool> done{false};
    const UgdsCellPoint* theirs = reinterpret_cast<const UgdsCellPoint*>(1);
    std::thread other([&] {
        theirs = CP_GetNext(Engine());
        done = true;
    });
    for (int i = 0; i < 20; ++i)
        std::this_thread::yield();
    EXPECT_FALSE(done.load()) << "waits for the search's end";
    const UgdsCellPoint* mine = CP_GetNext(Engine());
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->id, id);
    CP_EndSearch(Engine());
    other.join();
    EXPECT_EQ(theirs, nullptr);
    Start();
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_NO_SEARCH);
    CheckGrid();
}

// The test of a copied cell's points, four and eight at a time, against a plain one: spans of
// one unit and of the whole range, corners at the ends of the range and at its middle (where a
// signed comparison would go wrong), points on each edge and one unit beyond, and every count
// up to 64, with the words past the count lying inside the box and so to be dropped.
TEST(Geometry, PositionsInsideMatchesAPlainTestInBothForms)
{
    struct Box {
        uint32_t west, lonSpan, north, latSpan;
    } const boxes[] = {
        {1000, 500, 2000, 300},           {0, 0, 0, 0},
        {0, 0xFFFFFFFFu, 0, 0xFFFFFFFFu}, {0x7FFFFFF0u, 0x20, 0x7FFFFFFFu, 1},
        {0xFFFFFF00u, 0xFF, 5, 0x80000000u}, {0x80000000u, 0x7FFFFFFFu, 0x10, 0x7FFFFFF0u},
    };
    std::mt19937 rng(64);
    for (const Box& b : boxes) {
        const uint32_t east = b.west + b.lonSpan, south = b.north + b.latSpan;
        const uint32_t lons[] = {b.west, b.west - 1, east, east + 1, b.west + b.lonSpan / 2, 0, 0xFFFFFFFFu, 0x80000000u};
        const uint32_t lats[] = {b.north, b.north - 1, south, south + 1, b.north + b.latSpan / 2, 0, 0xFFFFFFFFu, 0x7FFFFFFFu};
        for (int round = 0; round < 4; ++round) {
            std::vector<uint32_t> lon(64 + 8), lat(64 + 8);
            for (size_t k = 0; k < lon.size(); ++k) {
                lon[k] = round == 0 ? lons[k % 8] : (rng() % 2 ? lons[rng() % 8] : static_cast<uint32_t>(rng()));
                lat[k] = round == 0 ? lats[(k / 8 + k) % 8] : (rng() % 2 ? lats[rng() % 8] : static_cast<uint32_t>(rng()));
            }
            for (uint32_t n = 0; n <= 64; ++n) {
                // Past the count: inside the box, not to be counted.
                std::vector<uint32_t> x = lon, y = lat;
                for (size_t k = n; k < x.size(); ++k) {
                    x[k] = b.west;
                    y[k] = b.north;
                }
                uint64_t expected = 0;
                for (uint32_t k = 0; k < n; ++k)
                    expected |= static_cast<uint64_t>(x[k] - b.west <= b.lonSpan && y[k] - b.north <= b.latSpan) << k;
                for (const bool wide : {false, true})
                    ASSERT_EQ(UgdsGrid::PositionsInside(x.data(), y.data(), n, b.west, b.lonSpan, b.north, b.latSpan, wide),
                              expected)
                        << "west " << b.west << " north " << b.north << " round " << round << " n " << n << " wide " << wide;
            }
        }
    }
}

TEST(Geometry, SquareRootsDistancesAndBoxes)
{
    struct Root {
        uint64_t value, root;
    } roots[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {6, 2}, {7, 3}, {56, 7}, {57, 8}, {1ull << 62, 1ull << 31},
                 {UINT64_MAX, 1ull << 32}};
    for (const Root& r : roots) {
        EXPECT_EQ(UgdsGeometry::ISqrt(r.value), r.root) << r.value;
    }

    // One kilometre east at the equator and at 60° north; a tenth of a degree north is 11 km.
    struct Distance {
        double lon1, lat1, lon2, lat2, metres;
        int farther;
    } distances[] = {
        {10, 0, 10 + 1000 / 111320.0, 0, 1010, 0}, {10, 0, 10 + 1000 / 111320.0, 0, 990, 1},
        {10, 60, 10 + 2000 / 111320.0, 60, 1010, 0}, {10, 60, 10 + 2000 / 111320.0, 60, 990, 1},
        {5, 45, 5, 45.1, 11200, 0},  {5, 45, 5, 45.1, 11000, 1},
        {179.999, 0, -179.999, 0, 300, 0},
    };
    for (const Distance& d : distances)
        EXPECT_EQ(UgdsGeometry::FartherThan(LonUnits(d.lon1), LatUnits(d.lat1), LonUnits(d.lon2), LatUnits(d.lat2),
                                            d.metres),
                  d.farther)
            << d.lat1 << " " << d.metres;

    const uint32_t aMin[2] = {100, 100}, aMax[2] = {200, 200};
    struct Box {
        uint32_t minX, minY, maxX, maxY;
        int overlap;
    } boxes[] = {{150, 150, 250, 250, 1}, {200, 100, 300, 200, 0}, {0, 0, 100, 100, 0},
                 {150, 0, 160, 100, 0},   {900, 120, 120, 130, 1},  {900, 120, 50, 130, 0}};
    for (const Box& b : boxes) {
        const uint32_t bMin[2] = {b.minX, b.minY}, bMax[2] = {b.maxX, b.maxY};
        EXPECT_EQ(UgdsGeometry::BoxesOverlap(aMin, aMax, bMin, bMax), b.overlap) << b.minX << " " << b.maxX;
    }

    uint32_t boxMin[4] = {50, 60, 70, (static_cast<uint32_t>(-5) << 8) | 0x11};
    uint32_t boxMax[4] = {50, 60, 70, (5u << 8) | 0x22};
    const uint32_t point[4] = {40, 90, 70, (static_cast<uint32_t>(-9) << 8) | 0xFF};
    UgdsGeometry::ExtendBox(boxMin, boxMax, point);
    EXPECT_EQ(boxMin[0], 40u);
    EXPECT_EQ(boxMax[1], 90u);
    EXPECT_EQ(boxMin[3], (static_cast<uint32_t>(-9) << 8) | 0x11) << "signed, own low byte kept";
    EXPECT_EQ(boxMax[3], (5u << 8) | 0x22);
}

}  // namespace
