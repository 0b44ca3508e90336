#include "CShadeTable.h"
#include "ConfigTestFixture.h"
#include "EngAllocators.h"
#include "EngFixedMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

#include "../../database/tests/elevationReference.inc"

TEST(FixedMathTest, ReciprocalSquareRootAndLight)
{
    EXPECT_EQ(EngFixReciprocal(0x10000), 0x10000);
    EXPECT_EQ(EngFixReciprocal(0), 0x7FFFFFFF);
    EXPECT_EQ(EngFixReciprocal(-0x20000), -0x8000);
    EXPECT_EQ(EngFixSqrt(0x40000), 131069);
    int32_t light[3] = {-0x10000, -0x10000, 13107};
    EngFixNormalize3(light);
    EXPECT_EQ(light[0], -45884);
    EXPECT_EQ(light[1], -45884);
    EXPECT_EQ(light[2], 9176);
    EXPECT_EQ(EngFixMul(0x18000, -0x20000), -0x30000);

    // The seed table and the two Newton steps stay within a few units over the whole range,
    // tiny and huge magnitudes included.
    for (int32_t a : {1, 3, 0x100, 0x9000, 0xF000, 0x10001, 0x17000, 0x1F000, 0x30000, 0x123456, 0x7FFFFFFF,
                      -0x7FFFFFFF, -0x51234}) {
        const double exact = 4294967296.0 / a;
        if (std::fabs(exact) > 2147483647.0) {
            continue;
        }
        EXPECT_NEAR(EngFixReciprocal(a), exact, std::fabs(exact) * 1e-4 + 2.0) << a;
    }
    // Six Newton steps from (a + 1) / 2 settle for values up to a few hundred, all a table needs.
    for (double v : {0.25, 1.0, 2.0, 10.0, 77.0, 255.0, 300.0}) {
        const int32_t a = static_cast<int32_t>(v * 65536);
        EXPECT_NEAR(EngFixSqrt(a) / 65536.0, std::sqrt(v), std::sqrt(v) * 1e-3) << v;
    }
    EXPECT_NEAR(EngFixDiv(0x30000, 0x20000), 0x18000, 2);               // small divisor
    EXPECT_NEAR(EngFixDiv(0x3000000, 0x2000000), 0x18000, 0x18000 / 500);  // beyond 256.0
}

TEST(FixedMathTest, BSplineWeights)
{
    const int32_t* table = EngGetBSplineTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(EngGetBSplineTable(), table);
    EXPECT_NEAR(table[kBSplineCentre], 174762, 2);
    EXPECT_NEAR(table[kBSplineCentre + 4096], 0x40000 / 6.0, 2);
    EXPECT_NEAR(table[kBSplineCentre - 4096], 0x40000 / 6.0, 2);
    for (int32_t i : {0, 1000, kBSplineCentre - 2 * 4096}) {
        EXPECT_EQ(table[i], 0) << i;   // x <= -2
    }
    for (const BSplineCase& c : kBSplineCases) {
        const int32_t i = static_cast<int32_t>(std::lround(c.x * 4096));
        ASSERT_DOUBLE_EQ(i / 4096.0, c.x == std::round(c.x * 4096) / 4096 ? c.x : i / 4096.0);
        const double expected = c.weight * 0x40000;
        // The reference is at x itself; the table at the nearest 1/4096.
        const double slope = 0.5 * 0x40000 / 4096.0;
        EXPECT_NEAR(EngBSplineWeight(static_cast<int32_t>(std::lround(c.x * 0x40000))), expected, 2.0) << c.x;
        EXPECT_NEAR(table[kBSplineCentre + i], expected, 2.0 + slope) << c.x;
        EXPECT_EQ(EngBSplineWeightAt(i), table[kBSplineCentre + i]);
    }
    // Weights a whole step apart sum to 1.0.
    for (int32_t f : {0, 512, 1234, 4095}) {
        const int64_t sum = static_cast<int64_t>(table[kBSplineCentre - 4096 - 4096 + f]) +
                            table[kBSplineCentre - 4096 + f] + table[kBSplineCentre + f] + table[kBSplineCentre + 4096 + f];
        EXPECT_NEAR(sum, 0x40000, 6) << f;
    }
}

class ShadeTableTest : public cvnConfigTesting::ConfigTest {
protected:
    CHeapAllocator heap_;
};

TEST_F(ShadeTableTest, ComputedShades)
{
    CShadeTable table(true, &heap_, nullptr);
    ASSERT_TRUE(table.HasTable());
    EXPECT_FALSE(table.IsFromFile());
    struct Case {
        int32_t g1;
        int32_t g2;
        int shade;
    };
    for (const Case& c : {Case{0, 0, 144}, Case{16, 16, 239}, Case{-16, -16, 34}, Case{99, 99, 253}}) {
        EXPECT_EQ(table.ComputeShade(c.g1, c.g2), c.shade) << c.g1 << "," << c.g2;
        EXPECT_EQ(table.Lookup(c.g1, 16, c.g2, 16), c.shade);
    }
    EXPECT_EQ(table.Misses(), 0u);
    // Gradient 1600 lies beyond the table.
    EXPECT_EQ(table.Lookup(100, 1, 0, 1), table.ComputeShade(1600, 0));
    EXPECT_EQ(table.Misses(), 1u);
    // Symmetric in the two gradients; a zero distance counts as flat.
    EXPECT_EQ(table.Lookup(5, 1, -3, 1), table.Lookup(-3, 1, 5, 1));
    EXPECT_EQ(table.Lookup(7, 0, 0, 0), 144);
    // A slope far too steep for 32 bits still gives a shade.
    (void)table.Lookup(2000000000, 1, -2000000000, 1);

    CShadeTable none(false, &heap_, nullptr);
    EXPECT_FALSE(none.HasTable());
    EXPECT_EQ(none.Lookup(0, 1, 0, 1), 144);
    EXPECT_EQ(none.Light()[2], 9176);
}

TEST_F(ShadeTableTest, TableFileFullOrShort)
{
    std::string bytes(CShadeTable::kFileSize, '\x07');
    bytes[CShadeTable::kFileHeader + 100 * 200 + 101] = '\x2A';   // gradients (0, 1)
    const std::string full = WriteDevice("SDMMC/sh_full.dta", bytes);
    CShadeTable fromFile(true, &heap_, full.c_str());
    EXPECT_TRUE(fromFile.IsFromFile());
    EXPECT_EQ(fromFile.Lookup(0, 1, 0, 1), 7);
    EXPECT_EQ(fromFile.Lookup(0, 1, 1, 16), 0x2A);

    // A short file would leave the last row unread: the table is computed instead.
    bytes.resize(CShadeTable::kFileSize - 1);
    const std::string shortFile = WriteDevice("SDMMC/sh_short.dta", bytes);
    CShadeTable computed(true, &heap_, shortFile.c_str());
    EXPECT_TRUE(computed.HasTable());
    EXPECT_FALSE(computed.IsFromFile());
    EXPECT_EQ(computed.Lookup(99, 16, 99, 16), 253);
    EXPECT_EQ(computed.Lookup(0, 1, 0, 1), 144);

    CShadeTable missing(true, &heap_, "\\SDMMC\\none.dta");
    EXPECT_FALSE(missing.IsFromFile());
    EXPECT_EQ(missing.Lookup(16, 16, 16, 16), 239);
}

}  // namespace
