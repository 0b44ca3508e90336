// The cell R-tree read from written tree files: box, band and nearest queries against a scan
// of every cell's box, cell boxes by number, damaged files, and its pages in the layer cache.
#include "CCoordSystem.h"
#include "CellTree.h"
#include "GeoMetric.h"
#include "LayerTestSupport.h"

#include "CCellTreeWriter.h"
#include "CCountingEnginePool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using cvnLayerTesting::LayerTest;
using cvnMapTesting::CCellTreeWriter;
using cvnMapTesting::CCountingEnginePool;
using cvnMapTesting::CellTreeFile;

constexpr uint32_t kFirstCell = 1000;

std::vector<CMapBox> RandomBoxes(size_t count, uint32_t seed)
{
    std::vector<CMapBox> boxes;
    for (size_t i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int32_t x = static_cast<int32_t>(seed >> 8 & 0xFFFF) - 20000;   // some below zero
        seed = seed * 1103515245u + 12345u;
        const int32_t y = static_cast<int32_t>(seed >> 8 & 0xFFFF) - 20000;
        seed = seed * 1103515245u + 12345u;
        const int32_t w = static_cast<int32_t>(seed >> 8 & 0xFFF);
        const int32_t h = static_cast<int32_t>(seed >> 20 & 0xFFF);
        boxes.push_back({x, y, x + w, y + h});
    }
    return boxes;
}

bool Meets(const CMapBox& a, const CMapBox& b)
{
    return a.minX <= b.maxX && a.maxX >= b.minX && a.minY <= b.maxY && a.maxY >= b.minY;
}

bool SameBox(const CMapBox& a, const CMapBox& b)
{
    return a.minX == b.minX && a.minY == b.minY && a.maxX == b.maxX && a.maxY == b.maxY;
}

class CellTreeTest : public LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        CCountingEnginePool::Install();
        cache_ = CLayerCache::Create(1);
        ASSERT_NE(cache_, nullptr);
        scale_.scale[0] = scale_.scale[1] = 1e-5;
        scale_.origin[0] = 10.0;
        scale_.origin[1] = 50.0;
        metric_ = CCoordSystem(1.0, &scale_);
    }
    // Joins the readers while another thread empties the page cache over and over.
    void JoinWhilePurging(std::vector<std::thread>& readers)
    {
        std::atomic<bool> stop{false};
        std::thread purger([&] {
            while (!stop.load()) {
                cache_->Purge(0xFFFFFFFFu);
                std::this_thread::yield();
            }
        });
        for (std::thread& reader : readers) {
            reader.join();
        }
        stop = true;
        purger.join();
    }
    void TearDown() override
    {
        CTreePages::Destroy(tree_);
        tree_ = nullptr;
        if (opened_) {
            EngFileClose(&file_);
        }
        CLayerCache::Delete(cache_);
        cache_ = nullptr;
        EXPECT_EQ(CCountingEnginePool::live, 0);
        LayerTest::TearDown();
    }

    // Writes the tree file (a file of its own per call) and opens its pages.
    CTreePages* Open(const std::string& bytes)
    {
        CTreePages::Destroy(tree_);
        tree_ = nullptr;
        if (opened_) {
            EngFileClose(&file_);
        }
        const std::string name = "tree" + std::to_string(files_++) + ".rtr";
        WriteHost("SDMMC/maps/" + name, bytes);
        EXPECT_EQ(EngFileOpen(("\\SDMMC\\maps\\" + name).c_str(), &file_), 1);
        opened_ = true;
        tree_ = CTreePages::Create(&owner_, &file_, cache_, cache_->PoolB(), cache_->CacheLockSlot());
        return tree_;
    }
    static CTreeHeader Header(const CellTreeFile& file, size_t cells, uint32_t levels = 16)
    {
        CTreeHeader header;
        header.extent = {-20000, -20000, 50000, 50000};
        header.levels = levels;
        header.rootOffset = file.rootOffset;
        header.firstCell = kFirstCell;
        header.lastCell = kFirstCell + static_cast<uint32_t>(cells) - 1;
        return header;
    }
    static std::vector<uint32_t> Collect(CTreeQuery& query, bool found)
    {
        std::vector<uint32_t> cells;
        for (; found; found = query.NextResult()) {
            cells.push_back(query.cell);
        }
        return cells;
    }
    double Comparable(GeoMapPoint p, const CMapBox& b)
    {
        const GeoMapPoint nearest{std::clamp(p.x, b.minX, b.maxX), std::clamp(p.y, b.minY, b.maxY)};
        return GeoDistanceSquared(metric_, p, nearest);
    }

    CCoordScale scale_;
    CCoordSystem metric_;
    CLayerCacheEntry owner_;
    CTreePages* tree_ = nullptr;
    CEngineStream file_{};
    bool opened_ = false;
    int files_ = 0;
};

