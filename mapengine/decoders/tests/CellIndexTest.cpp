// The cell index readers over written index files: every cell's entry against the entries the
// file was written from, the groups' ranges and dense tables, damaged files, and the groups as
// elements of the layer cache.
#include "CellIndexReaders.h"
#include "LayerTestSupport.h"

#include "CCellIndexWriter.h"
#include "CCountingEnginePool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using cvnLayerTesting::LayerTest;
using cvnMapTesting::CCellIndexWriter;
using cvnMapTesting::CCountingEnginePool;
using cvnMapTesting::CellIndexEntry;

using Entries = std::vector<CellIndexEntry>;

CellIndexEntry EntryOf(uint32_t cell)
{
    // Distinct words per cell; bit 31 set on every other one, as for compressed blocks.
    return {cell, cell * 40 + 7, (cell * 3 + 20) | (cell % 2 ? CCellLocation::kCompressed : 0), cell ^ 0x5A5A};
}

// Cells from first on, each gap drawn from the seed (1 to maxGap).
Entries RandomEntries(uint32_t count, uint32_t first, uint32_t maxGap, uint32_t seed)
{
    Entries entries;
    uint32_t cell = first;
    for (uint32_t i = 0; i < count; ++i) {
        entries.push_back(EntryOf(cell));
        seed = seed * 1103515245u + 12345u;
        cell += 1 + (seed >> 16) % maxGap;
    }
    return entries;
}

struct ReaderDeleter {
    void operator()(CLayerCellReader* reader) const { delete reader; }
};
using ReaderPtr = std::unique_ptr<CLayerCellReader, ReaderDeleter>;

class CellIndexTest : public LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        CCountingEnginePool::Install();
        cache_ = CLayerCache::Create(1);
        ASSERT_NE(cache_, nullptr);
    }
    void TearDown() override
    {
        reader_.reset();
        if (opened_) {
            EngFileClose(&file_);
        }
        EXPECT_EQ(owner_.RefCount(), 0);
        CLayerCache::Delete(cache_);
        cache_ = nullptr;
        EXPECT_EQ(CCountingEnginePool::live, 0);
        LayerTest::TearDown();
    }

    // Writes the index (a file of its own per call) and makes a reader of the type over it.
    CLayerCellReader* Open(const std::string& bytes, int type, uint32_t firstCell, uint32_t lastCell)
    {
        reader_.reset();
        if (opened_) {
            EngFileClose(&file_);
        }
        const std::string name = "index" + std::to_string(files_++) + ".idx";
        WriteHost("SDMMC/maps/" + name, bytes);
        EXPECT_EQ(EngFileOpen(("\\SDMMC\\maps\\" + name).c_str(), &file_), 1);
        opened_ = true;
        reader_.reset(CreateLayerCellReader(firstCell, lastCell, &file_, cache_, cache_->PoolB(),
                                            cache_->CacheLockSlot(), type));
        if (reader_ != nullptr) {
            reader_->owner = &owner_;
        }
        return reader_.get();
    }
    // Every cell from..to against the entries: found exactly for the listed cells with their
    // words (the extra word only for type 1). An entry with an empty length is no entry in a
    // dense group only.
    void ExpectMatches(const Entries& entries, bool wide, uint32_t from, uint32_t to, bool emptyIsEntry = false)
    {
        std::map<uint32_t, CellIndexEntry> expected;
        for (const CellIndexEntry& e : entries) {
            expected[e.cell] = e;
        }
        int wrong = 0;
        for (uint32_t cell = from; cell <= to && wrong < 5; ++cell) {
            CCellLocation location;
            const int found = reader_->GetEntry(cell, &location, &file_);
            auto it = expected.find(cell);
            const bool listed = it != expected.end() && (it->second.lengthWord != 0 || emptyIsEntry);
            if (found != (listed ? 1 : 0) ||
                (listed && (location.offset != it->second.offset || location.lengthWord != it->second.lengthWord ||
                            location.extra != (wide ? it->second.extra : 0u)))) {
                ADD_FAILURE() << "cell " << cell << " found " << found << " listed " << listed;
                ++wrong;
            }
        }
    }

    CLayerCacheEntry owner_;
    CEngineStream file_{};
    bool opened_ = false;
    int files_ = 0;
    ReaderPtr reader_;
};

