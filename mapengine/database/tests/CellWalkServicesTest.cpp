// The layer cursor's queries through the production cell walks: a grid layer written to a file
// whose cells lie on levels 2 and 3 of the real cell numbering, each cell's records inside the
// cell's rectangle, and a tree-indexed layer whose cells' boxes come from its R-tree file, opened
// by the production container services. Box queries must find what a scan finds; near queries
// the records within the radius, ring by ring when asked stepwise; damaged tree files are
// refused when the layer loads.
#include "CCellTreeWriter.h"
#include "CCellWalkServices.h"
#include "CLayerQuery.h"
#include "CMapContainers.h"
#include "CellGrid.h"
#include "CellTree.h"
#include "EngScaleToInt.h"
#include "GeoMetric.h"
#include "LayerQueryDoubles.h"
#include "LayerQueryRuns.h"
#include "LayerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using cvnLayerTesting::TestLayer;
using namespace cvnLayerQueryTesting;

constexpr int32_t kSide = 8000;   // the extent; level 3 cells of 1000
const CMapBox kExtent{0, 0, kSide, kSide};
constexpr uint32_t kFirstCell = 15;    // level 2, aligned
constexpr uint32_t kShiftedL3 = 120;   // level 3, shifted: the near walks' grid
constexpr uint32_t kLastCell = 200;

struct Rec {
    uint32_t cell;
    uint32_t index;
    int32_t box[4];
};

CMapBox Bounds(uint32_t cell)
{
    CMapBox b{};
    CellBounds(cell, kExtent, &b);
    return b;
}

const std::vector<Rec>& AllRecords()
{
    static const std::vector<Rec> records = [] {
        std::vector<Rec> out;
        uint32_t seed = 3;
        for (uint32_t cell = kFirstCell; cell <= kLastCell; ++cell) {
            const CMapBox b = Bounds(cell);
            const int32_t w = b.maxX - b.minX, h = b.maxY - b.minY;
            for (uint32_t i = 1; i <= 3; ++i) {
                Rec r{cell, i, {}};
                const int32_t x = b.minX + static_cast<int32_t>(Rand(seed) % static_cast<uint32_t>(w));
                const int32_t y = b.minY + static_cast<int32_t>(Rand(seed) % static_cast<uint32_t>(h));
                r.box[0] = x;
                r.box[1] = y;
                r.box[2] = std::min(b.maxX, x + static_cast<int32_t>(Rand(seed) % 50));
                r.box[3] = std::min(b.maxY, y + static_cast<int32_t>(Rand(seed) % 50));
                out.push_back(r);
            }
        }
        return out;
    }();
    return records;
}

// Cell blocks of the records above, each box relative to its cell's origin.
struct GridContainers final : CellTableContainers {
    GridContainers() : CellTableContainers(kFirstCell, kLastCell) {}
    CMapBox CellBlockRect(uint32_t cell) const override { return Bounds(cell); }
    std::vector<std::vector<uint8_t>> CellBytes(uint32_t cell) const override
    {
        const CMapBox origin = Bounds(cell);
        std::vector<std::vector<uint8_t>> records;
        for (const Rec& r : AllRecords()) {
            if (r.cell == cell) {
                records.push_back(RecordBytes(r.box, origin));
            }
        }
        return records;
    }
};

// The records of cells from firstCell on that pred takes, in order.
template <class Pred>
Found Scan(const std::vector<Rec>& records, Pred pred, uint32_t firstCell = 0)
{
    Found found;
    for (const Rec& r : records) {
        if (r.cell >= firstCell && pred(r)) {
            found.emplace_back(r.cell, r.index);
        }
    }
    return found;
}

// A near query at a point of map units, the radius in metres (-1: no limit).
struct NearCase {
    int32_t x, y;
    int32_t radius;
    uint8_t stepwise;
};

// Layers over the whole extent, one point layer a range of cells.
class ExtentWalkTest : public WalkQueryTest {
protected:
    void SetUpExtent(IMapContainerServices* containers)
    {
        LayerTest::SetUp();
        InstallWalks(containers);
        SetGridScale(scale_);
    }
    static TestLayer ExtentLayer(uint16_t id, uint8_t version, uint32_t first, uint32_t last)
    {
        TestLayer layer = Layer(id, version, 11);
        PlaceOnGrid(layer.header);
        layer.header.box = {0, 0, kSide, kSide};
        layer.header.firstParameter = first;
        layer.header.secondParameter = last;
        return layer;
    }
    // The records whose first corner lies within the case's radius.
    Found WithinRadius(const std::vector<Rec>& records, const NearCase& c, uint32_t firstCell = 0) const
    {
        CCoordSystem cs(1.0, &scale_);
        const double r2 = c.radius < 0 ? 1e30 : GeoSquareScaled(static_cast<uint32_t>(c.radius));
        const GeoMapPoint p{c.x, c.y};
        return Scan(
            records, [&](const Rec& r) { return GeoDistanceSquared(cs, p, GeoMapPoint{r.box[0], r.box[1]}) <= r2; },
            firstCell);
    }

