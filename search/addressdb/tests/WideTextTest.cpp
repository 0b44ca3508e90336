// Wide-text conversion: the UTF-8 codec against Python's encoder, the code-page conversions,
// the four wide formats, and outputs cut within their capacity.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "DbSortOrders.h"
#include "DbWideText.h"
#include "EngWideFormat.h"

namespace {

#include "collationReference.inc"

const CDbCollation& Composite()
{
    return DbCompositeKeyCollation();
}

TEST(WideTextTest, Utf8EncoderAgreesWithPythonOnTheWholeBasicPlane)
{
    std::vector<char16_t> wide;
    for (uint32_t c = 1; c < 0x10000; ++c) {
        if (c < 0xD800 || c > 0xDFFF) {
            wide.push_back(static_cast<char16_t>(c));
        }
    }
    wide.push_back(0);
    std::vector<char> bytes(wide.size() * 3 + 1);
    char* cursor = bytes.data();
    EXPECT_EQ(Utf8Encode(wide.data(), cursor, false, nullptr), 0u);
    const size_t length = static_cast<size_t>(cursor - bytes.data());
    ASSERT_EQ(length, kRefUtf8Bytes);
    EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(length)), kRefUtf8Crc);

    // And back, one code point at a time.
    bytes[length] = '\0';
    const char* read = bytes.data();
    for (size_t i = 0; i + 1 < wide.size(); ++i) {
        ASSERT_EQ(Utf8Decode(read), wide[i]) << i;
    }
    EXPECT_EQ(Utf8Decode(read), 0u);
}

TEST(WideTextTest, Utf8CodecEdges)
{
    const struct {
        std::string text;
        std::vector<uint32_t> codes;
        size_t consumed;
    } decodes[] = {
        {"\xC3\xA9", {0xE9}, 2},
        {"\xE2\x82\xAC", {0x20AC}, 3},
        {"\xF0\x9F\x98\x80", {0x1F600}, 4},
        {"\xE2", {0}, 1},                   // cut after the lead byte
        {"\xE2\x82", {0}, 2},
        {"\x80" "a", {kDbStrayByte, 'a'}, 2},   // a stray continuation byte moves on by one
        {"", {0}, 0},
    };
    for (const auto& d : decodes) {
        SCOPED_TRACE(testing::PrintToString(d.text));
        const char* cursor = d.text.c_str();
        for (uint32_t code : d.codes) {
            EXPECT_EQ(Utf8Decode(cursor), code);
        }
        EXPECT_EQ(static_cast<size_t>(cursor - d.text.c_str()), d.consumed);
        EXPECT_EQ(Utf8Decode(cursor), 0u);   // the end does not move
        EXPECT_EQ(static_cast<size_t>(cursor - d.text.c_str()), d.consumed);
    }

    char out[8] = {};
    char* cursor = out;
    EXPECT_EQ(Utf8Encode(u"\u00E9", cursor, false, out + 1), 0x00E9u);   // would pass the limit
    EXPECT_EQ(cursor, out);
    EXPECT_EQ(Utf8Encode(u"\u00E9\u20AC", cursor, false, out + 4), 0x20ACu);
    EXPECT_EQ(std::string(out, cursor), "\xC3\xA9");
    cursor = out;
    EXPECT_EQ(Utf8Encode(u"\U0001F600", cursor, false, nullptr), 0u);   // a pair: four bytes
    EXPECT_EQ(std::string(out, cursor), "\xF0\x9F\x98\x80");
}

TEST(WideTextTest, CodePageConversionsMarkMissingCharacters)
{
    char16_t wide[4];
    EXPECT_EQ(NarrowToWide(Composite(), "\x80", SIZE_MAX, wide, 4, 0), 1u);
    EXPECT_EQ(wide[0], 0x20AC);
    EXPECT_EQ(wide[1], 0);
    char narrow[4];
    EXPECT_TRUE(WideToNarrow(Composite(), u"\u20AC", narrow, sizeof narrow, 0));
    EXPECT_STREQ(narrow, "\x80");
    EXPECT_FALSE(WideToNarrow(Composite(), u"a\u0100b", narrow, sizeof narrow, 0));
    EXPECT_STREQ(narrow, "a?b");
    EXPECT_TRUE(WideToNarrowN(Composite(), u"abcdef", 2, narrow, sizeof narrow, 0));
    EXPECT_STREQ(narrow, "ab");
    // Cut by the output: not all of the text arrived.
    EXPECT_FALSE(WideToNarrow(Composite(), u"abcdef", narrow, sizeof narrow, 0));
    EXPECT_STREQ(narrow, "abc");
    for (int b = 1; b < 256; ++b) {
        const char text[2] = {static_cast<char>(b), 0};
        NarrowToWide(Composite(), text, 1, wide, 4, 0);
        EXPECT_EQ(wide[0], kRefCodePage[b]) << b;
    }
}

