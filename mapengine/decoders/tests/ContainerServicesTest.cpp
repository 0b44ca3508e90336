// The containers' services under the layer cache: cells of written layers found through their
// index files and read as phrase-coded, zlib and stored blocks, damaged blocks not loaded; the
// cells' headers (their frames) decoded from the layer's grid or its tree, so that a layer
// query over the services finds what a scan of the written records finds.
#include "CEngLayerRecord.h"
#include "CItemBlock.h"
#include "CMapContainers.h"
#include "CUnpackTable.h"
#include "CellIndexReaders.h"
#include "LayerTestSupport.h"

#include "CCellWalkServices.h"
#include "CLayerQuery.h"
#include "CellGrid.h"
#include "CellTree.h"
#include "LayerQueryDoubles.h"
#include "LayerQueryRuns.h"

#include "CCellIndexWriter.h"
#include "CCellTreeWriter.h"
#include "CItemBlockWriter.h"
#include "CUnpackTableWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using cvnLayerTesting::LayerTest;
using cvnLayerTesting::TestLayer;
using cvnMapTesting::BlockContent;
using cvnMapTesting::BlockItem;
using cvnMapTesting::CCellIndexWriter;
using cvnMapTesting::CellIndexEntry;
using cvnMapTesting::CItemBlockWriter;
using cvnMapTesting::CLayerFileWriter;
using cvnMapTesting::CUnpackTableWriter;

std::vector<int> g_errors;

int RecordError(int code, int)
{
    g_errors.push_back(code);
    return 0;
}

BlockContent Content(uint32_t seed)
{
    BlockContent content;
    content.itemCount = 3;
    content.absent = {2};
    content.items = {BlockItem{{static_cast<int32_t>(seed), 2, 300, 4}, "payload one", -1},
                     BlockItem{{-7, static_cast<int32_t>(seed * 1000), 0, 0}, std::string(37, 'p'), -1}};
    return content;
}

// Blocks one after the other behind the layer header, each with its index entry.
struct CellFile {
    std::string cells;
    std::vector<CellIndexEntry> entries;
    void Add(uint32_t cell, const std::string& stored, bool compressed)
    {
        entries.push_back({cell, static_cast<uint32_t>(CLayerFileWriter::kHeaderSize + cells.size()),
                           static_cast<uint32_t>(stored.size()) | (compressed ? CItemBlock::kCompressedFlag : 0u), 0});
        cells += stored;
    }
};