    CCoordScale scale_;
};

class CellWalkServicesTest : public ExtentWalkTest {
protected:
    void SetUp() override
    {
        SetUpExtent(&containers_);
        // Every cell of levels 2 and 3, and the near walks' grid alone.
        OpenLayers({ExtentLayer(40, 0, kFirstCell, kLastCell), ExtentLayer(41, 0, kShiftedL3, kLastCell)});
    }

    GridContainers containers_;
};

TEST_F(CellWalkServicesTest, BoxQueriesFindEveryRecordThatMeetsTheBoxOnEveryLevel)
{
    const CMapBox boxes[] = {{-500, -500, 9000, 9000}, {0, 0, 0, 0},         {4000, 4000, 4000, 4000},
                             {2999, 1000, 3001, 7999}, {7999, 7999, 9000, 9000}, {1234, 2345, 3456, 4567},
                             {-300, 3000, 200, 3100},  {8001, 0, 9000, 8000}};
    CLayerQuery q;
    ASSERT_EQ(q.Open(0, &data_), 1);
    ASSERT_NO_FATAL_FAILURE(ExpectBoxQueries(
        q, boxes, [](const CMapBox& box) { return Scan(AllRecords(), [&](const Rec& r) { return Meets(r.box, box); }); }));
    ASSERT_EQ(q.FindInBox(kExtent), 1);
    EXPECT_EQ(Collect(q).size(), AllRecords().size());
}

TEST_F(CellWalkServicesTest, NearQueriesFindTheRecordsWithinTheRadiusRingByRing)
{
    const NearCase cases[] = {{4000, 4000, 15000, 0}, {4000, 4000, 15000, 1}, {500, 7600, 30000, 1},
                              {7999, 10, 20000, 0},   {2500, 2500, -1, 1},     {-2000, 4000, 25000, 0}};
    CLayerQuery q;
    ASSERT_EQ(q.Open(1, &data_), 1);
    for (const NearCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "near " << c.x << "," << c.y << " r " << c.radius << " step "
                                        << int(c.stepwise));
        NearRun run;
        ASSERT_NO_FATAL_FAILURE(RunNear(q, GeoMapPoint{c.x, c.y}, c.radius, c.stepwise, 100, &run));
        EXPECT_TRUE(std::is_sorted(run.rings.begin(), run.rings.end()));
        EXPECT_EQ(run.continues > 0, c.stepwise != 0);
        std::sort(run.found.begin(), run.found.end());
        EXPECT_EQ(run.found, WithinRadius(AllRecords(), c, kShiftedL3));
        EXPECT_FALSE(run.found.empty());
    }
}

TEST_F(CellWalkServicesTest, LayersWithoutCellsAndIndexedWalksAreRefusedOrEmpty)
{
    CCellWalkHeader header;
    CLayerShared none;
    none.firstParameter = 0;
    none.secondParameter = kNoCell;
    EXPECT_FALSE(CCellWalkServices::HeaderOf(&none, &header));
    none.firstParameter = 30;
    none.secondParameter = 20;
    EXPECT_FALSE(CCellWalkServices::HeaderOf(&none, &header));
    none.secondParameter = 200;
    ASSERT_TRUE(CCellWalkServices::HeaderOf(&none, &header));
    EXPECT_EQ(header.finestLevel, 3);
    EXPECT_EQ(header.lowestCode, 4);
    EXPECT_EQ(header.highestCode, 7);

    // A layer loaded without a tree (these services keep none) has nothing to walk its index
    // by: refused, so its query fails.
    CIndexCellWalk indexed;
    EXPECT_EQ(walks_.Begin(&indexed, kExtent, &none, &data_, 0), 0);
    CGridCellWalk grid;
    none.secondParameter = kNoCell;
    EXPECT_EQ(grid.Begin(kExtent, &none, &data_, 0), 1);
    EXPECT_FALSE(grid.flags & CCellWalk::kOnCell);
    EXPECT_EQ(grid.NextCell(), 0);
}

// ---- Tree-indexed layers ------------------------------------------------------------------

using cvnMapTesting::CCellTreeWriter;
using cvnMapTesting::CellTreeFile;

constexpr uint32_t kTreeCells = 90;   // cells 1 .. 90, densely numbered