TEST_F(CellIndexTest, EntriesOf2049AreTwoGroupsTheSecondEndingAfterTheLastCell)
{
    const Entries entries = RandomEntries(2049, 10, 3, 1);
    const uint32_t last = entries.back().cell + 5;
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "type 1" : "type 0");
        auto* reader = static_cast<CEntryIndexReader*>(Open(CCellIndexWriter::Entries(entries, wide), wide, 4, last));
        ASSERT_NE(reader, nullptr);
        ASSERT_EQ(reader->failed, 0);
        EXPECT_EQ(reader->entryCount, 2049u);
        const auto& groups = reader->Groups();
        ASSERT_EQ(groups.Count(), 2u);
        EXPECT_EQ(groups.At(0)->firstCell, 4u) << "the first group starts at the layer's first cell";
        EXPECT_EQ(groups.At(0)->endCell, entries[2047].cell + 1);
        EXPECT_EQ(groups.At(1)->entryCount, 1u);
        EXPECT_EQ(groups.At(1)->firstCell, entries[2048].cell);
        EXPECT_EQ(groups.At(1)->endCell, last + 1);
        ExpectMatches(entries, wide, 0, last + 3);
    }
}

TEST_F(CellIndexTest, HundredEntriesOverHundredFiftyCellsAreDenseForType0AndSparseForType1)
{
    // 100 of the cells 300..449, the first and the last among them; one with an empty length.
    Entries entries;
    for (uint32_t i = 0; i < 150; ++i) {
        if (i == 0 || i == 149 || i % 3 != 1) {
            entries.push_back(EntryOf(300 + i));
        }
    }
    ASSERT_EQ(entries.size(), 100u);
    entries[40].lengthWord = 0;
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "type 1" : "type 0");
        auto* reader = static_cast<CEntryIndexReader*>(Open(CCellIndexWriter::Entries(entries, wide), wide, 300, 449));
        ASSERT_NE(reader, nullptr);
        ASSERT_EQ(reader->failed, 0);
        CCellEntryGroup* group = reader->Groups().At(0);
        EXPECT_EQ(group->dense, wide ? 0 : 1) << "1200 >= 8 x 150; 1600 < 12 x 150";
        ExpectMatches(entries, wide, 290, 460, group->dense == 0);
        // Charged to the cache as the table or the entries it keeps.
        EXPECT_EQ(group->GetSize(), wide ? 16u * 100 : 8u * 150);
        EXPECT_EQ(cache_->TotalSize(), group->GetSize());
        CCellLocation location;
        // Dense: an empty slot is no entry. Sparse: the entry is there, with its empty length.
        EXPECT_EQ(reader->GetEntry(entries[40].cell, &location, &file_), wide ? 1 : 0);
    }
}

TEST_F(CellIndexTest, EntriesOverManyGroupsMatchTheirFile)
{
    struct Case {
        uint32_t count, maxGap;
    };
    // Gaps of 1 make dense groups, wide gaps sparse ones, a mix of both in between.
    for (const Case c : {Case{9000, 1}, Case{7000, 3}, Case{5000, 40}}) {
        const Entries entries = RandomEntries(c.count, 1, c.maxGap, c.count);
        for (const bool wide : {false, true}) {
            SCOPED_TRACE(std::to_string(c.maxGap) + (wide ? " type 1" : " type 0"));
            ASSERT_NE(Open(CCellIndexWriter::Entries(entries, wide), wide, 1, entries.back().cell), nullptr);
            ASSERT_EQ(reader_->failed, 0);
            ExpectMatches(entries, wide, 0, entries.back().cell + 2);
        }
    }
}

