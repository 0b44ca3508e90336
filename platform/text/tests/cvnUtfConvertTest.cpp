#include "cvnUtfConvert.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// The expectations come from glibc's iconv, called here on the same input.

namespace {

struct Outcome {
    int result;       // our result codes: 0 converted, 1 source exhausted, 3 illegal
    size_t consumed;  // source units before the cursor
    std::string out;  // bytes produced
};

Outcome Iconv(const char* from, const char* to, const void* input, size_t inputBytes, size_t unitBytes)
{
    iconv_t cd = iconv_open(to, from);
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string out(inputBytes * 4 + 16, '\0');
    char* in = const_cast<char*>(static_cast<const char*>(input));
    size_t inLeft = inputBytes;
    char* target = out.data();
    size_t outLeft = out.size();
    Outcome outcome{cvnConversionOk, 0, {}};
    if (iconv(cd, &in, &inLeft, &target, &outLeft) == static_cast<size_t>(-1))
        outcome.result = errno == EINVAL ? cvnSourceExhausted : cvnSourceIllegal;
    iconv_close(cd);
    outcome.consumed = (inputBytes - inLeft) / unitBytes;
    outcome.out.assign(out.data(), static_cast<size_t>(target - out.data()));
    return outcome;
}

Outcome FromUtf8(const std::string& input, bool lenient)
{
    std::vector<char16_t> target(input.size() + 1);
    const char* source = input.data();
    char16_t* out = target.data();
    Outcome outcome;
    outcome.result =
        cvnConvertUtf8ToUtf16(&source, input.data() + input.size(), &out, target.data() + target.size(), lenient);
    outcome.consumed = static_cast<size_t>(source - input.data());
    outcome.out.assign(reinterpret_cast<const char*>(target.data()), static_cast<size_t>(out - target.data()) * 2);
    return outcome;
}

Outcome FromUtf16(const std::u16string& input, bool lenient, size_t targetBytes = 0)
{
    const size_t size = targetBytes != 0 ? targetBytes : input.size() * 3 + 1;
    std::vector<char> target(size);
    const char16_t* source = input.data();
    char* out = target.data();
    Outcome outcome;
    outcome.result = cvnConvertUtf16ToUtf8(&source, input.data() + input.size(), &out, target.data() + size, lenient);
    outcome.consumed = static_cast<size_t>(source - input.data());
    outcome.out.assign(target.data(), static_cast<size_t>(out - target.data()));
    return outcome;
}

std::string Hex(const std::string& bytes)
{
    std::string text;
    char buffer[4];
    for (unsigned char b : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X ", b);
        text += buffer;
    }
    return text;
}

void ExpectSame(const Outcome& ours, const Outcome& reference)
{
    EXPECT_EQ(ours.result, reference.result);
    EXPECT_EQ(ours.consumed, reference.consumed) << "source cursor";
    EXPECT_EQ(Hex(ours.out), Hex(reference.out));
}

TEST(UtfConvert, Utf8ToUtf16MatchesIconvInBothModes)
{
    const std::string cases[] = {
        "",
        "plain ASCII",
        "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF \xEF\xBF\xBF",
        "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80",  // boundaries of each length
        "A\x80" "B",            // lone trail byte
        "\xC0\x80",             // overlong two-byte forms
        "\xC1\xBF",
        "\xE0\x80\x80",         // overlong three-byte forms
        "\xE0\x9F\xBF",
        "\xF0\x80\x80\x80",     // overlong four-byte forms
        "\xF0\x8F\xBF\xBF",
        "x\xED\xA0\x80",        // encoded surrogates
        "\xED\xBF\xBF",
        "\xF4\x90\x80\x80",     // above U+10FFFF
        "\xF5\x80\x80\x80",
        "\xF8\x88\x80\x80\x80", // five- and six-byte forms, lead bytes that never occur
        "\xFC\x84\x80\x80\x80\x80",
        "\xFE",
        "\xFF",
        "\xE2\x28\xA1",         // bad trail bytes
        "\xC3\x28",
        "\xF0\x9F\x98\x41",
        "ok\xE2\x82",           // sequences cut by the source end
        "\xF0\x9F\x98",
        "\xC3",
        "\xE0\x80",
    };
    for (const std::string& input : cases) {
        SCOPED_TRACE(Hex(input));
        const Outcome reference = Iconv("UTF-8", "UTF-16LE", input.data(), input.size(), 1);
        for (bool lenient : {false, true}) {
            SCOPED_TRACE(lenient ? "lenient" : "strict");
            ExpectSame(FromUtf8(input, lenient), reference);
        }
    }
}

TEST(UtfConvert, LeadBytesAboveF4AreIllegalEvenWhenCut)
{
    // iconv reports these as incomplete; no continuation could make them legal.
    for (const std::string& input : {std::string("\xF5\x80"), std::string("\xF7"), std::string("a\xFB\x80\x80")}) {
        SCOPED_TRACE(Hex(input));
        const Outcome ours = FromUtf8(input, false);
        EXPECT_EQ(ours.result, cvnSourceIllegal);
        EXPECT_EQ(ours.consumed, input[0] == 'a' ? 1u : 0u);
    }
}

TEST(UtfConvert, Utf16ToUtf8StrictMatchesIconv)
{
    const std::u16string cases[] = {
        u"",
        u"plain ASCII",
        u"\u00E9t\u00E9 \u20AC \U0001F600 \U0010FFFF \uFFFF \u0080\u07FF\u0800",
        std::u16string(u"A") + char16_t(0xD800),                        // high surrogate cut by the end
        std::u16string(u"A") + char16_t(0xDC00) + u"B",                 // lone low surrogate
        std::u16string(u"A") + char16_t(0xD83D) + u"B",                 // high surrogate without its low
        std::u16string(1, char16_t(0xDE00)) + char16_t(0xD83D),         // pair in the wrong order
        std::u16string(1, char16_t(0xD83D)) + char16_t(0xD83D) + char16_t(0xDE00),
    };
    for (const std::u16string& input : cases) {
        SCOPED_TRACE(Hex(std::string(reinterpret_cast<const char*>(input.data()), input.size() * 2)));
        ExpectSame(FromUtf16(input, false), Iconv("UTF-16LE", "UTF-8", input.data(), input.size() * 2, 2));
    }
}

TEST(UtfConvert, Utf16ToUtf8LenientEncodesUnpairedSurrogates)
{
    struct Case {
        std::u16string input;
        int result;
        size_t consumed;
        std::string out;
    };
    const Case cases[] = {
        {std::u16string(1, char16_t(0xD800)) + u"A", cvnConversionOk, 2, "\xED\xA0\x80" "A"},
        {std::u16string(1, char16_t(0xDC00)), cvnConversionOk, 1, "\xED\xB0\x80"},
        {std::u16string(1, char16_t(0xDBFF)) + char16_t(0xDBFF) + char16_t(0xDFFF), cvnConversionOk, 3,
         "\xED\xAF\xBF\xF4\x8F\xBF\xBF"},
        // A high surrogate at the end may still be completed by the next buffer.
        {std::u16string(u"A") + char16_t(0xD800), cvnSourceExhausted, 1, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.out));
        const Outcome ours = FromUtf16(c.input, true);
        EXPECT_EQ(ours.result, c.result);
        EXPECT_EQ(ours.consumed, c.consumed);
        EXPECT_EQ(Hex(ours.out), Hex(c.out));
    }
}

