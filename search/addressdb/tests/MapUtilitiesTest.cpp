// Attribute values of layers, depth-area classes and route numbers for shields.
#include "CNameGroupTable.h"
#include "DbMapUtilities.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DoublingDecoder final : public IAttributeValueDecoder {
public:
    uint32_t Decode(uint32_t value, uint8_t kind, uint32_t parameter, int16_t* outUnit, int32_t& outType) override
    {
        lastKind = kind;
        lastParameter = parameter;
        if (outUnit != nullptr) {
            *outUnit = 9;
        }
        outType = 77;
        ++calls;
        return value * 2;
    }
    int calls = 0;
    uint8_t lastKind = 0;
    uint32_t lastParameter = 0;
};

class AttributeValueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uint8_t used[4] = {};
        CNameGroupLayer groupLayers[4];
        ASSERT_TRUE(group_.ParseDefinition("STREETS 1 0 (40 41 42)", used, groupLayers, 4, 0, 0, false));
        // Layer 0: type 1 in group 0 with decoder 0; 1: kind 16; 2: type 1 but kind 15; 3: type 0.
        layers_[0] = {1, 0, 0, 0x55, 3, 2};
        layers_[1] = {0, 5, 0xFFFF, 0, 4, CAttributeLayer::kKindTwoByteCode};
        layers_[2] = {1, 0, 0, 0, 5, CAttributeLayer::kKindPlainValue};
        layers_[3] = {0, 0, 0, 0, 6, 2};
        table_.layers = layers_;
        table_.layerCount = 4;
        table_.groups = groups_;
        table_.groupCount = 1;
        table_.decoders = decoders_;
        table_.decoderCount = 1;
    }

    CNameGroupTable group_;
    const CNameGroupTable* groups_[1] = {&group_};
    DoublingDecoder decoder_;
    IAttributeValueDecoder* decoders_[1] = {&decoder_};
    CAttributeLayer layers_[4];
    CAttributeLayers table_;
};

TEST_F(AttributeValueTest, DecodesThroughItemsAndDecoders)
{
    struct Case {
        uint16_t layer;
        uint32_t code;
        uint32_t code2;
        bool raw;
        bool typed;
        bool ok;
        uint32_t value;
        int32_t type;
        int16_t unit;
    };
    const Case cases[] = {
        {0, 1, 0, false, false, true, 41, -1, -1},         // item 1 of the group
        {0, 0x101, 0, false, false, true, 41, -1, -1},     // higher bits of the code are dropped
        {0, 7, 0, false, false, true, 7, -1, -1},          // beyond the items: the code itself
        {0, 2, 0, true, false, true, 2, -1, -1},           // raw
        {0, 2, 0, false, true, true, 84, 77, 9},           // type 1: through the decoder
        {1, 0x12, 0x134, false, false, true, 0x1234, -1, -1},
        {1, 0x12, 0x34, false, true, true, 0x1234, 0, 4},  // kind 16 without a decoder of its record
        {2, 1, 0, false, true, true, 41, 1, 5},            // kind 15 is never decoded
        {3, 2, 0, false, true, true, 42, 0, 6},
        {4, 1, 0, false, true, false, 0, -1, -1},          // no such layer
    };
    for (const Case& c : cases) {
        int32_t type = 123;
        int16_t unit = 123;
        const CDecodedValue got = c.typed ? table_.DecodeValue(&type, &unit, c.layer, c.code, c.code2, c.raw)
                                          : table_.DecodeValue(nullptr, nullptr, c.layer, c.code, c.code2, c.raw);
        EXPECT_EQ(got.ok, c.ok) << c.layer << " " << c.code;
        EXPECT_EQ(got.value, c.value) << c.layer << " " << c.code;
        if (c.typed) {
            EXPECT_EQ(type, c.type) << c.layer << " " << c.code;
            EXPECT_EQ(unit, c.unit) << c.layer << " " << c.code;
        }
    }
    EXPECT_EQ(decoder_.lastParameter, 0x55u);
    EXPECT_EQ(decoder_.lastKind, 2);
}

