#include "LayerTestSupport.h"

#include <thread>

using cvnLayerTesting::LayerTest;

namespace {

uint32_t CellValue(uint32_t mapIndex, uint32_t layerIndex, uint32_t cellNumber)
{
    return mapIndex * 10000 + layerIndex * 1000 + cellNumber;
}

class LayerCells : public LayerTest {
protected:
    // One set-up layer of the version and kind, acquired on a cursor.
    void OpenLayer(uint8_t version = 0, uint8_t kind = 0)
    {
        MakeMapSet({Layer(1, version, kind)});
        ASSERT_EQ(SetupAll(), 1);
        ASSERT_EQ(CLayerCursor::Open(0, &layerCursor_, &data_), 1);
        table_ = cache_->Layer(0)->CellTable();
    }
    void TearDown() override
    {
        CLayerCursor::Close(&layerCursor_);
        LayerTest::TearDown();
    }
    // Keys of pool A still held: a failed load must leave none.
    uint32_t HeldKeys() { return cache_->PoolA()->InUse(); }

    CLayerCursor layerCursor_;
    CLayerCellTable* table_ = nullptr;
};

TEST_F(LayerCells, ACellIsUnpackedOnceSharedAndKeptThroughAPurgeWhileHeld)
{
    OpenLayer();
    AddBlocks(5, 1);
    CLayerShared* record = cache_->Layer(0);
    CLayerCursor a, b;
    ASSERT_EQ(CLayerCache::LoadCell(table_, 5, &a, &data_), 1);
    ASSERT_EQ(CLayerCache::LoadCell(table_, 5, &b, &data_), 1);
    EXPECT_EQ(a.cell, b.cell);
    EXPECT_EQ(a.cell->RefCount(), 2);
    EXPECT_EQ(containers_.unpacks.load(), 1);
    EXPECT_EQ(a.cell->header[1], 100u);   // the version 0 header decoder got the layer's box
    // The cell holds a reference on its layer besides the layer cursor's.
    EXPECT_EQ(record->RefCount(), 2);
    EXPECT_EQ(a.cell->ChargedSize(), 300u);

    std::string text;
    a.cell->Dump(text);
    EXPECT_EQ(text.rfind("Cell 0.5  sz 300, ref_cnt 2, ", 0), 0u) << text;

    cache_->Purge(0xFFFFFFFFu);
    EXPECT_EQ(table_->Find(5), a.cell);
    EXPECT_EQ(containers_.liveBlocks.load(), 1);

    CLayerCursor::Close(&a);
    cache_->Purge(0xFFFFFFFFu);
    EXPECT_EQ(table_->Find(5), b.cell);
    CLayerCursor::Close(&b);
    cache_->Purge(0xFFFFFFFFu);
    EXPECT_EQ(table_->Find(5), nullptr);
    EXPECT_EQ(containers_.liveBlocks.load(), 0);
    EXPECT_EQ(record->RefCount(), 1);   // only the layer cursor now
    EXPECT_TRUE(record->IsLoaded());

    // Without the layer cursor the record itself is given back, and loaded again on demand.
    CLayerCursor::Close(&layerCursor_);
    cache_->Purge(0xFFFFFFFFu);
    EXPECT_FALSE(record->IsLoaded());
    EXPECT_EQ(cache_->EntryCount(), 0u);
    ASSERT_EQ(CLayerCursor::Open(0, &layerCursor_, &data_), 1);
    ASSERT_EQ(CLayerCache::LoadCell(table_, 5, &a, &data_), 1);
    EXPECT_EQ(containers_.unpacks.load(), 2);
    CLayerCursor::Close(&a);
}

TEST_F(LayerCells, FailedLoadsReleaseTheCellKeyAndAreNotCached)
{
    OpenLayer();
    AddBlocks(1, 1);
    containers_.blocks[2] = CLayerBlock{300, 200, 10};   // past the end of the 488-byte file
    containers_.blocks[3] = CLayerBlock{88, 0, 10};      // empty
    struct Case {
        const char* what;
        uint32_t cell;
        bool failUnpack;
        bool failHeader;
    };
    const Case cases[] = {
        {"no block", 7, false, false},
        {"block beyond the file", 2, false, false},
        {"empty block", 3, false, false},
        {"unpacking fails", 1, true, false},
        {"header fails", 1, false, true},
    };
    for (const Case& c : cases) {
        containers_.failUnpack = c.failUnpack;
        containers_.failHeader = c.failHeader;
        CLayerCursor cursor;
        EXPECT_EQ(CLayerCache::LoadCell(table_, c.cell, &cursor, &data_), 0) << c.what;
        EXPECT_EQ(cursor.cell, nullptr) << c.what;
        ASSERT_EQ(HeldKeys(), 0u) << c.what;
        EXPECT_EQ(table_->Find(c.cell), nullptr) << c.what;

        // Another thread can load the same cell afterwards: the key was given back.
        std::thread other([&] {
            CLayerCursor again;
            CLayerCache::LoadCell(table_, c.cell, &again, &data_);
            CLayerCursor::Close(&again);
        });
        other.join();
    }
    EXPECT_EQ(containers_.liveBlocks.load(), 0);

    // A cell that failed is tried again.
    containers_.failUnpack = containers_.failHeader = false;
    CLayerCursor cursor;
    EXPECT_EQ(CLayerCache::LoadCell(table_, 1, &cursor, &data_), 1);
    EXPECT_EQ(HeldKeys(), 0u);
    CLayerCursor::Close(&cursor);
}

TEST_F(LayerCells, MissingCellsAreRememberedBelow8192OnVersion0Layers)
{
    struct Case {
        uint8_t version;
        uint32_t cell;
        int finds;   // after two requests
    };
    const Case cases[] = {{0, 40, 1}, {0, 8191, 1}, {0, 8192, 2}, {0, 65535, 2}, {1, 40, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << int(c.version) << " cell " << c.cell);
        CLayerCursor::Close(&layerCursor_);
        CLayerCache::Delete(cache_);
        OpenLayer(c.version);
        containers_.finds = 0;
        CLayerCursor cursor;
        EXPECT_EQ(CLayerCache::LoadCell(table_, c.cell, &cursor, &data_), 0);
        EXPECT_EQ(CLayerCache::LoadCell(table_, c.cell, &cursor, &data_), 0);
        EXPECT_EQ(containers_.finds.load(), c.finds);
        EXPECT_EQ(HeldKeys(), 0u);
    }
    // A version 1 layer builds its block table and reads its index in mode 2.
    EXPECT_EQ(containers_.blockTables.load(), 1);
    EXPECT_EQ(containers_.lastMode.load(), 2);
    EXPECT_EQ(cache_->Layer(0)->GetSize(), 64u + 2 * 52 + 32);
}

TEST_F(LayerCells, BlockReaderModesFollowVersionAndFlags)
{
    struct Case {
        uint8_t version, flags;
        int mode;
    };
    const Case cases[] = {{0, 0, 0}, {0, 0x40, 1}, {1, 0, 2}, {1, 0x40, 2}};
    std::vector<cvnLayerTesting::TestLayer> layers;
    for (const Case& c : cases) {
        layers.push_back(Layer(1, c.version));
        layers.back().header.flags = c.flags;
    }
    MakeMapSet(layers);
    ASSERT_EQ(SetupAll(), 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        CLayerShared* record = CLayerCache::AcquireLayer(cache_, static_cast<int>(i), &data_);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(containers_.lastMode.load(), cases[i].mode) << i;
        record->ReleaseRef();
    }
    // The map database's own readers always use mode 0.
    CLayerCellReader* reader = nullptr;
    ASSERT_EQ(CLayerData::CreateBlockReader(cache_->Layer(2), &streams_[2 * 3 + 1], &reader), 1);
    EXPECT_EQ(containers_.lastMode.load(), 0);
    delete reader;
}

TEST_F(LayerCells, KindCallbacksGiveEachCellItsValues)
{
    data_.kindCallbacks[kLayerCallbackFirstValue] = &CellValue;
    data_.kindCallbacks[kLayerCallbackSecondValue] = &CellValue;
    OpenLayer(0, 17);
    AddBlocks(4, 2);
    CLayerCursor cursor;
    ASSERT_EQ(CLayerCache::LoadCell(table_, 4, &cursor, &data_), 1);
    EXPECT_EQ(cursor.cell->values[0], 4u);
    EXPECT_EQ(cursor.cell->values[1], 0u);
    EXPECT_EQ(data_.cellValues[0], 4u);

    CLayerCursor other;
    ASSERT_EQ(CLayerCache::LoadCell(table_, 5, &other, &data_), 1);
    cache_->ApplyCellCallback(0, 2, [](uint32_t, uint32_t, uint32_t n) { return n + 700; });
    EXPECT_EQ(cursor.cell->values[1], 704u);
    EXPECT_EQ(other.cell->values[1], 705u);
    CLayerCursor::Close(&cursor);
    CLayerCursor::Close(&other);
}

TEST_F(LayerCells, DecodersAreBuiltOnceAndFailuresAreNotRetried)
{
    OpenLayer();
    AddBlocks(5, 1);
    cache_->SetDecoderCallback(1, 0, 0xABC);
    database_.failKind = 2;
    CLayerCursor cursor;
    ASSERT_EQ(CLayerCache::LoadCell(table_, 5, &cursor, &data_), 1);
    CLayerCell* cell = cursor.cell;

    CLayerDecoderSlot* first = nullptr;
    CLayerDecoderSlot* second = nullptr;
    ASSERT_EQ(CLayerCell::GetDecoder(cell, &first, 1, &data_), 1);
    ASSERT_EQ(CLayerCell::GetDecoder(cell, &second, 1, &data_), 1);
    EXPECT_EQ(first, second);
    EXPECT_EQ(database_.created.load(), 1);
    EXPECT_EQ(cell->RefCount(), 3);
    EXPECT_EQ(cell->ChargedSize(), 400u);   // block and decoder

    CLayerDecoderSlot* failed = nullptr;
    EXPECT_EQ(CLayerCell::GetDecoder(cell, &failed, 2, &data_), 0);
    EXPECT_EQ(CLayerCell::GetDecoder(cell, &failed, 2, &data_), 0);
    EXPECT_EQ(CLayerCell::GetDecoder(cell, &failed, 3, &data_), 0);
    EXPECT_EQ(failed, nullptr);
    EXPECT_EQ(database_.created.load(), 2);
    EXPECT_EQ(database_.liveDecoders.load(), 1);
    EXPECT_EQ(cache_->PoolB()->InUse(), 0u);

    // Reusing an output drops what it held.
    ASSERT_EQ(CLayerCell::GetDecoder(cell, &first, 1, &data_), 1);
    EXPECT_EQ(cell->RefCount(), 3);
    CLayerCell::DropDecoder(&first);
    CLayerCell::DropDecoder(&second);
    CLayerCursor::Close(&cursor);
    cache_->Purge(0xFFFFFFFFu);
    EXPECT_EQ(database_.liveDecoders.load(), 0);
}

TEST_F(LayerCells, FourThreadsLoadingTheSameCellsUnpackEachOnce)
{
    MakeMapSet({Layer(1), Layer(2)});
    ASSERT_EQ(SetupAll(), 1);
    constexpr uint32_t kCells = 16;
    AddBlocks(0, kCells);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            // Each user reads through its own layer data, as each engine user has its own context.
            CLayerData own = data_;
            for (int round = 0; round < 20; ++round) {
                const int layer = (t + round) % 2;
                CLayerCursor layerCursor;
                if (!CLayerCursor::Open(layer, &layerCursor, &own)) {
                    ++failures;
                    continue;
                }
                CLayerCellTable* table = layerCursor.record->CellTable();
                for (uint32_t n = 0; n < kCells; ++n) {
                    CLayerCursor cursor;
                    const uint32_t cell = (n + t * 5) % kCells;
                    if (!CLayerCache::LoadCell(table, cell, &cursor, &own) || cursor.cell->cellNumber != cell) {
                        ++failures;
                    }
                    CLayerDecoderSlot* decoder = nullptr;
                    if (!CLayerCell::GetDecoder(cursor.cell, &decoder, cell % 3, &own)) {
                        ++failures;
                    }
                    CLayerCell::DropDecoder(&decoder);
                    CLayerCursor::Close(&cursor);
                }
                CLayerCursor::Close(&layerCursor);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(containers_.unpacks.load(), static_cast<int>(2 * kCells));
    EXPECT_EQ(database_.created.load(), static_cast<int>(2 * kCells));
    EXPECT_EQ(cache_->EntryCount(), 2 + 2 * kCells);
    EXPECT_EQ(cache_->PoolA()->InUse(), 0u);
    EXPECT_EQ(cache_->PoolB()->InUse(), 0u);
    cache_->Purge(0xFFFFFFFFu);
    EXPECT_EQ(cache_->EntryCount(), 0u);
}

}  // namespace