class ContainerServicesTest : public LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        g_errors.clear();
        EngSetErrorCallback(&RecordError);
        const std::string sample = CItemBlockWriter::Content(Content(1));
        phraseWriter_ = std::make_unique<CUnpackTableWriter>(CUnpackTableWriter::ForSample(sample, {"payload"}));
        phrase_ = std::make_unique<CUnpackTable>();
        ASSERT_TRUE(phraseWriter_->Fill(*phrase_));
        records_[0].unpackTable = phrase_.get();
        services_.SetLayerRecords(records_, 2);
        EngSetMapContainerServices(&services_);
    }
    void TearDown() override
    {
        CLayerCache::Delete(cache_);
        cache_ = nullptr;
        phrase_.reset();
        EngSetErrorCallback(nullptr);
        LayerTest::TearDown();
    }

    // Layer 0: version 0 with a type 0 index, phrase-coded and stored blocks. Layer 1:
    // version 1 with a type 2 index, zlib and stored blocks.
    void MakeLayers(const std::string& damaged = std::string())
    {
        CellFile v0;
        v0.Add(5, CItemBlockWriter::Phrase(*phraseWriter_, CItemBlockWriter::Content(Content(5))), true);
        v0.Add(6, CItemBlockWriter::Content(Content(6)), false);
        if (!damaged.empty()) {
            v0.Add(8, damaged, false);
        }
        v0.Add(100000, CItemBlockWriter::Content(Content(100000)), false);   // level 8 on
        CellFile v1;
        v1.Add(3, CItemBlockWriter::Zlib(CItemBlockWriter::Content(Content(3))), true);
        v1.Add(9, CItemBlockWriter::Content(Content(9)), false);
        std::map<uint32_t, CellIndexEntry> slots;
        for (const CellIndexEntry& e : v1.entries) {
            slots[e.cell] = e;
        }
        TestLayer first = Layer(1, 0, 0);
        first.header.firstParameter = 5;
        first.header.secondParameter = 100000;
        first.cells = v0.cells;
        first.index = CCellIndexWriter::Entries(v0.entries, false);
        TestLayer second = Layer(2, 1, 0);
        second.header.firstParameter = 1;
        second.header.secondParameter = 12;
        second.cells = v1.cells;
        second.index = CCellIndexWriter::Slots({6}, 12, slots);
        // A version 1 layer finds its cells through the R-tree of its third file.
        second.tree = cvnMapTesting::CCellTreeWriter::Build(std::vector<CMapBox>(12, CMapBox{0, 0, 100, 100}), 1, 4,
                                                            4096, true)
                          .bytes;
        MakeMapSet({first, second});
        ASSERT_EQ(SetupAll(), 1);
    }
    // The cell's items as the block holds them: item 2 absent, items 1 and 3 expanded.
    void ExpectCell(uint32_t layer, uint32_t cellNumber)
    {
        SCOPED_TRACE("layer " + std::to_string(layer) + " cell " + std::to_string(cellNumber));
        CLayerShared* record = cache_->Layer(layer);
        CLayerCursor cursor;
        ASSERT_EQ(CLayerCursor::Open(static_cast<int>(layer), &cursor, &data_), 1);
        ASSERT_EQ(CLayerCache::LoadCell(record->CellTable(), cellNumber, &cursor, &data_), 1);
        const CCellRecordTable* table = cursor.cell->block->RecordTable();
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->count, 4);
        const BlockContent content = Content(cellNumber);
        const std::string first = CItemBlockWriter::Expanded(content.items[0]);
        const std::string third = CItemBlockWriter::Expanded(content.items[1]);
        ASSERT_NE(table->entries[0], nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(table->entries[0]), first.size()), first);
        EXPECT_EQ(table->entries[1], nullptr);
        ASSERT_NE(table->entries[2], nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(table->entries[2]), third.size()), third);
        EXPECT_EQ(static_cast<CItemBlock*>(cursor.cell->block)->key, 0) << "the layer's value";
        CLayerCursor::Close(&cursor);
    }

    std::unique_ptr<CUnpackTableWriter> phraseWriter_;
    std::unique_ptr<CUnpackTable> phrase_;
    CEngLayerRecord records_[2]{};
    CMapContainers services_{&containers_};
};

TEST_F(ContainerServicesTest, CellsAreFoundThroughTheirIndexAndReadInEachForm)
{
    MakeLayers();
    ExpectCell(0, 5);   // phrase code
    ExpectCell(0, 6);   // stored
    ExpectCell(1, 3);   // zlib
    ExpectCell(1, 9);   // stored
    ExpectCell(0, 100000);   // past 16 bits
    EXPECT_TRUE(g_errors.empty());
    EXPECT_NE(dynamic_cast<CEntryIndexReader*>(cache_->Layer(0)->BlockReader()), nullptr);
    EXPECT_NE(dynamic_cast<CSlotIndexReader*>(cache_->Layer(1)->BlockReader()), nullptr);
    // Cells and index groups are charged to the cache; all of it goes on a purge.
    EXPECT_GT(cache_->EntryCount(), 4u);
    cache_->Purge(0xFFFFFFFFu);
    EXPECT_EQ(cache_->EntryCount(), 0u);
    ExpectCell(1, 3);
}

TEST_F(ContainerServicesTest, CellsWithoutBlocksAndDamagedBlocksAreNotLoaded)
{
    // A stored block naming more absent items than it has.
    std::string damaged = CItemBlockWriter::Content(Content(8));
    damaged[2] = '\x40';
    MakeLayers(damaged);
    CLayerCursor cursor;
    ASSERT_EQ(CLayerCursor::Open(0, &cursor, &data_), 1);
    EXPECT_EQ(CLayerCache::LoadCell(cache_->Layer(0)->CellTable(), 7, &cursor, &data_), 0) << "not in the index";
    EXPECT_TRUE(g_errors.empty());
    EXPECT_EQ(CLayerCache::LoadCell(cache_->Layer(0)->CellTable(), 8, &cursor, &data_), 0);
    EXPECT_EQ(g_errors, std::vector<int>{kEngErrorBlockData});
    CLayerCursor::Close(&cursor);
    // An empty slot of the type 2 index is a cell without a block.
    ASSERT_EQ(CLayerCursor::Open(1, &cursor, &data_), 1);
    EXPECT_EQ(CLayerCache::LoadCell(cache_->Layer(1)->CellTable(), 4, &cursor, &data_), 0);
    CLayerCursor::Close(&cursor);
    // A phrase-coded layer without its unpack table: error 1.
    services_.SetLayerRecords(nullptr, 0);
    g_errors.clear();
    ASSERT_EQ(CLayerCursor::Open(0, &cursor, &data_), 1);
    EXPECT_EQ(CLayerCache::LoadCell(cache_->Layer(0)->CellTable(), 5, &cursor, &data_), 0);
    EXPECT_EQ(g_errors, std::vector<int>{kEngErrorDecompress});
    CLayerCursor::Close(&cursor);
}