TEST_F(CellTreeTest, BoxQueriesAndCellBoxesMatchAScanOfEveryCell)
{
    const std::vector<CMapBox> boxes = RandomBoxes(300, 7);
    struct Shape {
        uint32_t fanout, pageBytes;
    };
    // Deep trees over small pages, a wide one, one page for everything.
    for (const Shape shape : {Shape{2, 64}, Shape{4, 256}, Shape{9, 1 << 20}}) {
        const CellTreeFile file = CCellTreeWriter::Build(boxes, kFirstCell, shape.fanout, shape.pageBytes);
        ASSERT_NE(Open(file.bytes), nullptr);
        const CTreeHeader header = Header(file, boxes.size());
        SCOPED_TRACE(std::to_string(shape.fanout) + " per node, pages " + std::to_string(tree_->PageCount()));

        std::vector<CMapBox> queries;
        uint32_t seed = 99;
        for (int i = 0; i < 40; ++i) {
            seed = seed * 1103515245u + 12345u;
            const int32_t x = static_cast<int32_t>(seed >> 8 & 0xFFFF) - 25000;
            seed = seed * 1103515245u + 12345u;
            const int32_t y = static_cast<int32_t>(seed >> 8 & 0xFFFF) - 25000;
            queries.push_back({x, y, x + static_cast<int32_t>(seed >> 20 & 0x1FFF), y + static_cast<int32_t>(seed >> 12 & 0x1FFF)});
        }
        // Rectangles that only touch one cell's box at an edge or a corner.
        const CMapBox& b = boxes[17];
        queries.push_back({b.maxX, b.minY, b.maxX + 5, b.minY});
        queries.push_back({b.minX - 9, b.maxY, b.minX, b.maxY + 9});
        queries.push_back({b.maxX + 1, b.maxY + 1, b.maxX + 2, b.maxY + 2});

        for (const CMapBox& q : queries) {
            std::set<uint32_t> expected;
            for (size_t i = 0; i < boxes.size(); ++i) {
                if (Meets(boxes[i], q)) {
                    expected.insert(kFirstCell + static_cast<uint32_t>(i));
                }
            }
            CTreeBoxIterator it(tree_);
            std::vector<uint32_t> got;
            for (bool found = it.Begin(q, header); found; found = it.Next()) {
                got.push_back(it.cell);
                EXPECT_TRUE(SameBox(it.box, boxes[it.cell - kFirstCell])) << it.cell;
            }
            EXPECT_EQ(got.size(), expected.size()) << "no cell twice";
            EXPECT_EQ(std::set<uint32_t>(got.begin(), got.end()), expected)
                << q.minX << "," << q.minY << "," << q.maxX << "," << q.maxY;
        }

        CTreeQuery all(tree_, nullptr);
        const std::vector<uint32_t> every = Collect(all, all.QueryAll(header));
        ASSERT_EQ(every.size(), boxes.size());
        for (size_t i = 0; i < every.size(); ++i) {
            EXPECT_EQ(every[i], kFirstCell + i) << "stored order";
        }
        for (uint32_t i = 0; i < boxes.size(); ++i) {
            CMapBox out{};
            ASSERT_TRUE(FindCellBox(tree_, kFirstCell + i, header, &out)) << i;
            EXPECT_TRUE(SameBox(out, boxes[i])) << i;
        }
        CMapBox out{};
        EXPECT_FALSE(FindCellBox(tree_, kFirstCell - 1, header, &out));
        EXPECT_FALSE(FindCellBox(tree_, kFirstCell + 300, header, &out));
        EXPECT_FALSE(FindCellBox(tree_, 0xFFFFFFFFu, header, &out));
    }
}

