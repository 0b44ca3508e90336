// Compressed cell blocks through the two-call inflate, and the block look-up of layer records
// over the layer cache with doubles of the container services.
#include "CBlockInflate.h"
#include "CCellBlock.h"
#include "CItemBlock.h"
#include "CLayerPairEntry.h"
#include "CCellRef.h"
#include "CLayerRecordRef.h"
#include "CRecordIdentity.h"
#include "CTextRecordDecoder.h"
#include "LayerTestSupport.h"

#include "CCountingEnginePool.h"
#include "CItemBlockWriter.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using cvnLayerTesting::LayerTest;
using cvnMapTesting::CCountingEnginePool;

class HeldBlock final : public CCompressedBlock {
public:
    void Release() override {}
};

std::string Bytes(size_t n, uint32_t seed)
{
    std::string out(n, '\0');
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Runs and noise, so the stream has both matches and literals.
        out[i] = static_cast<char>((i / 7) % 3 == 0 ? 'a' + i % 5 : (seed >> 16) & 0xFF);
    }
    return out;
}

std::string Deflate(const std::string& data, int level)
{
    uLongf size = compressBound(data.size());
    std::string out(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                        data.size(), level),
              Z_OK);
    out.resize(size);
    return out;
}

std::string WithLength(std::string stream, uint32_t length)
{
    for (int i = 0; i < 4; ++i) {
        stream.push_back(static_cast<char>(length >> (8 * i) & 0xFF));
    }
    return stream;
}

class BlockInflateTest : public LayerTest {
protected:
    static constexpr uint32_t kOffset = 37;   // blocks lie behind other bytes of the file

    void SetUp() override
    {
        LayerTest::SetUp();
        CCountingEnginePool::Install();
    }
    void TearDown() override
    {
        if (opened_) {
            EngFileClose(&file_);
        }
        CInflateWorkArea::Destroy(data_.inflateArea);
        data_.inflateArea = nullptr;
        EXPECT_EQ(CCountingEnginePool::live, 0);
        LayerTest::TearDown();
    }
    // The block is written at kOffset; the stored length it gets has the compression flag.
    uint32_t WriteBlock(const std::string& block)
    {
        WriteHost("SDMMC/maps/blocks.lay", std::string(kOffset, 'x') + block);
        EXPECT_EQ(EngFileOpen("\\SDMMC\\maps\\blocks.lay", &file_), 1);
        EXPECT_EQ(EngFileMap(&file_), 1);
        opened_ = true;
        return static_cast<uint32_t>(block.size()) | CBlockInflate::kCompressedFlag;
    }
    // The two calls as the record block's load makes them; the bytes, or "<fail>".
    std::string TwoCalls(uint32_t stored, int32_t* announced = nullptr)
    {
        HeldBlock state;
        const int32_t n = CBlockInflate::Inflate(&state, &data_, &file_, kOffset, stored, 0, nullptr);
        if (announced != nullptr) {
            *announced = n;
        }
        if (n < 0) {
            EXPECT_EQ(state.held, nullptr);
            return "<fail>";
        }
        std::string out(static_cast<size_t>(n), '\0');
        const int32_t made = CBlockInflate::Inflate(&state, &data_, &file_, kOffset, stored, static_cast<uint32_t>(n),
                                                    reinterpret_cast<uint8_t*>(out.data()));
        EXPECT_EQ(state.held, nullptr);
        return made == n ? out : "<fail>";
    }

    CEngineStream file_{};
    bool opened_ = false;
};