// Boxes of every size, overlapping one another: cell 1 the whole layer, cell 2 a point, cell
// 3 a line, the rest random.
const std::vector<CMapBox>& TreeBoxes()
{
    static const std::vector<CMapBox> boxes = [] {
        std::vector<CMapBox> out{kExtent, {4000, 4000, 4000, 4000}, {1000, 6000, 7000, 6000}};
        uint32_t seed = 11;
        while (out.size() < kTreeCells) {
            const int32_t x = static_cast<int32_t>(Rand(seed) % kSide), y = static_cast<int32_t>(Rand(seed) % kSide);
            const int32_t w = static_cast<int32_t>(Rand(seed) % 2500), h = static_cast<int32_t>(Rand(seed) % 2500);
            out.push_back({x, y, std::min(kSide, x + w), std::min(kSide, y + h)});
        }
        return out;
    }();
    return boxes;
}

CMapBox TreeBox(uint32_t cell)
{
    return TreeBoxes()[cell - 1];
}

const std::vector<Rec>& TreeRecords()
{
    static const std::vector<Rec> records = [] {
        std::vector<Rec> out;
        uint32_t seed = 5;
        for (uint32_t cell = 1; cell <= kTreeCells; ++cell) {
            const CMapBox b = TreeBox(cell);
            const auto w = static_cast<uint32_t>(b.maxX - b.minX) + 1, h = static_cast<uint32_t>(b.maxY - b.minY) + 1;
            for (uint32_t i = 1; i <= 3; ++i) {
                const int32_t x = b.minX + static_cast<int32_t>(Rand(seed) % w);
                const int32_t y = b.minY + static_cast<int32_t>(Rand(seed) % h);
                out.push_back(Rec{cell, i, {x, y, std::min(b.maxX, x + 20), std::min(b.maxY, y + 20)}});
            }
        }
        return out;
    }();
    return records;
}

// Cell blocks of the records above; the trees are the production container services'.
struct TreeContainers final : CellTableContainers {
    TreeContainers() : CellTableContainers(1, kTreeCells) {}
    CMapBox CellBlockRect(uint32_t cell) const override { return TreeBox(cell); }
    std::vector<std::vector<uint8_t>> CellBytes(uint32_t cell) const override
    {
        std::vector<std::vector<uint8_t>> records;
        for (const Rec& r : TreeRecords()) {
            if (r.cell == cell) {
                records.push_back(RecordBytes(r.box, TreeBox(cell)));
            }
        }
        return records;
    }
    int OpenCellTree(CLayerShared* record, CEngineStream* file, CLayerCache* cache, CLayerLockPool* pool, int lock,
                     CTreePages** out) override
    {
        return keepTrees ? production.OpenCellTree(record, file, cache, pool, lock, out)
                         : IMapContainerServices::OpenCellTree(record, file, cache, pool, lock, out);
    }
    void CloseCellTree(CTreePages* tree) override { production.CloseCellTree(tree); }
    CMapContainers production;
    bool keepTrees = true;
};

// The layer's tree file: small pages, so that a query crosses several; root first.
CellTreeFile TreeFile(bool rootFirst = true, size_t cells = kTreeCells)
{
    const std::vector<CMapBox> boxes(TreeBoxes().begin(), TreeBoxes().begin() + static_cast<std::ptrdiff_t>(cells));
    return CCellTreeWriter::Build(boxes, 1, 4, 160, rootFirst);
}

class TreeCellWalkTest : public ExtentWalkTest {
protected:
    // Layer 0 is sound; the others' tree files are damaged or missing (TreeLayers).
    void SetUp() override
    {
        SetUpExtent(&containers_);
        std::vector<TestLayer> layers;
        for (const auto& tree : TreeLayers()) {
            layers.push_back(ExtentLayer(static_cast<uint16_t>(60 + layers.size()), 1, 1, kTreeCells));
            layers.back().tree = tree.second;
        }
        OpenLayers(layers);
    }

    static std::vector<std::pair<std::string, std::optional<std::string>>> TreeLayers()
    {
        const CellTreeFile file = TreeFile();
        const std::string& good = file.bytes;
        std::string table = good;
        CCellTreeWriter::PutWord(table, 4 + 4 * (static_cast<uint32_t>(file.pageStarts.size()) - 1),
                                 static_cast<uint32_t>(good.size()) + 4);
        // The root's first child is the root again: a walk that would never end.
        std::string cycle = good;
        CCellTreeWriter::PutWord(cycle, file.rootOffset + 4 + 16, file.rootOffset);
        return {{"sound", good},
                {"no tree file", std::nullopt},
                {"empty file", std::string()},
                {"cut inside the page table", good.substr(0, 6)},
                {"cut inside the last page", good.substr(0, good.size() - 10)},
                {"last word missing", good.substr(0, good.size() - 4)},
                {"page start past the end", table},
                {"a child pointing back at the root", cycle},
                {"root last, not at the first page", TreeFile(false).bytes},
                {"a tree over fewer cells", TreeFile(true, kTreeCells - 1).bytes}};
    }