// Box queries are answered from an in-memory index of the cells' boxes once the tree has
// read sound: the same cells, in the file traversal's ascending order. A tree whose inner
// boxes do not hold their children's, or a query under another header, keeps the file's
// traversal and its answers.
TEST_F(CellTreeTest, BoxQueriesFromTheIndexGiveTheTraversalsCellsInItsOrder)
{
    const std::vector<CMapBox> boxes = RandomBoxes(700, 21);
    std::vector<CMapBox> queries;
    uint32_t seed = 5;
    for (int i = 0; i < 60; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int32_t x = static_cast<int32_t>(seed >> 8 & 0xFFFF) - 25000;
        seed = seed * 1103515245u + 12345u;
        const int32_t y = static_cast<int32_t>(seed >> 8 & 0xFFFF) - 25000;
        const int32_t size = i % 3 == 0 ? 40000 : 3000;   // some with more cells than fit inline
        queries.push_back({x, y, x + static_cast<int32_t>(seed >> 16) % size, y + static_cast<int32_t>(seed >> 4) % size});
    }
    auto scan = [&](const CMapBox& q) {
        std::vector<uint32_t> cells;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (Meets(boxes[i], q)) {
                cells.push_back(kFirstCell + static_cast<uint32_t>(i));
            }
        }
        return cells;
    };
    auto boxQuery = [&](const CMapBox& q, const CTreeHeader& header) {
        std::vector<uint32_t> cells;
        CTreeBoxIterator it(tree_);
        for (bool found = it.Begin(q, header); found; found = it.Next()) {
            cells.push_back(it.cell);
            EXPECT_TRUE(SameBox(it.box, boxes[it.cell - kFirstCell])) << it.cell;
        }
        return cells;
    };

    struct Shape {
        uint32_t fanout, pageBytes;
        bool rootFirst;
    };
    for (const Shape shape : {Shape{3, 128, false}, Shape{16, 4096, true}, Shape{40, 1 << 20, false}}) {
        const CellTreeFile file = CCellTreeWriter::Build(boxes, kFirstCell, shape.fanout, shape.pageBytes, shape.rootFirst);
        ASSERT_NE(Open(file.bytes), nullptr);
        const CTreeHeader header = Header(file, boxes.size());
        SCOPED_TRACE(std::to_string(shape.fanout) + " per node");
        for (int round = 0; round < 2; ++round) {
            for (const CMapBox& q : queries) {
                ASSERT_EQ(boxQuery(q, header), scan(q)) << q.minX << "," << q.minY << "," << q.maxX << "," << q.maxY;
            }
        }
        // A header the index was not made for: the traversal, here one too shallow for the tree.
        if (file.depth > 1) {
            const CTreeHeader shallow = Header(file, boxes.size(), file.depth - 1);
            EXPECT_LT(boxQuery({-30000, -30000, 60000, 60000}, shallow).size(), boxes.size());
        }
    }

    // The root's first entry moved far away from the cells below it: the traversal never
    // goes down there for a query over the cells, nor finds them under the far box.
    const CellTreeFile file = CCellTreeWriter::Build(boxes, kFirstCell, 4, 256);
    ASSERT_GE(file.depth, 2u);
    std::string bytes = file.bytes;
    const uint32_t entry = file.rootOffset + 4;
    const uint32_t far[4] = {1000000, 1000000, 1000010, 1000010};
    for (uint32_t k = 0; k < 4; ++k) {
        CCellTreeWriter::PutWord(bytes, entry + 4 * k, far[k]);
    }
    const uint32_t first = CCellTreeWriter::Word(bytes, entry + 20);
    const uint32_t end = CCellTreeWriter::Word(bytes, entry + 24);
    ASSERT_LT(first, end);
    ASSERT_NE(Open(bytes), nullptr);
    const CTreeHeader header = Header(file, boxes.size());
    std::vector<uint32_t> expected;
    for (uint32_t cell : scan({-30000, -30000, 60000, 60000})) {
        if (cell < first || cell >= end) {
            expected.push_back(cell);
        }
    }
    EXPECT_EQ(boxQuery({-30000, -30000, 60000, 60000}, header), expected);
    EXPECT_TRUE(boxQuery({999990, 999990, 1000020, 1000020}, header).empty());
}

