#include "CAttributeTables.h"
#include "CEngSyncProvider.h"
#include "CRWLock.h"
#include "EngHooks.h"
#include "EngMemory.h"
#include "EngServices.h"
#include "RoadEventAllocator.h"
#include "RoadEventScale.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace {

class AttributeTables : public ::testing::Test {
protected:
    static constexpr uint32_t kRecords = 4, kKeys = 4;

    void SetUp() override
    {
        EngSetRWLockProvider(&provider);
        CRWLock::Install();
        tables = std::make_unique<CAttributeTables>(scale, 2, 2, std::vector<uint8_t>{2, 2}, &heap);
        ASSERT_TRUE(tables->IsValid());
    }
    void TearDown() override
    {
        tables.reset();
        EXPECT_EQ(heap.live.load(), 0);
        EngSetRWLockMaker(nullptr);
        EngSetRWLockProvider(nullptr);
    }

    static CEventItem Item(uint32_t record, uint16_t key, uint8_t row = 0, uint8_t column = 0)
    {
        CEventItem item;
        item.record = record;
        item.segmentKey = key;
        item.layerRow = row;
        item.levelColumn = column;
        return item;
    }
    static CSpanItem Span(uint32_t record, uint16_t key, uint16_t start, uint16_t end, uint8_t row = 0, uint8_t level = 0)
    {
        return {record, key, row, level, start, end, 0};
    }
    static CRoadSegment Segment(uint32_t record, uint16_t key, uint16_t a, uint16_t b, uint8_t row = 0, uint8_t level = 0)
    {
        CRoadSegment s;
        s.featureId.recordNumber = record;
        s.featureId.elementIndex = key;
        s.featureId.layerWord = static_cast<uint16_t>(row | level << 7);
        s.endWordA = a;
        s.endWordB = b;
        return s;
    }
    int Add(std::vector<CEventItem> items, std::vector<CSpanItem> spans, CRoutingValue value, uint32_t key,
            uint16_t code = 1)
    {
        const CLocationRef locations[2] = {{100, 0}, {}};
        return tables->AddEvent(items.data(), static_cast<uint32_t>(items.size()), spans.data(),
                                static_cast<uint32_t>(spans.size()), value, {key, code}, CEventBox{1, 2, 3, 4}, locations);
    }
    // Every event key found in the costs and spans of the small universe the tests use.
    std::set<uint32_t> KeysInTables()
    {
        std::set<uint32_t> keys;
        for (uint32_t row = 0; row < 2; ++row) {
            for (uint32_t column = 0; column < 2; ++column) {
                for (uint32_t record = 0; record < kRecords; ++record) {
                    if (const CSegmentValueTable* t = tables->FindValueTable(row, column, record)) {
                        EXPECT_FALSE(t->Empty());
                        for (auto it = t->Values().Begin(); it != t->Values().End(); ++it) {
                            keys.insert(std::get<2>(it->first));
                        }
                    }
                    if (CSpanKeyMap* m = tables->FindSpanKeyMap(row, column, record)) {
                        EXPECT_FALSE(m->Empty());
                        for (uint16_t k = 0; k < kKeys; ++k) {
                            if (CSpanSetHandle* set = m->Find(k)) {
                                std::vector<CSpan> all(set->GetCount());
                                set->CopyAll(all.data());
                                for (const CSpan& s : all) {
                                    keys.insert(s.eventKey);
                                }
                            }
                        }
                    }
                }
            }
        }
        return keys;
    }

    CEngSyncProvider provider;
    CCountingAllocator heap;
    CTestCostScale scale;
    std::unique_ptr<CAttributeTables> tables;
};

