// Key collation: the built-in tables against ICU's Windows-1252 and Latin-ASCII transliteration,
// the byte modes against SQLite, and the table modes by their weights.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "CDbCollation.h"
#include "CDbCollationCodePage.h"
#include "DbSortOrders.h"
#include "bvCDbStringComparator.h"

namespace {

#include "collationReference.inc"

int Sign(int v)
{
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

std::string Bytes(std::initializer_list<uint8_t> bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

TEST(CollationTest, BuiltinCodePageIsWindows1252WithItsGapsAsThemselves)
{
    const CDbCollation collation(kCollationCompositeKey);
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(collation.ByteToUnicode(static_cast<uint8_t>(b)), kRefCodePage[b]);
        uint8_t back = 0;
        EXPECT_TRUE(collation.UnicodeToByte(kRefCodePage[b], &back));
        EXPECT_EQ(back, b);
    }
    // The reverse table is ordered by the value read as signed: the binary search relies on it.
    const DbCodePair* reverse = collation.ReverseCodePage();
    for (int i = 1; i < 256; ++i) {
        EXPECT_LE(static_cast<int16_t>(reverse[i - 1].unicode), static_cast<int16_t>(reverse[i].unicode));
    }
    uint8_t missing = 0;
    EXPECT_FALSE(collation.UnicodeToByte(0x0100, &missing));
    EXPECT_EQ(missing, '?');
}

TEST(CollationTest, EveryLetterFormFoldsToItsBaseLetterAndWeighsAsIt)
{
    for (uint16_t mode : {kCollationNoCase, kCollationCompositeKey, kCollationCase}) {
        const CDbCollation collation(mode);
        for (const RefFold& fold : kRefFolds) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " form " << int(fold.form));
            EXPECT_EQ(collation.ConvertByte(fold.form, false, false), static_cast<uint8_t>(fold.folded));
            if (mode == kCollationCompositeKey || fold.form < 0x80) {
                EXPECT_EQ(collation.GetLetterIndex(fold.form), 12 + fold.folded - 'A');
            }
        }
    }
    const CDbCollation composite(kCollationCompositeKey);
    const uint8_t* primary = composite.PrimaryTable()->ByteWeights();
    for (const RefFold& fold : kRefFolds) {
        SCOPED_TRACE(int(fold.form));
        EXPECT_EQ(primary[fold.form], primary[static_cast<uint8_t>(fold.folded)]);
    }
}

TEST(CollationTest, ByteModesAgreeWithSqlite)
{
    const CDbCollation binary(kCollationCase);
    for (const RefCompare& c : kRefBinary) {
        SCOPED_TRACE(testing::Message() << '"' << c.a << "\" \"" << c.b << '"');
        EXPECT_EQ(Sign(binary.Compare(c.a, c.b, true)), c.sign);
    }
    const CDbCollation noCase(kCollationNoCase);
    for (const RefCompare& c : kRefNoCase) {
        SCOPED_TRACE(testing::Message() << '"' << c.a << "\" \"" << c.b << '"');
        EXPECT_EQ(noCase.Compare(c.a, c.b, true), c.sign);
        EXPECT_EQ(Sign(AsciiCaseCompare(c.a, c.b)), c.sign);
    }
}