TEST_F(BlockInflateTest, BlocksOfBothLevelsInflateToTheirBytes)
{
    struct Case {
        int level;
        size_t size;
        bool workArea;
    };
    for (const Case& c : {Case{1, 4096, false}, Case{9, 4096, false}, Case{1, 65536, true}, Case{9, 65536, true},
                          Case{9, 1, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " size " << c.size << " area " << c.workArea);
        if (c.workArea && data_.inflateArea == nullptr) {
            data_.inflateArea = CInflateWorkArea::Create();
            ASSERT_NE(data_.inflateArea, nullptr);
        }
        const std::string plain = Bytes(c.size, static_cast<uint32_t>(c.size + c.level));
        const uint32_t stored = WriteBlock(WithLength(Deflate(plain, c.level), static_cast<uint32_t>(plain.size())));
        int32_t announced = -2;
        EXPECT_TRUE(TwoCalls(stored, &announced) == plain);
        EXPECT_EQ(announced, static_cast<int32_t>(plain.size()));
        if (c.workArea) {
            // zlib's state and window came from the area, and the area is free again.
            EXPECT_GT(data_.inflateArea->used, 0u);
            EXPECT_FALSE(data_.inflateArea->taken.load());
        }

        // Asked with the size at once, the state reads and inflates in one call.
        HeldBlock state;
        std::string out(plain.size(), '\0');
        EXPECT_EQ(CBlockInflate::Inflate(&state, &data_, &file_, kOffset, stored, static_cast<uint32_t>(out.size()),
                                         reinterpret_cast<uint8_t*>(out.data())),
                  static_cast<int32_t>(plain.size()));
        EXPECT_TRUE(out == plain);
        EXPECT_EQ(state.held, nullptr);
        EngFileClose(&file_);
        opened_ = false;
    }
}

TEST_F(BlockInflateTest, BrokenBlocksFailWithNothingHeld)
{
    const std::string plain = Bytes(5000, 3);
    const std::string stream = Deflate(plain, 6);
    struct Case {
        const char* name;
        std::string block;
        int32_t announced;   // first call's answer
    };
    const std::vector<Case> cases = {
        // A longer announced size: the caller's buffer is not filled and the counts differ.
        {"longer trailing length", WithLength(stream, 5010), 5010},
        // A shorter one: the stream cannot end in the room given.
        {"shorter trailing length", WithLength(stream, 4990), 4990},
        {"truncated stream", WithLength(stream.substr(0, stream.size() / 2), 5000), 5000},
        {"not a deflate stream", WithLength(std::string(64, '\x55'), 5000), 5000},
        {"size above the block limit", WithLength(stream, CBlockInflate::kBlockLimit + 1), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t stored = WriteBlock(c.block);
        int32_t announced = -2;
        EXPECT_EQ(TwoCalls(stored, &announced), "<fail>");
        EXPECT_EQ(announced, c.announced);
        EngFileClose(&file_);
        opened_ = false;
        EXPECT_EQ(CCountingEnginePool::live, 0);
    }
}

TEST_F(BlockInflateTest, StoredLengthsOutsideTheFileOrBelowTheTrailerAreRefused)
{
    const std::string block = WithLength(Deflate(Bytes(3000, 9), 6), 3000);
    const uint32_t stored = WriteBlock(block);
    for (uint32_t length : {0u, 3u, static_cast<uint32_t>(block.size()) + 1, CBlockInflate::kBlockLimit + 1}) {
        SCOPED_TRACE(length);
        HeldBlock state;
        EXPECT_EQ(CBlockInflate::Inflate(&state, &data_, &file_, kOffset, length | CBlockInflate::kCompressedFlag, 0,
                                         nullptr),
                  -1);
        EXPECT_EQ(state.held, nullptr);
        EXPECT_EQ(CCountingEnginePool::live, 0);
    }
    // A second call without an output buffer frees what the first held.
    HeldBlock state;
    ASSERT_EQ(CBlockInflate::Inflate(&state, &data_, &file_, kOffset, stored, 0, nullptr), 3000);
    EXPECT_NE(state.held, nullptr);
    EXPECT_EQ(CBlockInflate::Inflate(&state, &data_, &file_, kOffset, stored, 3000, nullptr), -1);
    EXPECT_EQ(state.held, nullptr);
    // A block destroyed between the calls frees the held bytes too.
    auto* dropped = new HeldBlock;
    ASSERT_EQ(CBlockInflate::Inflate(dropped, &data_, &file_, kOffset, stored, 0, nullptr), 3000);
    delete dropped;
}

// A cell part loaded at the block written by WriteBlock; the part is destroyed on failure, as
// the cache does.
class CellPartTest : public BlockInflateTest {
protected:
    CCellBlock* LoadPart(int part, const std::string& block, bool compressed, int64_t length = -1)
    {
        uint32_t word = WriteBlock(block);
        if (!compressed) {
            word &= ~CBlockInflate::kCompressedFlag;
        }
        if (length >= 0) {
            word = (word & CBlockInflate::kCompressedFlag) | static_cast<uint32_t>(length);
        }
        CLayerBlock location;
        location.offset = kOffset;
        location.lengthWord = word;
        location.length = word & ~CBlockInflate::kCompressedFlag;
        CCellBlock* loaded = CCellBlock::Create(part);
        EXPECT_NE(loaded, nullptr);
        if (loaded != nullptr && loaded->Load(location, &file_, &data_) != 1) {
            EXPECT_EQ(loaded->GetSize(), 0u);
            CCellBlock::Destroy(loaded);
            loaded = nullptr;
        }
        EngFileClose(&file_);
        opened_ = false;
        return loaded;
    }
};

TEST_F(CellPartTest, OnlyTheThreePartsAreMade)
{
    for (int part : {-1, 0, 1, 2, 3}) {
        CCellBlock* block = CCellBlock::Create(part);
        EXPECT_EQ(block != nullptr, part >= 0 && part <= 2) << part;
        if (block != nullptr) {
            EXPECT_EQ(block->Part(), part);
            EXPECT_EQ(block->GetSize(), 0u);
        }
        CCellBlock::Destroy(block);
    }
    EXPECT_EQ(CCountingEnginePool::live, 0);
}

TEST_F(CellPartTest, RecordBlocksHoldTheirItemsAndCountTheStoredLength)
{
    using cvnMapTesting::BlockContent;
    using cvnMapTesting::BlockItem;
    using cvnMapTesting::CItemBlockWriter;
    BlockContent content;
    content.itemCount = 40;
    for (int i = 0; i < 40; ++i) {
        content.items.push_back(BlockItem{{i * 10, -i, i * 10 + 5, 3}, Bytes(20 + i * 7, i), -1});
    }
    const std::string raw = CItemBlockWriter::Content(content);
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        const std::string stored = compressed ? CItemBlockWriter::Zlib(raw) : raw;
        CCellBlock* block = LoadPart(0, stored, compressed);
        ASSERT_NE(block, nullptr);
        // The stored length without the compression flag, not the inflated one.
        EXPECT_EQ(block->GetSize(), stored.size() + CCellBlock::kOverhead);
        ASSERT_NE(block->Records(), nullptr);
        EXPECT_EQ(block->Data(), nullptr);
        for (uint32_t n = 1; n <= 40; ++n) {
            const std::string expected = CItemBlockWriter::Expanded(content.items[n - 1]);
            const uint8_t* item = block->Records()->Item(n);
            ASSERT_NE(item, nullptr) << n;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(item), expected.size()), expected) << n;
        }
        // A part loads once; the second load keeps the first one's items.
        WriteBlock(stored);
        CLayerBlock again;
        again.offset = kOffset;
        again.lengthWord = static_cast<uint32_t>(stored.size());
        const CItemBlock* first = block->Records();
        EXPECT_EQ(block->Load(again, &file_, &data_), 0);
        EXPECT_EQ(block->Records(), first);
        EngFileClose(&file_);
        opened_ = false;
        CCellBlock::Destroy(block);
        EXPECT_EQ(CCountingEnginePool::live, 0);
    }
    // A record block that disagrees with itself does not load.
    const std::string wrong = CItemBlockWriter::Zlib(raw, static_cast<int64_t>(raw.size()) + 8);
    EXPECT_EQ(LoadPart(0, wrong, true), nullptr);
    EXPECT_EQ(CCountingEnginePool::live, 0);
}