TEST_F(CellIndexTest, SlotRangesAreCutIntoGroupsOfAtMost8192Cells)
{
    // Ranges [1, 8194) of 8193 cells, [8194, 8194) empty, [8194, 8300].
    const uint32_t last = 8300;
    std::map<uint32_t, CellIndexEntry> slots;
    for (uint32_t cell = 1; cell <= last; cell += 7) {
        slots[cell] = EntryOf(cell);
    }
    auto* reader = static_cast<CSlotIndexReader*>(
        Open(CCellIndexWriter::Slots({8194, 8194}, last, slots), 2, 1, last));
    ASSERT_NE(reader, nullptr);
    ASSERT_EQ(reader->failed, 0);
    const auto& groups = reader->Groups();
    ASSERT_EQ(groups.Count(), 4u);
    const uint32_t expected[4][2] = {{1, 4098}, {4098, 8194}, {8194, 8194}, {8194, 8301}};
    for (uint32_t g = 0; g < 4; ++g) {
        EXPECT_EQ(groups.At(g)->firstCell, expected[g][0]) << g;
        EXPECT_EQ(groups.At(g)->endCell, expected[g][1]) << g;
        EXPECT_EQ(groups.At(g)->fileOffset, 12 + 8 * (expected[g][0] - 1)) << g;
    }
    // Every slot is an answer, empty ones as a zero location; nothing outside 1..last.
    for (uint32_t cell = 0; cell <= last + 2; ++cell) {
        CCellLocation location{1, 1, 1};
        const int found = reader->GetEntry(cell, &location, &file_);
        const bool inside = cell >= 1 && cell <= last;
        ASSERT_EQ(found, inside ? 1 : 0) << cell;
        if (!inside) {
            continue;
        }
        auto it = slots.find(cell);
        const CellIndexEntry want = it != slots.end() ? it->second : CellIndexEntry{};
        ASSERT_EQ(location.offset, want.offset) << cell;
        ASSERT_EQ(location.lengthWord, want.lengthWord) << cell;
        ASSERT_EQ(location.extra, 0u) << cell;
    }
    // A whole slot group is charged: 8 bytes a cell.
    EXPECT_EQ(groups.At(0)->GetSize(), 8u * 4097);
}

TEST_F(CellIndexTest, FindBlockGivesTheCoreTheStoredLengthAndTheLengthWord)
{
    const Entries entries = {{5, 100, 0x80000040u, 0}, {6, 164, 0x30u, 0}};
    ASSERT_NE(Open(CCellIndexWriter::Entries(entries, false), 0, 5, 6), nullptr);
    CLayerBlock block;
    ASSERT_EQ(reader_->FindBlock(5, &block, &file_), 1);
    EXPECT_EQ(block.offset, 100u);
    EXPECT_EQ(block.length, 0x40u) << "the bytes in the file, without the compressed bit";
    EXPECT_EQ(block.lengthWord, 0x80000040u);
    ASSERT_EQ(reader_->FindBlock(6, &block, &file_), 1);
    EXPECT_EQ(block.length, 0x30u);
    EXPECT_EQ(reader_->FindBlock(7, &block, &file_), 0);
}

TEST_F(CellIndexTest, GroupsLiveInTheCacheUnderTheOwnerAndLeaveWithTheReader)
{
    const Entries entries = RandomEntries(5000, 1, 2, 3);   // three groups
    ASSERT_NE(Open(CCellIndexWriter::Entries(entries, false), 0, 1, entries.back().cell), nullptr);
    auto* reader = static_cast<CEntryIndexReader*>(reader_.get());
    // Counted as on the host: each group with its range, and the reader with its container
    // (56 + 8 a group and 56 for the reader with 4-byte pointers).
    EXPECT_EQ(reader->GetSize(), 3 * (sizeof(CCellEntryGroup) + 8) + sizeof(CEntryIndexReader));

    CCellLocation location;
    for (const uint32_t i : {0u, 2100u, 4500u, 10u}) {
        ASSERT_EQ(reader->GetEntry(entries[i].cell, &location, &file_), 1);
    }
    EXPECT_EQ(cache_->EntryCount(), 3u);
    EXPECT_EQ(owner_.RefCount(), 3) << "each cached group holds its owner";
    uint64_t charged = 0;
    for (uint32_t g = 0; g < 3; ++g) {
        charged += reader->Groups().At(g)->GetSize();
    }
    EXPECT_EQ(cache_->TotalSize(), charged);

    EXPECT_EQ(cache_->Purge(0xFFFFFFFFu), charged);
    EXPECT_EQ(cache_->EntryCount(), 0u);
    EXPECT_EQ(owner_.RefCount(), 0);
    EXPECT_EQ(reader->Groups().At(0)->data, nullptr);
    // Loaded again on the next look-up.
    ASSERT_EQ(reader->GetEntry(entries[1].cell, &location, &file_), 1);
    EXPECT_EQ(location.offset, entries[1].offset);
    EXPECT_EQ(file_.kind, 0) << "the stream is closed again after a group's read";

    // The reader leaves the cache with its groups.
    reader_.reset();
    EXPECT_EQ(cache_->EntryCount(), 0u);
    EXPECT_EQ(owner_.RefCount(), 0);
}

