#include "CCachedContainerEntry.h"
#include "CMapData.h"
#include "LayerTestSupport.h"

#include <thread>

using cvnLayerTesting::LayerTest;

namespace {

// An entry of a fixed size that records when the cache drops it.
class SizedEntry final : public CLayerCacheEntry {
public:
    explicit SizedEntry(uint32_t size, int* dropped = nullptr) : m_bytes(size), m_dropped(dropped) {}
    uint32_t GetSize() override { return m_bytes; }
    void Release() override
    {
        if (m_dropped) {
            ++*m_dropped;
        }
    }
    uint32_t m_bytes;

private:
    int* m_dropped;
};

class LayerCache : public LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        cache_ = CLayerCache::Create(0);
        ASSERT_NE(cache_, nullptr);
    }
};

TEST_F(LayerCache, PurgeSkipsReferencedEntriesAndParents)
{
    int dropped = 0;
    SizedEntry parent(10, &dropped), held(20, &dropped), child(30, &dropped), loose(40, &dropped);
    CLayerCache::InsertLRU(cache_, &parent, nullptr);
    CLayerCache::InsertLRU(cache_, &held, nullptr);
    CLayerCache::InsertLRU(cache_, &child, &parent);
    CLayerCache::InsertLRU(cache_, &loose, nullptr);
    EXPECT_EQ(parent.RefCount(), 1);
    EXPECT_EQ(cache_->EntryCount(), 4u);   // no limits: nothing evicted by inserting
    EXPECT_EQ(cache_->TotalSize(), 100u);
    held.AddRef();

    // The child is unlinked first (it is older than its parent after the insertion moved the
    // parent up), which frees the parent within the same purge.
    EXPECT_EQ(cache_->Purge(0xFFFFFFFFu), 80u);
    EXPECT_EQ(dropped, 3);
    EXPECT_EQ(parent.RefCount(), 0);
    EXPECT_EQ(parent.Cache(), nullptr);
    EXPECT_EQ(held.Cache(), cache_);
    EXPECT_EQ(cache_->EntryCount(), 1u);
    EXPECT_EQ(cache_->TotalSize(), 20u);

    held.ReleaseRef();
    EXPECT_EQ(cache_->Purge(1), 20u);
    EXPECT_EQ(cache_->EntryCount(), 0u);
}

TEST_F(LayerCache, PurgeStopsAtTheAmountOldestFirstAndTouchMovesParents)
{
    int dropped = 0;
    SizedEntry parent(10, &dropped), a(100, &dropped), b(100, &dropped), c(100, &dropped);
    CLayerCache::InsertLRU(cache_, &parent, nullptr);
    CLayerCache::InsertLRU(cache_, &a, &parent);
    CLayerCache::InsertLRU(cache_, &b, nullptr);
    CLayerCache::InsertLRU(cache_, &c, nullptr);
    // Touching a moves it and then its parent to the newest end: b, c, a, parent.
    CLayerCache::TouchLRU(cache_, &a);
    EXPECT_EQ(cache_->Purge(150), 200u);
    EXPECT_EQ(b.Cache(), nullptr);
    EXPECT_EQ(c.Cache(), nullptr);
    EXPECT_EQ(a.Cache(), cache_);

    a.m_bytes = 500;
    cache_->UpdateEntrySize(&a);
    EXPECT_EQ(cache_->TotalSize(), 510u);
    EXPECT_EQ(CLayerShared::Unlink(cache_, &a), 500u);
    EXPECT_EQ(parent.RefCount(), 0);
    EXPECT_EQ(CLayerShared::Unlink(cache_, &a), 0u);   // no longer cached
    EXPECT_EQ(cache_->Purge(0xFFFFFFFFu), 10u);
}

TEST_F(LayerCache, EnginePoolPurgeReachesTheCache)
{
    SizedEntry entry(64);
    CLayerCache::InsertLRU(cache_, &entry, nullptr);
    ASSERT_EQ(EngRegisterPurge(cache_, &CLayerCache::PurgeCallback), 1);
    EXPECT_EQ(EngPurgeCaches(1), 64u);
    EngUnregisterPurge(cache_);
    EXPECT_EQ(entry.Cache(), nullptr);
}