TEST_F(CellPartTest, SideBlocksLoadTheirBytesOrNothing)
{
    const std::string plain = Bytes(6000, 5);
    const std::string stream = Deflate(plain, 9);
    for (int part : {1, 2}) {
        SCOPED_TRACE(part);
        for (bool compressed : {false, true}) {
            CCellBlock* block =
                LoadPart(part, compressed ? WithLength(stream, static_cast<uint32_t>(plain.size())) : plain, compressed);
            ASSERT_NE(block, nullptr);
            ASSERT_EQ(block->DataSize(), plain.size());
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(block->Data()), block->DataSize()), plain);
            EXPECT_EQ(block->GetSize(), plain.size() + CCellBlock::kOverhead);
            EXPECT_EQ(block->Records(), nullptr);
            CCellBlock::Destroy(block);
        }
    }
    struct Case {
        const char* name;
        std::string block;
        bool compressed;
        int64_t length;   // -1: the block's own
    };
    const uint32_t fileEnd = static_cast<uint32_t>(stream.size()) + 4;
    const std::vector<Case> broken = {
        {"longer trailing length", WithLength(stream, 6010), true, -1},
        {"shorter trailing length", WithLength(stream, 5990), true, -1},
        {"truncated stream", WithLength(stream.substr(0, stream.size() / 2), 6000), true, -1},
        {"empty inflated block", WithLength(Deflate("", 6), 0), true, -1},
        {"compressed block past the file end", WithLength(stream, 6000), true, fileEnd + 1},
        {"plain block past the file end", plain, false, 6001},
        {"plain block without bytes", plain, false, 0},
        {"plain block above the limit", plain, false, CBlockInflate::kBlockLimit + 1},
    };
    for (const Case& c : broken) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadPart(1, c.block, c.compressed, c.length), nullptr);
        EXPECT_EQ(CCountingEnginePool::live, 0);
    }
}

