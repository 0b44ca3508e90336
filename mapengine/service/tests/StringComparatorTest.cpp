// The string comparator: it steps through UTF-8 texts by its own rules (four bytes for a lead
// 0xF0-0xF4, never past the zero), forwards everything else to the table's code-page object,
// and answers with empty results when it has none.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "EngUtf8Step.h"
#include "bvCDbStringComparator.h"

namespace {

// A code-page object that answers recognisably and records what it was asked.
class FakeCollation final : public IDbCollation {
public:
    explicit FakeCollation(uint16_t codePage) : m_codePage(codePage) {}
    uint16_t CodePage() const override { return m_codePage; }
    int Compare(const char* a, const char* b, int exact) const override
    {
        lastExact = exact;
        return std::strcmp(a, b) < 0 ? -1 : std::strcmp(a, b) > 0 ? 1 : 0;
    }
    int CompareN(const char*, const char*, size_t n, int) const override { return static_cast<int>(n); }
    void FoldText(const char* text, size_t n, char* out, size_t outSize, size_t* outLength, int, int) const override
    {
        size_t i = 0;
        for (; i < n && i + 1 < outSize && text[i] != '\0'; ++i) {
            out[i] = static_cast<char>(text[i] >= 'a' && text[i] <= 'z' ? text[i] - 32 : text[i]);
        }
        out[i] = '\0';
        if (outLength != nullptr) {
            *outLength = i;
        }
        lastFoldCount = n;
    }
    char FoldChar(char c, int, int) const override { return static_cast<char>(c + 1); }
    void DecodeText(const char* text, size_t n, char16_t* out, size_t outSize) const override
    {
        size_t i = 0;
        for (; i < n && i + 1 < outSize && text[i] != '\0'; ++i) {
            out[i] = static_cast<unsigned char>(text[i]);
        }
        out[i] = u'\0';
    }
    size_t DecodeString(const char* text, char16_t* out, size_t outSize, uint32_t) const override
    {
        DecodeText(text, std::strlen(text), out, outSize);
        return std::char_traits<char16_t>::length(out);
    }
    int EncodeString(const char16_t*, char* out, size_t) const override
    {
        out[0] = 'E';
        out[1] = '\0';
        return 1;
    }
    int EncodeText(const char16_t*, size_t, char*, size_t) const override { return 1; }
    int ConvertBySecondTable(const char*, char*, size_t) const override { return 0; }

    mutable int lastExact = -1;
    mutable size_t lastFoldCount = 0;

private:
    uint16_t m_codePage;
};

TEST(StringComparatorTest, Utf8CharactersOfOneToFourBytes)
{
    FakeCollation utf8(kCollationCodePageUtf8);
    const bvCDbStringComparator comparator(&utf8);
    // a, e-acute, euro sign, grinning face: 1, 2, 3 and 4 bytes.
    const char* text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";
    EXPECT_EQ(comparator.TextLength(text), 5u);
    const struct {
        size_t n;
        size_t offset;
        int bytes;   // of the character there
    } steps[] = {{0, 0, 1}, {1, 1, 2}, {2, 3, 3}, {3, 6, 4}, {4, 10, 1}, {5, 11, 0}, {50, 11, 0}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.n);
        const char* at = comparator.SkipChars(text, s.n);
        EXPECT_EQ(at - text, static_cast<std::ptrdiff_t>(s.offset));
        EXPECT_EQ(comparator.CharBytes(at), s.bytes);
    }

    const struct {
        const char* what;
        const char* text;
        size_t characters;
        int firstBytes;
    } odd[] = {
        {"four-byte lead cut by the zero", "\xF0\x9F", 1, 2},
        {"three-byte lead cut by the zero", "\xE2\x82", 1, 2},
        {"stray continuation bytes", "\x80\xBF", 2, 1},
        {"leads above 0xF4 are single bytes", "\xF5\xFF", 2, 1},
        {"empty", "", 0, 0},
    };
    for (const auto& c : odd) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(comparator.TextLength(c.text), c.characters);
        EXPECT_EQ(comparator.CharBytes(c.text), c.firstBytes);
        const char* end = comparator.SkipChars(c.text, 10);
        EXPECT_EQ(end, c.text + std::strlen(c.text));   // at the zero, never beyond
        EXPECT_EQ(EngUtf8SequenceLength(c.text), c.firstBytes);
    }
}

