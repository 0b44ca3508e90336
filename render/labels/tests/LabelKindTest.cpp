#include "MapLabelLayout.h"

#include <gtest/gtest.h>

namespace {

struct KindCase {
    int32_t group, typeCode, labelValue, kind;
};

TEST(LabelKindFor, TableOfCategoriesAndTypeCodes)
{
    const KindCase cases[] = {
        {13, 16, 6, 10}, {13, 16, 7, 5}, {11, 12, 7, 5}, {99, 1, 0, 5},
        {11, 12, 5, 1},  {11, 13, 5, 2}, {11, 14, 5, 3}, {11, 15, 5, 4},
        {11, 28, 5, 0},  {11, 31, 6, 0}, {11, 29, 5, 15},
        {12, 23, 5, 12}, {12, 24, 5, 11}, {12, 25, 5, 16},
        {13, 2, 5, 6},   {13, 4, 5, 7},  {13, 5, 5, 8},  {13, 6, 5, 9}, {13, 8, 5, 9},
        {13, 9, 5, 9},   {13, 17, 5, 10}, {13, 18, 5, 10}, {13, 20, 5, 10}, {13, 19, 5, 14},
        {14, 23, 5, 15}, {15, 1, 5, 17}, {15, 2, 6, 18}, {15, 3, 5, 19}, {16, 1, 5, 15},
    };
    for (const KindCase& c : cases)
        EXPECT_EQ(MapLabelLayout::LabelKindFor(c.group, c.typeCode, c.labelValue), c.kind)
            << "group " << c.group << " type " << c.typeCode << " value " << c.labelValue;
}

}  // namespace
