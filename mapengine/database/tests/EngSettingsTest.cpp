// The engine settings: widths, defaults, read-only and absent numbers, buffers of other widths.
#include "EngSettings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using Buffer = std::array<uint8_t, 8>;

Buffer Filled(uint8_t byte)
{
    Buffer b;
    b.fill(byte);
    return b;
}

// The writable settings as they were, put back after each test.
class EngSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        EngGetSetting(kEngSettingDetailIndex, &detail_);
        EngGetSetting(kEngSettingNoFallback, &noFallback_);
        EngGetSetting(kEngSettingCoverage, &coverage_);
        EngGetSetting(kEngSettingElevationUnit, &unit_);
    }
    void TearDown() override
    {
        EngSetSetting(kEngSettingDetailIndex, &detail_);
        EngSetSetting(kEngSettingNoFallback, &noFallback_);
        EngSetSetting(kEngSettingCoverage, &coverage_);
        EngSetSetting(kEngSettingElevationUnit, &unit_);
    }

    uint8_t detail_ = 0;
    int16_t noFallback_ = 0;
    int32_t coverage_ = 0;
    int32_t unit_ = 0;
};

TEST_F(EngSettings, EachNumberHasItsWidthAndDefault)
{
    // Bytes written over a buffer of 0xAA; numbers that do not exist write nothing.
    const struct {
        int number;
        size_t width;
        int64_t value;
    } cases[] = {
        {0, 1, 3}, {1, 0, 0}, {2, 2, 1}, {3, 4, 0}, {4, 0, 0}, {5, 4, 0}, {6, 1, 1}, {7, 4, 2}, {8, 0, 0}, {-1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        Buffer buffer = Filled(0xAA);
        EXPECT_EQ(EngGetSetting(c.number, buffer.data()), c.number);
        int64_t value = 0;
        std::memcpy(&value, buffer.data(), c.width);
        EXPECT_EQ(value, c.value);
        for (size_t i = c.width; i < buffer.size(); ++i) {
            EXPECT_EQ(buffer[i], 0xAA) << "byte " << i;
        }
    }
    EXPECT_EQ(EngGetSetting(0, nullptr), 0);
}

TEST_F(EngSettings, SetReadsItsWidthAndKeepsReadOnlyAndAbsentNumbers)
{
    // 0x1FF through a 4-byte buffer: only the first byte counts on a little-endian machine.
    const uint32_t wide = 0x1FF;
    EXPECT_EQ(EngSetSetting(kEngSettingDetailIndex, &wide), 0);
    uint8_t detail = 0;
    EngGetSetting(kEngSettingDetailIndex, &detail);
    EXPECT_EQ(detail, 0xFF);

    const uint32_t noFallback = 0x12340000;
    EngSetSetting(kEngSettingNoFallback, &noFallback);
    int16_t flag = 7;
    EngGetSetting(kEngSettingNoFallback, &flag);
    EXPECT_EQ(flag, 0);

    // The value comes from unaligned bytes as well.
    uint8_t bytes[5] = {0xEE, 1, 0, 0, 0};
    EngSetSetting(kEngSettingElevationUnit, bytes + 1);
    int32_t unit = 0;
    EngGetSetting(kEngSettingElevationUnit, &unit);
    EXPECT_EQ(unit, 1);
    const int32_t coverage = 2;
    EngSetSetting(kEngSettingCoverage, &coverage);
    int32_t readBack = 0;
    EngGetSetting(kEngSettingCoverage, &readBack);
    EXPECT_EQ(readBack, 2);

    const int32_t zero = 0;
    EXPECT_EQ(EngSetSetting(kEngSettingReserved6, &zero), 6);
    uint8_t six = 0;
    EngGetSetting(kEngSettingReserved6, &six);
    EXPECT_EQ(six, 1);
    const int32_t nine = 9;
    EngSetSetting(kEngSettingReserved3, &nine);
    int32_t three = 5;
    EngGetSetting(kEngSettingReserved3, &three);
    EXPECT_EQ(three, 0);
    // Absent numbers stay absent.
    EXPECT_EQ(EngSetSetting(4, &nine), 4);
    Buffer buffer = Filled(0x55);
    EngGetSetting(4, buffer.data());
    EXPECT_EQ(buffer, Filled(0x55));
    EXPECT_EQ(EngSetSetting(0, nullptr), 0);
}

}  // namespace
