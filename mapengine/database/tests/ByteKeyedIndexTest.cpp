// The byte-keyed index containers: the key search against its defining property, sorted
// insertion keeping insertion order among equal keys, and copies that own their lists.
#include "CByteKeyedIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

std::vector<uint16_t> Values(const CUShortArray& array)
{
    return std::vector<uint16_t>(array.Data(), array.Data() + array.Length());
}

CByteKeyedEntry Entry(uint8_t key, std::initializer_list<uint16_t> values)
{
    CByteKeyedEntry entry;
    entry.key = key;
    for (uint16_t v : values) {
        EXPECT_EQ(entry.list.Append(v), 1);
    }
    return entry;
}

template <class Table>
std::vector<uint8_t> Keys(const Table& table)
{
    std::vector<uint8_t> keys;
    for (uint32_t i = 0; i < table.Count(); ++i) {
        keys.push_back(table[i].key);
    }
    return keys;
}

TEST(EngFindByteKeyPos, GivesTheStatedPositionsOnKeysOneThreeThreeFive)
{
    CByteKeyedTable table;
    for (uint8_t key : {1, 3, 3, 5}) {
        ASSERT_EQ(table.InsertSorted(Entry(key, {})), 1);
    }
    struct Case {
        uint8_t key;
        uint32_t pos;
    };
    for (const Case& c : {Case{4, 3}, Case{0, 0}, Case{6, 4}, Case{3, 2}, Case{1, 0}, Case{2, 1}, Case{5, 3}}) {
        SCOPED_TRACE(int{c.key});
        EXPECT_EQ(EngFindByteKeyPos(table, c.key), c.pos);
    }
    EXPECT_EQ(EngFindByteKeyPos(CByteKeyedTable(), 7), 0u);
}

// p is an insertion place: key(p - 1) <= key <= key(p), and 0 whenever the key is below the
// first record's (a key equal to a leading run may land anywhere in the run). Few distinct keys make runs of equal keys common.
TEST(EngFindByteKeyPos, KeepsItsPropertyOnRandomSortedTablesOfBothKinds)
{
    std::mt19937 random(61850);
    for (int round = 0; round < 300; ++round) {
        CByteKeyedTable table;
        CByteKeyedTree tree;
        const int size = static_cast<int>(random() % 14);
        for (int i = 0; i < size; ++i) {
            const auto key = static_cast<uint8_t>(random() % 8 + (random() % 4 == 0 ? 248 : 0));
            ASSERT_EQ(table.InsertSorted(Entry(key, {})), 1);
            CByteKeyedTreeEntry node;
            node.key = key;
            ASSERT_EQ(tree.InsertSorted(node), 1);
        }
        const std::vector<uint8_t> keys = Keys(table);
        ASSERT_TRUE(std::is_sorted(keys.begin(), keys.end()));
        for (int key = 0; key < 256; ++key) {
            SCOPED_TRACE(::testing::Message() << "round " << round << " key " << key);
            const auto k = static_cast<uint8_t>(key);
            const uint32_t p = EngFindByteKeyPos(table, k);
            EXPECT_EQ(EngFindByteKeyPos(tree, k), p);
            ASSERT_LE(p, table.Count());
            if (table.Count() == 0 || k < table[0].key) {
                EXPECT_EQ(p, 0u);
                continue;
            }
            if (p == 0) {
                EXPECT_EQ(k, table[0].key);
                continue;
            }
            EXPECT_LE(table[p - 1].key, k);
            if (p < table.Count()) {
                EXPECT_LE(k, table[p].key);
            }
        }
    }
}