// The first box queries of several threads at once make the index once; all of them see
// every cell while the cache is purged.
TEST_F(CellTreeTest, FirstBoxQueriesOnSeveralThreads)
{
    EngPoolSetCallbacks(&cvnLayerTesting::PoolAlloc, &cvnLayerTesting::PoolRealloc, &cvnLayerTesting::PoolFree,
                        &cvnLayerTesting::PoolSize);
    const std::vector<CMapBox> boxes = RandomBoxes(400, 17);
    const CellTreeFile file = CCellTreeWriter::Build(boxes, kFirstCell, 5, 160);
    ASSERT_NE(Open(file.bytes), nullptr);
    const CTreeHeader header = Header(file, boxes.size());
    const CMapBox everything{-30000, -30000, 60000, 60000};
    std::atomic<int> complete{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            for (int round = 0; round < 30; ++round) {
                CTreeBoxIterator it(tree_);
                uint32_t next = kFirstCell;
                bool inOrder = true;
                for (bool found = it.Begin(everything, header); found; found = it.Next()) {
                    inOrder = inOrder && it.cell == next++;
                }
                if (inOrder && next == kFirstCell + boxes.size()) {
                    ++complete;
                }
            }
        });
    }
    JoinWhilePurging(readers);
    EXPECT_EQ(complete.load(), 4 * 30);
    cache_->Purge(0xFFFFFFFFu);
    EXPECT_EQ(cache_->EntryCount(), 0u);
    EXPECT_EQ(owner_.RefCount(), 0);
    CTreePages::Destroy(tree_);
    tree_ = nullptr;
    EngPoolSetCallbacks(&CCountingEnginePool::Alloc, &CCountingEnginePool::Realloc, &CCountingEnginePool::Free,
                        &CCountingEnginePool::Size);
}

TEST_F(CellTreeTest, OneLeafRootAndSavedResults)
{
    const std::vector<CMapBox> boxes = {{0, 0, 10, 10}, {-5, -5, -1, -1}, {20, 0, 30, 5}};
    const CellTreeFile file = CCellTreeWriter::Build(boxes, kFirstCell, 8, 4096);
    ASSERT_EQ(file.depth, 1u);
    ASSERT_NE(Open(file.bytes), nullptr);
    const CTreeHeader header = Header(file, boxes.size(), 1);
    CTreeQuery all(tree_, nullptr);
    EXPECT_EQ(Collect(all, all.QueryAll(header)), (std::vector<uint32_t>{kFirstCell, kFirstCell + 1, kFirstCell + 2}));

    CTreeBoxIterator it(tree_);
    ASSERT_TRUE(it.Begin({10, 5, 20, 5}, header));   // the edges of cells 0 and 2
    const uint32_t firstCell = it.cell;
    const CMapBox firstBox = it.box;
    ASSERT_TRUE(it.Next());
    EXPECT_EQ(it.cell, kFirstCell + 2);
    EXPECT_FALSE(it.Next());
    it.RestoreFirst(firstCell, firstBox);
    EXPECT_EQ(it.cell, kFirstCell);
    EXPECT_TRUE(SameBox(it.box, boxes[0]));
}