TEST_F(AttributeTables, AddFindListAndRemoveAnEvent)
{
    EXPECT_EQ(tables->IsEventKeyFree(5), 1);
    ASSERT_EQ(Add({Item(1, 2)}, {Span(1, 2, 10, 20)}, {1, 1.0f}, 5, 55), 1);
    EXPECT_EQ(tables->IsEventKeyFree(5), 0);
    EXPECT_EQ(Add({Item(2, 2)}, {}, {2, 0}, 5), 0);   // the key is held
    EXPECT_EQ(tables->FindValueTable(0, 0, 2), nullptr);

    ASSERT_EQ(tables->LockShared(), 1);
    const CRoadEvent* event = tables->FindEvent(5);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->code, 55);
    EXPECT_EQ(event->box.maxY, 4);
    EXPECT_EQ(event->locations[0].code, 100u);
    EXPECT_EQ(event->items.Count(), 1u);
    EXPECT_EQ(event->spans.Count(), 1u);
    tables->UnlockShared();

    CEngArray<CEventOnSegment> list;
    ASSERT_EQ(tables->GetEventsOnSegment(Segment(1, 2, 19, 30), list), 1);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list[0].key, 5u);
    EXPECT_EQ(list[0].code, 55);
    // A factor of 1 changes nothing: its spans carry the flag.
    std::vector<CSpan> spans(1);
    tables->FindSpanKeyMap(0, 0, 1)->Find(2)->CopyAll(spans.data());
    EXPECT_EQ(spans[0].flag, 1);

    // A segment without events empties a list that held items.
    EXPECT_EQ(tables->GetEventsOnSegment(Segment(1, 2, 20, 30), list), 0);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.Items(), nullptr);

    EXPECT_EQ(tables->RemoveEvent(5), 1);
    EXPECT_EQ(tables->IsEventKeyFree(5), 1);
    EXPECT_EQ(tables->RemoveEvent(5), 0);
    EXPECT_FALSE(tables->HasRow(0));
    EXPECT_TRUE(KeysInTables().empty());
}

// Made with new while an engine exists, the tables take the block the engine heap just gave
// back, and return it there.
TEST_F(AttributeTables, MadeWithNewTheyLiveOnTheEngineHeap)
{
    EngSetEngineActive(true);
    void* probe = EngAlloc(sizeof(CAttributeTables));
    ASSERT_NE(probe, nullptr);
    EngFree(probe);
    auto* made = new CAttributeTables(scale, 1, 1, std::vector<uint8_t>{1}, &heap);
    EXPECT_EQ(static_cast<void*>(made), probe);
    delete made;
    void* again = EngAlloc(sizeof(CAttributeTables));
    EXPECT_EQ(again, probe) << "freed back to the engine heap";
    EngFree(again);
    EngSetEngineActive(false);
}

TEST_F(AttributeTables, ClearLeavesNoEventAndNoRow)
{
    ASSERT_EQ(Add({Item(1, 1), Item(2, 1, 1, 1)}, {Span(1, 1, 0, 5), Span(3, 1, 0, 5, 1, 1)}, {0, 30.0f}, 1), 1);
    ASSERT_EQ(Add({Item(1, 1)}, {Span(1, 1, 0, 5)}, {2, 0.0f}, 2), 1);
    tables->Clear();
    for (uint32_t key = 0; key < 4; ++key) {
        EXPECT_EQ(tables->FindEvent(key), nullptr);
    }
    EXPECT_FALSE(tables->HasRow(0));
    EXPECT_FALSE(tables->HasRow(1));
    EXPECT_FALSE(tables->HasSpanEntries(1, 1));
    EXPECT_EQ(heap.live.load(), 0);
}

// Spans in a row the span tables do not have fail the add after the costs were stored: the
// costs go again, and the event is not stored.
TEST_F(AttributeTables, AFailedSpanStepTakesBackTheCostsAndTheRecord)
{
    ASSERT_EQ(Add({Item(1, 1)}, {Span(1, 1, 0, 5), Span(1, 1, 0, 5, 0, 7)}, {1, 2.0f}, 3), 0);
    EXPECT_EQ(tables->IsEventKeyFree(3), 1);
    EXPECT_FALSE(tables->HasRow(0));
    EXPECT_TRUE(KeysInTables().empty());
}