// ---- Cell headers over written layers ------------------------------------------------------

// A record of a written layer: its cell, its number in the cell and its box (absolute).
struct WrittenRecord {
    uint32_t cell;
    uint32_t index;
    std::array<int32_t, 4> box;
};

using cvnLayerQueryTesting::Found;

// An extent away from the origin, wider than high: level 3 cells of 2000 x 1500, the shifted
// grid's edge cells cut to half of that.
const CMapBox kGridExtent{-3000, 5000, 13000, 17000};
constexpr uint32_t kGridFirst = 2;     // level 1, aligned
constexpr uint32_t kGridLast = 200;    // level 3, shifted: the last cell
constexpr uint32_t kTreeLast = 60;     // tree cells 1 .. 60

// Cells without records (not in the index): every seventh.
bool Written(uint32_t cell)
{
    return cell % 7 != 0;
}

CMapBox GridRect(uint32_t cell)
{
    CMapBox r{};
    CellBounds(cell, kGridExtent, &r);
    return r;
}

// Overlapping boxes of any size inside the extent, cell 1 the whole of it.
const std::vector<CMapBox>& TreeCellBoxes()
{
    static const std::vector<CMapBox> boxes = [] {
        std::vector<CMapBox> out{kGridExtent};
        uint32_t seed = 17;
        while (out.size() < kTreeLast) {
            const int32_t x = kGridExtent.minX + static_cast<int32_t>(cvnLayerQueryTesting::Rand(seed) % 16000);
            const int32_t y = kGridExtent.minY + static_cast<int32_t>(cvnLayerQueryTesting::Rand(seed) % 12000);
            const int32_t w = static_cast<int32_t>(cvnLayerQueryTesting::Rand(seed) % 4000);
            const int32_t h = static_cast<int32_t>(cvnLayerQueryTesting::Rand(seed) % 4000);
            out.push_back({x, y, std::min(kGridExtent.maxX, x + w), std::min(kGridExtent.maxY, y + h)});
        }
        return out;
    }();
    return boxes;
}

CMapBox TreeRect(uint32_t cell)
{
    return TreeCellBoxes()[cell - 1];
}

// Three records in each written cell, each inside its cell's rectangle.
std::vector<WrittenRecord> MakeRecords(uint32_t first, uint32_t last, CMapBox (*rect)(uint32_t), uint32_t seed)
{
    std::vector<WrittenRecord> out;
    for (uint32_t cell = first; cell <= last; ++cell) {
        if (!Written(cell)) {
            continue;
        }
        const CMapBox r = rect(cell);
        const auto w = static_cast<uint32_t>(r.maxX - r.minX) + 1, h = static_cast<uint32_t>(r.maxY - r.minY) + 1;
        for (uint32_t i = 1; i <= 3; ++i) {
            const int32_t x = r.minX + static_cast<int32_t>(cvnLayerQueryTesting::Rand(seed) % w);
            const int32_t y = r.minY + static_cast<int32_t>(cvnLayerQueryTesting::Rand(seed) % h);
            out.push_back({cell, i, {x, y, std::min(r.maxX, x + 40), std::min(r.maxY, y + 30)}});
        }
    }
    return out;
}

// Each written cell a stored block of its records, the boxes relative to the rectangle's
// lower left corner as the writer of a map puts them.
CellFile WriteCells(const std::vector<WrittenRecord>& records, CMapBox (*rect)(uint32_t))
{
    std::map<uint32_t, BlockContent> cells;
    for (const WrittenRecord& r : records) {
        const CMapBox o = rect(r.cell);
        BlockContent& content = cells[r.cell];
        content.items.push_back(
            BlockItem{{r.box[0] - o.minX, r.box[1] - o.minY, r.box[2] - o.minX, r.box[3] - o.minY}, "rec", -1});
        content.itemCount = static_cast<uint16_t>(content.items.size());
    }
    CellFile file;
    for (const auto& [cell, content] : cells) {
        file.Add(cell, CItemBlockWriter::Content(content), false);
    }
    return file;
}