TEST_F(CellTreeTest, NearestWalkGoesRingByRingOverEveryCellInReach)
{
    const std::vector<CMapBox> boxes = RandomBoxes(250, 3);
    const CellTreeFile file = CCellTreeWriter::Build(boxes, kFirstCell, 3, 128);
    ASSERT_NE(Open(file.bytes), nullptr);
    const CTreeHeader header = Header(file, boxes.size());
    const GeoMapPoint points[] = {{boxes[5].minX + 1, boxes[5].minY + 1}, {30000, 30000}, {-30000, 0}};
    for (const GeoMapPoint p : points) {
        for (const int64_t maxDistance : {int64_t{0}, int64_t{12000}, int64_t{-1}}) {
            SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y) + " up to " + std::to_string(maxDistance));
            uint32_t reach = 0;
            if (maxDistance < 0) {
                const CMapBox& e = header.extent;
                for (const GeoMapPoint c : {GeoMapPoint{e.minX, e.minY}, GeoMapPoint{e.maxX, e.minY},
                                            GeoMapPoint{e.minX, e.maxY}, GeoMapPoint{e.maxX, e.maxY}}) {
                    reach = std::max(reach, GeoDistanceMeters(metric_, p, c));
                }
            } else {
                reach = static_cast<uint32_t>(maxDistance);
            }
            // The ring of each cell in reach: 0 when its box holds the point, else the first
            // 5000 m band (cut at the reach) whose outer bound it lies within.
            std::vector<int> expectedRing(boxes.size(), -1);
            for (size_t i = 0; i < boxes.size(); ++i) {
                const double v = Comparable(p, boxes[i]);
                if (v == 0.0) {
                    expectedRing[i] = 0;
                    continue;
                }
                for (uint32_t k = 1; 5000ull * (k - 1) < reach; ++k) {
                    if (v <= GeoSquareScaled(std::min<uint32_t>(5000 * k, reach))) {
                        expectedRing[i] = static_cast<int>(k);
                        break;
                    }
                }
            }
            CTreeNearIterator walk(tree_, &metric_);
            std::vector<int> seen(boxes.size(), 0);
            uint32_t lastRing = 0;
            for (bool found = walk.Begin(p.x, p.y, maxDistance, header, false); found; found = walk.Next()) {
                const uint32_t i = walk.cell - kFirstCell;
                ASSERT_LT(i, boxes.size());
                ++seen[i];
                EXPECT_EQ(static_cast<int>(walk.ring), expectedRing[i]) << walk.cell;
                EXPECT_GE(walk.ring, lastRing);
                lastRing = walk.ring;
                EXPECT_TRUE(SameBox(walk.box, boxes[i]));
            }
            for (size_t i = 0; i < boxes.size(); ++i) {
                EXPECT_EQ(seen[i], expectedRing[i] >= 0 ? 1 : 0) << "cell " << kFirstCell + i;
            }
        }
    }
}

TEST_F(CellTreeTest, PausedWalkStopsAfterTheCellsHoldingThePoint)
{
    // Two cells hold the point (one a box shrunk to the point itself), one lies 2 km off.
    const std::vector<CMapBox> boxes = {{0, 0, 100, 100}, {50, 50, 50, 50}, {200000, 0, 200100, 100},
                                        {2900, 50, 3000, 60}};
    const CellTreeFile file = CCellTreeWriter::Build(boxes, kFirstCell, 2, 4096);
    ASSERT_NE(Open(file.bytes), nullptr);
    const CTreeHeader header = Header(file, boxes.size());
    CTreeNearIterator walk(tree_, &metric_);
    std::vector<uint32_t> first;
    for (bool found = walk.Begin(50, 50, 2500, header, true); found; found = walk.Next()) {
        first.push_back(walk.cell);
    }
    EXPECT_EQ(first, (std::vector<uint32_t>{kFirstCell, kFirstCell + 1}));
    EXPECT_FALSE(walk.Next()) << "still paused";
    ASSERT_TRUE(walk.Continue());
    EXPECT_EQ(walk.cell, kFirstCell + 3);
    EXPECT_EQ(walk.ring, 1u);
    EXPECT_FALSE(walk.Next());
    EXPECT_FALSE(walk.Continue());
}

