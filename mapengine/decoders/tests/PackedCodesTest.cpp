// The shared record codes at a decoder's read position: attribute blocks and feature codes,
// coordinate streams, link ends and tails, and records too short for what they announce.
#include "PackedCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kBody = 20;

// A decoder positioned at the body of a record holding body, with the given box.
struct Record {
    explicit Record(const std::vector<int>& body, std::vector<int32_t> box = {100, 200, 300, 400})
    {
        bytes.assign(kBody, 0);
        for (int b : body) {
            bytes.push_back(static_cast<uint8_t>(b));
        }
        d.record = bytes.data();
        d.recordSize = static_cast<uint16_t>(bytes.size());
        d.readOffset = kBody;
        d.key.recordIndex = 0x1234;
        for (int i = 0; i < 4; ++i) {
            d.box[i] = box[i];
        }
    }
    uint32_t Consumed() const { return d.readOffset - kBody; }

    std::vector<uint8_t> bytes;
    CRecordDecoder d{};
};

std::vector<int> Text(const std::string& s)
{
    return std::vector<int>(s.begin(), s.end());
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(AttributeBlockTest, MarkersSelectCodePairAndText)
{
    struct Case {
        const char* name;
        uint8_t marker;
        std::vector<int> bytes;
        uint16_t consumed;
        uint32_t code;
        uint32_t pairMode;
        uint8_t first, second;
        std::string text;   // empty: no text
    };
    const std::string eighty(80, 't');
    const Case cases[] = {
        {"pair", 249, {5, 10, 99}, 2, kNoFeatureCode, 1, 5, 10, ""},
        {"pair falling", 249, {10, 5}, 2, kNoFeatureCode, 2, 10, 5, ""},
        {"pair with a high second byte", 249, {5, 200}, 2, kNoFeatureCode, 2, 5, 200, ""},
        {"equal pair", 249, {7, 7}, 2, kNoFeatureCode, 1, 7, 7, ""},
        {"pair cut off", 249, {5}, 0, kNoFeatureCode, 0, 0, 0, ""},
        {"code and pair", 250, {0x78, 0x56, 0x34, 0x12, 1, 2}, 6, 0x12345678u, 1, 1, 2, ""},
        {"code needs five bytes", 250, {1, 2, 3, 4}, 0, kNoFeatureCode, 0, 0, 0, ""},
        {"code, pair cut off", 250, {1, 2, 3, 4, 9}, 4, 0x04030201u, 0, 0, 0, ""},
        {"text takes the rest", 251, Text("Main St"), 7, kNoFeatureCode, 0, 0, 0, "Main St"},
        {"text of 80 bytes", 251, Text(eighty), 80, kNoFeatureCode, 0, 0, 0, eighty},
        {"text of 81 bytes dropped", 251, Text(eighty + "u"), 0, kNoFeatureCode, 0, 0, 0, ""},
        {"code and text", 252, Join({0xFF, 0xFF, 0xFF, 0xFF}, Text("x")), 5, 0xFFFFFFFFu, 0, 0, 0, "x"},
        {"code and empty text", 252, {1, 0, 2, 0, 3}, 5, 0x00020001u, 0, 0, 0, "\x03"},
        {"pair and text", 253, Join({3, 4}, Text("ab")), 4, kNoFeatureCode, 1, 3, 4, "ab"},
        {"pair, no text left", 253, {3, 4}, 2, kNoFeatureCode, 1, 3, 4, ""},
        {"all three", 254, Join({1, 0, 0, 0, 9, 8}, Text("hi")), 8, 1, 2, 9, 8, "hi"},
        {"all three in 4 bytes", 254, {1, 2, 3, 4}, 0, kNoFeatureCode, 0, 0, 0, ""},
        {"code-only marker 248", 248, {1, 0, 0, 0, 0}, 4, 1, 0, 0, 0, ""},
        {"marker 247 reads nothing", 247, {1, 2, 3, 4, 5}, 0, kNoFeatureCode, 0, 0, 0, ""},
        {"marker 255 reads nothing", 255, {1, 2, 3, 4, 5}, 0, kNoFeatureCode, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> source(c.bytes.begin(), c.bytes.end());
        CAttributeBlock block;
        std::memset(&block, 0xEE, sizeof block);
        uint32_t code = 0;
        EXPECT_EQ(ReadAttributeBlock(source.data(), static_cast<uint32_t>(source.size()), c.marker, &block, &code, -7),
                  c.consumed)
            << c.name;
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(block.key, -7) << c.name;
        EXPECT_EQ(block.pairMode, c.pairMode) << c.name;
        EXPECT_EQ(block.first, c.first) << c.name;
        EXPECT_EQ(block.second, c.second) << c.name;
        EXPECT_EQ(block.textPresent, c.text.empty() ? 0u : 1u) << c.name;
        EXPECT_EQ(block.textLength, c.text.size()) << c.name;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.text), block.textPresent ? block.textLength : 0),
                  c.text)
            << c.name;
    }
}

