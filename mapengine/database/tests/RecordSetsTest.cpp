// Record sets of the embedded database: counting, slot bounds, the shared record cache and the
// value stores' start-up cache block, over the database double.
#include "CDbCallsDouble.h"
#include "CNameTable.h"
#include "CValueStore.h"

#include <gtest/gtest.h>

#include <string>

using cvnMapTesting::CDbCallsDouble;
using cvnMapTesting::DbDescription;

namespace {

std::string Record(char fill, size_t size = 8)
{
    return std::string(size, fill);
}

class RecordSets : public ::testing::Test {
protected:
    RecordSets()
        : db({DbDescription{"names.db", "",
                            {{2, 10000, {Record('a'), Record('b'), Record('c')}},
                             {3, 10001, {Record('x'), Record('y')}},
                             {4, 9999, {Record('q')}}}}})
    {
        db.Install();
        EXPECT_EQ(db.OpenTask(&task, nullptr), 0);
        EXPECT_EQ(db.Open("names.db", "s", task), 0);
    }
    ~RecordSets() override { db.CloseTask(task); }

    CDbCallsDouble db;
    EngDbTask task = nullptr;
};

TEST_F(RecordSets, CountIsTheLastSlotOrZero)
{
    CNameTable source;
    source.count = 42;
    struct Case {
        const char* name;
        int16_t file;
        int32_t type;
        const CNameTable* source;
        uint32_t count;
    };
    const Case cases[] = {
        {"first type", 2, 10000, nullptr, 3},
        {"second type", 3, 10001, nullptr, 2},
        {"type 9999 is never counted", 4, 9999, nullptr, 0},
        {"negative file", -1, 10000, nullptr, 0},
        {"count copied from a source", 2, 10000, &source, 42},
        {"type the database lacks", 2, 10007, nullptr, 0},
    };
    for (const Case& c : cases) {
        CNameTable table;
        table.count = 99;
        table.Begin(0, c.file, c.type, task, c.source);
        EXPECT_EQ(table.count, c.count) << c.name;
    }

    CCountedNameTable counted;
    counted.Begin(0, 2, 10000, task, nullptr);
    EXPECT_EQ(counted.RecountFrom(&source), 0);
    EXPECT_EQ(counted.count, 42u);
    counted.RecountFrom(nullptr);
    EXPECT_EQ(counted.count, 3u);

    db.FailFrom(CDbCallsDouble::kCrGet, 1);
    CNameTable failed;
    failed.file = 2;
    failed.recordType = 10000;
    EXPECT_NE(failed.CountRecords(task, nullptr), 0) << "the status comes back";
    failed.Begin(0, 2, 10000, task, nullptr);
    EXPECT_EQ(failed.count, 0u);
}

TEST_F(RecordSets, TablesOfOneDatabaseShareTheCacheAndReadsStayInBounds)
{
    CDbRecordCache cache;
    CNameTable first(&cache);
    CNameTable second(&cache);
    CNameTable other(&cache);
    first.Begin(0, 2, 10000, task, nullptr);
    second.Begin(0, 2, 10000, task, &first);
    other.Begin(0, 3, 10001, task, nullptr);

    for (uint32_t slot : {0u, 4u, 0x01000001u}) {
        EXPECT_EQ(first.ReadRecordAt(slot), 0) << slot;
    }
    EXPECT_EQ(db.Calls(CDbCallsDouble::kBeginRecordAt), 0) << "out-of-range slots never reach the database";

    ASSERT_EQ(first.ReadRecordAt(2), 1);
    EXPECT_EQ(cache.bytes[0], 'b');
    EXPECT_EQ(second.ReadRecordAt(2), 1);
    EXPECT_EQ(db.Calls(CDbCallsDouble::kBeginRecordAt), 1) << "the same record of the same type comes from the cache";
    ASSERT_EQ(other.ReadRecordAt(2), 1);
    EXPECT_EQ(cache.bytes[0], 'y');
    EXPECT_EQ(db.Calls(CDbCallsDouble::kBeginRecordAt), 2);

    CNameTable noCache;
    noCache.Begin(0, 2, 10000, task, nullptr);
    EXPECT_EQ(noCache.ReadRecordAt(1), 0);
}

TEST_F(RecordSets, AFailedReadLeavesTheTaskAndHoldsNoRecord)
{
    CDbRecordCache cache;
    CNameTable table(&cache);
    table.Begin(0, 2, 10000, task, nullptr);
    ASSERT_EQ(table.ReadRecordAt(1), 1);

    db.FailFrom(CDbCallsDouble::kReadRecord, 1);
    EXPECT_EQ(table.ReadRecordAt(3), 0);
    EXPECT_EQ(db.EnteredTasks(), 0) << "a begun read is always ended";
    EXPECT_EQ(cache.slot, 0u) << "the bytes may be half overwritten, so slot 1 is no longer held";
    db.FailFrom(CDbCallsDouble::kReadRecord, 0);

    db.FailFrom(CDbCallsDouble::kEnd, 1);
    EXPECT_EQ(table.ReadRecordAt(3), 0);
    db.FailFrom(CDbCallsDouble::kEnd, 0);
    ASSERT_EQ(table.ReadRecordAt(3), 1);
    EXPECT_EQ(cache.bytes[0], 'c');

    CNameTable longRecords(&cache);
    CDbCallsDouble big({DbDescription{"big.db", "", {{1, 10000, {Record('z', CDbRecordCache::kRecordBytes + 1)}}}}});
    big.Install();
    EngDbTask bigTask = nullptr;
    big.OpenTask(&bigTask, nullptr);
    big.Open("big.db", "s", bigTask);
    longRecords.Begin(0, 1, 10000, bigTask, nullptr);
    EXPECT_EQ(longRecords.ReadRecordAt(1), 0) << "a record longer than the cache is refused";
    big.CloseTask(bigTask);
    db.Install();
}

TEST_F(RecordSets, ValueStoreCountsFromAnExactCacheBlockOnly)
{
    std::string block(CDbStoreOwner::kCacheBlockSize + 1, '\0');
    block.replace(4, 8, CDbCallsDouble::Le32({7, 9}));
    struct Case {
        size_t size;
        int second;
        uint32_t count;
    };
    const Case cases[] = {{164, 0, 7}, {164, 1, 9}, {163, 0, 3}, {165, 1, 3}, {0, 0, 3}};
    for (const Case& c : cases) {
        CDbStoreOwner owner;
        owner.task = task;
        owner.cacheBlock = c.size != 0 ? reinterpret_cast<const uint8_t*>(block.data()) : nullptr;
        owner.cacheBlockSize = c.size;
        CValueStore store;
        store.secondCount = c.second;
        store.Open(&owner, 0, 2, 10000, nullptr);
        EXPECT_EQ(store.count, c.count) << c.size << " " << c.second;
        EXPECT_EQ(store.ready, 1) << c.size;
    }
}

TEST_F(RecordSets, ValueStoreReadsBytesAcrossRecordsAndRefusesBadPositions)
{
    std::string first(CValueStore::kRecordDataBytes, '.');
    first.replace(CValueStore::kRecordDataBytes - 2, 2, "AB");
    const std::string second = std::string("CD") + '\0' + "EF" + std::string(CValueStore::kRecordDataBytes - 5, '.');
    CDbCallsDouble values({DbDescription{"values.db", "", {{5, 10002, {first, second}}}}});
    values.Install();
    EngDbTask valuesTask = nullptr;
    values.OpenTask(&valuesTask, nullptr);
    values.Open("values.db", "s", valuesTask);
    CDbStoreOwner owner;
    owner.task = valuesTask;
    CValueStore store;
    store.Open(&owner, 0, 5, 10002, nullptr);
    ASSERT_EQ(store.count, 2u);

    uint8_t out[8] = {};
    const uint32_t nearEnd = (CValueStore::kRecordDataBytes - 2) << 24 | 1;
    ASSERT_EQ(store.ReadBytes(nearEnd, out, 4), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), "ABCD");
    uint8_t text[8] = {};
    ASSERT_EQ(store.ReadBytes(nearEnd, text, 8, 0), 1) << "the stop byte ends the read";
    EXPECT_STREQ(reinterpret_cast<char*>(text), "ABCD");

    EXPECT_EQ(store.ReadBytes(0xF8000001u, out, 1), 0) << "offsets from F8000000 on are invalid";
    EXPECT_EQ(store.ReadBytes(nearEnd + 1, out, 3), 0) << "slot 2 runs on into slot 3, beyond the count";
    EXPECT_EQ(store.ReadBytes(0, out, 1), 0) << "slot 0";

    CValueStore copy;
    copy.Open(&owner, 0, 5, 10002, &store);
    EXPECT_EQ(copy.count, 2u);
    EXPECT_EQ(copy.ready, 1);
    values.CloseTask(valuesTask);
    db.Install();
}

}  // namespace
