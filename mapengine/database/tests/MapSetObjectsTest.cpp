// The shield key table with its built-in fallback and the ten-entry nearest result.
#include "CKeyTable.h"
#include "CMapRecord.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CKeyTable, BuiltPairsAreFoundSortedAndMissingKeysGiveFive)
{
    const std::vector<CKeyTable::Entry> pairs = {{90, 7}, {3, 1}, {45, 2}, {1000, 9}, {12, 4}};
    CKeyTable table;
    ASSERT_EQ(table.Build(nullptr, pairs.data(), static_cast<uint16_t>(pairs.size())), 1);
    ASSERT_EQ(table.Count(), 5);
    for (uint16_t i = 1; i < table.Count(); ++i) {
        EXPECT_LT(table.Entries()[i - 1].key, table.Entries()[i].key);
    }
    for (const CKeyTable::Entry& p : pairs) {
        EXPECT_EQ(table.Find(p.key), p.value) << p.key;
    }
    EXPECT_EQ(table.Find(46), CKeyTable::kNotFound);
    // A rebuilt table holds only the new pairs.
    ASSERT_EQ(table.Build(nullptr, pairs.data(), 1), 1);
    EXPECT_EQ(table.Find(3), CKeyTable::kNotFound);
    EXPECT_EQ(table.Find(90), 7);
}

TEST(CKeyTable, EmptyTablesOfRouteMapsFromVersionOneAnswerFromTheBuiltInTable)
{
    CMapRecord owner;
    ASSERT_NE(owner.parts, nullptr);
    CMapRecord::PartHolder& parts = *owner.parts;
    struct Case {
        int32_t mapKind;
        uint16_t version;
        uint16_t key;
        uint16_t expected;
    };
    for (const Case& c : {Case{5, 1000, 45, 3}, Case{5, 1000, 66, 4}, Case{5, 4250, 19, 5}, Case{5, 1000, 14, 1},
                          Case{5, 1000, 100, 3}, Case{5, 1000, 18, 0}, Case{5, 999, 45, 6}, Case{4, 1000, 45, 6}}) {
        parts.versionNumber = c.version;
        owner.mapKind = c.mapKind;
        CKeyTable table;
        table.Build(&owner, nullptr, 0);
        EXPECT_EQ(table.Find(c.key), c.expected) << c.mapKind << " " << c.version << " " << c.key;
    }
    CKeyTable unowned;
    EXPECT_EQ(unowned.Find(45), CKeyTable::kNoTable);
}

TEST(CNearestResult, TakesTenEntriesAndAnswersOnlyWithinThem)
{
    CNearestResult result;
    for (uint8_t i = 0; i < 11; ++i) {
        CNearestResult::Entry entry{};
        entry.bytes[0] = i;
        entry.bytes[55] = static_cast<uint8_t>(100 + i);
        EXPECT_EQ(result.Add(entry), i < 10 ? 1 : 0);
    }
    EXPECT_EQ(result.count, 10);
    CNearestResult::Entry out{};
    ASSERT_EQ(result.GetAt(9, &out), 1);
    EXPECT_EQ(out.bytes[0], 9);
    EXPECT_EQ(out.bytes[55], 109);
    out.bytes[0] = 77;
    EXPECT_EQ(result.GetAt(10, &out), 0);
    result.count = 12;   // a count past the room still answers nothing beyond it
    EXPECT_EQ(result.GetAt(10, &out), 0);
    EXPECT_EQ(out.bytes[0], 77);
}

}  // namespace
