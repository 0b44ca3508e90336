// Sort-order files: both forms loaded through the engine's file streams, the size and header
// checks, the expansion table's pool checks, the letter index and the table validation.
#include "SortOrderTestFixture.h"

#include "CDbCollation.h"
#include "CDbCollationCodePage.h"
#include "CSortOrderFileWriter.h"
#include "DbSortOrders.h"
#include "DbWideText.h"
#include "bvCDbStringComparator.h"

#include <cstring>
#include <filesystem>

using cvnAddressTesting::ByteSortOrder;
using cvnAddressTesting::ExpansionBlock;
using cvnAddressTesting::SortOrderFileTest;
using cvnAddressTesting::Utf8SortOrder;

namespace {

class SortOrderTest : public SortOrderFileTest {
protected:
    uint16_t Load(const std::string& bytes) { return LoadSortOrder(WriteSortOrder(bytes).c_str()); }
};

// A UTF-8 order over a few Latin letters: a/A/á weigh alike by primary, the euro sign last.
Utf8SortOrder LatinUtf8()
{
    Utf8SortOrder order;
    order.flags = 0x8000 | 0x4000 | 0x2000 | 0x1000;
    order.codes = {0x0000, 'A', 'a', 0x00E1, 'B', 'b', 0x20AC};
    order.primary = {0, 10, 10, 10, 20, 20, 30};
    order.secondary = {0, 10, 11, 12, 20, 21, 30};
    order.conversion = {0, 'A', 'A', 'A', 'B', 'B', 0x20AC};
    return order;
}

TEST_F(SortOrderTest, ByteFilesMustHoldTheTablesTheyAnnounce)
{
    const struct {
        uint8_t tables;
        size_t bytes;
        bool loads;
        int32_t codePage;
    } cases[] = {
        {1, 257, true, -1},     {1, 256, false, 0},   {2, 300, false, 0},   {2, 513, true, -1},
        {3, 768, false, 0},     {3, 769, true, -1},   {4, 1280, false, 0},  {4, 1281, true, -1},
        {4, 1284, true, -1},    {4, 1285, true, 437}, {4, 2000, true, 437}, {5, 1285, false, 0},
    };
    ByteSortOrder order = ByteSortOrder::Builtin();
    order.codePageNumber = 437;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.tables) << " tables, " << c.bytes << " bytes");
        order.tables = c.tables;
        std::string bytes = order.Pack();
        bytes.resize(c.bytes, '\0');
        const size_t before = DbSortOrderCount();
        const uint16_t index = Load(bytes);
        if (!c.loads) {
            EXPECT_EQ(index, kDbNoCollation);
            EXPECT_EQ(DbSortOrderCount(), before);
            continue;
        }
        ASSERT_NE(index, kDbNoCollation);
        EXPECT_EQ(index, kDbFirstLoadedCollation + before);
        const CDbCollation collation(index);
        EXPECT_NE(collation.PrimaryTable(), nullptr);
        EXPECT_EQ(collation.SecondaryTable() != nullptr, c.tables >= 2);
        EXPECT_EQ(collation.ConversionTable() != nullptr, c.tables >= 3);
        EXPECT_EQ(collation.CodePageTable() == DbBuiltinCodePage(), c.tables < 4);
        EXPECT_EQ(collation.GetCodePage(), c.codePage);
        EXPECT_EQ(collation.Compare("abc", "ABD", true), -1);
    }
}

TEST_F(SortOrderTest, AFileLoadsOnceAndAMissingOneNever)
{
    const std::string path = WriteSortOrder(ByteSortOrder::Builtin().Pack());
    const uint16_t index = LoadSortOrder(path.c_str());
    ASSERT_NE(index, kDbNoCollation);
    std::filesystem::remove(Host("SDMMC/maps/" + path.substr(path.rfind('\\') + 1)));
    EXPECT_EQ(LoadSortOrder(path.c_str()), index);   // nothing is read again
    EXPECT_STREQ(GetCollationName(index), path.c_str());
    EXPECT_EQ(FindCollationIndex(path.c_str(), 0), index);

    const size_t before = DbSortOrderCount();
    EXPECT_EQ(LoadSortOrder("\\SDMMC\\maps\\absent.srt"), kDbNoCollation);
    EXPECT_EQ(LoadSortOrder(nullptr), kDbNoCollation);
    EXPECT_EQ(Load(""), kDbNoCollation);
    // Far larger than any sort order: not read at all.
    std::string huge = ByteSortOrder::Builtin().Pack();
    huge.resize((4 << 20) + 1, '\0');
    EXPECT_EQ(Load(huge), kDbNoCollation);
    EXPECT_EQ(DbSortOrderCount(), before);
}