TEST_F(CellIndexTest, DamagedIndexFilesLeaveTheReaderFailed)
{
    const Entries good = RandomEntries(2100, 10, 2, 5);
    auto swapped = good;
    std::swap(swapped[2047].cell, swapped[2048].cell);   // out of order at the group boundary
    auto endless = good;
    endless[2047].cell = 0xFFFFFFFFu;
    auto slot = [](std::vector<uint32_t> boundaries, uint32_t last) {
        return CCellIndexWriter::Slots(boundaries, last, {{3, EntryOf(3)}});
    };
    std::string countZero = slot({}, 50);
    CCellIndexWriter::PutWord(countZero, 0, 0);
    std::string countPastFile = slot({}, 50);
    CCellIndexWriter::PutWord(countPastFile, 0, 200);
    struct Case {
        const char* what;
        std::string bytes;
        int type;
        uint32_t first, last;
    };
    const Case cases[] = {
        {"entries out of order across groups", CCellIndexWriter::Entries(swapped, false), 0, 10, good.back().cell},
        {"a group ending past the numbers", CCellIndexWriter::Entries(endless, true), 1, 10, good.back().cell},
        {"no last cell", CCellIndexWriter::Entries(good, false), 0, 10, 0xFFFFFFFFu},
        {"last cell before the last group", CCellIndexWriter::Entries(good, false), 0, 10, good[2048].cell - 1},
        {"first cell past the first group", CCellIndexWriter::Entries(good, false), 0, good[2047].cell + 1,
         good.back().cell},
        {"boundary count 0", countZero, 2, 1, 50},
        {"boundaries past the file", countPastFile, 2, 1, 50},
        {"boundaries descending", slot({30, 20}, 50), 2, 1, 50},
        {"boundary 0", slot({0}, 50), 2, 1, 50},
        {"boundary past the last cell", slot({52}, 50), 2, 1, 50},
        {"type 2 without a last cell", slot({}, 50), 2, 1, 0xFFFFFFFFu},
        {"type 2 past the last cell of level 15", slot({}, 50), 2, 1, 2863442613u},
        {"type 2 shorter than its count", std::string(2, '\0'), 2, 1, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLayerCellReader* reader = Open(c.bytes, c.type, c.first, c.last);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->failed, 1);
        CCellLocation location;
        EXPECT_EQ(reader->GetEntry(good[3].cell, &location, &file_), 0);
    }
    EXPECT_EQ(cache_->EntryCount(), 0u);
    EXPECT_EQ(CreateLayerCellReader(1, 10, &file_, cache_, cache_->PoolB(), cache_->CacheLockSlot(), 3), nullptr);
    CLayerCellReader* reader = CreateLayerCellReader(1, 10, nullptr, cache_, cache_->PoolB(), cache_->CacheLockSlot(), 0);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->failed, 1) << "no index stream";
    delete reader;
    // An empty index is a valid reader without cells.
    ASSERT_NE(Open(std::string(), 0, 1, 10), nullptr);
    EXPECT_EQ(reader_->failed, 0);
    CCellLocation location;
    EXPECT_EQ(reader_->GetEntry(1, &location, &file_), 0);
}

