#include "CLayerRecordField.h"

#include <gtest/gtest.h>

namespace {

RouteAttributeEntry Entry(uint8_t value, uint8_t bits, uint8_t offset, uint8_t routeByte)
{
    RouteAttributeEntry e;
    e.value = value;
    e.bitCount = bits;
    e.bitOffset = offset;
    e.routeByte = routeByte;
    return e;
}

class RouteFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Attribute 0: 1 bit at 7 of byte 0; 1 (speed category): 3 bits at 2 of byte 1;
        // 2: 4 bits at 4 of byte 0 (up to the top bit); 3: 3 bits at 6 of byte 2 (past the
        // byte: its top bits); 4: not in the layout; 5: 1 bit at 0 of byte 4; 6: bit count 9.
        record_.routeByteTable[0] = Entry(1, 1, 7, 0);
        record_.routeByteTable[1] = Entry(5, 3, 2, 1);
        record_.routeByteTable[2] = Entry(9, 4, 4, 0);
        record_.routeByteTable[3] = Entry(2, 3, 6, 2);
        record_.routeByteTable[4] = Entry(6, 1, RouteAttributeEntry::kNotInLayout, 0);
        record_.routeByteTable[5] = Entry(0, 1, 0, 4);
        record_.routeByteTable[6] = Entry(3, 9, 0, 3);
        for (uint8_t i = 0; i < kRouteByteCount; ++i) {
            record_.routeByteDefaults[i] = static_cast<uint8_t>(0x10 + i);
        }
    }
    CLayerRecordField Bound(const uint8_t (&bytes)[kRouteByteCount], const uint32_t (&presence)[kRouteByteCount])
    {
        CLayerRecordField f;
        f.Bind(&record_, bytes, presence, 1, 0);
        return f;
    }
    CMapRoutingRecord record_;
};

TEST_F(RouteFieldTest, AttributesReadTheirBitsOfTheirRouteByte)
{
    const uint32_t all[kRouteByteCount] = {1, 1, 1, 1, 1};
    struct {
        const char* what;
        uint8_t bytes[kRouteByteCount];
        uint32_t attribute;
        uint32_t value;
    } const cases[] = {
        {"one bit at offset 7 set", {0x80, 0, 0, 0, 0}, 0, 1},
        {"one bit at offset 7 clear", {0x7F, 0, 0, 0, 0}, 0, 0},
        {"three bits at offset 2", {0, 0b10110100, 0, 0, 0}, 1, 0b101},
        {"three bits, neighbours ignored", {0, 0b11100011, 0, 0, 0}, 1, 0},
        {"four bits ending at the top bit", {0xA5, 0, 0, 0, 0}, 2, 0xA},
        {"a field past its byte gives the byte's top bits", {0, 0, 0b11000000, 0, 0}, 3, 0b110},
        {"not in the layout: the default", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 4, 6},
        {"route byte 5", {0, 0, 0, 0, 1}, 5, 1},
        {"a bit count above 8", {0, 0, 0, 0xFF, 0}, 6, 0},
        {"an index beyond the table", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 36, 0},
    };
    for (const auto& c : cases) {
        const CLayerRecordField f = Bound(c.bytes, all);
        EXPECT_EQ(f.GetValue(c.attribute), c.value) << c.what;
    }
    uint8_t offset = 0;
    const uint8_t bytes[kRouteByteCount] = {};
    EXPECT_EQ(Bound(bytes, all).GetValue(1, &offset), 0u);
    EXPECT_EQ(offset, 2);
}

TEST_F(RouteFieldTest, UnboundFieldsAndAbsentBytesGiveDefaults)
{
    const uint8_t bytes[kRouteByteCount] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const uint32_t noByte1[kRouteByteCount] = {1, 0, 1, 1, 1};
    const CLayerRecordField partly = Bound(bytes, noByte1);
    EXPECT_EQ(partly.GetValue(1), 5u);
    EXPECT_EQ(partly.GetValue(0), 1u);
    // Without the flag byte's presence the field is unbound: every attribute its default.
    const uint32_t all[kRouteByteCount] = {1, 1, 1, 1, 1};
    CLayerRecordField unbound;
    unbound.Bind(&record_, bytes, all, 0, 0xFF);
    EXPECT_FALSE(unbound.IsBound());
    CLayerRecordField fresh;
    fresh.Init(&record_);
    for (uint32_t a = 0; a < 7; ++a) {
        EXPECT_EQ(unbound.GetValue(a), record_.routeByteTable[a].value) << a;
        EXPECT_EQ(fresh.GetValue(a), record_.routeByteTable[a].value) << a;
    }
    EXPECT_EQ(unbound.SameCellA() + unbound.SameCellB(), 0);
}