TEST_F(CellTreeTest, DamagedFilesEndTheQuery)
{
    const std::vector<CMapBox> boxes = RandomBoxes(40, 11);
    const CellTreeFile good = CCellTreeWriter::Build(boxes, kFirstCell, 4, 96);
    ASSERT_GE(good.depth, 3u);
    ASSERT_GE(good.pageStarts.size(), 3u);
    const uint32_t root = good.rootOffset;
    const uint32_t leaf = good.nodeOffsets[0];

    struct Case {
        const char* name;
        std::string bytes;
        uint32_t levels;
        bool opens;
    };
    auto patched = [&](uint32_t offset, uint32_t value) {
        std::string bytes = good.bytes;
        CCellTreeWriter::PutWord(bytes, offset, value);
        return bytes;
    };
    const uint32_t size = static_cast<uint32_t>(good.bytes.size());
    const Case cases[] = {
        {"leaf count past its page", patched(leaf, 0x80000000u | 1000), 16, true},
        {"leaf count past its range", patched(leaf, 0x80000000u | 5), 16, true},
        {"inner count past its page", patched(root, 0x7FFFFFFFu), 16, true},
        {"child offset past the file", patched(root + 4 + 16, size + 64), 16, true},
        {"child offset in the page table", patched(root + 4 + 16, 0), 16, true},
        {"child range outside its parent", patched(root + 4 + 24, kFirstCell + 100000), 16, true},
        {"deeper than the stack", good.bytes, good.depth - 1, true},
        {"root outside the file", good.bytes, 16, true},
        {"page count past the file", patched(0, 0x40000000u), 16, false},
        {"page starts not ascending", patched(8, good.pageStarts[0] - 4), 16, false},
        {"page table cut", good.bytes.substr(0, 6), 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTreePages* tree = Open(c.bytes);
        ASSERT_EQ(tree != nullptr, c.opens);
        if (tree == nullptr) {
            continue;
        }
        CTreeHeader header = Header(good, boxes.size(), c.levels);
        if (std::string(c.name) == "root outside the file") {
            header.rootOffset = size + 4;
        }
        CTreeQuery all(tree, nullptr);
        const std::vector<uint32_t> cells = Collect(all, all.QueryAll(header));
        EXPECT_LT(cells.size(), boxes.size());
        for (uint32_t cell : cells) {
            EXPECT_GE(cell, kFirstCell);
            EXPECT_LT(cell, kFirstCell + boxes.size());
        }
        CTreeNearIterator walk(tree, &metric_);
        for (bool found = walk.Begin(0, 0, 20000, header, false); found; found = walk.Next()) {
            EXPECT_LT(walk.cell - kFirstCell, boxes.size());
        }
        CMapBox out{};
        for (uint32_t i = 0; i < boxes.size(); ++i) {
            if (FindCellBox(tree, kFirstCell + i, header, &out)) {
                EXPECT_TRUE(SameBox(out, boxes[i]));
            }
        }
        EXPECT_EQ(all.HasCurrent(), false);
    }
}

TEST_F(CellTreeTest, PagesLoadOnDemandAndLeaveTheCacheWhenUnused)
{
    const std::vector<CMapBox> boxes = RandomBoxes(120, 5);
    const CellTreeFile file = CCellTreeWriter::Build(boxes, kFirstCell, 4, 128);
    ASSERT_NE(Open(file.bytes), nullptr);
    const CTreeHeader header = Header(file, boxes.size());
    const uint32_t pages = tree_->PageCount();
    ASSERT_GE(pages, 4u);
    EXPECT_EQ(cache_->EntryCount(), 0u);

    // A page is charged the bytes of its words: 4 per word.
    uint64_t all = 0;
    for (uint32_t i = 0; i < pages; ++i) {
        all += 4ull * tree_->Page(i)->words;
        EXPECT_EQ(tree_->Page(i)->GetSize(), 0u);
    }

    {
        CTreeQuery query(tree_, nullptr);
        ASSERT_TRUE(query.QueryAll(header));
        EXPECT_TRUE(query.HasCurrent());
        // The pages on the stack are held: a purge cannot take them.
        const uint32_t held = cache_->EntryCount();
        EXPECT_GE(held, 2u);
        cache_->Purge(0xFFFFFFFFu);
        EXPECT_GE(cache_->EntryCount(), 2u);
        EXPECT_EQ(Collect(query, true).size(), boxes.size());
        EXPECT_EQ(cache_->EntryCount(), pages);
        EXPECT_EQ(cache_->TotalSize(), all);
    }
    cache_->Purge(0xFFFFFFFFu);
    EXPECT_EQ(cache_->EntryCount(), 0u);
    EXPECT_EQ(cache_->TotalSize(), 0u);
    for (uint32_t i = 0; i < pages; ++i) {
        EXPECT_EQ(tree_->Page(i)->data, nullptr);
        EXPECT_EQ(tree_->Page(i)->RefCount(), 0);
    }
    EXPECT_EQ(owner_.RefCount(), 0);

    // Loaded again when asked again; destroying the tree takes its pages out of the cache.
    CMapBox out{};
    ASSERT_TRUE(FindCellBox(tree_, kFirstCell + 77, header, &out));
    EXPECT_TRUE(SameBox(out, boxes[77]));
    EXPECT_EQ(cache_->EntryCount(), file.depth);
    CTreePages::Destroy(tree_);
    tree_ = nullptr;
    EXPECT_EQ(cache_->EntryCount(), 0u);
    EXPECT_EQ(owner_.RefCount(), 0);
}

TEST_F(CellTreeTest, QueriesOnSeveralThreadsShareThePagesWhileTheCacheIsPurged)
{
    // Page loads on several threads share one file stream, whose seek and read the engine's
    // file lock does not keep together.
    // The counting pool is not made for threads: the heap's own pool while the tree is open.
    EngPoolSetCallbacks(&cvnLayerTesting::PoolAlloc, &cvnLayerTesting::PoolRealloc, &cvnLayerTesting::PoolFree,
                        &cvnLayerTesting::PoolSize);
    const std::vector<CMapBox> boxes = RandomBoxes(200, 13);
    const CellTreeFile file = CCellTreeWriter::Build(boxes, kFirstCell, 3, 96);
    ASSERT_NE(Open(file.bytes), nullptr);
    const CTreeHeader header = Header(file, boxes.size());
    std::atomic<int> complete{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            for (int round = 0; round < 40; ++round) {
                CTreeQuery query(tree_, nullptr);
                if (Collect(query, query.QueryAll(header)).size() == boxes.size()) {
                    ++complete;
                }
            }
        });
    }
    JoinWhilePurging(readers);
    EXPECT_EQ(complete.load(), 4 * 40) << "every query saw every cell";
    cache_->Purge(0xFFFFFFFFu);
    EXPECT_EQ(cache_->EntryCount(), 0u);
    EXPECT_EQ(owner_.RefCount(), 0);
    CTreePages::Destroy(tree_);
    tree_ = nullptr;
    EngPoolSetCallbacks(&CCountingEnginePool::Alloc, &CCountingEnginePool::Realloc, &CCountingEnginePool::Free,
                        &CCountingEnginePool::Size);
}