TEST_F(SortOrderTest, LetterIndexFollowsThePrimaryWeightsOrNone)
{
    ByteSortOrder order = ByteSortOrder::Builtin();
    order.tables = 1;
    const CDbCollation builtin(kCollationCompositeKey);
    const CDbCollation loaded(Load(order.Pack()));
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(loaded.GetLetterIndex(static_cast<uint8_t>(c)), builtin.GetLetterIndex(static_cast<uint8_t>(c)));
    }
    order.primary['9'] = static_cast<uint8_t>(order.primary['A'] + 1);
    const CDbCollation unordered(Load(order.Pack()));
    ASSERT_NE(unordered.Mode(), kDbNoCollation);
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(unordered.GetLetterIndex(static_cast<uint8_t>(c)), 0) << c;
    }
}

TEST_F(SortOrderTest, Utf8FilesAreCheckedBeforeTheirArraysAreRead)
{
    const auto with = [](auto change) {
        Utf8SortOrder order = LatinUtf8();
        change(order);
        return order.Pack();
    };
    const struct {
        const char* what;
        std::string bytes;
    } refused[] = {
        {"version 2", with([](Utf8SortOrder& o) { o.version = 2; })},
        {"no flag 0x8000", with([](Utf8SortOrder& o) { o.flags &= 0x7FFF; })},
        {"no codes", with([](Utf8SortOrder& o) { o.declaredCount = 0; })},
        {"one code too many", with([](Utf8SortOrder& o) { o.declaredCount = 8; })},
        // 8 + 2n per table wraps to a small size in 32 bits.
        {"count that wraps", with([](Utf8SortOrder& o) { o.declaredCount = 0x80000000u; })},
        {"count that wraps with four arrays", with([](Utf8SortOrder& o) { o.declaredCount = 0x40000000u; })},
        {"header only", with([](Utf8SortOrder& o) { o.codes.clear(); }).substr(0, 7)},
        {"last table cut", with([](Utf8SortOrder&) {}).substr(0, 8 + 4 * 14 - 1)},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(Load(r.bytes), kDbNoCollation);
    }
    for (uint8_t marker : {0x00, 0x80, 0xFF}) {
        SCOPED_TRACE(int(marker));
        EXPECT_NE(Load(with([marker](Utf8SortOrder& o) { o.marker = marker; })), kDbNoCollation);
    }
}

TEST_F(SortOrderTest, Utf8OrderComparesByCodePointsAndLeavesUnlistedCodesUnset)
{
    const uint16_t index = Load(LatinUtf8().Pack());
    ASSERT_NE(index, kDbNoCollation);
    const CDbCollation collation(index);
    EXPECT_TRUE(collation.IsUtf8());
    EXPECT_EQ(collation.CodePageTable(), nullptr);
    const IDbWeightTable* primary = collation.PrimaryTable();
    EXPECT_EQ(primary->Size(), 65536u);
    EXPECT_EQ(primary->FirstCode(), 0u);
    EXPECT_EQ(primary->LastCode(), 0x20ACu);
    EXPECT_EQ(primary->WordWeights()['C'], 0xFFFF);
    const struct {
        const char* a;
        const char* b;
        int primary;
        int full;
    } cases[] = {
        {"a", "A", 0, 1},
        {"\xC3\xA1" "b", "Ab", 0, 1},
        {"Ab", "\xE2\x82\xAC", -1, -1},
        {"B", "\xC3\xA1", 1, 1},
        {"\xE2\x82", "A", -1, -1},   // cut short: the end of the text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
        EXPECT_EQ(collation.Compare(c.a, c.b, true), c.primary);
        EXPECT_EQ(collation.Compare(c.a, c.b, false), c.full);
    }
    char out[16];
    size_t bytes = 0;
    collation.CopyPrefix("\xC3\xA1" "b\xE2\x82\xAC", 3, out, sizeof out, &bytes, false, false);
    EXPECT_STREQ(out, "AB\xE2\x82\xAC");
    EXPECT_EQ(bytes, 5u);
    // No room for the euro sign's three bytes: whole characters only.
    collation.CopyPrefix("\xC3\xA1" "b\xE2\x82\xAC", 3, out, 5, &bytes, false, false);
    EXPECT_STREQ(out, "AB");
    EXPECT_EQ(collation.GetLetterIndex('A'), 0);
    EXPECT_EQ(collation.ConvertByte('a', false, false), '?');
}