// Layer 0: a version 0 grid layer with a type 0 index; layer 1: a version 1 layer with a type 2
// index and the R-tree of its cells' boxes. Both read through the production services; the
// version 1 layer's block table alone comes from the double, as the services build none.
class WrittenLayerQueryTest : public cvnLayerQueryTesting::WalkQueryTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        gridRecords_ = MakeRecords(kGridFirst, kGridLast, &GridRect, 3);
        treeRecords_ = MakeRecords(1, kTreeLast, &TreeRect, 5);
        services_.SetLayerRecords(records_, 2);
        InstallWalks(&services_);

        const CellFile grid = WriteCells(gridRecords_, &GridRect);
        TestLayer first = Layer(21, 0, 11);
        Place(first.header);
        first.header.firstParameter = kGridFirst;
        first.header.secondParameter = kGridLast;
        first.cells = grid.cells;
        first.index = CCellIndexWriter::Entries(grid.entries, false);

        const CellFile tree = WriteCells(treeRecords_, &TreeRect);
        std::map<uint32_t, CellIndexEntry> slots;
        for (const CellIndexEntry& e : tree.entries) {
            slots[e.cell] = e;
        }
        TestLayer second = Layer(22, 1, 11);
        Place(second.header);
        second.header.firstParameter = 1;
        second.header.secondParameter = kTreeLast;
        second.cells = tree.cells;
        second.index = CCellIndexWriter::Slots({30}, kTreeLast, slots);
        second.tree = cvnMapTesting::CCellTreeWriter::Build(TreeCellBoxes(), 1, 4, 160, true).bytes;

        OpenLayers({first, second});
    }

    static void Place(cvnMapTesting::LayerHeader& header)
    {
        cvnLayerQueryTesting::PlaceOnGrid(header);
        header.box = {kGridExtent.minX, kGridExtent.minY, kGridExtent.maxX, kGridExtent.maxY};
    }
    // The header a loaded cell carries.
    std::array<uint32_t, 4> HeaderOf(uint32_t layer, uint32_t cell, int* loaded)
    {
        std::array<uint32_t, 4> values{};
        CLayerCursor cursor;
        *loaded = CLayerCursor::Open(static_cast<int>(layer), &cursor, &data_);
        if (*loaded == 1) {
            *loaded = CLayerCache::LoadCell(cache_->Layer(layer)->CellTable(), cell, &cursor, &data_);
        }
        if (*loaded == 1) {
            std::copy(cursor.cell->header, cursor.cell->header + 4, values.begin());
        }
        CLayerCursor::Close(&cursor);
        return values;
    }
    static std::array<uint32_t, 4> Frame(const CMapBox& r)
    {
        return {static_cast<uint32_t>(r.minX), static_cast<uint32_t>(r.minY), static_cast<uint32_t>(r.maxX),
                static_cast<uint32_t>(r.maxY)};
    }
    static Found Scan(const std::vector<WrittenRecord>& records, const CMapBox& box)
    {
        Found found;
        for (const WrittenRecord& r : records) {
            if (cvnLayerQueryTesting::Meets(r.box.data(), box)) {
                found.emplace_back(r.cell, r.index);
            }
        }
        return found;
    }

    std::vector<WrittenRecord> gridRecords_;
    std::vector<WrittenRecord> treeRecords_;
    CEngLayerRecord records_[2]{};
    CMapContainers services_{&containers_};
};