    TreeContainers containers_;
};

TEST_F(TreeCellWalkTest, BoxQueriesFindEveryRecordOfTheCellsWhoseTreeBoxesMeetTheBox)
{
    const CMapBox boxes[] = {{-500, -500, 9000, 9000}, {0, 0, 0, 0},           {4000, 4000, 4000, 4000},
                             {2999, 1000, 3001, 7999}, {7999, 7999, 9000, 9000}, {1234, 2345, 3456, 4567},
                             {-300, 3000, 200, 3100},  {1000, 6000, 1000, 6000}, {8001, 0, 9000, 8000}};
    CLayerQuery q;
    ASSERT_EQ(q.Open(0, &data_), 1);
    ASSERT_NO_FATAL_FAILURE(ExpectBoxQueries(
        q, boxes, [](const CMapBox& box) { return Scan(TreeRecords(), [&](const Rec& r) { return Meets(r.box, box); }); }));
    ASSERT_EQ(q.FindInBox(kExtent), 1);
    EXPECT_EQ(Collect(q).size(), TreeRecords().size());
}

TEST_F(TreeCellWalkTest, NearQueriesFindTheRecordsWithinTheRadiusInRingsThatNeverShrink)
{
    const NearCase cases[] = {{4000, 4000, 15000, 0}, {4000, 4000, 15000, 1}, {500, 7600, 30000, 1},
                              {7999, 10, 20000, 0},   {2500, 2500, -1, 1},     {-2000, 4000, 25000, 1},
                              {4000, 4000, 0, 1}};
    CLayerQuery q;
    ASSERT_EQ(q.Open(0, &data_), 1);
    for (const NearCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "near " << c.x << "," << c.y << " r " << c.radius << " step "
                                        << int(c.stepwise));
        NearRun run;
        ASSERT_NO_FATAL_FAILURE(RunNear(q, GeoMapPoint{c.x, c.y}, c.radius, c.stepwise, 200, &run));
        EXPECT_TRUE(std::is_sorted(run.rings.begin(), run.rings.end()));
        EXPECT_TRUE(std::is_sorted(run.outer.begin(), run.outer.end()));
        Found& found = run.found;
        EXPECT_EQ(std::set(found.begin(), found.end()).size(), found.size());   // each once
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, WithinRadius(TreeRecords(), c));
        EXPECT_EQ(run.continues > 0, c.stepwise != 0 && c.radius != 0);
    }
}

TEST_F(TreeCellWalkTest, DamagedOrMissingTreeFilesAreRefusedWhenTheLayerLoads)
{
    // The layer's tree file has its root where the tree header looks for it.
    ASSERT_EQ(TreeFile().rootOffset, TreeFile().pageStarts[0]);
    const auto layers = TreeLayers();
    for (size_t i = 0; i < layers.size(); ++i) {
        SCOPED_TRACE(layers[i].first);
        CLayerQuery q;
        EXPECT_EQ(q.Open(static_cast<int>(i), &data_), i == 0 ? 1 : 0);
    }
    // Services that keep no trees load the layer without one: its walks are refused, not empty.
    containers_.keepTrees = false;
    CLayerQuery q;
    ASSERT_EQ(q.Open(1, &data_), 1);
    EXPECT_EQ(q.FindInBox(kExtent), 0);
    EXPECT_EQ(q.FindNear(kWest, kSouth, 1000, 0, 0, 0), 0);
}

TEST_F(TreeCellWalkTest, AbandonedWalksLeaveNoTreePageHeld)
{
    {
        CLayerQuery q;
        ASSERT_EQ(q.Open(0, &data_), 1);
        ASSERT_EQ(q.FindInBox(kExtent), 1);
        ASSERT_EQ(q.HasPosition(), 1);
        ASSERT_EQ(q.FindNear(kWest + 0.4, kSouth + 0.4, -1, 0, 1, 0), 1);
        ASSERT_EQ(q.HasPosition(), 1);
        ASSERT_EQ(q.Continue(), 1);
    }
    // Nothing referenced any more: the whole cache, tree pages and layer included, can go.
    cache_->Purge(0xFFFFFFFFu);
    EXPECT_EQ(cache_->EntryCount(), 0u);
    CLayerQuery q;
    ASSERT_EQ(q.Open(0, &data_), 1);
    ASSERT_EQ(q.FindInBox(kExtent), 1);
    EXPECT_EQ(Collect(q).size(), TreeRecords().size());
}

}  // namespace