TEST(WideTextTest, WideFormatsKeepTheirByteLayout)
{
    const struct {
        int format;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {kWideFormatUtf16Le, {0x41, 0x00, 0xAC, 0x20, 0x00, 0x00}},
        {kWideFormatUtf16Be, {0x00, 0x41, 0x20, 0xAC, 0x00, 0x00}},
        {kWideFormatUnit32Le, {0x41, 0x00, 0x00, 0x00, 0xAC, 0x20, 0x00, 0x00, 0, 0, 0, 0}},
        {kWideFormatUnit32Be, {0x00, 0x00, 0x00, 0x41, 0x00, 0x00, 0x20, 0xAC, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        uint8_t out[16];
        std::memset(out, 0xEE, sizeof out);
        EXPECT_EQ(NarrowToWide(Composite(), "A\x80", SIZE_MAX, out, 4, c.format), 2u);
        EXPECT_EQ(std::vector<uint8_t>(out, out + c.bytes.size()), c.bytes);
        char narrow[4];
        EXPECT_TRUE(WideToNarrow(Composite(), out, narrow, sizeof narrow, c.format));
        EXPECT_STREQ(narrow, "A\x80");
        // A single character comes in the format's byte order and goes back in it.
        const bool big = EngWideBigEndian(c.format);
        EXPECT_EQ(Composite().ConvertChar(big ? 0xE900 : 0x00E9, false, false, c.format), big ? 0x4500 : 0x0045);
    }
    // The process-wide setting applies when no format is given.
    SetWideFormat(kWideFormatUnit32Be);
    uint8_t out[8];
    NarrowToWide(Composite(), "A", SIZE_MAX, out, 2);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 8), (std::vector<uint8_t>{0, 0, 0, 0x41, 0, 0, 0, 0}));
    SetWideFormat(7);   // ignored
    EXPECT_EQ(GetWideFormat(), kWideFormatUnit32Be);
    SetWideFormat(kWideFormatUtf16Le);
}

TEST(WideTextTest, NarrowToWideCutsWithinItsCapacity)
{
    char16_t wide[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(NarrowToWide(Composite(), "abcdef", SIZE_MAX, wide, 3, 0), 2u);
    EXPECT_EQ(std::u16string(wide), u"ab");
    EXPECT_EQ(wide[3], u'x');
    EXPECT_EQ(NarrowToWide(Composite(), "abcdef", SIZE_MAX, wide, 0, 0), 0u);
    EXPECT_EQ(NarrowToWideExpanded(Composite(), "abcdef", wide, 4, true, 0), 3u);   // no table: plain
    EXPECT_EQ(std::u16string(wide), u"abc");
}

TEST(WideTextTest, FoldingThroughTheConversionTable)
{
    const struct {
        std::u16string text;
        bool separators;
        bool hyphen;
        std::u16string folded;
        bool complete;
    } cases[] = {
        {u"a-b", false, false, u"A-B", true},
        {u"a-b", false, true, u"A B", true},
        {u"\u00e9t\u00e9", false, false, u"ETE", true},
        {u"\u0153uvre", false, false, u"OUVRE", true},
        {u"a\tb", false, false, u"A\tB", true},
        {u"x\u0100y", false, false, u"X\u0100y", false},   // stops at a character the code page lacks
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text.begin(), c.text.end())));
        std::u16string text = c.text;
        EXPECT_EQ(FoldWide(Composite(), text.data(), c.separators, c.hyphen, 0), c.complete);
        EXPECT_EQ(text, c.folded);
    }
    char text[] = "stra\xDF" "e-1";
    char16_t wide[16];
    EXPECT_TRUE(FoldText(Composite(), text, false, false, wide, 16, 0));
    EXPECT_STREQ(text, "STRASE-1");
    EXPECT_EQ(std::u16string(wide), u"STRASE-1");
    EXPECT_EQ(Composite().ConvertChar(u'\u00e9', false, false, 0), u'E');
    EXPECT_EQ(Composite().ConvertChar(u'-', false, false, 0), u'-');
    EXPECT_EQ(Composite().ConvertChar(u'\u0100', false, false, 0), u'?');
}

}  // namespace