TEST(CollationTest, CompositeKeyComparesByPrimaryThenSecondaryWeights)
{
    const CDbCollation collation(kCollationCompositeKey);
    // E < e < È < è < É < é with the secondary pass; all equal by primary weight.
    const std::string order[] = {"E", "e", Bytes({0xC8}), Bytes({0xE8}), Bytes({0xC9}), Bytes({0xE9})};
    for (size_t i = 0; i < std::size(order); ++i) {
        for (size_t j = 0; j < std::size(order); ++j) {
            SCOPED_TRACE(testing::Message() << i << " " << j);
            EXPECT_EQ(collation.Compare(order[i].c_str(), order[j].c_str(), true), 0);
            EXPECT_EQ(collation.Compare(order[i].c_str(), order[j].c_str(), false), i < j ? -1 : i > j ? 1 : 0);
        }
    }
    const struct {
        const char* a;
        const char* b;
        int primary;
        int full;
    } cases[] = {
        {"A-B", "A B", 0, 1},   // the hyphen weighs as the space, then just above it
        {"ABC", "AB", 1, 1},
        {"AB", "ABC", -1, -1},
        {"strasse", "STRASSE", 0, 1},
        {"9", "A", -1, -1},
        {"Z", "[", -1, -1},
        {"", "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
        EXPECT_EQ(collation.Compare(c.a, c.b, true), c.primary);
        EXPECT_EQ(collation.Compare(c.a, c.b, false), c.full);
    }
    // ä and Ä: different bytes to NO_CASE, one letter to COMPOSITE_KEY; ß weighs as S.
    const std::string aUmlaut = Bytes({0xE4});
    const std::string AUmlaut = Bytes({0xC4});
    EXPECT_NE(CDbCollation(kCollationNoCase).Compare(aUmlaut.c_str(), AUmlaut.c_str(), true), 0);
    EXPECT_EQ(collation.Compare(aUmlaut.c_str(), AUmlaut.c_str(), true), 0);
    EXPECT_EQ(collation.Compare(("Stra" + Bytes({0xDF}) + "e").c_str(), "STRASE", true), 0);
}

TEST(CollationTest, CompareNStopsAfterCountCharacters)
{
    const struct {
        uint16_t mode;
        const char* a;
        const char* b;
        size_t count;
        int sign;
    } cases[] = {
        {kCollationNoCase, "abcX", "ABCY", 3, 0},  {kCollationNoCase, "abcX", "ABCY", 4, -1},
        {kCollationCase, "abcX", "abcY", 3, 0},    {kCollationCase, "abc", "abd", 3, -1},
        {kCollationCompositeKey, "abcX", "ABCY", 3, 0}, {kCollationCompositeKey, "abcX", "ABCY", 4, -1},
        // The pass also ends at the end of a.
        {kCollationCompositeKey, "AB", "AB", 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.a << " " << c.b << " " << c.count);
        EXPECT_EQ(Sign(CDbCollation(c.mode).CompareN(c.a, c.b, c.count, true)), c.sign);
    }
    for (uint16_t mode : {kCollationNoCase, kCollationCompositeKey, kCollationCase, kDbNoCollation}) {
        EXPECT_EQ(CDbCollation(mode).CompareN("abc", "xyz", 0, false), 0);
    }
}

TEST(CollationTest, FindMatchesByTheModesWeights)
{
    const std::string text = "Rue de l'" + Bytes({0xC9}) + "glise";   // Église
    const struct {
        uint16_t mode;
        const char* pattern;
        bool primaryOnly;
        long at;   // -1: none
    } cases[] = {
        {kCollationCase, "de", true, 4},          {kCollationCase, "DE", true, -1},
        {kCollationNoCase, "DE L", true, 4},      {kCollationNoCase, "eglise", true, -1},
        {kCollationCompositeKey, "EGLISE", true, 9}, {kCollationCompositeKey, "EGLISE", false, -1},
        {kCollationCompositeKey, "", false, 0},   {kCollationCompositeKey, "glisex", true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.pattern << " " << c.primaryOnly);
        const char* found = CDbCollation(c.mode).Find(text.c_str(), c.pattern, c.primaryOnly);
        EXPECT_EQ(found == nullptr ? -1 : found - text.c_str(), c.at);
    }
    EXPECT_EQ(CDbCollation(kCollationCompositeKey).Find(nullptr, "a", true), nullptr);
    EXPECT_EQ(CDbCollation(kCollationCompositeKey).Find(text.c_str(), nullptr, true), nullptr);
}

TEST(CollationTest, NextWeightCharGivesTheLowestCodeOfTheNextWeight)
{
    const CDbCollation collation(kCollationCompositeKey);
    const struct {
        uint32_t code;
        uint32_t next;
    } cases[] = {{'A', 'B'}, {'a', 'B'}, {0xC0, 'B'}, {'9', ':'}, {'Z', '['}, {' ', '!'}, {'-', '!'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        uint32_t out = 0;
        EXPECT_EQ(collation.NextWeightChar(c.code, &out), 1);
        EXPECT_EQ(out, c.next);
    }
    uint32_t out = 1234;   // the heaviest code has no successor
    EXPECT_EQ(collation.NextWeightChar(0xBF, &out), 1);
    EXPECT_EQ(out, 1234u);
}

TEST(CollationTest, CopyPrefixFoldsAndKeepsHyphenAndSeparatorsUnlessAsked)
{
    const struct {
        const char* text;
        size_t count;
        bool separators;
        bool hyphen;
        std::string out;
        size_t bytes;
    } cases[] = {
        {"Rue-du-Pont", 5, false, false, "RUE-D", 5},
        {"Rue-du-Pont", 5, false, true, "RUE D", 5},
        {"Main\tSt", 7, false, false, "MAIN\tST", 7},
        {"Main\tSt", 7, true, false, std::string("MAIN\0ST", 7), 7},   // the text ends at the 0
        {"ab", 10, false, false, "AB", 2},
        {"", 3, false, false, "", 0},
    };
    const CDbCollation collation(kCollationCompositeKey);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " " << c.count);
        char out[32];
        std::memset(out, 'x', sizeof out);
        size_t bytes = 99;
        collation.CopyPrefix(c.text, c.count, out, sizeof out, &bytes, c.separators, c.hyphen);
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(std::string(out, bytes), c.out);
        EXPECT_EQ(out[bytes], '\0');
    }
}