TEST(FeatureCodeTest, PlainMarkersTakeWhatRemains)
{
    struct Case {
        const char* name;
        uint8_t marker;
        std::vector<int> rest;
        uint32_t code;
        uint32_t consumed;
    };
    const Case cases[] = {
        {"one byte left", 7, {1}, kNoFeatureCode, 0},
        {"nothing left", 7, {}, kNoFeatureCode, 0},
        {"two bytes", 7, {0x34, 0x12}, 0x07001234u, 2},
        {"three bytes", 7, {0x34, 0x12, 0x99}, 0x07001234u, 2},
        {"four bytes, the high byte of hi dropped", 7, {0x34, 0x12, 0x56, 0xAB}, 0x07561234u, 4},
        {"marker 248 is plain", 248, {0x01, 0x00, 0x02, 0x00, 0x55}, 0xF8020001u, 4},
        {"marker 255 is plain", 255, {0xFF, 0xFF}, 0xFF00FFFFu, 2},
        {"marker 249 reads a pair", 249, {5, 200}, kNoFeatureCode, 2},
        {"marker 254 with a code", 254, {4, 3, 2, 1, 0, 1}, 0x01020304u, 6},
    };
    for (const Case& c : cases) {
        Record r(c.rest);
        CAttributeBlock block{};
        uint32_t code = 0;
        ReadFeatureCode(&r.d, c.marker, &block, &code);
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(r.Consumed(), c.consumed) << c.name;
        EXPECT_EQ(r.d.failed, 0u) << c.name;
        if (c.marker == 249) {
            EXPECT_EQ(block.pairMode, CAttributeBlock::kPairExtended);
            EXPECT_EQ(block.key, 0x1234);
        }
    }
}

// What the record's readers see of a block: an extended pair's second byte as the flag byte
// (label bit 6, value offset bits 0-4 with bit 5), the text as the attribute area; an ordinary
// pair, a plain code or no pair leaves the record without a flag byte.
TEST(FeatureCodeTest, AnExtendedPairIsTheRecordsFlagByte)
{
    struct Case {
        const char* name;
        uint8_t marker;
        std::vector<int> rest;
        bool flagPresent;
        uint8_t flags;
        std::string area;   // the area's first bytes
    };
    const Case cases[] = {
        {"code and label pair", 250, {9, 0, 0, 0, 0xFF, 0x40}, true, 0x40, ""},
        {"pair of a high second byte", 249, {5, 200}, true, 200, ""},
        {"ordinary pair", 249, {5, 10}, false, 0, ""},
        {"equal pair", 250, {9, 0, 0, 0, 7, 7}, false, 0, ""},
        {"pair cut off", 250, {9, 0, 0, 0, 0xFF}, false, 0, ""},
        {"plain code", 7, {0x34, 0x12, 0x56, 0x00}, false, 0, ""},
        {"value in the text", 254, Join({1, 0, 0, 0, 0xFF, 0x21}, {0x00, 0x2A, 0x00}), true, 0x21, std::string("\0*\0", 3)},
        {"text without pair", 251, Text("Main St"), false, 0, "Main St"},
    };
    for (const Case& c : cases) {
        Record r(c.rest);
        CAttributeBlock block{};
        uint32_t code = 0;
        ReadFeatureCode(&r.d, c.marker, &block, &code);
        EXPECT_EQ((r.d.attributes.mask & 0x02) != 0, c.flagPresent) << c.name;
        EXPECT_EQ(r.d.attributes.flags, c.flags) << c.name;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.d.attributes.area), c.area.size()), c.area) << c.name;
    }
}