TEST_F(RouteFieldTest, FlagByteLevelsAndSameCellBits)
{
    const uint8_t bytes[kRouteByteCount] = {};
    const uint32_t all[kRouteByteCount] = {1, 1, 1, 1, 1};
    const uint8_t flags = 0b11'101'011;
    CLayerRecordField f;
    f.Bind(&record_, bytes, all, 1, flags);
    EXPECT_EQ(f.Level(), 3);
    EXPECT_EQ(f.SecondLevel(), 5);
    EXPECT_EQ(f.SameCellA() + f.SameCellB(), 0);   // the map has no same-cell bits
    record_.sameCellBitsPresent = 1;
    f.Bind(&record_, bytes, all, 1, flags);
    EXPECT_EQ(f.SameCellA(), 1);
    EXPECT_EQ(f.SameCellB(), 1);
}

TEST_F(RouteFieldTest, WritingTheSpeedCategoryThroughTheRoutingSeam)
{
    const uint8_t bytes[kRouteByteCount] = {0xAA, 0xFF, 0, 0, 0};
    const uint32_t onlyFirst[kRouteByteCount] = {1, 0, 0, 0, 0};
    CLayerRecordField f = Bound(bytes, onlyFirst);
    ISegmentAttributes& seam = f;
    EXPECT_EQ(seam.GetValue(CLayerRecordField::kSpeedCategory), 5u);   // byte 1 absent: default
    ASSERT_EQ(seam.SetSpeedCategory(3), 1);
    EXPECT_EQ(seam.GetValue(CLayerRecordField::kSpeedCategory), 3u);
    // Byte 1 came from the map's default, its other bits kept.
    EXPECT_EQ(f.RouteBytes()[1], (0x11 & ~0x1C) | 3 << 2);
    EXPECT_EQ(f.RouteBytes()[0], 0xAA);   // present bytes keep their data
    EXPECT_EQ(seam.SetSpeedCategory(8), 0);   // does not fit three bits
    EXPECT_EQ(seam.GetValue(CLayerRecordField::kSpeedCategory), 3u);
    // A one-bit field at offset 7 can be written.
    ASSERT_EQ(f.SetValue(0, 0), 1);
    EXPECT_EQ(f.GetValue(0), 0u);
    ASSERT_EQ(f.SetValue(2, 0xC), 1);
    EXPECT_EQ(f.GetValue(2), 0xCu);
    EXPECT_EQ(f.SetValue(3, 1), 0);   // past its byte
    EXPECT_EQ(f.SetValue(4, 1), 0);   // not in the layout
}

TEST_F(RouteFieldTest, MainRouteByte)
{
    record_.mainByteTable[0] = Entry(1, 2, 6, 0);
    record_.mainByteTable[1] = Entry(4, 3, RouteAttributeEntry::kNotInLayout, 0);
    const uint8_t byte = 0b10000000;
    CLayerNameField field;
    field.Init(&record_, &byte);
    EXPECT_EQ(field.GetValue(0), 0b10u);
    EXPECT_EQ(field.GetValue(1), 4u);
    field.Init(&record_, nullptr);
    EXPECT_EQ(field.GetValue(0), 1u);
}

TEST(ClassCodes, ThreeBitCodesAcrossByteBoundaries)
{
    // Codes 0..7 then 7..0, packed: 24 bits per 8 codes.
    const uint32_t codes[16] = {0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0};
    uint8_t packed[6] = {};
    for (uint32_t i = 0; i < 16; ++i) {
        const uint32_t bit = 3 * i;
        const uint32_t v = codes[i] << (bit % 8);
        packed[bit / 8] = static_cast<uint8_t>(packed[bit / 8] | v);
        if (bit / 8 + 1 < sizeof packed) {
            packed[bit / 8 + 1] = static_cast<uint8_t>(packed[bit / 8 + 1] | v >> 8);
        }
    }
    for (uint32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(ClassCodeAt(packed, i), codes[i]) << i;
    }
    CPackedNibble n{0xA5, true};
    uint8_t out = 0;
    EXPECT_TRUE(n.Get(&out, true));
    EXPECT_EQ(out, 0xA);
    EXPECT_TRUE(n.Get(&out, false));
    EXPECT_EQ(out, 0x5);
    n.valid = false;
    EXPECT_FALSE(n.Get(&out, true));
    EXPECT_EQ(out, 0);
}

}  // namespace
