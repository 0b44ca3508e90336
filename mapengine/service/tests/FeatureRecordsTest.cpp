// The cursor's records filled from decoder state: texts, byte growth, attribute blocks, icon
// ids and text panels.
#include "CFeatureRecords.h"
#include "DetailDecoders.h"
#include "PackedCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(TextBufferTest, ShorterTextsReuseTheMemoryLongerOnesReplaceIt)
{
    CTextBuffer buffer;
    EXPECT_EQ(buffer.Assign(nullptr), 1);
    EXPECT_STREQ(buffer.c_str(), "");

    ASSERT_EQ(buffer.Assign("abcd"), 1);
    EXPECT_EQ(buffer.Capacity(), 5u);
    ASSERT_EQ(buffer.Assign("xy"), 1);
    EXPECT_STREQ(buffer.c_str(), "xy");
    EXPECT_EQ(buffer.Capacity(), 5u);
    // A text as long as the capacity no longer fits with its terminator.
    ASSERT_EQ(buffer.Assign("12345"), 1);
    EXPECT_STREQ(buffer.c_str(), "12345");
    EXPECT_EQ(buffer.Capacity(), 6u);

    buffer.Clear();
    EXPECT_TRUE(buffer.IsEmpty());
    EXPECT_EQ(buffer.Capacity(), 6u);
}

TEST(ByteBufferTest, GrowsByItsStepWhenFull)
{
    CByteBuffer bytes;
    ASSERT_EQ(bytes.Reserve(3), 1);
    for (uint8_t i = 0; i < 4; ++i) {
        ASSERT_EQ(bytes.Append(i), 1);
    }
    EXPECT_EQ(bytes.Capacity(), 13u);
    EXPECT_EQ(bytes.Count(), 4u);
    EXPECT_EQ(bytes.Data()[3], 3);
    ASSERT_EQ(bytes.Reserve(2), 1);   // never shrinks
    EXPECT_EQ(bytes.Capacity(), 13u);
}

CAttributeBlock Block(std::initializer_list<uint8_t> text, uint32_t pairMode)
{
    CAttributeBlock block{};
    size_t n = 0;
    for (uint8_t b : text) {
        block.text[n++] = b;
    }
    block.textLength = static_cast<uint8_t>(n);
    block.textPresent = n > 0 ? 1 : 0;
    block.pairMode = pairMode;
    block.first = 0x12;
    block.second = 0x34;
    return block;
}

TEST(FeatureExtRecordTest, KeepsTheBlockTextRawAndAsHex)
{
    CFeatureExtRecord record;
    ASSERT_EQ(record.Fill(Block({0x0A, 0xFF, 0x00}, CAttributeBlock::kPairNone)), 1);
    EXPECT_STREQ(record.HexText(), "0AFF00");
    ASSERT_EQ(record.RawCount(), 3);
    EXPECT_EQ(record.RawBytes()[1], 0xFF);
    EXPECT_EQ(record.Flags() & CFeatureExtRecord::kHasText, CFeatureExtRecord::kHasText);
    EXPECT_EQ(record.FirstByte(), 255);   // no pair
    EXPECT_EQ(record.GetMarineType(), CFeatureExtRecord::kNoMarineType);

    // A second fill replaces the first.
    ASSERT_EQ(record.Fill(Block({0x7F}, CAttributeBlock::kPairOrdinary)), 1);
    EXPECT_STREQ(record.HexText(), "7F");
    EXPECT_EQ(record.RawCount(), 1);
    EXPECT_EQ(record.SecondByte(), 0x34);

    record.Reset();
    EXPECT_STREQ(record.HexText(), "");
    EXPECT_EQ(record.RawCount(), 0);
    EXPECT_EQ(record.RawBytes(), nullptr);
}

