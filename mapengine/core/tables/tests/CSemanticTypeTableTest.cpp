// Semantic type names to codes: case-folded binary search over the caller's tables.
#include <gtest/gtest.h>

#include "CSemanticTypeTable.h"
#include "CTypeNameList.h"

namespace {

// Sorted with capitals folded to small letters: '_' (0x5F) comes before every letter.
const SemanticTypeEntry kPoints[] = {
    {"ANNOT", {0, 0}, 7},         {"DEPTH_LINE", {0, 0}, 12}, {"DEPTHS", {0, 0}, 12},
    {"MANNOT_POINT", {0, 0}, 9},  {"Sounding", {0, 0}, 0},    {"ZOO", {0, 0}, 12},
};
const SemanticTypeEntry kLines[] = {{"DEPTH_LINE", {0, 0}, 40}, {"ROAD", {0, 0}, 41}};
const SemanticTypeEntry kAreas[] = {{"LAKE", {0, 0}, 50}};

class CSemanticTypeTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        types.SetTable(kPoints, 6, 0);
        types.SetTable(kLines, 2, 1);
        types.SetTable(kAreas, 1, 3);
        types.SetTable(kAreas, 1, 6);   // ignored
    }
    CSemanticTypeTable types;
};

TEST_F(CSemanticTypeTableTest, RecordKindsPickTheirTable)
{
    struct Case {
        int kind;
        int table;
    };
    const Case cases[] = {{11, 0}, {19, 0}, {24, 0}, {13, 1}, {17, 1}, {18, 1}, {12, 2}, {15, 4}, {16, 5},
                          {14, 6}, {25, 6}, {10, 6}, {0, 6},  {-1, 6}, {254, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(CSemanticTypeTable::TableForKind(c.kind), c.table);
    }
}

TEST_F(CSemanticTypeTableTest, NamesAreFoundIgnoringCase)
{
    struct Case {
        const char* name;
        int table;
        uint16_t code;
        int found;
    };
    const Case cases[] = {
        {"ANNOT", 0, 7, 1},       {"annot", 0, 7, 1},       {"Depth_Line", 0, 12, 1}, {"depths", 0, 12, 1},
        {"ZOO", 0, 12, 1},        {"sounding", 0, 0, 1},    {"SOUNDINGS", 0, 0, 0},   {"", 0, 0, 0},
        {"DEPTH_LINE", 1, 40, 1}, {"LAKE", 3, 50, 1},       {"LAKE", 2, 0, 0},        {"LAKE", 6, 0, 0},
        {"LAKE", -1, 0, 0},       {nullptr, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
        int found = -5;
        EXPECT_EQ(types.Find(c.name, c.table, &found), c.code);
        EXPECT_EQ(found, c.found);
    }
    EXPECT_EQ(types.Find("ROAD", 1), 41);
}

TEST_F(CSemanticTypeTableTest, KindLookups)
{
    EXPECT_EQ(types.FindForKind("DEPTH_LINE", 11), 12);
    EXPECT_EQ(types.FindForKind("DEPTH_LINE", 13), 40);
    EXPECT_EQ(types.FindForKind("DEPTH_LINE", 14), 0);    // no table for the kind
    EXPECT_EQ(types.FindForKind("DEPTH_LINE", 255), 12);  // the lowest table holding it
    EXPECT_EQ(types.FindForKind("road", 255), 41);
    EXPECT_EQ(types.FindForKind("lake", 255), 50);        // table 3 is reached this way
    EXPECT_EQ(types.FindForKind("NONE", 255), 0);
    types.Clear();
    EXPECT_EQ(types.FindForKind("ANNOT", 255), 0);
    EXPECT_EQ(types.Count(0), 0);
}

TEST_F(CSemanticTypeTableTest, NamesByCodeInTableOrder)
{
    CTypeNameList names;
    names.Append("stale");
    ASSERT_EQ(types.GetNamesByCode(0, 12, names), 3u);
    ASSERT_EQ(names.Count(), 3u);
    EXPECT_STREQ(names[0], "DEPTH_LINE");
    EXPECT_STREQ(names[1], "DEPTHS");
    EXPECT_STREQ(names[2], "ZOO");
    EXPECT_EQ(types.GetNamesByCode(0, 99, names), 0u);
    EXPECT_EQ(names.Count(), 0u);
    EXPECT_EQ(types.GetNamesByCode(7, 12, names), 0u);
}

}  // namespace
