// Splitting configuration values in place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CTokenizer.h"

namespace {

// Tokens taken with the usual reader pattern: optional SkipBlanks, NextToken, RestoreToken.
std::vector<std::string> Split(char* text, const char* separators, bool skipBlanks)
{
    CTokenizer t(text, separators);
    std::vector<std::string> tokens;
    for (int guard = 0; guard < 32; ++guard) {
        if (skipBlanks) {
            t.SkipBlanks();
        }
        if (*t.current == '\0') {
            break;
        }
        tokens.emplace_back(t.NextToken());
        t.RestoreToken();
    }
    return tokens;
}

TEST(CTokenizerTest, SplitsFieldsAndLeavesTextUnchanged)
{
    struct Case {
        const char* text;
        const char* separators;
        bool skipBlanks;
        std::vector<std::string> tokens;
    };
    const Case cases[] = {
        {"3 27 27 -180.5", nullptr, true, {"3", "27", "27", "-180.5"}},
        {"  a\tb\r\nc  ", nullptr, true, {"a", "b", "c"}},
        {"x,,y", ",", false, {"x", "", "y"}},
        {"a;b c", "; ", true, {"a", "b", "c"}},
        {"a b", "", true, {"a b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_EQ(Split(text.data(), c.separators, c.skipBlanks), c.tokens);
        EXPECT_EQ(text, c.text);
    }
}

TEST(CTokenizerTest, SeparatorRules)
{
    std::string text = "x";
    CTokenizer byDefault(text.data());
    CTokenizer comma(text.data(), ",");
    CTokenizer none(text.data(), "");
    struct Case {
        char c;
        int byDefault, comma, none;
    };
    const Case cases[] = {
        {' ', 1, 0, 0}, {'\t', 1, 0, 0}, {'\n', 1, 0, 0}, {'\r', 1, 0, 0},
        {',', 0, 1, 0}, {'a', 0, 0, 0},  {'\0', 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.c));
        EXPECT_EQ(byDefault.IsSeparator(c.c), c.byDefault);
        EXPECT_EQ(comma.IsSeparator(c.c), c.comma);
        EXPECT_EQ(none.IsSeparator(c.c), c.none);
    }

    std::string blanks = " \tz";
    CTokenizer empty(blanks.data(), "");
    EXPECT_EQ(empty.SkipBlanks().current, blanks.data());
    EXPECT_EQ(byDefault.FindSeparator(blanks.data() + 2), nullptr);
    std::string empties;
    EXPECT_EQ(byDefault.FindSeparator(empties.data()), nullptr);
}

TEST(CTokenizerTest, NextTokenAtEndAndForgottenRestore)
{
    std::string text = "ab";
    CTokenizer t(text.data());
    EXPECT_STREQ(t.NextToken(), "ab");
    char* const end = t.current;
    EXPECT_EQ(*end, '\0');
    EXPECT_STREQ(t.NextToken(), "");
    EXPECT_EQ(t.current, end);

    // Without RestoreToken between tokens, no separator of the text is lost.
    std::string fields = "1 2 3";
    CTokenizer f(fields.data());
    EXPECT_STREQ(f.NextToken(), "1");
    EXPECT_STREQ(f.NextToken(), "2");
    f.RestoreToken();
    EXPECT_EQ(fields, "1 2 3");
}

TEST(CTokenizerTest, ReadTokenStopsOnSeparatorAndBoundsTheBuffer)
{
    std::string text = "  a\tb";
    CTokenizer t(text.data());
    char buffer[8];
    EXPECT_EQ(t.ReadToken(buffer, sizeof buffer), 1u);
    EXPECT_STREQ(buffer, "a");
    EXPECT_EQ(*t.current, '\t');
    EXPECT_EQ(t.ReadToken(buffer, sizeof buffer), 1u);
    EXPECT_STREQ(buffer, "b");

    std::string longer = "abcdefgh next";
    CTokenizer l(longer.data());
    char small[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(l.ReadToken(small, sizeof small), 8u);
    EXPECT_STREQ(small, "abc");
    EXPECT_EQ(l.ReadToken(buffer, sizeof buffer), 4u);
    EXPECT_STREQ(buffer, "next");
}

TEST(CTokenizerTest, ReadCharSkipsSeparatorsAndStaysAtTheEnd)
{
    std::string text = " ;x;y";
    CTokenizer t(text.data(), " ;");
    char c = '#';
    t.ReadChar(c);
    EXPECT_EQ(c, 'x');
    t.ReadChar(c);
    EXPECT_EQ(c, 'y');
    const char* end = t.current;
    t.ReadChar(c);
    EXPECT_EQ(c, '\0');
    EXPECT_EQ(t.current, end);   // never past the terminating NUL
}

TEST(CTokenizerTest, ReadUntilNamesBetweenMarks)
{
    struct Case {
        const char* text;
        size_t size;
        std::string stored;
        std::string rest;
    };
    const Case cases[] = {
        {"abc!def", 8, "abc", "def"},
        {"abc", 8, "abc", ""},
        {"!x", 8, "", "x"},
        {"abcdef!g", 3, "abc", "g"},  // an over-long field is still consumed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        CTokenizer t(text.data());
        char buffer[8] = {};
        const size_t stored = t.ReadUntil(buffer, c.size, '!');
        EXPECT_EQ(std::string(buffer, stored), c.stored);
        EXPECT_EQ(std::string(t.current), c.rest);
    }
}

TEST(CTokenizerTest, ReadUInt)
{
    struct Case {
        const char* token;
        int result;
        uint32_t value;
    };
    const Case cases[] = {
        {"0", 1, 0},   {"  42", 1, 42}, {"4294967295", 1, 4294967295u}, {"4294967296", 0, 0},
        {"-1", 0, 0},  {"12x", 0, 0},   {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        std::string text = c.token;
        CTokenizer t(text.data());
        uint32_t value = 7;
        EXPECT_EQ(t.ReadUInt(value), c.result);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(text, c.token);
    }

    std::string pair = "17 300";
    CTokenizer t(pair.data());
    uint32_t a = 0, b = 0;
    EXPECT_EQ(t.ReadUInt(a), 1);
    EXPECT_EQ(t.ReadUInt(b), 1);
    EXPECT_EQ(a, 17u);
    EXPECT_EQ(b, 300u);
    EXPECT_EQ(pair, "17 300");
}

TEST(CTokenizerTest, ReadIntAndReadDoubleTakeTheNumberAtATokensStart)
{
    struct Case {
        const char* token;
        int intResult;
        int32_t intValue;
        int doubleResult;
        double doubleValue;
    };
    const Case cases[] = {
        {"  -180.008423", 1, -180, 1, -180.008423},
        {"+12.5e2", 1, 12, 1, 1250.0},
        {"7x", 1, 7, 1, 7.0},
        {".5", 0, 0, 1, 0.5},
        {"99999999999", 1, INT32_MAX, 1, 99999999999.0},
        {"-99999999999", 1, INT32_MIN, 1, -99999999999.0},
        {"inf", 0, 0, 0, 0.0},
        {"nan", 0, 0, 0, 0.0},
        {"1e999", 1, 1, 0, 0.0},
        {"-", 0, 0, 0, 0.0},
        {"abc", 0, 0, 0, 0.0},
        {"", 0, 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        std::string text = c.token;
        int32_t i = 3;
        double d = 3.0;
        CTokenizer forInt(text.data());
        EXPECT_EQ(forInt.ReadInt(i), c.intResult);
        EXPECT_EQ(i, c.intValue);
        CTokenizer forDouble(text.data());
        EXPECT_EQ(forDouble.ReadDouble(d), c.doubleResult);
        EXPECT_EQ(d, c.doubleValue);
        EXPECT_EQ(text, c.token);
    }

    // Consecutive numbers; an exhausted text reads as 0.
    std::string values = "3 27 -84.467216";
    CTokenizer t(values.data());
    int32_t count = 0, x = 0;
    double latitude = 0, missing = 1;
    EXPECT_EQ(t.ReadInt(count), 1);
    EXPECT_EQ(t.ReadInt(x), 1);
    EXPECT_EQ(t.ReadDouble(latitude), 1);
    EXPECT_EQ(t.ReadDouble(missing), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(x, 27);
    EXPECT_EQ(latitude, -84.467216);
    EXPECT_EQ(missing, 0.0);
}

}  // namespace