class LayerRecordTest : public LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        MakeMapSet({Layer(10), Layer(20)});
        ASSERT_EQ(SetupAll(), 1);
        AddBlocks(0, 10);
        containers_.blocks[4] = CLayerBlock{1000, 0x80000123u, 77};
    }
};

TEST_F(LayerRecordTest, ReadBlockLoadsTheRecordAndHoldsItOnlyWhileReading)
{
    CLayerShared* record = cache_->Layer(0);
    ASSERT_FALSE(record->IsLoaded());
    CLayerBlock block;
    ASSERT_EQ(CLayerRecordRef::ReadBlock(record, 4, &block, &data_), 1);
    EXPECT_EQ(block.offset, 1000u);
    EXPECT_EQ(block.length, 0x80000123u);
    EXPECT_TRUE(record->IsLoaded());
    EXPECT_EQ(record->RefCount(), 0);
    // A missing cell: 0, and the record stays loaded.
    EXPECT_EQ(CLayerRecordRef::ReadBlock(record, 50, &block, &data_), 0);
    EXPECT_TRUE(record->IsLoaded());
    EXPECT_EQ(record->RefCount(), 0);
    // Given back by the cache, the record is loaded again by the next look-up.
    cache_->Purge(0xFFFFFFFFu);
    ASSERT_FALSE(record->IsLoaded());
    EXPECT_EQ(CLayerRecordRef::ReadBlock(record, 4, &block, &data_), 1);

    CLayerData noFiles;
    EXPECT_EQ(CLayerRecordRef::ReadBlock(record, 4, &block, &noFiles), 0);
    EXPECT_EQ(CLayerRecordRef::ReadBlock(CLayerShared::Empty(), 4, &block, &data_), 0);
    EXPECT_EQ(CLayerEntry::GetFirstFile(record, &data_), &streams_[0]);
    EXPECT_EQ(CLayerEntry::GetSecondFile(cache_->Layer(1), &data_), &streams_[4]);
    EXPECT_EQ(CLayerEntry::GetSecondFile(record, &noFiles), nullptr);
}