TEST(CoordinateStreamTest, FirstPointModes)
{
    struct Case {
        int mode;
        std::vector<int> bytes;
        GeoMapPoint point;
        uint32_t consumed;
    };
    const Case cases[] = {
        {0, {0xFF, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0}, {-1, 5}, 8},
        {1, {0xFF, 0xFF, 2, 0}, {100 + 0xFFFF, 202}, 4},
        {2, {250, 3}, {350, 203}, 2},
        {3, {}, {100, 200}, 0},
    };
    for (const Case& c : cases) {
        Record r(c.bytes);
        GeoMapPoint p{};
        ReadFirstPoint(&r.d, c.mode, &p);
        EXPECT_EQ(p.x, c.point.x) << c.mode;
        EXPECT_EQ(p.y, c.point.y) << c.mode;
        EXPECT_EQ(r.Consumed(), c.consumed) << c.mode;
        EXPECT_EQ(r.d.failed, 0u);
        // One byte short: the error flag, nothing read.
        if (c.consumed > 0) {
            Record cut(std::vector<int>(c.bytes.begin(), c.bytes.end() - 1));
            GeoMapPoint q{7, 7};
            ReadFirstPoint(&cut.d, c.mode, &q);
            EXPECT_EQ(cut.d.failed, 1u) << c.mode;
            EXPECT_EQ(q.x, 7);
            EXPECT_EQ(cut.Consumed(), 0u);
        }
    }
}

TEST(CoordinateStreamTest, DeltaRunFormsAndEscapes)
{
    struct Case {
        const char* name;
        bool escapes;
        uint32_t count;
        std::vector<int> bytes;
        std::vector<GeoMapPoint> points;   // empty: error
        uint32_t consumed;
    };
    const Case cases[] = {
        {"8-bit deltas", true, 2, {1, 0xFF, 0x80, 0x7F}, {{11, 19}, {-117, 146}}, 4},
        {"zero start without escapes is a zero delta", false, 2, {0, 0, 0, 0}, {{10, 20}, {10, 20}}, 4},
        {"16-bit deltas", true, 2, {0, 0, 0x00, 0x01, 0xFF, 0xFF, 0x00, 0x80, 1, 0}, {{266, 19}, {-32502, 20}}, 10},
        {"absolute points", true, 1, {0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}, {{7, -2}}, 14},
        {"empty run reads nothing", true, 0, {0, 0, 0, 0}, {}, 0},
        {"8-bit run cut short", true, 2, {1, 2, 3}, {}, 0},
        {"16-bit run cut short", true, 1, {0, 0, 1, 2, 3}, {}, 2},
    };
    for (const Case& c : cases) {
        Record r(c.bytes);
        std::vector<GeoMapPoint> out(c.count + 1, GeoMapPoint{-9, -9});
        ReadDeltaPoints(&r.d, GeoMapPoint{10, 20}, c.count, c.escapes, out.data());
        const bool expectError = c.points.empty() && c.count > 0;
        EXPECT_EQ(r.d.failed, expectError ? 1u : 0u) << c.name;
        EXPECT_EQ(r.Consumed(), c.consumed) << c.name;
        for (size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_EQ(out[i].x, c.points[i].x) << c.name << " " << i;
            EXPECT_EQ(out[i].y, c.points[i].y) << c.name << " " << i;
        }
        EXPECT_EQ(out[c.count].x, -9) << c.name << ": nothing written past the run";
    }
}

TEST(LinkEndsTest, CornerCodesAndShortRemainders)
{
    const std::vector<int32_t> box = {-5, 10, 50, 90};
    struct Case {
        const char* name;
        std::vector<int> bytes;
        uint32_t linkId;
        GeoMapPoint first, last;
        uint32_t consumed;
        uint32_t failed;
    };
    const Case cases[] = {
        {"corner 0", {0x01, 0, 0, 0x00, 9}, 1, {-5, 10}, {50, 90}, 4, 0},
        {"corner 1", {0x02, 0, 0, 0x40, 9}, 2, {50, 10}, {-5, 90}, 4, 0},
        {"corner 2", {0xFF, 0xFF, 0xFF, 0xBF, 9}, 0x3FFFFFFF, {-5, 90}, {50, 10}, 4, 0},
        {"corner 3", {0x03, 0, 0, 0xC0, 9}, 3, {50, 90}, {-5, 10}, 4, 0},
        {"exactly four bytes are not read", {0x03, 0, 0, 0xC0}, 0, {-5, 10}, {50, 90}, 4, 0},
        {"three bytes do not fit", {0x03, 0, 0}, 0, {-5, 10}, {50, 90}, 0, 1},
    };
    for (const Case& c : cases) {
        Record r(c.bytes, box);
        CLinkEnds ends;
        ReadLinkEnds(&r.d, &ends);
        EXPECT_EQ(ends.linkId, c.linkId) << c.name;
        EXPECT_EQ(ends.idAsRead, c.linkId) << c.name;
        EXPECT_EQ(ends.first.x, c.first.x) << c.name;
        EXPECT_EQ(ends.first.y, c.first.y) << c.name;
        EXPECT_EQ(ends.last.x, c.last.x) << c.name;
        EXPECT_EQ(ends.last.y, c.last.y) << c.name;
        EXPECT_EQ(r.Consumed(), c.consumed) << c.name;
        EXPECT_EQ(r.d.failed, c.failed) << c.name;
        // The bytes left never wrap: a later field finds nothing.
        CLinkTail tail;
        ReadShortTail(&r.d, &tail);
        EXPECT_EQ(r.d.failed, c.bytes.size() >= 9 ? 0u : 1u) << c.name;
    }
}