// Random adds, replacements, removals and clears, some with allocations refused, against a
// model of the keys held: after each step no entry of an event that is not held is left.
TEST_F(AttributeTables, RandomChangesLeaveNothingOfEventsNotHeld)
{
    std::mt19937 rng(2126);
    std::set<uint32_t> held;
    int refused = 0;
    for (int step = 0; step < 3000; ++step) {
        const uint32_t key = 1 + rng() % 12;
        const uint32_t action = rng() % 10;
        if (action == 0 && rng() % 10 == 0) {
            tables->Clear();
            held.clear();
        } else if (action < 3) {
            EXPECT_EQ(tables->RemoveEvent(key), held.erase(key) == 1 ? 1 : 0);
        } else {
            if (held.count(key) != 0 && rng() % 2 == 0) {   // replace
                ASSERT_EQ(tables->RemoveEvent(key), 1);
                held.erase(key);
            }
            std::vector<CEventItem> items;
            std::vector<CSpanItem> spans;
            const uint8_t row = rng() % 2, column = rng() % 2;
            for (uint32_t n = 1 + rng() % 4; n > 0; --n) {
                CEventItem item = Item(rng() % kRecords, rng() % kKeys, row, column);
                if (rng() % 2 == 0) {
                    item.totalLength = 1000;
                    item.partLength = 100 + rng() % 900;
                    item.relatedRecord = rng() % kRecords;
                    item.relatedKey = rng() % kKeys;
                    item.speedClass = rng() % 8;
                }
                items.push_back(item);
                const uint16_t start = rng() % 20;
                spans.push_back(Span(item.record, item.segmentKey, start, start + 1 + rng() % 10, row, column));
            }
            const CRoutingValue values[] = {{0, 40.0f}, {1, 1.5f}, {1, 1.0f}, {2, 0.0f}, {3, 30.0f}, {3, 0.0f}};
            const bool fail = rng() % 5 == 0;
            if (fail) {
                heap.allowance = rng() % 12;
            }
            const int added = Add(items, spans, values[rng() % 6], key, static_cast<uint16_t>(key * 10));
            heap.allowance = -1;
            if (held.count(key) != 0) {
                ASSERT_EQ(added, 0);
            } else if (added == 1) {
                held.insert(key);
            } else {
                ASSERT_TRUE(fail) << step;
                ++refused;
            }
        }
        for (uint32_t k = 1; k <= 12; ++k) {
            ASSERT_EQ(tables->FindEvent(k) != nullptr, held.count(k) != 0) << step << " key " << k;
        }
        for (uint32_t k : KeysInTables()) {
            ASSERT_EQ(held.count(k), 1u) << step << ": an entry of event " << k << " is left";
        }
    }
    EXPECT_GT(refused, 20);
    tables->Clear();
    EXPECT_EQ(heap.live.load(), 0);
}

// Readers hold the shared lock across a whole read and take it again inside, while a writer
// adds and removes events.
TEST_F(AttributeTables, ReadersReEnterTheSharedLockWhileAWriterChangesEvents)
{
    ASSERT_EQ(Add({Item(1, 1)}, {Span(1, 1, 0, 9)}, {1, 2.0f}, 100), 1);
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 4; ++r) {
        readers.emplace_back([&] {
            CEngArray<CEventOnSegment> list;
            while (!stop.load()) {
                ASSERT_EQ(tables->LockShared(), 1);
                if (const CSegmentValueTable* t = tables->FindValueTable(0, 0, 1)) {
                    uint32_t out = 0;
                    int found = 0;
                    t->EvalWhole(1, 100, 0, &out, &found, nullptr, scale);
                    EXPECT_GE(out, 200u);   // event 100 stays throughout
                }
                EXPECT_EQ(tables->IsEventKeyFree(100), 0);               // re-enters
                EXPECT_EQ(tables->GetEventsOnSegment(Segment(1, 1, 2, 3), list), 1);
                tables->UnlockShared();
                ++reads;
            }
        });
    }
    for (int i = 0; i < 300; ++i) {
        const uint32_t key = 1 + i % 7;
        Add({Item(1, 1), Item(2, 3)}, {Span(1, 1, 0, 5)}, {0, 10.0f}, key);
        if (i % 2 == 1) {
            tables->RemoveEvent(1 + (i / 2) % 7);
        }
    }
    while (reads.load() < 100) {
        std::this_thread::yield();
    }
    stop = true;
    for (std::thread& t : readers) {
        t.join();
    }
    EXPECT_EQ(tables->IsEventKeyFree(100), 0);
}

}  // namespace