TEST_F(LayerRecordTest, PairEntriesMakeTheirReaderOnFirstUseAndLoseItWithTheCache)
{
    CLayerShared* record = cache_->Layer(0);
    CLayerPairEntry pair(record, 1, &data_);
    EXPECT_EQ(CLayerPairEntry::GetFirstFile(&pair), &streams_[3]);
    EXPECT_EQ(CLayerPairEntry::GetSecondFile(&pair), &streams_[4]);
    const int32_t recordRefs = record->RefCount();

    CLayerBlock block;
    ASSERT_EQ(CLayerPairEntry::ReadBlock(&pair, 4, &block), 1);
    EXPECT_EQ(block.offset, 1000u);
    EXPECT_EQ(containers_.lastMode, 0);
    CLayerCellReader* reader = pair.Reader();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(pair.Cache(), cache_);
    EXPECT_EQ(pair.RefCount(), 0);
    // The cached entry holds its record.
    EXPECT_EQ(record->RefCount(), recordRefs + 1);
    // A missing cell keeps the reader; a second look-up reuses it.
    EXPECT_EQ(CLayerPairEntry::ReadBlock(&pair, 50, &block), 0);
    EXPECT_EQ(CLayerPairEntry::ReadBlock(&pair, 5, &block), 1);
    EXPECT_EQ(pair.Reader(), reader);
    EXPECT_EQ(CLayerPairEntry::CreateReader(&pair, &streams_[4]), 1);
    EXPECT_EQ(pair.Reader(), reader);

    // Given back by the cache, the entry drops its reader and its record, and makes a new
    // reader on the next look-up.
    cache_->Purge(0xFFFFFFFFu);
    EXPECT_EQ(pair.Reader(), nullptr);
    EXPECT_EQ(pair.Cache(), nullptr);
    EXPECT_EQ(record->RefCount(), recordRefs);
    ASSERT_EQ(CLayerPairEntry::ReadBlock(&pair, 4, &block), 1);
    EXPECT_NE(pair.Reader(), nullptr);

    // Dropping keeps an entry in use and drops it once unused.
    pair.AddRef();
    CLayerPairEntry::DropCell(&pair);
    EXPECT_NE(pair.Reader(), nullptr);
    pair.ReleaseRef();
    CLayerPairEntry::DropCell(&pair);
    EXPECT_EQ(pair.Reader(), nullptr);
    EXPECT_EQ(pair.Cache(), nullptr);

    // Without a pair, or with a reader that cannot read its index, nothing is made or cached.
    CLayerPairEntry none(record, -1, &data_);
    EXPECT_EQ(CLayerPairEntry::ReadBlock(&none, 4, &block), 0);
    EXPECT_EQ(CLayerPairEntry::GetFirstFile(&none), nullptr);
    CLayerPairEntry outside(record, 2, &data_);
    EXPECT_EQ(CLayerPairEntry::ReadBlock(&outside, 4, &block), 0);
    containers_.readerError = 1;
    EXPECT_EQ(CLayerPairEntry::ReadBlock(&pair, 4, &block), 0);
    EXPECT_EQ(CLayerPairEntry::CreateReader(&pair, &streams_[4]), 0);
    EXPECT_EQ(pair.Reader(), nullptr);
    EXPECT_EQ(pair.Cache(), nullptr);
    containers_.readerError = 0;
    ASSERT_EQ(CLayerPairEntry::CreateReader(&pair, &streams_[4]), 1);
    CLayerPairEntry::ReleaseReader(&pair);
    EXPECT_EQ(pair.Reader(), nullptr);
}

TEST_F(LayerRecordTest, PairLookUpsOnSeveralThreadsKeepTheReaderWhileTheCacheIsPurged)
{
    CLayerPairEntry pair(cache_->Layer(0), 1, &data_);
    std::atomic<int> found{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&, t] {
            for (int i = 0; i < 300; ++i) {
                CLayerBlock block;
                found += CLayerPairEntry::ReadBlock(&pair, static_cast<uint32_t>((t + i) % 10), &block);
            }
        });
    }
    std::thread purger([&] {
        while (!stop.load()) {
            cache_->Purge(0xFFFFFFFFu);
            CLayerPairEntry::DropCell(&pair);
            std::this_thread::yield();
        }
    });
    for (std::thread& r : readers) {
        r.join();
    }
    stop = true;
    purger.join();
    // Every look-up found its cell: no reader was given back while one used it.
    EXPECT_EQ(found.load(), 1200);
}

TEST_F(LayerRecordTest, ReferencesKeepTheRecordAndSelfAssignmentKeepsIt)
{
    CLayerShared* record = cache_->Layer(1);
    {
        CLayerRecordRef a;
        CLayerRecordRef b;
        a.Set(record);
        EXPECT_EQ(record->RefCount(), 1);
        CLayerRecordRef::Assign(&b, &a);
        EXPECT_EQ(record->RefCount(), 2);
        CLayerRecordRef::Assign(&b, &b);
        EXPECT_EQ(b.record, record);
        EXPECT_EQ(record->RefCount(), 2);
        CLayerRecordRef::Release(&a);
        EXPECT_EQ(a.record, nullptr);
        EXPECT_EQ(record->RefCount(), 1);
    }
    EXPECT_EQ(record->RefCount(), 0);

    std::string text;
    CLayerEntry::DebugText(record, text);
    EXPECT_EQ(text.rfind("LPD ow=", 0), 0u);
    EXPECT_NE(text.find("  CLayerShared ["), std::string::npos);
    EXPECT_EQ(CLayerEntry::ReadExtra(record, 1, 2), 0);
}