TEST_F(WrittenLayerQueryTest, EveryCellCarriesItsRectangleAsItsHeader)
{
    for (uint32_t cell = kGridFirst; cell <= kGridLast; ++cell) {
        SCOPED_TRACE("grid cell " + std::to_string(cell));
        int loaded = 0;
        const std::array<uint32_t, 4> header = HeaderOf(0, cell, &loaded);
        EXPECT_EQ(loaded, Written(cell) ? 1 : 0);
        if (loaded == 1) {
            EXPECT_EQ(header, Frame(GridRect(cell)));
        }
    }
    // Shifted cells on the extent's lower left corner: their rectangles cut to the extent.
    int loaded = 0;
    EXPECT_EQ(HeaderOf(0, 6, &loaded), Frame(CMapBox{-3000, 5000, 1000, 8000}));
    EXPECT_EQ(HeaderOf(0, 120, &loaded), Frame(CMapBox{-3000, 5000, -2000, 5750}));
    EXPECT_EQ(HeaderOf(0, 10, &loaded), Frame(CMapBox{1000, 8000, 9000, 14000})) << "the middle cell of level 1";
    for (uint32_t cell = 1; cell <= kTreeLast; ++cell) {
        SCOPED_TRACE("tree cell " + std::to_string(cell));
        const std::array<uint32_t, 4> header = HeaderOf(1, cell, &loaded);
        EXPECT_EQ(loaded, Written(cell) ? 1 : 0);
        if (loaded == 1) {
            EXPECT_EQ(header, Frame(TreeRect(cell)));
        }
    }
}

TEST_F(WrittenLayerQueryTest, BoxQueriesFindWhatAScanOfTheWrittenRecordsFinds)
{
    const CMapBox boxes[] = {{-9000, 0, 20000, 30000}, {-3000, 5000, -3000, 5000}, {5000, 11000, 5000, 11000},
                             {4990, 5000, 5010, 17000},  {12000, 16000, 13000, 17000}, {-2500, 6000, 400, 9999},
                             {0, 10000, 8000, 10500},    {13001, 5000, 14000, 17000}};
    for (uint32_t layer : {0u, 1u}) {
        const std::vector<WrittenRecord>& records = layer == 0 ? gridRecords_ : treeRecords_;
        SCOPED_TRACE("layer " + std::to_string(layer));
        CLayerQuery q;
        ASSERT_EQ(q.Open(static_cast<int>(layer), &data_), 1);
        ASSERT_NO_FATAL_FAILURE(
            cvnLayerQueryTesting::ExpectBoxQueries(q, boxes, [&](const CMapBox& box) { return Scan(records, box); }));
        ASSERT_EQ(q.FindInBox(kGridExtent), 1);
        EXPECT_EQ(cvnLayerQueryTesting::Collect(q).size(), records.size());
        q.Close();
    }
}

TEST_F(WrittenLayerQueryTest, CellsWithoutAFrameAreRefused)
{
    const int32_t box[4] = {kGridExtent.minX, kGridExtent.minY, kGridExtent.maxX, kGridExtent.maxY};
    const int32_t inverted[4] = {kGridExtent.maxX, kGridExtent.minY, kGridExtent.minX, kGridExtent.maxY};
    const int32_t point[4] = {7, 8, 7, 8};
    uint32_t values[4] = {};
    struct Case {
        const char* what;
        uint32_t cell;
        const int32_t* box;
        int result;
    };
    const Case cases[] = {{"no cell", kNoCell, box, 0},
                          {"past the last level", 0xFFFFFFF0u, box, 0},
                          {"no box", 5, nullptr, 0},
                          {"a box turned inside out", 5, inverted, 0},
                          {"a box of one point: cells of no size", 5, point, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(services_.DecodeCellHeaderBox(c.cell, c.box, values), c.result) << c.what;
    }
    EXPECT_EQ((std::array<uint32_t, 4>{values[0], values[1], values[2], values[3]}), (std::array<uint32_t, 4>{7, 8, 7, 8}));

    // A version 1 cell's frame is its box in the tree: none without a tree or outside it.
    CLayerShared unloaded;
    unloaded.firstParameter = 1;
    unloaded.secondParameter = kTreeLast;
    EXPECT_EQ(services_.DecodeCellHeader(3, &unloaded, &data_, values), 0) << "no tree";
    int loaded = 0;
    HeaderOf(1, 1, &loaded);
    ASSERT_EQ(loaded, 1);
    CLayerShared* layer = cache_->Layer(1);
    ASSERT_NE(layer->CellTree(), nullptr);
    EXPECT_EQ(services_.DecodeCellHeader(0, layer, &data_, values), 0);
    EXPECT_EQ(services_.DecodeCellHeader(kTreeLast + 1, layer, &data_, values), 0);
    ASSERT_EQ(services_.DecodeCellHeader(kTreeLast, layer, &data_, values), 1);
    EXPECT_EQ((std::array<uint32_t, 4>{values[0], values[1], values[2], values[3]}), Frame(TreeRect(kTreeLast)));
}

}  // namespace