TEST_F(CellIndexTest, EntriesOutsideTheirGroupAndCutSlotTablesStayInsideTheirMemory)
{
    // A dense group whose entries are not sorted, some outside its cells: those are never
    // found and write nowhere.
    Entries entries = RandomEntries(200, 100, 1, 7);
    std::swap(entries[10], entries[150]);
    entries[20].cell = 5;                        // before the group
    entries[30].cell = entries.back().cell + 9;  // after it
    ASSERT_NE(Open(CCellIndexWriter::Entries(entries, false), 0, 100, entries.back().cell), nullptr);
    ASSERT_EQ(reader_->failed, 0);
    CCellLocation location;
    EXPECT_EQ(reader_->GetEntry(entries[150].cell, &location, &file_), 1);
    EXPECT_EQ(location.offset, entries[150].offset) << "a swapped entry still has its slot";
    EXPECT_EQ(reader_->GetEntry(5, &location, &file_), 0);
    EXPECT_EQ(reader_->GetEntry(entries[30].cell, &location, &file_), 0);

    // A slot table cut inside its second group: the first loads, the second does not and
    // leaves nothing in the cache.
    std::map<uint32_t, CellIndexEntry> slots = {{2, EntryOf(2)}, {9000, EntryOf(9000)}};
    std::string cut = CCellIndexWriter::Slots({}, 12000, slots);
    cut.resize(4 + 8 * 9500);
    ASSERT_NE(Open(cut, 2, 1, 12000), nullptr);
    ASSERT_EQ(reader_->failed, 0);
    ASSERT_EQ(reader_->GetEntry(2, &location, &file_), 1);
    EXPECT_EQ(location.offset, EntryOf(2).offset);
    EXPECT_EQ(reader_->GetEntry(9000, &location, &file_), 0);
    EXPECT_EQ(cache_->EntryCount(), 1u);

    // No memory for a group: no answer, and the next look-up loads it.
    const Entries plain = RandomEntries(50, 1, 2, 9);
    ASSERT_NE(Open(CCellIndexWriter::Entries(plain, true), 1, 1, plain.back().cell), nullptr);
    CCountingEnginePool::allowance = 0;
    EXPECT_EQ(reader_->GetEntry(plain[4].cell, &location, &file_), 0);
    CCountingEnginePool::allowance = -1;
    EXPECT_EQ(cache_->EntryCount(), 0u);
    ASSERT_EQ(reader_->GetEntry(plain[4].cell, &location, &file_), 1);
    EXPECT_EQ(location.extra, plain[4].extra);
}

TEST_F(CellIndexTest, LookUpsOnSeveralThreadsShareTheGroupsWhileTheCacheIsPurged)
{
    // The counting pool is not made for threads: the heap's own pool while the reader lives.
    EngPoolSetCallbacks(&cvnLayerTesting::PoolAlloc, &cvnLayerTesting::PoolRealloc, &cvnLayerTesting::PoolFree,
                        &cvnLayerTesting::PoolSize);
    const Entries entries = RandomEntries(8000, 1, 4, 11);
    ASSERT_NE(Open(CCellIndexWriter::Entries(entries, true), 1, 1, entries.back().cell), nullptr);
    std::atomic<int> wrong{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (size_t i = static_cast<size_t>(t); i < entries.size(); i += 3) {
                CCellLocation location;
                if (reader_->GetEntry(entries[i].cell, &location, &file_) != 1 ||
                    location.offset != entries[i].offset || location.extra != entries[i].extra) {
                    ++wrong;
                }
            }
        });
    }
    std::thread purger([&] {
        while (!stop.load()) {
            cache_->Purge(0xFFFFFFFFu);
            std::this_thread::yield();
        }
    });
    for (std::thread& thread : threads) {
        thread.join();
    }
    stop = true;
    purger.join();
    EXPECT_EQ(wrong.load(), 0);
    reader_.reset();
    EXPECT_EQ(cache_->EntryCount(), 0u);
    EngPoolSetCallbacks(&CCountingEnginePool::Alloc, &CCountingEnginePool::Realloc, &CCountingEnginePool::Free,
                        &CCountingEnginePool::Size);
}

}  // namespace