TEST_F(LayerCache, DumpsShowSizeReferencesAndLinks)
{
    SizedEntry entry(408);
    CLayerCache::InsertLRU(cache_, &entry, nullptr);
    entry.AddRef();
    entry.AddRef();
    std::string text;
    entry.Dump(text);
    EXPECT_EQ(text.rfind("sz 408, ref_cnt 2, ", 0), 0u) << text;
    EXPECT_NE(text.find(" <--["), std::string::npos) << text;
    entry.ReleaseRef();
    entry.ReleaseRef();
    EXPECT_EQ(cache_->Purge(0xFFFFFFFFu), 408u);

    CLayerShared* empty = CLayerShared::Empty();
    text.clear();
    empty->Dump(text);
    EXPECT_EQ(text.rfind("CLayerShared [", 0), 0u) << text;
    EXPECT_NE(text.find("]  sz 0, ref_cnt 0, "), std::string::npos) << text;
}

TEST_F(LayerCache, KeyedLocksShareAnEntryPerKeyAndGrowPastTheFirstTen)
{
    CLayerLockPool* pool = cache_->PoolA();
    const int first = CLayerCache::LockSlot2(pool, 3, 4);
    ASSERT_GE(first, 0);
    // The locks are re-entrant: the same key again on this thread shares the entry.
    EXPECT_EQ(CLayerCache::LockSlot2(pool, 3, 4), first);
    std::vector<int> others;
    for (uintptr_t key = 0; key < 12; ++key) {
        others.push_back(CLayerCache::LockSlot2(pool, 100 + key, 0));
        ASSERT_GE(others.back(), 0);
        EXPECT_NE(others.back(), first);
    }
    EXPECT_EQ(pool->InUse(), 13u);
    EXPECT_EQ(pool->Size(), 13u);

    // Another thread waits for the held key, not for other keys.
    std::atomic<bool> got{false};
    std::thread waiter([&] {
        const int index = CLayerCache::LockSlot2(pool, 3, 4);
        got = true;
        CLayerCache::UnlockSlot2(pool, index);
    });
    const int free = CLayerCache::LockSlot2(pool, 999, 0);
    CLayerCache::UnlockSlot2(pool, free);
    EXPECT_FALSE(got.load());
    EXPECT_TRUE(CLayerCache::UnlockSlot2(pool, first));
    EXPECT_TRUE(CLayerCache::UnlockSlot2(pool, first));
    waiter.join();
    EXPECT_TRUE(got.load());
    for (int index : others) {
        EXPECT_TRUE(CLayerCache::UnlockSlot2(pool, index));
    }
    EXPECT_EQ(pool->InUse(), 0u);
    EXPECT_FALSE(CLayerCache::UnlockSlot2(pool, first));   // count already 0
    EXPECT_FALSE(CLayerCache::UnlockSlot2(pool, 500));
    CLayerLockPool unset;
    EXPECT_EQ(CLayerCache::LockSlot(&unset, 1), -1);
}

// A container entry whose load waits until the test lets it finish.
class SlowEntry final : public CCachedContainerEntry {
public:
    int Load(void*) override
    {
        entered = true;
        while (!finish.load()) {
            std::this_thread::yield();
        }
        ++loads;
        return 1;
    }
    void Unload(int flag) override { unloadFlag = flag; }
    std::atomic<bool> entered{false};
    std::atomic<bool> finish{false};
    std::atomic<int> loads{0};
    int unloadFlag = -1;
};

TEST_F(LayerCache, RunUnlockedLoadsOnceWhileAnotherCallerWaits)
{
    SlowEntry entry;
    CLayerCache::InsertLRU(cache_, &entry, nullptr);
    const int lock = cache_->CacheLockSlot();
    int first = -1;
    std::thread loader([&] {
        cache_->EnterLock();
        first = CLayerCache::RunUnlocked(&entry, nullptr, cache_->PoolB(), lock);
        cache_->LeaveLock();
    });
    while (!entry.entered.load()) {
        std::this_thread::yield();
    }
    // The cache lock is free while the entry loads.
    cache_->EnterLock();
    std::thread release([&] { entry.finish = true; });
    EXPECT_EQ(CLayerCache::RunUnlocked(&entry, nullptr, cache_->PoolB(), lock), 0);
    cache_->LeaveLock();
    release.join();
    loader.join();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(entry.loadResult, 1);
    EXPECT_EQ(entry.loads.load(), 1);

    EXPECT_EQ(cache_->Purge(0xFFFFFFFFu), CLayerCacheEntry::kBaseSize);
    EXPECT_EQ(entry.loadResult, 0);
    EXPECT_EQ(entry.unloadFlag, 0);
}

