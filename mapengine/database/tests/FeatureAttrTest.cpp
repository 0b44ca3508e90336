#include "CFeatureAttr.h"
#include "CRoutingConfig.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

CFeatureAttributeBlock Block(const std::vector<uint8_t>& extra)
{
    CFeatureAttributeBlock b;
    b.presence = 1;
    for (size_t i = 0; i < extra.size(); ++i) {
        b.data[i] = extra[i];
    }
    b.data[CFeatureAttributeBlock::kLengthByte] = static_cast<uint8_t>(extra.size());
    return b;
}

class FeatureAttrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        config_.approximated.mapIndex = 3;
        CRoutingConfig::SetCurrent(&config_);
    }
    void TearDown() override { CRoutingConfig::SetCurrent(nullptr); }
    CRoutingConfig config_;
};

TEST_F(FeatureAttrTest, LevelRecordsAreBigEndianValuesAtTheEndOfTheItems)
{
    struct {
        const char* what;
        std::vector<uint8_t> extra;
        uint32_t capacity;
        int ok;
        uint32_t count;
        std::vector<uint32_t> items;   // the whole array afterwards, 0 where untouched
    } const cases[] = {
        {"label, one 16-bit and one 32-bit value", {'L', 0x12, 0x34, 0xA1, 0xB2, 0xC3, 0xD4}, 3, 1, 6,
         {0, 0x1234, 0xA1B2C3D4}},
        {"two 32-bit values", {1, 2, 3, 4, 5, 6, 7, 8}, 2, 1, 8, {0x01020304, 0x05060708}},
        {"one 16-bit value", {0xBE, 0xEF}, 1, 1, 2, {0xBEEF}},
        {"only a label", {'L'}, 4, 0, 0, {0, 0, 0, 0}},
        {"no extra bytes", {}, 4, 0, 0, {0, 0, 0, 0}},
        {"more than the items hold", {1, 2, 3, 4, 5, 6, 7, 8}, 1, 0, 0, {0}},
    };
    for (const auto& c : cases) {
        const CFeatureAttributeBlock b = Block(c.extra);
        std::vector<uint32_t> items(c.capacity, 0);
        uint32_t count = 0;
        EXPECT_EQ(CLayerSetReader::ReadLevelRecord(b, 0, items.data(), c.capacity, &count), c.ok) << c.what;
        EXPECT_EQ(count, c.count) << c.what;
        EXPECT_EQ(items, c.items) << c.what;
    }
    uint32_t items[4] = {};
    uint32_t count = 0;
    EXPECT_EQ(CLayerSetReader::ReadLevelRecord(Block({1, 2, 3, 4}), 3, items, 4, &count), 0);   // approximated map
    CFeatureAttributeBlock absent = Block({1, 2, 3, 4});
    absent.presence = 0;
    EXPECT_EQ(CLayerSetReader::ReadLevelRecord(absent, 0, items, 4, &count), 0);
}

TEST_F(FeatureAttrTest, AnExtraLengthPastTheBytesHeldReadsNothing)
{
    // The length byte names 255 bytes, and 84 (past the area, into the length and flag bytes).
    for (uint8_t stored : {uint8_t{255}, uint8_t{84}, uint8_t{81}}) {
        CFeatureAttributeBlock b = Block({});
        b.data[CFeatureAttributeBlock::kLengthByte] = stored;
        std::vector<uint32_t> items(64, 0);
        uint32_t count = 0;
        EXPECT_EQ(CLayerSetReader::ReadLevelRecord(b, 0, items.data(), 64, &count), 0) << int(stored);
        uint8_t label = 0;
        EXPECT_EQ(CFeatureAttr::GetLabelChar(b, &label), 0) << int(stored);
        EXPECT_EQ(CFeatureAttr::ExtraBytes(b).bytes, nullptr);
    }
    // The whole area is still readable.
    CFeatureAttributeBlock full = Block(std::vector<uint8_t>(80, 0x11));
    std::vector<uint32_t> items(20, 0);
    uint32_t count = 0;
    EXPECT_EQ(CLayerSetReader::ReadLevelRecord(full, 0, items.data(), 20, &count), 1);
    EXPECT_EQ(count, 80u);
    EXPECT_EQ(items[0], 0x11111111u);
}

TEST_F(FeatureAttrTest, LabelSymbolAndFlagCharacters)
{
    uint8_t c = 0xFF;
    EXPECT_EQ(CFeatureAttr::GetLabelChar(Block({'A', 1, 2}), &c), 1);
    EXPECT_EQ(c, 'A');
    EXPECT_EQ(CFeatureAttr::GetLabelChar(Block({'A', 1}), &c), 0);   // even length: no label
    // The short length in the flag byte wins when its bit 7 is set.
    CFeatureAttributeBlock shortLength = Block({'B', 1, 2, 3});
    shortLength.data[CFeatureAttributeBlock::kFlagByte] = 0x80 | 3;
    EXPECT_EQ(CFeatureAttr::GetLabelChar(shortLength, &c), 1);
    EXPECT_EQ(c, 'B');

    CFeatureAttributeBlock b = Block({});
    b.data[CFeatureAttributeBlock::kSymbolByte] = 0x0E;
    b.typeWord = 2;
    EXPECT_EQ(CFeatureAttr::GetSymbolChar(b, &c), 1);
    EXPECT_EQ(c, 0x0E);
    b.typeWord = 6;
    EXPECT_EQ(CFeatureAttr::GetSymbolChar(b, &c), 0);
    EXPECT_EQ(c, 0);
    EXPECT_NE(CFeatureAttr::GetFlagCode(b, &c), 0);
    EXPECT_EQ(c, 2);
    b.typeWord = 2;
    EXPECT_EQ(CFeatureAttr::GetFlagCode(b, &c), 0);
    EXPECT_EQ(c, 4);
}

}  // namespace