TEST(UtfConvert, TargetExhaustedLeavesTheSourceBeforeTheCharacter)
{
    struct Case16 {
        std::u16string input;
        size_t targetBytes;
        size_t consumed;
        std::string out;
    };
    const Case16 to8[] = {
        {u"A\u20AC", 3, 1, "A"},        // the euro sign needs 3 bytes, 2 are left
        {u"\U0001F600", 3, 0, ""},      // a pair needs 4
        {u"\u00E9\u00E9", 3, 1, "\xC3\xA9"},
    };
    for (const Case16& c : to8) {
        const Outcome ours = FromUtf16(c.input, false, c.targetBytes);
        EXPECT_EQ(ours.result, cvnTargetExhausted);
        EXPECT_EQ(ours.consumed, c.consumed);
        EXPECT_EQ(Hex(ours.out), Hex(c.out));
    }

    struct Case8 {
        std::string input;
        size_t targetUnits;
        size_t consumed;
        std::u16string out;
    };
    const Case8 to16[] = {
        {"A\xF0\x9F\x98\x80", 2, 1, u"A"},  // the pair needs two units, one is left
        {"AB", 1, 1, u"A"},
        {"\xE2\x82\xAC" "x", 1, 3, u"\u20AC"},
    };
    for (const Case8& c : to16) {
        std::vector<char16_t> target(c.targetUnits);
        const char* source = c.input.data();
        char16_t* out = target.data();
        EXPECT_EQ(cvnConvertUtf8ToUtf16(&source, c.input.data() + c.input.size(), &out, target.data() + target.size(), false),
                  cvnTargetExhausted);
        EXPECT_EQ(static_cast<size_t>(source - c.input.data()), c.consumed);
        EXPECT_EQ(std::u16string(target.data(), out), c.out);
    }
}