TEST_F(LayerRecordTest, FourThreadsReadTheSameCellsAndBlocks)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 300;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t, &failures] {
            // Each thread reads through layer data of its own over the shared streams, as the
            // contexts of sessions do; the cells, records and blocks are the shared ones.
            CLayerData own;
            own.streams = data_.streams;
            own.layerCount = data_.layerCount;
            for (int i = 0; i < kRounds; ++i) {
                const uint32_t cell = static_cast<uint32_t>(i % 10);
                CLayerShared* record = cache_->Layer(static_cast<uint32_t>(i % 2));
                CLayerBlock block;
                if (CLayerRecordRef::ReadBlock(record, cell, &block, &own) != 1) {
                    ++failures;
                }
                // Cell 4's block lies outside the cell file: it has a location but no cell.
                CLayerCursor cursor;
                if (cell != 4) {
                    const int opened = CLayerCursor::Open(static_cast<int>(record->layerIndex), &cursor, &own);
                    if (opened != 1 || CLayerCache::LoadCell(record->CellTable(), cell, &cursor, &own) != 1) {
                        ++failures;
                    }
                }
                CLayerCursor::Close(&cursor);
                if (t == 0 && i % 25 == 0) {
                    cache_->Purge(0xFFFFFFFFu);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
    // Loaded cells hold their records; once given back, nothing holds them.
    cache_->Purge(0xFFFFFFFFu);
    EXPECT_EQ(cache_->Layer(0)->RefCount(), 0);
    EXPECT_EQ(cache_->Layer(1)->RefCount(), 0);
}

// Cells whose unpacked data holds three text point records "c<cell>r<index>".
class RecordBlock final : public CCompressedBlock {
public:
    explicit RecordBlock(uint32_t cellNumber)
    {
        for (uint32_t i = 1; i <= 3; ++i) {
            const std::string text = "c" + std::to_string(cellNumber) + "r" + std::to_string(i);
            std::vector<uint8_t> r(20, 0);
            const uint8_t body[] = {5, 2, static_cast<uint8_t>(i), 0, 0, 0};
            r.insert(r.end(), std::begin(body), std::end(body));
            r.insert(r.end(), text.begin(), text.end());
            r[0] = static_cast<uint8_t>(r.size());
            m_offsets.push_back(m_data.size());
            m_data.insert(m_data.end(), r.begin(), r.end());
        }
        for (size_t offset : m_offsets) {
            m_entries.push_back(m_data.data() + offset);
        }
        m_entries.push_back(nullptr);   // the closing entry
        m_table = CCellRecordTable{m_entries.data(), static_cast<uint16_t>(m_entries.size()), CCellRecordTable::kDense,
                                   m_data.data(), static_cast<uint32_t>(m_data.size())};
    }
    void Release() override { delete this; }
    const CCellRecordTable* RecordTable() const override { return &m_table; }

private:
    std::vector<uint8_t> m_data;
    std::vector<size_t> m_offsets;
    std::vector<const uint8_t*> m_entries;
    CCellRecordTable m_table;
};

struct RecordContainers final : IMapContainerServices {
    CLayerCellReader* CreateCellReader(uint32_t, uint32_t, CEngineStream*, CLayerCache*, CLayerLockPool*, int,
                                       int) override
    {
        return new cvnLayerTesting::FakeCellReader(&blocks, &finds);
    }
    int BuildBlockTable(CLayerShared*) override { return 2; }
    void FreeBlockTable(CLayerShared*) override {}
    void DeriveValues(uint32_t, uint32_t, uint16_t values[2]) override { values[0] = values[1] = 0; }
    CCompressedBlock* ReadCompressedBlock(const CLayerBlock& block, int, uint32_t, CLayerData*) override
    {
        return new RecordBlock(block.size);
    }
    int DecodeCellHeader(uint32_t, CLayerShared*, CLayerData*, uint32_t*) override { return 0; }
    int DecodeCellHeaderBox(uint32_t cellNumber, const int32_t*, uint32_t values[4]) override
    {
        values[0] = cellNumber * 100;
        values[1] = 7;
        return 1;
    }
    std::map<uint32_t, CLayerBlock> blocks;
    std::atomic<int> finds{0};
};

struct PointLevels final : IRecordDecoderKinds {
    static void Parse(CRecordDecoder*) {}
    CRecordDecoder* Create(int) override { return nullptr; }
    int Rewind(CPointRecordDecoder* d, uint16_t capacity) override
    {
        if (!CRecordDecoder::Reset(d, capacity)) {
            return 0;
        }
        CRecordDecoder::Push<CRecordDecoder::ParseOp>(d, d->parse, &Parse);
        CRecordDecoder::Push<CRecordDecoder::ParseOp>(d, d->parse, &Parse);
        d->longHeader = 0;
        return 1;
    }
};

TEST_F(LayerTest, DecodersLoadAPositionThroughAReferenceMadeForTheLoad)
{
    RecordContainers containers;
    PointLevels levels;
    EngSetMapContainerServices(&containers);
    EngSetRecordDecoderKinds(&levels);
    MakeMapSet({Layer(10, 0, 16), Layer(20, 0, 16)});
    ASSERT_EQ(SetupAll(), 1);
    for (uint32_t cell = 0; cell < 5; ++cell) {
        containers.blocks[cell] = CLayerBlock{88, 200, cell};   // the size names the cell
    }
    CTextRecordDecoder* d = CTextRecordDecoder::Create();
    ASSERT_NE(d, nullptr);
    d->owner = &data_;
    struct Case {
        CFeaturePos pos;
        const char* text;   // null: nothing loads
    };
    // Layers are named by their numbers within the map, 10 and 20.
    for (const Case& c : {Case{{0, 20, 3, 2}, "c3r2"}, Case{{0, 10, 4, 3}, "c4r3"}, Case{{0, 20, 3, 4}, nullptr},
                          Case{{0, 20, 3, 0}, nullptr}, Case{{0, 20, 9, 1}, nullptr}, Case{{1, 20, 3, 2}, nullptr},
                          Case{{0, 1, 3, 2}, nullptr}}) {
        SCOPED_TRACE(testing::Message() << c.pos.layerId << "/" << c.pos.cellNumber << "/" << c.pos.recordIndex);
        CRecordDecoder::Load(d, c.pos, nullptr);
        if (c.text == nullptr) {
            EXPECT_EQ(d->failed, 1u);
            EXPECT_EQ(d->state, CRecordDecoder::kStateEmpty);
            continue;
        }
        ASSERT_EQ(d->state, CRecordDecoder::kStateParsed);
        EXPECT_STREQ(d->Part(0), c.text);
        EXPECT_EQ(d->identifier, static_cast<int32_t>(c.pos.recordIndex));
        EXPECT_EQ(d->cellFrame[0], static_cast<int32_t>(c.pos.cellNumber * 100));
        EXPECT_EQ(d->key.cellNumber, c.pos.cellNumber);
    }
    // The temporary references are gone: everything can be given back.
    CRecordDecoder::Destroy(d);
    cache_->Purge(0xFFFFFFFFu);
    EXPECT_EQ(cache_->EntryCount(), 0u);

    // A record's text through a text decoder of its own.
    char text[16];
    EXPECT_EQ(CRecordIdentity::ReadRecord(&data_, 1, 4, 2, text, sizeof text), 1);
    EXPECT_STREQ(text, "c4r2");
    EXPECT_EQ(CRecordIdentity::ReadRecord(&data_, 1, 4, 7, text, sizeof text), 0);
    EXPECT_EQ(CRecordIdentity::ReadRecord(&data_, 9, 4, 2, text, sizeof text), 0);

    CCellRef ref;
    EXPECT_EQ(CCellRef::Make(&ref, &data_, CFeaturePos{0, 10, 2, 1}), 1);
    EXPECT_EQ(ref.Index(), 1);
    EXPECT_EQ(ref.Cell()->RefCount(), 1);
    CFeaturePos back;
    ASSERT_EQ(ref.GetPosition(&back), 1);
    EXPECT_EQ(back.layerId, 10);
    EXPECT_EQ(CCellRef::Make(&ref, &data_, CFeaturePos{0, 10, 2, 9}), 0);
    EXPECT_EQ(ref.Cell(), nullptr);
    CLayerCache::Delete(cache_);
    cache_ = nullptr;
    EngSetRecordDecoderKinds(nullptr);
    EngSetMapContainerServices(&containers_);
}

}  // namespace
