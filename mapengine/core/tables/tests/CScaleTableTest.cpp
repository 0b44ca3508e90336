// Zoom scale rows: level lookups at the row boundaries and the "ZOOM_TBL" values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "CScaleTable.h"

namespace {

constexpr double kTop = CScaleTable::kTopScale;
constexpr uint32_t kBuiltIn = 0xFFFF;   // a row no map has

class CScaleTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CScaleTable::Destroy();
        table = CScaleTable::GetInstance();
        ASSERT_NE(table, nullptr);
    }
    void TearDown() override { CScaleTable::Destroy(); }
    CScaleTable* table = nullptr;
};

TEST_F(CScaleTableTest, LevelsOfTheBuiltInRow)
{
    struct Case {
        double scale;
        int level;
    };
    const Case cases[] = {
        {0, 0},        {-10, 0},         {24, 0},     {25, 0},   {26, 1},   {50, 1},
        {74, 1},       {75, 1},          {76, 2},     {6000000, 18},      {3e98, 18},
        {5e98, 18},                      {6e98, 19},  {kTop, 19}, {1.4e99, 19}, {2e99, -1},
        {std::numeric_limits<double>::infinity(), -1}, {std::nan(""), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(table->FindLevel(kBuiltIn, c.scale), c.level);
    }
    EXPECT_EQ(table->GetLastLevel(kBuiltIn), 19);
    EXPECT_EQ(table->GetMaxScale(kBuiltIn), kTop);
    EXPECT_EQ(table->GetScale(kBuiltIn, 4), 500);
}

TEST_F(CScaleTableTest, RowsFromZoomValues)
{
    struct Case {
        const char* value;
        int loaded;
        std::vector<double> entries;   // empty: the built-in row
    };
    const Case cases[] = {
        {"3 1000 5000", 1, {0, 1000, 5000, kTop}},
        {"  3\t1000  5000 ", 1, {0, 1000, 5000, kTop}},
        {"2 100 200", 1, {0, 100, kTop}},   // surplus scales are ignored
        {"1", 1, {0, kTop}},
        {"3 +1e3 2.5e3", 1, {0, 1000, 2500, kTop}},
        {"0", 0, {}},
        {"", 0, {}},
        {"x", 0, {}},
        {"-3 1000 5000", 0, {}},
        {"3 1000", 0, {}},             // a scale short
        {"4294967295 1", 0, {}},       // a count the text cannot hold
        {"4294967296", 0, {}},
        {"3 5000 1000", 0, {}},        // descending
        {"3 1000 1000", 0, {}},
        {"3 0 100", 0, {}},            // a scale of 0 would divide later
        {"3 -5 100", 0, {}},
        {"3 1000 abc", 0, {}},
        {"3 1000 nan", 0, {}},
        {"3 1000 inf", 0, {}},
        {"3 1000 1e99", 0, {}},
        {"3 1000 1e400", 0, {}},
    };
    ASSERT_EQ(table->Allocate(2), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_EQ(table->LoadRow(1, "3 10 20"), 1);   // a row of its own is replaced either way
        EXPECT_EQ(table->LoadRow(1, c.value), c.loaded);
        const size_t count = c.entries.empty() ? CScaleTable::kDefaultCount : c.entries.size();
        EXPECT_EQ(table->GetLastLevel(1), static_cast<int>(count) - 1);
        for (size_t i = 0; i < c.entries.size(); ++i) {
            EXPECT_EQ(table->GetScale(1, static_cast<int>(i)), c.entries[i]);
        }
        EXPECT_EQ(table->GetMaxScale(1), kTop);
    }
    EXPECT_EQ(table->LoadRow(1, nullptr), 0);
    EXPECT_EQ(table->GetLastLevel(1), 19);
    EXPECT_EQ(table->GetLastLevel(0), 19);   // never loaded
    EXPECT_EQ(table->LoadRow(2, "3 1000 5000"), 0);   // no such row
}

TEST_F(CScaleTableTest, LookupsInALoadedRow)
{
    ASSERT_EQ(table->Allocate(1), 1);
    ASSERT_EQ(table->LoadRow(0, "3 1000 5000"), 1);
    struct Case {
        double scale;
        int level;
    };
    const Case cases[] = {{0, 0}, {500, 0}, {501, 1}, {3000, 1}, {3001, 2}, {1e98, 2}, {kTop, 3}, {2e99, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(table->FindLevel(0, c.scale), c.level);
    }
    EXPECT_EQ(table->GetLastLevel(0), 3);
    EXPECT_EQ(table->GetScale(0, 7), kTop);
    EXPECT_EQ(table->GetScale(0, -1), kTop);   // the "beyond the table" level of FindLevel

    const ScaleLevelSpan middle{0, 1, 2};
    EXPECT_FALSE(table->IsScaleInRange(100, middle));
    EXPECT_TRUE(table->IsScaleInRange(1000, middle));
    EXPECT_TRUE(table->IsScaleInRange(5000, middle));
    EXPECT_FALSE(table->IsScaleInRange(1e98 * 10, middle));
    EXPECT_TRUE(table->IsScaleInRange(2e99, ScaleLevelSpan{0, 200, 255}));   // -1 taken as level 255
    EXPECT_TRUE(table->IsScaleInRange(60000, ScaleLevelSpan{kBuiltIn, 11, 11}));

    // Down to the scale of the level below the nearest level; level 0 stays.
    const struct {
        double scale;
        double snapped;
    } snaps[] = {{5000, 1000}, {4000, 1000}, {2000, 0}, {400, 400}, {0, 0}, {1e98, 1000}, {kTop, 5000}};
    for (const auto& c : snaps) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(table->SnapToLowerLevel(0, c.scale), c.snapped);
    }
}

TEST_F(CScaleTableTest, RowsAreMadeOnceUntilDestroyed)
{
    EXPECT_EQ(table->Allocate(0), 0);
    ASSERT_EQ(table->Allocate(3), 1);
    EXPECT_EQ(table->Allocate(3), 0);
    EXPECT_EQ(CScaleTable::GetInstance(), table);
    ASSERT_EQ(table->LoadRow(2, "2 10"), 1);
    CScaleTable::Destroy();   // frees the row of its own too
    table = CScaleTable::GetInstance();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->RowCount(), 0u);
    EXPECT_EQ(table->GetLastLevel(2), 19);
    EXPECT_EQ(table->Allocate(3), 1);
}

}  // namespace
