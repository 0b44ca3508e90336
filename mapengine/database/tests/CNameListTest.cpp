// The growable name list: ids by position, the first of equal names, growth keeping names.
#include "CNameList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CNameList, IndexOfGivesTheFirstExactMatchAndGrowthKeepsTheNames)
{
    CNameList list;
    EXPECT_EQ(list.IndexOf("STREET"), CNameList::kNone);
    const char* names[] = {"STREET", "Street", "CITY", "STREET"};
    for (uint16_t i = 0; i < 4; ++i) {
        EXPECT_EQ(list.Add(names[i]), i);
    }
    EXPECT_EQ(list.Capacity(), CNameList::kGrowthStep);
    EXPECT_EQ(list.IndexOf("STREET"), 0);
    EXPECT_EQ(list.IndexOf("Street"), 1);
    EXPECT_EQ(list.IndexOf("street"), CNameList::kNone);
    EXPECT_EQ(list.IndexOf("CIT"), CNameList::kNone);
    EXPECT_EQ(list.IndexOf(nullptr), CNameList::kNone);

    // Names are copies: the caller's text may change afterwards.
    std::string name = "ZIP";
    EXPECT_EQ(list.Add(name.c_str()), 4);
    name[0] = 'X';
    EXPECT_EQ(list.IndexOf("ZIP"), 4);

    const char* before = list.At(2);
    ASSERT_EQ(list.Reserve(5), 1);   // no shrinking
    EXPECT_EQ(list.Capacity(), CNameList::kGrowthStep);
    EXPECT_EQ(list.At(2), before);
    ASSERT_EQ(list.Reserve(40), 1);
    EXPECT_EQ(list.Capacity(), 40);
    EXPECT_EQ(list.Count(), 5);
    EXPECT_STREQ(list.At(2), "CITY");
    EXPECT_EQ(list.IndexOf("ZIP"), 4);
    for (uint16_t i = 5; i < 12; ++i) {
        EXPECT_EQ(list.Add(('N' + std::to_string(i)).c_str()), i);
    }
    EXPECT_EQ(list.IndexOf("N11"), 11);
    EXPECT_EQ(list.At(12), nullptr);
}

}  // namespace