TEST(FeatureExtRecordTest, PairModesSetTheirBitsAndCopyTheBytes)
{
    struct Case {
        uint32_t mode;
        uint8_t flags;
        uint8_t first;
    };
    const Case cases[] = {
        {CAttributeBlock::kPairNone, 0, 255},
        {CAttributeBlock::kPairOrdinary, CFeatureExtRecord::kPairOrdinary, 0x12},
        {CAttributeBlock::kPairExtended, CFeatureExtRecord::kPairExtendedBit, 0x12},
        {3, CFeatureExtRecord::kPairExtendedBit, 0x12},
    };
    for (const Case& c : cases) {
        CFeatureExtRecord record;
        ASSERT_EQ(record.Fill(Block({}, c.mode)), 1);
        EXPECT_EQ(record.Flags(), c.flags) << c.mode;
        EXPECT_EQ(record.FirstByte(), c.first) << c.mode;
        EXPECT_STREQ(record.HexText(), "");
    }
}

TEST(FeatureExtRecordTest, AStoredLengthPastTheTextAreaIsCutToIt)
{
    CAttributeBlock block = Block({0x01}, CAttributeBlock::kPairNone);
    std::memset(block.text, 0xAB, sizeof block.text);
    block.textLength = 200;
    CFeatureExtRecord record;
    ASSERT_EQ(record.Fill(block), 1);
    EXPECT_EQ(record.RawCount(), CAttributeBlock::kTextBytes);
    EXPECT_EQ(std::strlen(record.HexText()), 2 * CAttributeBlock::kTextBytes);
}

TEST(IconRefRecordTest, NeedsExactlyFourBytes)
{
    const uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05};
    uint32_t id = 0;
    EXPECT_FALSE(CIconRefRecord::IdFromBytes(bytes, 3, &id));
    EXPECT_FALSE(CIconRefRecord::IdFromBytes(bytes, 5, &id));
    EXPECT_FALSE(CIconRefRecord::IdFromBytes(nullptr, 4, &id));
    ASSERT_TRUE(CIconRefRecord::IdFromBytes(bytes, 4, &id));
    uint32_t expected = 0;
    std::memcpy(&expected, bytes, 4);
    EXPECT_EQ(id, expected);
}

TEST(TextPanelRecordTest, CopiesItemsAndBuildsTheirPatterns)
{
    char texts[] = "A\0B\0C";
    CPanelElement elements[] = {
        {&texts[0], -1, 1, 5, 0, 0},
        {&texts[2], -1, 3, 7, 1, 0},
        {&texts[4], 12, 2, 5, 0, 1},
    };
    const uint8_t data[] = {9, 8, 7};
    CPanelItem items[] = {
        {data, 3, elements, 3},
        {nullptr, 0, nullptr, 0},
    };
    const uint8_t nibbles[] = {4, 15};

    CTextPanelRecord record;
    ASSERT_EQ(record.Fill(items, 2, nibbles, 2), 1);
    texts[0] = 'Z';   // the record keeps its own copies
    ASSERT_EQ(record.ItemCount(), 2);
    const CPanelItemCopy* first = record.Item(0);
    EXPECT_STREQ(first->pattern.c_str(), "!A|#B@7^*C%NRef");
    ASSERT_EQ(first->data.Count(), 3u);
    EXPECT_EQ(first->data.Data()[2], 7);
    EXPECT_STREQ(record.Item(1)->pattern.c_str(), "");
    EXPECT_EQ(record.Item(2), nullptr);
    ASSERT_EQ(record.NibbleCount(), 2);
    EXPECT_EQ(record.Nibbles()[1], 15);

    record.Reset();
    EXPECT_EQ(record.ItemCount(), 0);
    EXPECT_FALSE(record.IsValid());
}

TEST(TextPanelRecordTest, MarkersByElementType)
{
    struct Case {
        uint8_t type;
        const char* pattern;
    };
    const Case cases[] = {{0, "?!?x"}, {1, "!x"}, {2, "*x"}, {3, "#x"}, {4, "?x"}, {5, "$x"}};
    for (const Case& c : cases) {
        CPanelElementCopy element;
        element.text = "x";
        element.type = c.type;
        CRefStrStd pattern;
        BuildPanelPattern(&element, 1, &pattern);
        EXPECT_STREQ(pattern.c_str(), c.pattern) << int(c.type);
    }
}

}  // namespace