TEST(CUShortArraySorted, InsertsAfterEqualValuesAndResizesWithFill)
{
    CUShortArray list;
    for (uint16_t v : {2, 7, 9}) {
        ASSERT_EQ(list.Append(v), 1);
    }
    ASSERT_EQ(list.InsertSorted(7), 1);
    EXPECT_EQ(Values(list), (std::vector<uint16_t>{2, 7, 7, 9}));
    ASSERT_EQ(list.InsertSorted(0), 1);
    ASSERT_EQ(list.InsertSorted(65535), 1);
    EXPECT_EQ(Values(list), (std::vector<uint16_t>{0, 2, 7, 7, 9, 65535}));

    ASSERT_EQ(list.Resize(8, 5), 1);
    EXPECT_EQ(Values(list), (std::vector<uint16_t>{0, 2, 7, 7, 9, 65535, 5, 5}));
    const uint32_t room = list.Capacity();
    ASSERT_EQ(list.Resize(2, 5), 1);
    EXPECT_EQ(Values(list), (std::vector<uint16_t>{0, 2}));
    EXPECT_EQ(list.Capacity(), room);
    ASSERT_EQ(list.Grow(3), 1);
    EXPECT_EQ(Values(list), (std::vector<uint16_t>{0, 2, 0, 0, 0}));
    EXPECT_EQ(list.Grow(UINT32_MAX), 0);
    EXPECT_EQ(list.Length(), 5u);
}

TEST(CUShortArraySorted, RandomInsertionsGiveTheSortedSequence)
{
    std::mt19937 random(7);
    CUShortArray list;
    std::vector<uint16_t> expected;
    for (int i = 0; i < 500; ++i) {
        const auto v = static_cast<uint16_t>(random() % 40);
        ASSERT_EQ(list.InsertSorted(v), 1);
        expected.insert(std::upper_bound(expected.begin(), expected.end(), v), v);
    }
    EXPECT_EQ(Values(list), expected);
}

// Equal keys keep insertion order: the lists tell the records apart.
TEST(CByteKeyedTable, InsertsAfterEqualKeysWithItsOwnCopyOfTheLists)
{
    CByteKeyedTable table;
    ASSERT_EQ(table.InsertSorted(Entry(5, {50})), 1);
    ASSERT_EQ(table.InsertSorted(Entry(1, {10})), 1);
    ASSERT_EQ(table.InsertSorted(Entry(3, {30})), 1);
    CByteKeyedEntry added = Entry(3, {31, 32});
    ASSERT_EQ(table.InsertSorted(added), 1);
    ASSERT_EQ(added.list.Append(99), 1);   // the table holds its own copy

    EXPECT_EQ(Keys(table), (std::vector<uint8_t>{1, 3, 3, 5}));
    EXPECT_EQ(Values(table[1].list), (std::vector<uint16_t>{30}));
    EXPECT_EQ(Values(table[2].list), (std::vector<uint16_t>{31, 32}));
    EXPECT_EQ(Values(table[3].list), (std::vector<uint16_t>{50}));
    EXPECT_EQ(table.Capacity(), CByteKeyedTable::kDefaultGrowthStep);
}