TEST(CollationTest, CopyPrefixCutsWithinTheOutput)
{
    const CDbCollation collation(kCollationCompositeKey);
    char out[4] = {'x', 'x', 'x', 'x'};
    size_t bytes = 0;
    collation.CopyPrefix("abcdefgh", 8, out, sizeof out, &bytes, false, false);
    EXPECT_STREQ(out, "ABC");
    EXPECT_EQ(bytes, 3u);
    char none[1] = {'x'};
    collation.CopyPrefix("abc", 3, none, 0, &bytes, false, false);
    EXPECT_EQ(none[0], 'x');
    EXPECT_EQ(bytes, 0u);
}

TEST(CollationTest, LetterIndexIsTheSameInEveryBuiltinMode)
{
    const struct {
        uint8_t c;
        uint8_t index;
    } cases[] = {{'5', 6}, {'a', 12}, {'A', 12}, {'z', 37}, {'[', 38}, {'-', 0}, {' ', 0}, {'0', 1}, {'@', 11}};
    for (uint16_t mode : {kCollationNoCase, kCollationCompositeKey, kCollationCase}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << mode << " " << c.c);
            EXPECT_EQ(CDbCollation(mode).GetLetterIndex(c.c), c.index);
        }
    }
    const CDbCollation composite(kCollationCompositeKey);
    EXPECT_EQ(composite.GetLetterIndex(0xD7), 0);   // multiplication sign
    EXPECT_EQ(composite.GetLetterIndex(0xDF), 12 + 'S' - 'A');
    EXPECT_EQ(composite.GetLetterIndex(0xBF), 38);
}

TEST(CollationTest, CollationNamesAndIndexes)
{
    EXPECT_EQ(FindCollationIndex("composite_key", 5), 1);
    EXPECT_EQ(FindCollationIndex("NO_CASE", 5), 0);
    EXPECT_EQ(FindCollationIndex("Case", 5), 2);
    EXPECT_EQ(FindCollationIndex("", 5), 5);
    EXPECT_EQ(FindCollationIndex(nullptr, 5), 5);
    EXPECT_EQ(FindCollationIndex("CASE_X", 7), 7);
    EXPECT_STREQ(GetCollationName(1), "COMPOSITE_KEY");
    EXPECT_EQ(GetCollationName(kDbNoCollation), nullptr);
    EXPECT_LT(AsciiCaseCompareN("abc", "ABD", 3), 0);
    EXPECT_EQ(AsciiCaseCompareN("abc", "ABD", 2), 0);
    EXPECT_EQ(AsciiCaseCompareN("abc", "xyz", 0), 0);
    EXPECT_EQ(AsciiCaseCompare("a", "B"), 'A' - 'B');
}

TEST(CollationTest, AnIndexWithoutTablesStillComparesAndSearches)
{
    const CDbCollation none(kDbNoCollation);
    EXPECT_EQ(none.PrimaryTable(), nullptr);
    EXPECT_EQ(none.Compare("abc", "abd", false), -1);
    EXPECT_EQ(none.Compare("abd", "abc", true), 1);
    EXPECT_EQ(none.Compare("abc", "abc", false), 0);
    EXPECT_NE(none.Find("xabc", "ab", false), nullptr);
    uint32_t out = 7;
    EXPECT_EQ(none.NextWeightChar('a', &out), 1);
    EXPECT_EQ(out, 7u);
    EXPECT_EQ(none.GetLetterIndex('b'), 13);
}

TEST(CollationTest, TheEnginesComparatorComparesThroughTheCollation)
{
    EngSetDefaultCollation(nullptr);
    DbInstallDefaultCollation();
    const bvCDbStringComparator comparator;
    ASSERT_NE(comparator.GetCollation(), nullptr);
    EXPECT_EQ(comparator.GetCodePage(), 1252);
    const std::string eAcute = Bytes({0xE9});
    EXPECT_EQ(comparator.Compare(eAcute.c_str(), "E", 1), 0);    // exact: primary weights only
    EXPECT_EQ(comparator.Compare(eAcute.c_str(), "E", 0), 1);
    char folded[8];
    comparator.FoldTextTo(("caf" + eAcute + "-x").c_str(), folded, sizeof folded, 0, 0);
    EXPECT_STREQ(folded, "CAFE-X");
    char16_t wide[4];
    EXPECT_EQ(comparator.DecodeString("\x80" "a", wide, 4, 0), 2u);
    EXPECT_EQ(wide[0], u'\u20AC');
    char narrow[4];
    EXPECT_EQ(comparator.EncodeString(u"\u0100", narrow, sizeof narrow), 0);
    EXPECT_STREQ(narrow, "?");
    EngSetDefaultCollation(nullptr);
}

}  // namespace
