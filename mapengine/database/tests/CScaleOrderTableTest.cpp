// The scale-keyed item lists: the entry in effect at a scale, the wanted items of a list, the
// text form with its bounds, and the order of entries with equal keys.
#include "CScaleOrderTable.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<uint16_t> Values(const CUShortArray& a)
{
    return std::vector<uint16_t>(a.Data(), a.Data() + a.Length());
}

std::vector<uint16_t> ListOf(const CScaleOrderTable& table, uint32_t entry)
{
    return Values(table.EntryAt(entry).list);
}

TEST(CScaleOrderTable, FindEntryGivesTheLastKeyAtMostTheScale)
{
    CScaleOrderTable table;
    EXPECT_EQ(table.FindEntry(100), -1);
    ASSERT_EQ(table.SetItemCount(4), 1);
    std::string text = "2 {0} 5000 {1} 20000 {2}";
    ASSERT_EQ(table.Parse(text.c_str()), 1);
    ASSERT_EQ(table.EntryCount(), 3u);
    const struct {
        double scale;
        int entry;
    } cases[] = {{-5, 0}, {-1, 0}, {0, 0}, {4999, 0}, {5000, 1}, {19999.5, 1}, {20000, 2}, {100000, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(table.FindEntry(c.scale), c.entry);
    }
    // More keys, so that the search runs both ways.
    std::string many = "6 {} 10 {} 20 {} 30 {} 40 {} 50 {} 60 {}";
    ASSERT_EQ(table.Parse(many.c_str()), 1);
    for (int i = 0; i <= 70; ++i) {
        EXPECT_EQ(table.FindEntry(i), i >= 60 ? 6 : i / 10) << i;
    }
}

TEST(CScaleOrderTable, GetListKeepsItemsWithBothFlags)
{
    CScaleOrderTable table;
    ASSERT_EQ(table.SetItemCount(4), 1);
    const uint8_t first[] = {1, 1, 1, 0};
    const uint8_t second[] = {1, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        table.firstFlags[i] = first[i];
        table.secondFlags[i] = second[i];
    }
    CUShortArray out;
    out.Append(99);
    // No entry, or one beyond the entries: every wanted item from the last to the first.
    ASSERT_EQ(table.GetList(-1, out), 1);
    EXPECT_EQ(Values(out), (std::vector<uint16_t>{2, 0}));

    std::string text = "1 {3 2 1 0} 500 {0 2}";
    ASSERT_EQ(table.Parse(text.c_str()), 1);
    ASSERT_EQ(table.GetList(0, out), 1);
    EXPECT_EQ(Values(out), (std::vector<uint16_t>{2, 0}));
    ASSERT_EQ(table.GetList(1, out), 1);
    EXPECT_EQ(Values(out), (std::vector<uint16_t>{0, 2}));
    ASSERT_EQ(table.GetList(7, out), 1);
    EXPECT_EQ(Values(out), (std::vector<uint16_t>{2, 0}));

    // A single list may name items beyond the table; they are never wanted.
    const uint16_t values[] = {2, 40000, 0};
    ASSERT_EQ(table.SetSingleList(values, 3), 1);
    EXPECT_EQ(table.parsed, 1);
    ASSERT_EQ(table.EntryCount(), 1u);
    EXPECT_EQ(table.EntryAt(0).key, -1.0);
    ASSERT_EQ(table.GetList(0, out), 1);
    EXPECT_EQ(Values(out), (std::vector<uint16_t>{2, 0}));
}

TEST(CScaleOrderTable, ParseBoundsItemsAndCountsAndPutsNewItemsFirst)
{
    struct Case {
        const char* name;
        const char* text;
        uint16_t firstNew;
        std::vector<double> keys;
        std::vector<std::vector<uint16_t>> lists;
    };
    const Case cases[] = {
        {"items beyond the count are skipped", "1 {0 5 1 400 x 2} 300 {4 3}", 5, {-1, 300}, {{0, 1, 2}, {4, 3}}},
        {"a list without a brace is empty", "2 7 {1} 9 {2}", 5, {-1, 7, 9}, {{}, {1}, {2}}},
        {"keys are filed in order", "3 {} 900 {1} 50.5 {2} 900 {3}", 5, {-1, 50.5, 900, 900}, {{}, {2}, {1}, {3}}},
        {"a count beyond the text", "4000000000 {1} 10 {2}", 5, {-1, 10}, {{1}, {2}}},
        {"an unclosed list ends the text", "2 {1 2", 5, {-1}, {{1, 2}}},
        {"stray braces", "3 {1} } {2} 40 {3}", 5, {-1, 0, 40}, {{1}, {2}, {3}}},
        {"no count", "", 5, {-1}, {{}}},
        {"new items go first, the last first", "1 {0 1} 100 {2}", 3, {-1, 100}, {{4, 3, 0, 1}, {4, 3, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScaleOrderTable table;
        ASSERT_EQ(table.SetItemCount(5), 1);
        table.firstNewItem = c.firstNew;
        std::string text = c.text;
        ASSERT_EQ(table.Parse(text.c_str()), 1);
        EXPECT_EQ(table.parsed, 1);
        ASSERT_EQ(table.EntryCount(), c.keys.size());
        for (uint32_t i = 0; i < table.EntryCount(); ++i) {
            EXPECT_EQ(table.EntryAt(i).key, c.keys[i]) << i;
            EXPECT_EQ(ListOf(table, i), c.lists[i]) << i;
        }
    }
}

TEST(CScaleOrderTable, InsertSortedKeepsEqualKeysInArrivalOrderAndResizeCopiesTheTemplate)
{
    CScaleOrderTable table;
    const double keys[] = {500, 100, 500, 300, 100, 900};
    for (uint16_t i = 0; i < 6; ++i) {
        CScaleOrderTable::Entry entry;
        entry.key = keys[i];
        ASSERT_EQ(entry.list.Append(i), 1);
        ASSERT_EQ(table.InsertSorted(std::move(entry)), 1);
    }
    const std::vector<uint16_t> order = {1, 4, 3, 0, 2, 5};
    ASSERT_EQ(table.EntryCount(), order.size());
    for (uint32_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(ListOf(table, i), (std::vector<uint16_t>{order[i]})) << i;
    }

    CScaleOrderTable::Entry templ;
    templ.key = 77;
    templ.list.Append(8);
    templ.list.Append(9);
    ASSERT_EQ(table.Resize(8, templ), 1);
    ASSERT_EQ(table.EntryCount(), 8u);
    EXPECT_EQ(table.EntryAt(7).key, 77.0);
    EXPECT_EQ(ListOf(table, 6), (std::vector<uint16_t>{8, 9}));
    EXPECT_NE(table.EntryAt(6).list.Data(), templ.list.Data());
    ASSERT_EQ(table.Resize(2, templ), 1);
    ASSERT_EQ(table.EntryCount(), 2u);
    EXPECT_EQ(ListOf(table, 1), (std::vector<uint16_t>{4}));
    table.ClearEntries();
    EXPECT_EQ(table.EntryCount(), 0u);
}

}  // namespace