TEST(LinkTailTest, TailChoiceByBytesLeftAndByForm)
{
    const std::vector<int> shortTail = {1, 2, 3, 250, 0xAB};   // class 2, high 5, low 3
    std::vector<int> longTail = {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 4, 0, 0, 0, 0x45, 0x0B};
    std::vector<int> wordFirst = {0x45, 0x0B, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 4, 0, 0, 0};
    struct Case {
        const char* name;
        std::vector<int> bytes;
        uint8_t linkDetail;
        int plain, extended, classWordFirst;
        bool failed;
        uint8_t shortFlag;
        std::vector<int32_t> values;
        uint8_t classCode, low, high;
    };
    auto padded = [](std::vector<int> v, size_t n) {
        v.resize(n, 0);
        return v;
    };
    const Case cases[] = {
        {"5 bytes: short", shortTail, 0, 0, 0, 0, false, 1, {1, 2, 3, 250}, 2, 3, 5},
        {"11 bytes: short", padded(shortTail, 11), 0, 1, 1, 0, false, 1, {1, 2, 3, 250}, 2, 3, 5},
        {"18 bytes: long", longTail, 0, 0, 0, 0, false, 0, {1, -1, 3, 4}, 2, 5, 26},
        {"24 bytes: long", padded(longTail, 24), 3, 1, 0, 1, false, 0, {1, -1, 3, 4}, 2, 5, 26},
        {"17 bytes: error", padded(longTail, 17), 0, 0, 0, 0, true, 0, {}, 0, 0, 0},
        {"4 bytes: error", {1, 2, 3, 4}, 0, 0, 0, 0, true, 0, {}, 0, 0, 0},
        {"12 bytes: error", padded(shortTail, 12), 0, 0, 0, 0, true, 0, {}, 0, 0, 0},
        {"261 bytes count as 5", padded(shortTail, 261), 0, 0, 0, 0, false, 1, {1, 2, 3, 250}, 2, 3, 5},
        {"extended short", padded(shortTail, 30), 1, 0, 0, 0, false, 1, {1, 2, 3, 250}, 2, 3, 5},
        {"extended long, class word first", wordFirst, 1, 0, 1, 1, false, 0, {1, -1, 3, 4}, 2, 5, 26},
        {"extended long, values first", longTail, 1, 0, 1, 0, false, 0, {1, -1, 3, 4}, 2, 5, 26},
        {"extended long that does not fit", padded(longTail, 17), 1, 0, 1, 0, true, 0, {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Record r(c.bytes);
        CLinkTail tail;
        ChooseTail(&r.d, &tail, c.linkDetail, c.plain, c.extended, c.classWordFirst);
        EXPECT_EQ(r.d.failed, c.failed ? 1u : 0u) << c.name;
        if (c.failed) {
            EXPECT_EQ(r.Consumed(), 0u) << c.name;
            continue;
        }
        EXPECT_EQ(tail.shortTail, c.shortFlag) << c.name;
        EXPECT_EQ(r.Consumed(), c.shortFlag ? 5u : 18u) << c.name;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(tail.values[i], c.values[i]) << c.name << " " << i;
        }
        EXPECT_EQ(tail.classCode, c.classCode) << c.name;
        EXPECT_EQ(tail.lowValue, c.low) << c.name;
        EXPECT_EQ(tail.highValue, c.high) << c.name;
    }
}

}  // namespace
