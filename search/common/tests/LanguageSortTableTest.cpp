// The language order: case and accents weigh alike, shorter names first, prefixes.
#include "LanguageSortTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace LanguageSortTable;

TEST(LanguageSortTable, EqualAcrossCaseAndAccentsInEachScript)
{
    const uint16_t* table = Default();
    const std::pair<const char16_t*, const char16_t*> equal[] = {
        {u"Zürich", u"ZURICH"}, {u"Ελλάδα", u"ΕΛΛΆΔΑ"}, {u"Москва", u"МОСКВА"}, {u"Ёлка", u"ЁЛКА"},
        {u"Hà Nội", u"HA NOI"}, {u"Łódź", u"LODZ"},     {u"Øre", u"ore"},
    };
    for (const auto& [a, b] : equal)
        EXPECT_EQ(Compare(table, a, b), 0);
    EXPECT_EQ(Compare(table, u"Ab", u"abc"), -1);
    EXPECT_EQ(Compare(table, u"abc", u"Ab"), 1);
    EXPECT_EQ(Compare(table, u"", nullptr), 0);
    for (uint32_t unit = 1; unit < kEntries; ++unit)
        ASSERT_NE(table[unit], 0) << unit;
}

TEST(LanguageSortTable, PrefixAndFind)
{
    const uint16_t* table = Default();
    EXPECT_EQ(CompareText(table, u"Abcd", u"AB"), 0);
    EXPECT_EQ(CompareText(table, u"A", u"AB"), -1);
    EXPECT_EQ(CompareText(table, u"B", u"AB"), 1);
    EXPECT_EQ(CompareText(table, u"B", u""), 0);
    const char16_t* text = u"Grüße aus Zürich";
    EXPECT_EQ(FindText(table, text, u"ZUR"), text + 10);
    EXPECT_EQ(FindText(table, text, u"zur"), nullptr) << "the first unit matches exactly";
    EXPECT_EQ(FindText(table, text, u""), text);
}

}  // namespace

TEST(LanguageSortTable, ALoadedTableReplacesTheFoldingInPlaceUntilReset)
{
    const uint16_t* table = LanguageSortTable::Default();
    std::vector<uint16_t> reversed(LanguageSortTable::kEntries);
    for (uint32_t i = 0; i < LanguageSortTable::kEntries; ++i)
        reversed[i] = static_cast<uint16_t>(LanguageSortTable::kEntries - 1 - i);
    LanguageSortTable::Load(reversed.data());
    EXPECT_EQ(LanguageSortTable::Default(), table);
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[u'a'], 0xFFFF - u'a');
    EXPECT_EQ(LanguageSortTable::Compare(table, u"a", u"b"), 1);
    LanguageSortTable::Reset();
    EXPECT_EQ(LanguageSortTable::Default(), table);
    EXPECT_EQ(table[u'a'], u'A');
    EXPECT_EQ(LanguageSortTable::Compare(table, u"a", u"b"), -1);
}