class LayerCellIndex : public LayerTest {};

TEST_F(LayerCellIndex, FindsLayersByMapAndCellNumber)
{
    // Map 0: layers 0-2 with cell numbers 30, 10, 20; map 1: layer 3 with 10.
    MakeMapSet({Layer(30), Layer(10), Layer(20), Layer(10)});
    const CLayerCellIndex::Range ranges[] = {{0, 2}, {3, 3}};
    ASSERT_EQ(cache_->CellIndex()->SetRanges(ranges, 2, 4), 1);
    ASSERT_EQ(cache_->SetupLayer(&data_, 0, 0), 1);
    // Not every layer is set up: nothing is found and the index stays unbuilt.
    EXPECT_EQ(cache_->GetCellRecord(0, 30), CLayerShared::Empty());
    EXPECT_FALSE(cache_->CellIndex()->IsBuilt());
    ASSERT_EQ(SetupAll(), 1);
    EXPECT_EQ(cache_->Layer(3)->mapIndex, 1u);

    struct Case {
        uint32_t map, cell;
        int layer;
    };
    const Case cases[] = {{0, 10, 1}, {0, 20, 2}, {0, 30, 0}, {1, 10, 3}, {1, 20, -1}, {0, 11, -1}, {2, 10, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(cache_->CellIndex()->Find(c.map, c.cell, cache_->Layer(0)), c.layer) << c.map << "." << c.cell;
        CLayerShared* expected = c.layer >= 0 ? cache_->Layer(c.layer) : CLayerShared::Empty();
        EXPECT_EQ(cache_->GetCellRecord(c.map, c.cell), expected) << c.map << "." << c.cell;
    }

    CLayerCursor cursor;
    ASSERT_EQ(cache_->OpenCellCursor(0, 20, &cursor, &data_), 1);
    EXPECT_EQ(cursor.record, cache_->Layer(2));
    EXPECT_EQ(cursor.cellNumber, 20);
    EXPECT_EQ(cache_->Layer(2)->RefCount(), 1);
    EXPECT_EQ(cache_->OpenCellCursor(1, 20, &cursor, &data_), 0);
    EXPECT_EQ(cursor.record, nullptr);
    EXPECT_EQ(cache_->Layer(2)->RefCount(), 0);

    const CLayerCellIndex::Range bad[] = {{2, 1}, {0, 4}};
    EXPECT_EQ(cache_->CellIndex()->SetRanges(&bad[0], 1, 4), 0);
    EXPECT_EQ(cache_->CellIndex()->SetRanges(&bad[1], 1, 4), 0);
}

// The attribute table finds a cell in the map of the layer it is given.
TEST_F(LayerCellIndex, TheAttributeTableFindsCellsInTheLayersMap)
{
    CAttributeTable table;
    EXPECT_EQ(table.FindCell(0, 10), 0xFFFF) << "no cache";
    MakeMapSet({Layer(30), Layer(10), Layer(20), Layer(10)});
    const CLayerCellIndex::Range ranges[] = {{0, 2}, {3, 3}};
    ASSERT_EQ(cache_->CellIndex()->SetRanges(ranges, 2, 4), 1);
    ASSERT_EQ(SetupAll(), 1);
    struct Case {
        uint32_t layer, cell;
        uint16_t found;
    };
    const Case cases[] = {{0, 10, 1}, {2, 30, 0}, {3, 10, 3}, {3, 30, 0xFFFF}, {1, 11, 0xFFFF}, {4, 10, 0xFFFF}};
    for (const Case& c : cases) {
        EXPECT_EQ(table.FindCell(c.layer, c.cell), c.found) << c.layer << "." << c.cell;
    }
}

}  // namespace