TEST_F(SortOrderTest, TheEnginesComparatorOverAUtf8Order)
{
    CDbCollationCodePage codePage(Load(LatinUtf8().Pack()));
    ASSERT_NE(codePage.Collation().Mode(), kDbNoCollation);
    const bvCDbStringComparator comparator(&codePage);
    EXPECT_EQ(comparator.GetCodePage(), 65001);
    const char* text = "\xC3\xA1" "b\xE2\x82\xAC";   // á b €
    EXPECT_EQ(comparator.TextLength(text), 3u);
    char16_t wide[8];
    comparator.DecodeText(text, 2, wide, 8);
    EXPECT_EQ(std::u16string(wide), u"\u00E1b");
    EXPECT_EQ(comparator.CompareN("Ab", "ab", 2, 0), -1);   // clamped weight difference
    EXPECT_EQ(comparator.CompareN("Ab", "ab", 2, 1), 0);
    char folded[8];
    comparator.FoldTextTo(text, folded, sizeof folded, 0, 0);
    EXPECT_STREQ(folded, "AB\xE2\x82\xAC");
    char narrow[8];
    EXPECT_EQ(comparator.EncodeString(u"\u00E1\U0001F600", narrow, sizeof narrow), 1);
    EXPECT_STREQ(narrow, "\xC3\xA1\xF0\x9F\x98\x80");
    EXPECT_EQ(comparator.EncodeString(u"\U0001F600\U0001F600", narrow, sizeof narrow), 0);   // cut at a whole character
    EXPECT_STREQ(narrow, "\xF0\x9F\x98\x80");
}

TEST_F(SortOrderTest, ExpansionEntriesMustFitTheirPool)
{
    // "ae" spelled out for æ, "ss" for ß; the digraph "ch" stands for one byte.
    ExpansionBlock good = ExpansionBlock::Identity();
    good.pool = "AESS";
    good.entries[0xE6] = ExpansionBlock::PoolValue(0, 2);
    good.entries[0xDF] = ExpansionBlock::PoolValue(2, 2);
    good.entries['c'] = ExpansionBlock::KeysValue(good.AddKey("ch", 0x01));
    good.AddKey("ck", ExpansionBlock::PoolValue(0, 1));
    good.ranges = {{'0', '9'}};

    ByteSortOrder order = ByteSortOrder::Builtin();
    order.tables = 5;
    order.codePageNumber = 1252;
    const auto file = [&order](const ExpansionBlock& block) {
        order.expansion = block.Pack();
        return order.Pack();
    };
    ExpansionBlock past = good;
    past.entries[0xE6] = ExpansionBlock::PoolValue(3, 2);   // 3 + 2 > 4
    ExpansionBlock keyPast = good;
    keyPast.AddKey("cx", ExpansionBlock::PoolValue(4, 1));
    ExpansionBlock longPool = good;
    longPool.poolLength = 40;   // the file ends before the pool the header announces
    const struct {
        const char* what;
        std::string bytes;
    } refused[] = {
        {"entry past its pool", file(past)},
        {"key value past its pool", file(keyPast)},
        {"pool longer than the file", file(longPool)},
        {"block cut", file(good).substr(0, 1285 + 100)},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(Load(r.bytes), kDbNoCollation);
    }

    const uint16_t index = Load(file(good));
    ASSERT_NE(index, kDbNoCollation);
    const CDbCollation collation(index);
    ASSERT_NE(collation.ExpansionTable(), nullptr);
    EXPECT_TRUE(collation.ExpansionTable()->InRange('5'));
    EXPECT_FALSE(collation.ExpansionTable()->InRange('a'));
    char out[16];
    EXPECT_TRUE(ExpandText(collation, "\xE6" "chckcz\xDF", out, sizeof out));
    EXPECT_STREQ(out, "AE\x01" "Acz" "SS");
    // Cut at a whole expansion within the caller's room.
    EXPECT_TRUE(ExpandText(collation, "x\xE6", out, 3));
    EXPECT_STREQ(out, "x");
    char16_t wide[8];
    EXPECT_EQ(NarrowToWideExpanded(collation, "\xDF\x80", wide, 8, true, 0), 3u);
    EXPECT_EQ(std::u16string(wide), u"SS\u20AC");
    EXPECT_EQ(NarrowToWideExpanded(collation, "\xDF\x80", wide, 3, true, 0), 2u);
    EXPECT_EQ(std::u16string(wide), u"SS");

    // An empty block (first byte non-zero) loads as no expansion table.
    order.expansion = "\x01";
    const CDbCollation plain(Load(order.Pack()));
    ASSERT_NE(plain.Mode(), kDbNoCollation);
    EXPECT_EQ(plain.ExpansionTable(), nullptr);
    std::strcpy(out, "kept");
    EXPECT_FALSE(ExpandText(plain, "abc", out, sizeof out));
    EXPECT_STREQ(out, "kept");
}