TEST(StringComparatorTest, EightBitCodePagesCountBytes)
{
    FakeCollation latin(1252);
    const bvCDbStringComparator comparator(&latin);
    const char* text = "\xE9t\xF0";
    EXPECT_EQ(comparator.TextLength(text), 3u);
    EXPECT_EQ(comparator.CharBytes(text), 1);
    EXPECT_EQ(comparator.SkipChars(text, 2), text + 2);
    EXPECT_EQ(comparator.SkipChars(text, 9), text + 3);
    EXPECT_EQ(comparator.FoldChar('a', 0, 0), 'b');   // forwarded
}

TEST(StringComparatorTest, ForwardsToTheCodePageObject)
{
    FakeCollation utf8(kCollationCodePageUtf8);
    FakeCollation other(1252);
    bvCDbStringComparator comparator(&utf8);
    comparator.SetCodePage(nullptr);   // keeps the object
    EXPECT_EQ(comparator.GetCodePage(), kCollationCodePageUtf8);
    EXPECT_EQ(&comparator.SetCodePage(&other), &comparator);
    EXPECT_EQ(comparator.GetCodePage(), 1252);
    comparator.SetCodePage(&utf8);

    EXPECT_EQ(comparator.Compare("abc", "abd", 1), -1);
    EXPECT_EQ(utf8.lastExact, 1);
    EXPECT_EQ(comparator.CompareN("x", "y", 7, 0), 7);
    EXPECT_EQ(comparator.FoldChar('a', 1, 1), '?');   // no single-byte form in UTF-8

    char folded[8];
    size_t length = 99;
    comparator.FoldText("abc-def", 7, folded, 5, &length, 0, 0);
    EXPECT_STREQ(folded, "ABC-");   // bounded by the output's size
    EXPECT_EQ(length, 4u);
    // A whole text is folded by its characters, not its bytes.
    comparator.FoldTextTo("\xC3\xA9t\xF0\x9F\x98\x80", folded, sizeof folded, 0, 0);
    EXPECT_EQ(utf8.lastFoldCount, 3u);

    char16_t wide[8];
    bvCDbStringComparator::WideCursor cursor{wide, 6, 0};
    EXPECT_EQ(comparator.DecodeChar(cursor, "a\tb", 0), 1);
    EXPECT_EQ(comparator.DecodeChar(cursor, "c\td", bvCDbStringComparator::kSkipControlCodes), 1);
    EXPECT_EQ(std::u16string(wide), u"a\tbcd");
    EXPECT_EQ(cursor.length, 5u);
    EXPECT_EQ(comparator.DecodeChar(cursor, "efg", 0), 0);   // no room for one more
    EXPECT_EQ(std::u16string(wide), u"a\tbcd");
    bvCDbStringComparator::WideCursor small{wide, 3, 0};
    EXPECT_EQ(comparator.DecodeChar(small, "xyz", 0), 1);    // what fits
    EXPECT_EQ(std::u16string(wide), u"xy");
}

TEST(StringComparatorTest, WithoutACodePageEveryOperationAnswersEmpty)
{
    EngSetDefaultCollation(nullptr);
    const bvCDbStringComparator comparator;   // no default installed
    EXPECT_EQ(comparator.GetCollation(), nullptr);
    EXPECT_EQ(comparator.GetCodePage(), 0);
    EXPECT_EQ(comparator.GetCharSize(), 2);
    EXPECT_EQ(comparator.Compare("a", "b", 0), 0);
    EXPECT_EQ(comparator.CompareN("a", "b", 1, 0), 0);
    EXPECT_EQ(comparator.TextLength("abc"), 0u);
    EXPECT_EQ(comparator.SkipChars("abc", 1), nullptr);
    EXPECT_EQ(comparator.CharBytes("abc"), 0);
    EXPECT_EQ(comparator.FoldChar('a', 0, 0), 0);

    char text[4] = "old";
    size_t length = 9;
    comparator.FoldText("abc", 3, text, sizeof text, &length, 0, 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(length, 0u);
    std::strcpy(text, "old");
    EXPECT_EQ(comparator.EncodeString(u"abc", text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    std::strcpy(text, "old");
    EXPECT_EQ(comparator.ConvertBySecondTable("abc", text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    char16_t wide[4] = u"old";
    EXPECT_EQ(comparator.DecodeString("abc", wide, 4, 0), 0u);
    EXPECT_EQ(wide[0], u'\0');

    FakeCollation fallback(1252);
    EngSetDefaultCollation(&fallback);
    EXPECT_EQ(bvCDbStringComparator().GetCodePage(), 1252);
    EngSetDefaultCollation(nullptr);
}

}  // namespace
