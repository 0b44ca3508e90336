// Scale values never go negative; zoom levels of the built-in row (20 scales).
#include <gtest/gtest.h>

#include "CScale.h"
#include "CScaleTable.h"

namespace {

constexpr uint16_t kDefaultRow = 0xFFFF;

TEST(CScaleTest, ResultsBelowZeroAreStoredAsZero)
{
    const struct {
        const char* what;
        double (*make)(CScale*);
        double expected;
    } cases[] = {
        {"set -0.5", [](CScale* s) { return CScale::Set(s, -0.5); }, 0.0},
        {"set 0", [](CScale* s) { return CScale::Set(s, 0.0); }, 0.0},
        {"set 2.5", [](CScale* s) { return CScale::Set(s, 2.5); }, 2.5},
        {"multiply to negative", [](CScale* s) { return CScale::Multiply(s, -2.0, 3.0); }, 0.0},
        {"multiply", [](CScale* s) { return CScale::Multiply(s, 2.0, 3.0); }, 6.0},
        {"add to negative", [](CScale* s) { return CScale::Add(s, 1.0, -3.0); }, 0.0},
        {"add", [](CScale* s) { return CScale::Add(s, 1.0, 3.0); }, 4.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CScale scale{-7.0};
        EXPECT_EQ(c.make(&scale), c.expected);
        EXPECT_EQ(scale.value, c.expected);
    }
}

TEST(CScaleTest, LevelsOfTheDefaultRow)
{
    const CScaleTable* table = CScaleTable::GetInstance();
    ASSERT_NE(table, nullptr);
    CScale scale;
    EXPECT_EQ(CScale::RowMaximum(&scale, kDefaultRow), table->GetMaxScale(kDefaultRow));

    ScaleTableGetLevelScale(&scale, kDefaultRow, 25);   // beyond the row: its last level, 19
    EXPECT_EQ(scale.value, table->GetScale(kDefaultRow, 19));
    ScaleTableGetLevelScale(&scale, kDefaultRow, 5);
    EXPECT_EQ(scale.value, 1000.0);

    EXPECT_EQ(ScaleTableLevelOfScale(1000.0, kDefaultRow), 5);
    EXPECT_EQ(ScaleTableLevelOfScale(1e300, kDefaultRow), 255);   // beyond the top, as 8 bits

    double value = 1000.0;
    double copy = 0.0;
    ScaleTableSnapToLowerLevel(&value, &copy, kDefaultRow);
    EXPECT_EQ(copy, 1000.0);
    EXPECT_EQ(value, 500.0);
    value = 1e300;   // beyond the top of the row: its level 255 comes down to the last level
    ScaleTableSnapToLowerLevel(&value, &copy, kDefaultRow);
    EXPECT_EQ(copy, 1e300);
    EXPECT_EQ(value, table->GetScale(kDefaultRow, 19));
    value = 0.0;   // level 0 stays
    ScaleTableSnapToLowerLevel(&value, &copy, kDefaultRow);
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(copy, 0.0);
    CScaleTable::Destroy();
}

}  // namespace