// A file may give a character (or a digraph) an expansion of no bytes, even with no pool at
// all: it drops out of the search form, and the text after it is still expanded.
TEST_F(SortOrderTest, AnExpansionOfNoBytesDropsTheCharacter)
{
    ExpansionBlock block = ExpansionBlock::Identity();
    block.entries[0xE6] = ExpansionBlock::PoolValue(0, 0);
    block.entries['c'] = ExpansionBlock::KeysValue(block.AddKey("ch", ExpansionBlock::PoolValue(0, 0)));
    ASSERT_TRUE(block.pool.empty());
    ByteSortOrder order = ByteSortOrder::Builtin();
    order.tables = 5;
    order.codePageNumber = 1252;
    order.expansion = block.Pack();
    const uint16_t index = Load(order.Pack());
    ASSERT_NE(index, kDbNoCollation);
    const CDbCollation collation(index);
    ASSERT_NE(collation.ExpansionTable(), nullptr);
    char out[16];
    EXPECT_TRUE(ExpandText(collation, "a\xE6" "bchcd\xE6", out, sizeof out));
    EXPECT_STREQ(out, "abcd");
    char16_t wide[8];
    EXPECT_EQ(NarrowToWideExpanded(collation, "\xE6x", wide, 8, true, 0), 1u);
    EXPECT_EQ(std::u16string(wide), u"x");
}

TEST_F(SortOrderTest, ALoadedOrderWithoutConversionLeavesTextsAsTheyAre)
{
    ByteSortOrder order = ByteSortOrder::Builtin();
    order.tables = 2;
    const CDbCollation collation(Load(order.Pack()));
    ASSERT_NE(collation.Mode(), kDbNoCollation);
    char out[16];
    size_t bytes = 0;
    collation.CopyPrefix("ab-\tc", 4, out, sizeof out, &bytes, true, true);
    EXPECT_STREQ(out, "ab-\t");
    EXPECT_EQ(bytes, 4u);
    EXPECT_EQ(collation.ConvertByte('a', true, true), 'a');
    char16_t wide[] = u"ab";
    EXPECT_FALSE(FoldWide(collation, wide, true, true, 0));
    EXPECT_EQ(std::u16string(wide), u"ab");
}

TEST_F(SortOrderTest, ValidationFlagsInconsistentTables)
{
    CDbCollation collation(kCollationNoCase);
    EXPECT_EQ(ValidateSortOrder(collation, kCollationCompositeKey), 0u);
    EXPECT_EQ(collation.Mode(), kCollationNoCase);   // rebuilt with its own index
    EXPECT_EQ(ValidateSortOrder(collation, kCollationCase), 0u);

    const auto flagsOf = [&](auto change) {
        ByteSortOrder order = ByteSortOrder::Builtin();
        change(order);
        return ValidateSortOrder(collation, Load(order.Pack()));
    };
    EXPECT_EQ(flagsOf([](ByteSortOrder&) {}), 0u);
    EXPECT_EQ(flagsOf([](ByteSortOrder& o) { o.secondary['b'] = o.secondary['a']; }), 2u);
    EXPECT_EQ(flagsOf([](ByteSortOrder& o) { o.conversion['a'] = 'B'; }), 4u);
    EXPECT_EQ(flagsOf([](ByteSortOrder& o) { o.conversion[0x09] = ' '; }), 8u);

    // The separators are not listed, so they fold to 0xFFFF.
    Utf8SortOrder utf8 = LatinUtf8();
    EXPECT_EQ(ValidateSortOrder(collation, Load(utf8.Pack())), 8u);
    utf8.secondary[2] = 0xFFFF;   // listed in the primary table only
    EXPECT_EQ(ValidateSortOrder(collation, Load(utf8.Pack())) & 1u, 1u);
    EXPECT_EQ(collation.Mode(), kCollationNoCase);
}

}  // namespace
