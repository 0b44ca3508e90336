// The containers' services under the layer cache: cells of written layers found through their
// index files and read as phrase-coded, zlib and stored blocks, damaged blocks not loaded.
#include "CEngLayerRecord.h"
#include "CItemBlock.h"
#include "CMapContainers.h"
#include "CUnpackTable.h"
#include "CellIndexReaders.h"
#include "LayerTestSupport.h"

#include "CCellIndexWriter.h"
#include "CCellTreeWriter.h"
#include "CItemBlockWriter.h"
#include "CUnpackTableWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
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

}  // namespace
