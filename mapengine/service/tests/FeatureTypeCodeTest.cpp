// The type code of a feature's kind and class word.
#include "CFeatureRecord.h"

#include <gtest/gtest.h>

namespace {

TEST(FeatureTypeCodeTest, EachKindHasItsCodeForAMissingClassAndPointsKeepOnlyByteClasses)
{
    struct Case {
        uint8_t kind;
        uint16_t classWord;
        uint16_t code;
    };
    const Case cases[] = {
        {11, 300, 35}, {11, 0xFFFF, 35}, {11, 40, 40}, {11, 255, 255}, {11, 256, 35},
        {12, 0xFFFF, 8}, {12, 300, 300},
        {13, 0xFFFF, 19}, {13, 7, 7},
        {15, 0xFFFF, 0}, {15, 9, 9},
        {16, 0xFFFF, 1}, {16, 2, 2},
        {14, 5, 0xFFFF}, {17, 0xFFFF, 0xFFFF}, {255, 1, 0xFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FeatureTypeCode(c.kind, c.classWord), c.code) << int(c.kind) << " " << c.classWord;
    }
}

}  // namespace