TEST(UtfConvert, IsLegalUtf8)
{
    struct Case {
        const char* bytes;
        int length;
        int legal;
    };
    const Case cases[] = {
        {"A", 1, 1},           {"\x7F", 1, 1},         {"\x80", 1, 0},         {"\xC1", 1, 0},
        {"\xC2\x80", 2, 1},    {"\xC1\xBF", 2, 0},     {"\xC2\x7F", 2, 0},     {"\xC2\xC0", 2, 0},
        {"\xE0\xA0\x80", 3, 1}, {"\xE0\x9F\xBF", 3, 0}, {"\xED\x9F\xBF", 3, 1}, {"\xED\xA0\x80", 3, 0},
        {"\xEF\xBF\xBF", 3, 1}, {"\xF0\x90\x80\x80", 4, 1}, {"\xF0\x8F\xBF\xBF", 4, 0},
        {"\xF4\x8F\xBF\xBF", 4, 1}, {"\xF4\x90\x80\x80", 4, 0}, {"\xF5\x80\x80\x80", 4, 0},
        {"A\x80", 2, 0},       // the lead byte says one byte
        {"\xC3\xA9", 1, 0},    // the lead byte says two
        {"\xE2\x82\xAC", 2, 0},
        {"A", 0, 0},           {"\xF0\x90\x80\x80\x80", 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(std::string(c.bytes, static_cast<size_t>(std::max(c.length, 1)))));
        EXPECT_EQ(cvnIsLegalUtf8(c.bytes, c.length), c.legal);
    }
}

// Every scalar value, converted both ways in one buffer, against iconv.
TEST(UtfConvert, EveryScalarValueRoundTripsLikeIconv)
{
    std::u16string all;
    for (uint32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        if (c < 0x10000) {
            all += static_cast<char16_t>(c);
        } else {
            all += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            all += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    const Outcome utf8 = FromUtf16(all, false);
    ASSERT_EQ(utf8.result, cvnConversionOk);
    const Outcome reference = Iconv("UTF-16LE", "UTF-8", all.data(), all.size() * 2, 2);
    ASSERT_EQ(reference.result, cvnConversionOk);
    EXPECT_TRUE(utf8.out == reference.out);

    const Outcome back = FromUtf8(utf8.out, false);
    ASSERT_EQ(back.result, cvnConversionOk);
    EXPECT_TRUE(back.out == std::string(reinterpret_cast<const char*>(all.data()), all.size() * 2));
}

}  // namespace