TEST(DepthSettings, LimitsAndHiddenContours)
{
    CDepthSettings settings;
    EXPECT_EQ(settings.limit2, 20.0);
    EXPECT_EQ(settings.limit4, 10.0);
    settings.SetLimit2(-30.0);
    settings.SetLimit4(-5.0);
    EXPECT_EQ(settings.limit2, 30.0);
    EXPECT_EQ(settings.previousLimit2, 20.0);
    EXPECT_EQ(settings.previousLimit4, 10.0);
    settings.SetLimit1(-100.0);
    settings.SetLimit3(8.0);
    struct Case {
        double depth;
        int32_t mode;
        bool hidden;
    };
    for (const Case& c : {Case{0, 0, true}, Case{5, 0, true}, Case{8, 0, true}, Case{8, 3, false},
                          Case{50, 0, false}, Case{101, 0, true}}) {
        settings.mode = c.mode;
        EXPECT_EQ(settings.IsContourHidden(c.depth), c.hidden) << c.depth << " mode " << c.mode;
    }
    settings.SetLimit1(0);
    EXPECT_TRUE(settings.IsContourHidden(50));

    const CDepthValueFilter always{true, true, 1.0};
    const CDepthValueFilter limit{false, false, 10.0};
    const CDepthValueFilter off{true, false, 10.0};
    EXPECT_TRUE(always.MatchesValue(99));
    EXPECT_TRUE(limit.MatchesValue(10));
    EXPECT_FALSE(limit.MatchesValue(11));
    EXPECT_FALSE(off.MatchesValue(1));
}

TEST(DepthSettings, ClassifiesDepthAreas)
{
    CDepthSettings settings;   // L2 20, L4 10
    struct Case {
        double depth1;
        double depth2;
        bool classified;
        int32_t out;
    };
    const Case cases[] = {
        {5, 0, true, 0},      {kUnknownDepth, 3, true, 1}, {25, 3, false, -1},
        {12, 30, true, 2},    {4, 30, true, 1},            {-2, 1, true, 1},
    };
    for (const Case& c : cases) {
        int32_t out = -1;
        EXPECT_EQ(ClassifyDepthArea(settings, c.depth1, c.depth2, out), c.classified) << c.depth1 << " " << c.depth2;
        EXPECT_EQ(out, c.out) << c.depth1 << " " << c.depth2;
    }
    settings.disabled = true;
    int32_t out = -1;
    EXPECT_FALSE(ClassifyDepthArea(settings, 5, 0, out));
}

TEST(DepthSettings, AdaptiveClassesMoveTheMediumLimits)
{
    struct Case {
        double depth1;
        double depth2;
        bool classified;
        int32_t out;
    };
    const Case cases[] = {
        {5, 0, true, 0},
        {kUnknownDepth, 4, true, 1},
        {25, 30, false, -1},   // L2 <= depth1
        {4, 4, true, 1},       // equal depths, 2 x 4 < 20
        {12, 12, true, 2},     // equal, 24 >= 20 and 12 >= L4
        {8, 3, false, -1},     // depth1 > depth2
        {3, 8, true, 1},
    };
    for (const Case& c : cases) {
        CDepthSettings settings;
        int32_t out = -1;
        EXPECT_EQ(ClassifyDepthAreaAdaptive(settings, c.depth1, c.depth2, out), c.classified)
            << c.depth1 << " " << c.depth2;
        EXPECT_EQ(out, c.out) << c.depth1 << " " << c.depth2;
    }
    CDepthSettings settings;
    settings.limit3 = 40.0;
    int32_t out = -1;
    ASSERT_TRUE(ClassifyDepthAreaAdaptive(settings, 15.0, 25.0, out));
    EXPECT_EQ(out, 2);
    EXPECT_EQ(settings.limit3, 25.0);
    EXPECT_EQ(settings.limit4, 15.0);
    CDepthSettings flat;
    flat.limit2 = 0;
    EXPECT_FALSE(ClassifyDepthAreaAdaptive(flat, 1, 0, out));
}

TEST(RouteNumbers, ShortenForShields)
{
    struct Case {
        uint32_t kind;
        const char* text;
        const char* shortened;
        bool result;
    };
    const Case cases[] = {
        {6, "I-95", "95", true},
        {6, "I-", "I-", false},
        {6, "US", "US", false},
        {6, "HW-7", "7", true},
        {6, "US-HW-12", "-HW-12", true},
        {6, "A1", "A1", false},
        {1, "SR-A12", "A12", true},
        {1, "US 101/102", "101", true},
        {1, "SR-[12", "12", true},       // a bracket is not kept
        {1, "SR 123456789", "1234567", true},
        {1, "MAIN", "MAIN", true},        // no digit: nothing to take away
        {3, "ROUTE 66", "66", true},
        {3, "66 NORTH BYPASS", "66", true},
        {3, "66 N", "66 N", true},
        {3, "A66B123456/7", "66B1234", true},
        {201, "E 1234567890", "1234567", true},
        {5, "I-95", "I-95", false},
        {230, "I-95", "I-95", true},
    };
    for (const Case& c : cases) {
        char text[32];
        std::snprintf(text, sizeof text, "%s", c.text);
        EXPECT_EQ(NormalizeRouteNumber(c.kind, text, nullptr), c.result) << c.kind << " " << c.text;
        EXPECT_STREQ(text, c.shortened) << c.kind << " " << c.text;
    }
}

}  // namespace