TEST_F(CellTreeTest, PagesThatCannotBeReadOrHadEndTheQuery)
{
    const std::vector<CMapBox> boxes = RandomBoxes(60, 9);
    const CellTreeFile file = CCellTreeWriter::Build(boxes, kFirstCell, 4, 128);
    ASSERT_NE(Open(file.bytes), nullptr);
    const CTreeHeader header = Header(file, boxes.size());
    // No memory for the first page.
    CCountingEnginePool::allowance = 0;
    CTreeQuery query(tree_, nullptr);
    EXPECT_FALSE(query.QueryAll(header));
    CCountingEnginePool::allowance = -1;
    EXPECT_EQ(cache_->EntryCount(), 0u);
    EXPECT_EQ(Collect(query, query.QueryAll(header)).size(), boxes.size());
    cache_->Purge(0xFFFFFFFFu);

    // The file cut inside its last page after the table was read: that page reads short and
    // its cells are not reported, the others are.
    const uint32_t lastPage = file.pageStarts.back();
    WriteHost("SDMMC/maps/tree" + std::to_string(files_ - 1) + ".rtr", file.bytes.substr(0, lastPage + 8));
    const std::vector<uint32_t> cells = Collect(query, query.QueryAll(header));
    EXPECT_LT(cells.size(), boxes.size());
    for (uint32_t cell : cells) {
        EXPECT_LT(cell - kFirstCell, boxes.size());
    }
    EXPECT_EQ(tree_->Page(tree_->PageCount() - 1)->data, nullptr);
}

}  // namespace
