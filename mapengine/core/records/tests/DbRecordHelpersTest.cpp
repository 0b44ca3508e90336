#include "CDbRecordReader.h"
#include "CDbRecordTypes.h"
#include "CNameRefRecord.h"
#include "CNameTable.h"
#include "EngListFindItemEnd.h"

#include <gtest/gtest.h>

namespace {

TEST(DbRecordTypes, FindTakesTheFirstEntryWithTableAndType)
{
    auto* tableA = reinterpret_cast<CDbTable*>(0x1000);
    auto* tableB = reinterpret_cast<CDbTable*>(0x2000);
    const CDbRecordDescriptor seven{7};
    const CDbRecordDescriptor nine{9};
    CDbRecordTypeEntry entries[] = {{nullptr, &seven}, {tableA, nullptr}, {tableA, &seven}, {tableB, &seven}, {tableB, &nine}};
    CDbRecordTypes set{entries, 5};
    EXPECT_EQ(CDbRecordTypes::Find(&set, 7), tableA);
    EXPECT_EQ(CDbRecordTypes::Find(&set, 9), tableB);
    EXPECT_EQ(CDbRecordTypes::Find(&set, 8), nullptr);
    CDbRecordTypes empty;
    EXPECT_EQ(CDbRecordTypes::Find(&empty, 7), nullptr);
    EXPECT_EQ(CDbRecordTypes::Find(nullptr, 7), nullptr);
}

int g_sources = 0;

struct CountedSource : CDbRecordSource {
    CountedSource() { ++g_sources; }
    ~CountedSource() override { --g_sources; }
};

TEST(DbRecordReader, CloseDestroysTheSourceAndClearsTheReader)
{
    CDbRecordReader reader;
    reader.source = new CountedSource;
    ASSERT_NE(reader.source, nullptr);
    EXPECT_EQ(g_sources, 1);
    reader.open = true;
    for (uintptr_t& word : reader.words) {
        word = 5;
    }
    reader.counters[0] = 3;
    reader.counters[1] = 4;
    CDbRecordReader::Close(&reader);
    EXPECT_EQ(g_sources, 0);
    EXPECT_EQ(reader.source, nullptr);
    EXPECT_FALSE(reader.open);
    for (uintptr_t word : reader.words) {
        EXPECT_EQ(word, 0u);
    }
    EXPECT_EQ(reader.counters[0] + reader.counters[1], 0);
    CDbRecordReader::Close(&reader);   // a closed reader closes again harmlessly
    CDbRecordReader::Close(nullptr);
}

TEST(DbRecordReader, FindKeyPosition)
{
    // Items 1 to 5 form the range; values of 8 bytes named by the items' value index.
    const CDbKeyItem items[] = {{42, 1, 0}, {41, 1, 1}, {42, 2, 1}, {42, 1, 2}, {42, 1, 3}, {42, 1, 9}};
    const CDbValueRecord values[] = {{500, 0, 0}, {500, 0, 0}, {600, 0, 0}, {500, 0, 0}};
    struct Case {
        const char* name;
        CDbIndexRange range;
        CDbIndexBounds bounds;
        int32_t key;
        uint16_t second;
        uint32_t itemCount;
        int result;
        int32_t out;
    };
    const Case cases[] = {
        {"match at the range's third place", {1, 5}, {0, 10}, 42, 600, 6, 1, 20002},
        {"key and kind must both match", {1, 5}, {0, 10}, 42, 500, 6, 1, 20003},
        {"value index below the bounds", {1, 5}, {3, 3}, 42, 600, 6, 0, -1},
        {"no such second key", {1, 5}, {0, 10}, 42, 700, 6, 0, -1},
        {"range start not before end", {4, 3}, {0, 10}, 42, 500, 6, 0, -1},
        {"value index beyond the values", {5, 5}, {0, 10}, 42, 500, 6, 0, -1},
        {"range beyond the items", {4, 200}, {0, 10}, 42, 500, 5, 1, 20000},
        {"match only beyond the item count", {3, 200}, {0, 10}, 42, 500, 4, 0, -1},
    };
    for (const Case& c : cases) {
        int32_t out = -1;
        EXPECT_EQ(CDbRecordReader::FindKeyPosition(items, c.itemCount, c.range, values, 4, c.bounds, c.key, c.second, &out),
                  c.result)
            << c.name;
        EXPECT_EQ(out, c.out) << c.name;
    }
}

int g_reads = 0;

int FakeReadRecord(CNameRefRecord& record, const void*, const void*)
{
    ++g_reads;
    record.value = 0xBEEF;
    return 0;
}

TEST(NameRefRecord, SetUpTakesTheValueFromSourceOrNameTable)
{
    const uint32_t source[] = {1, 0xCAFE};
    struct Case {
        const char* name;
        int16_t index;
        int32_t number;
        bool withSource;
        bool withReader;
        int result;
        uint32_t value;
        int reads;
    };
    const Case cases[] = {
        {"negative index", -1, 20000, true, true, 0, 0, 0},
        {"number 9999 is not in the database", 3, 9999, false, true, 0, 0, 0},
        {"source record", 3, 10000, true, true, 0, 0xCAFE, 0},
        {"name table", 3, 10000, false, true, 0, 0xBEEF, 1},
        {"no name table reader", 3, 10000, false, false, CNameTable::kNoReader, 0, 0},
    };
    for (const Case& c : cases) {
        g_reads = 0;
        CNameTable::SetReader(c.withReader ? &FakeReadRecord : nullptr);
        CNameRefRecord record;
        record.value = 77;
        record.index = c.index;
        record.number = c.number;
        EXPECT_EQ(CNameRefRecord::SetUp(record, c.withSource ? source : nullptr), c.result) << c.name;
        EXPECT_EQ(record.value, c.value) << c.name;
        EXPECT_EQ(g_reads, c.reads) << c.name;
    }
    CNameTable::SetReader(nullptr);
}

TEST(EngListFindItemEnd, PointsAtTheSeparatorOrTheLastCharacter)
{
    struct Case {
        const char* text;
        int result;
        long offset;
    };
    const Case cases[] = {{"a;b", 1, 1}, {"ab", 1, 1}, {";b", 1, 0}, {"abc;", 1, 3}, {"x", 1, 0}, {"", 0, -1}};
    for (const Case& c : cases) {
        const char* end = nullptr;
        EXPECT_EQ(EngListFindItemEnd(c.text, &end), c.result) << c.text;
        EXPECT_EQ(end != nullptr ? end - c.text : -1, c.offset) << c.text;
    }
    const char* end = nullptr;
    EXPECT_EQ(EngListFindItemEnd(nullptr, &end), 0);
}

}   // namespace