TEST(CByteKeyedTable, RandomInsertionsMatchAStableSortByKey)
{
    std::mt19937 random(1185);
    CByteKeyedTable table;
    std::vector<std::pair<uint8_t, uint16_t>> expected;
    for (uint16_t i = 0; i < 300; ++i) {
        const auto key = static_cast<uint8_t>(random() % 12);
        ASSERT_EQ(table.InsertSorted(Entry(key, {i, static_cast<uint16_t>(i + 1)})), 1);
        expected.emplace_back(key, i);
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    ASSERT_EQ(table.Count(), expected.size());
    for (uint32_t i = 0; i < table.Count(); ++i) {
        ASSERT_EQ(table[i].key, expected[i].first) << i;
        ASSERT_EQ(Values(table[i].list),
                  (std::vector<uint16_t>{expected[i].second, static_cast<uint16_t>(expected[i].second + 1)}))
            << i;
    }
    EXPECT_EQ(table.Capacity() % CByteKeyedTable::kDefaultGrowthStep, 0u);
}

TEST(CByteKeyedTable, CopiesAndAssignmentsAreDeep)
{
    CByteKeyedTable table;
    ASSERT_EQ(table.InsertSorted(Entry(2, {1, 2})), 1);
    ASSERT_EQ(table.InsertSorted(Entry(4, {3})), 1);

    CByteKeyedTable copy(table);
    CByteKeyedTable assigned;
    ASSERT_EQ(assigned.InsertSorted(Entry(9, {9})), 1);
    assigned = table;
    assigned = assigned;
    ASSERT_EQ(copy[0].list.Append(77), 1);
    ASSERT_EQ(assigned[1].list.InsertSorted(0), 1);

    EXPECT_EQ(Values(table[0].list), (std::vector<uint16_t>{1, 2}));
    EXPECT_EQ(Values(table[1].list), (std::vector<uint16_t>{3}));
    EXPECT_EQ(Values(copy[0].list), (std::vector<uint16_t>{1, 2, 77}));
    EXPECT_EQ(Keys(assigned), (std::vector<uint8_t>{2, 4}));
    EXPECT_EQ(Values(assigned[1].list), (std::vector<uint16_t>{0, 3}));
}

TEST(CByteKeyedTree, ResizeCopiesTheFillAndClearKeepsTheRoom)
{
    CByteKeyedTreeEntry fill;
    fill.key = 7;
    ASSERT_EQ(fill.list.Append(70), 1);
    ASSERT_EQ(fill.next.InsertSorted(Entry(8, {80, 81})), 1);

    CByteKeyedTree tree;
    ASSERT_EQ(tree.Resize(3, fill), 1);
    ASSERT_EQ(tree.Count(), 3u);
    ASSERT_EQ(tree[1].next.InsertSorted(Entry(1, {1})), 1);   // one record's level alone changes
    ASSERT_EQ(fill.next[0].list.Append(82), 1);               // and the fill stays apart
    for (uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tree[i].key, 7);
        EXPECT_EQ(Values(tree[i].list), (std::vector<uint16_t>{70}));
        const uint32_t level = tree[i].next.Count();
        EXPECT_EQ(level, i == 1 ? 2u : 1u);
        EXPECT_EQ(Values(tree[i].next[level - 1].list), (std::vector<uint16_t>{80, 81}));
    }

    CByteKeyedTreeEntry node;
    node.key = 3;
    ASSERT_EQ(node.next.InsertSorted(Entry(2, {20})), 1);
    ASSERT_EQ(tree.InsertSorted(node), 1);
    EXPECT_EQ(Keys(tree), (std::vector<uint8_t>{3, 7, 7, 7}));
    EXPECT_EQ(Values(tree[0].next[0].list), (std::vector<uint16_t>{20}));
    EXPECT_EQ(tree[2].next.Count(), 2u);   // moved records keep their second level

    ASSERT_EQ(tree.Resize(1, fill), 1);
    EXPECT_EQ(Keys(tree), (std::vector<uint8_t>{3}));
    const uint32_t room = tree.Capacity();
    tree.Clear();
    EXPECT_EQ(tree.Count(), 0u);
    EXPECT_EQ(tree.Capacity(), room);
    ASSERT_EQ(tree.InsertSorted(fill), 1);
    EXPECT_EQ(Values(tree[0].next[0].list), (std::vector<uint16_t>{80, 81, 82}));
}

TEST(CByteArray, AppendsAndGrowsByItsStep)
{
    CByteArray bytes(4);
    for (uint8_t b = 0; b < 9; ++b) {
        ASSERT_EQ(bytes.Append(static_cast<uint8_t>(b * 3)), 1);
    }
    EXPECT_EQ(bytes.Length(), 9u);
    EXPECT_EQ(bytes.Capacity(), 12u);
    EXPECT_EQ(bytes[8], 24);
    ASSERT_EQ(bytes.Reserve(40), 1);
    EXPECT_EQ(bytes.Capacity(), 40u);
    EXPECT_EQ(bytes[4], 12);
    ASSERT_EQ(bytes.Reserve(5), 1);
    EXPECT_EQ(bytes.Capacity(), 40u);
}

}   // namespace
