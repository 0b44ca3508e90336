// The cursor's records filled from decoder state: texts, byte growth, attribute blocks, icon
// ids and text panels.
#include "CCountingEnginePool.h"
#include "CEngLayerRecord.h"
#include "CFeatureRecords.h"
#include "CMarineTypeMap.h"
#include "CSemanticTypeTable.h"
#include "DetailDecoders.h"
#include "EngMemory.h"
#include "IFeatureImages.h"
#include "PackedCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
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

class FakeImages final : public IFeatureImages {
public:
    bool CustomIconEntry(uint32_t layerIndex, uint8_t entry[2]) override
    {
        if (layerIndex >= 2) {
            return false;
        }
        entry[0] = static_cast<uint8_t>(7 + layerIndex);
        entry[1] = 0xEE;
        return true;
    }
    CMediaEntry* FindImage(uint16_t imageRow, const char* text) override
    {
        row = imageRow;
        reference = text;
        return nullptr;
    }
    uint16_t row = 0;
    std::string reference;
};

TEST(IconRefRecordTest, TheImageIsLookedUpByMapNumberAndIconId)
{
    FakeImages images;
    CIconRefRecord::FindIcon(&images, 1, 30, 0x12345678u);
    EXPECT_EQ(images.row, 30);
    EXPECT_EQ(images.reference, "8:305419896");
    // A layer beyond the custom-icon table has map number 255.
    CIconRefRecord::FindIcon(&images, 5, 31, 4);
    EXPECT_EQ(images.reference, "255:4");
    EXPECT_EQ(CIconRefRecord::FindIcon(nullptr, 1, 30, 4), nullptr);
    // Not loaded: no image.
    CIconRefRecord record;
    EXPECT_EQ(record.GetIcon(), nullptr);
}

struct MapDeleter {
    void operator()(CMarineTypeMap* map) const { map->Destroy(); }
};

// A map bound to two layers: layer 0 soundings by its semantic type, layer 1 nothing.
class MarineClassificationTest : public ::testing::Test {
protected:
    using Pool = cvnMapTesting::CCountingEnginePool;
    void SetUp() override
    {
        Pool::Install();
        types_.SetTable(points_, 1, 0);
        layers_[0].semanticType = 7;
        layers_[1].semanticType = CEngLayerRecord::kNoType;
        map_.reset(new CMarineTypeMap);
        ASSERT_NE(map_, nullptr);
        map_->BindFeatureTypes(layers_, 2, classes_, 1, &types_);
    }
    void TearDown() override
    {
        map_.reset();
        MarineSetDepthSettings(MarineDepthSettings{});
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(Pool::live, 0) << "engine pool blocks left over";
    }

    SemanticTypeEntry points_[1] = {{"msounding_point", {0, 0}, 7}};
    CSemanticTypeTable types_;
    CEngLayerRecord layers_[2] = {};
    const int classes_[1] = {1};
    std::unique_ptr<CMarineTypeMap, MapDeleter> map_;
};

TEST_F(MarineClassificationTest, ASoundingGivesItsTypeAndDepthText)
{
    CFeatureExtRecord record;
    const CAttributeBlock block = Block({0x40, 0x7B}, CAttributeBlock::kPairNone);
    ASSERT_EQ(record.Fill(block), 1);
    record.Classify(*map_, CFeaturePos{0, 30, 4, 1}, 11, 0, 3, nullptr, block);
    EXPECT_EQ(record.GetMarineType(), static_cast<uint32_t>(kMarineDepthSpot));
    EXPECT_STREQ(record.MarineTypeName(), "DEPTH_SPT");
    EXPECT_STREQ(record.MarineText(), "123");
    EXPECT_EQ(record.Flags() & (CFeatureExtRecord::kMarineTypeFound | CFeatureExtRecord::kMarineTextFound),
              CFeatureExtRecord::kMarineTypeFound | CFeatureExtRecord::kMarineTextFound);
}

TEST_F(MarineClassificationTest, HandlersThatRefuseAndLayersWithoutTypeGiveNone)
{
    struct Case {
        std::vector<uint8_t> text;
        int32_t layer;
        uint32_t record;
    };
    const Case cases[] = {
        {{0x40, 0x7B, 0x01}, 0, 2},   // a sounding's payload is two bytes
        {{}, 0, 3},                   // no text: the layer's handler gets no payload
        {{0x40, 0x7B}, 1, 4},         // a layer without a marine type
        {{0x40, 0x7B}, -1, 5},        // no layer
    };
    for (const Case& c : cases) {
        CAttributeBlock block{};
        if (!c.text.empty()) {
            std::memcpy(block.text, c.text.data(), c.text.size());
        }
        block.textLength = static_cast<uint8_t>(c.text.size());
        block.textPresent = c.text.empty() ? 0 : 1;
        CFeatureExtRecord record;
        ASSERT_EQ(record.Fill(block), 1);
        record.Classify(*map_, CFeaturePos{0, 30, 4, c.record}, 11, c.layer, 3, nullptr, block);
        EXPECT_EQ(record.GetMarineType(), CFeatureExtRecord::kNoMarineType) << c.record;
        EXPECT_STREQ(record.MarineTypeName(), "") << c.record;
        EXPECT_EQ(record.Flags() & CFeatureExtRecord::kMarineTypeFound, 0) << c.record;
    }
}

TEST_F(MarineClassificationTest, TheRecordClassifiedLastIsNotDecodedAgain)
{
    const CAttributeBlock block = Block({0x40, 0x7B}, CAttributeBlock::kPairNone);
    CFeatureExtRecord first;
    ASSERT_EQ(first.Fill(block), 1);
    first.Classify(*map_, CFeaturePos{0, 30, 4, 1}, 11, 0, 3, nullptr, block);
    ASSERT_EQ(first.GetMarineType(), static_cast<uint32_t>(kMarineDepthSpot));

    // Soundings hidden now: a new decode would refuse, the remembered record still answers.
    MarineDepthSettings hidden;
    hidden.showDepthSpots = 0;
    MarineSetDepthSettings(hidden);
    CFeatureExtRecord again;
    ASSERT_EQ(again.Fill(block), 1);
    again.Classify(*map_, CFeaturePos{0, 30, 4, 1}, 11, 0, 3, nullptr, block);
    EXPECT_EQ(again.GetMarineType(), static_cast<uint32_t>(kMarineDepthSpot));
    // A record number that differs only past 16 bits is another record.
    CFeatureExtRecord far;
    ASSERT_EQ(far.Fill(block), 1);
    far.Classify(*map_, CFeaturePos{0, 30, 4, 0x10001}, 11, 0, 3, nullptr, block);
    EXPECT_EQ(far.GetMarineType(), CFeatureExtRecord::kNoMarineType);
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
