// The default weights checked against ICU: every folded unit weighs as the upper case of the
// base letter of its canonical decomposition; everything else keeps its own weight.
#include "LanguageSortTable.h"

#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <map>
#include <set>
#include <vector>

namespace {

using namespace LanguageSortTable;

struct Range {
    char16_t first;
    char16_t last;
};

// Small letters that weigh as their own capitals (й as Й, not as И).
const std::vector<Range> kSmall = {{0x0061, 0x007A}, {0x03B1, 0x03C9}, {0x0430, 0x044F}};

// Letters with diacritics, as the documented tables list them (Latin, Greek tonos/dialytika).
const std::vector<Range> kFolded = {
    {0x00C0, 0x00C5}, {0x00E0, 0x00E5}, {0x0100, 0x0105}, {0x01CD, 0x01CE}, {0x01FA, 0x01FB},
    {0x1EA0, 0x1EB7}, {0x00C7, 0x00C7}, {0x00E7, 0x00E7}, {0x0106, 0x010D}, {0x010E, 0x0111}, {0x00C8, 0x00CB},
    {0x00E8, 0x00EB}, {0x0112, 0x011B}, {0x1EB8, 0x1EC7}, {0x011C, 0x0123}, {0x0124, 0x0127}, {0x00CC, 0x00CF},
    {0x00EC, 0x00EF}, {0x0128, 0x0133}, {0x01CF, 0x01D0}, {0x1EC8, 0x1ECB}, {0x0134, 0x0135}, {0x0136, 0x0137},
    {0x0139, 0x0142}, {0x00D1, 0x00D1}, {0x00F1, 0x00F1}, {0x0143, 0x0149}, {0x01F8, 0x01F9}, {0x00D2, 0x00D6},
    {0x00D8, 0x00D8}, {0x00F2, 0x00F6}, {0x00F8, 0x00F8}, {0x014C, 0x0151}, {0x01A0, 0x01A1}, {0x01D1, 0x01D2},
    {0x01FE, 0x01FF}, {0x1ECC, 0x1EE3}, {0x0154, 0x0159}, {0x015A, 0x0161}, {0x0162, 0x0167}, {0x00D9, 0x00DC},
    {0x00F9, 0x00FC}, {0x0168, 0x0173}, {0x01D3, 0x01DC}, {0x1EE4, 0x1EF1}, {0x0174, 0x0175}, {0x1E80, 0x1E85},
    {0x00DD, 0x00DD}, {0x00FD, 0x00FD}, {0x00FF, 0x00FF}, {0x0176, 0x0178}, {0x1EF2, 0x1EF9}, {0x0179, 0x017E},
    {0x0386, 0x0386}, {0x03AC, 0x03AC}, {0x0388, 0x0388}, {0x03AD, 0x03AD}, {0x0389, 0x0389},
    {0x03AE, 0x03AE}, {0x038A, 0x038A}, {0x0390, 0x0390}, {0x03AA, 0x03AA}, {0x03AF, 0x03AF}, {0x03CA, 0x03CA},
    {0x038C, 0x038C}, {0x03CC, 0x03CC}, {0x038E, 0x038E}, {0x03AB, 0x03AB}, {0x03B0, 0x03B0}, {0x03CB, 0x03CB},
    {0x03CD, 0x03CD}, {0x038F, 0x038F}, {0x03CE, 0x03CE},
};

// Letters that have no canonical decomposition onto a base letter (reviewed by hand): stroke,
// bar (Đ Ħ Ł Ø Ŧ), the IJ ligature, the middle-dot L and ŉ.
const std::map<char16_t, char16_t> kReviewed = {
    {0x0110, u'D'}, {0x0111, u'D'}, {0x0126, u'H'}, {0x0127, u'H'}, {0x0141, u'L'}, {0x0142, u'L'},
    {0x00D8, u'O'}, {0x00F8, u'O'}, {0x0132, u'I'}, {0x0133, u'I'}, {0x013F, u'L'}, {0x0140, u'L'},
    {0x0149, u'N'}, {0x0166, u'T'}, {0x0167, u'T'},
};

char16_t ExpectedBase(char16_t unit, const icu::Normalizer2& nfd)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString decomposed = nfd.normalize(icu::UnicodeString(static_cast<UChar>(unit)), status);
    EXPECT_TRUE(U_SUCCESS(status));
    char16_t base = static_cast<char16_t>(decomposed.charAt(0));
    if (auto it = kReviewed.find(base); it != kReviewed.end())
        return it->second;
    return static_cast<char16_t>(u_toupper(base));
}

TEST(LanguageSortDefaults, EveryFoldedUnitWeighsAsTheUpperCaseOfItsBaseAndNothingElseMoves)
{
    std::vector<uint16_t> table(kEntries);
    BuildDefault(table.data());
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    ASSERT_TRUE(U_SUCCESS(status));

    std::set<uint32_t> folded;
    for (const Range& range : kSmall) {
        for (uint32_t unit = range.first; unit <= range.last; ++unit) {
            folded.insert(unit);
            const uint32_t upper = static_cast<uint32_t>(u_toupper(static_cast<UChar32>(unit)));
            EXPECT_EQ(table[unit], upper) << std::hex << unit;
        }
    }
    for (const Range& range : kFolded) {
        for (uint32_t unit = range.first; unit <= range.last; ++unit) {
            folded.insert(unit);
            const char16_t base = ExpectedBase(static_cast<char16_t>(unit), *nfd);
            EXPECT_NE(static_cast<uint32_t>(base), unit) << std::hex << unit << " is listed but would not fold";
            EXPECT_EQ(table[unit], table[base]) << std::hex << unit;
            EXPECT_EQ(table[base], static_cast<uint16_t>(base)) << std::hex << unit << " base keeps its own weight";
        }
    }
    EXPECT_EQ(table[0], 0);
    for (uint32_t unit = 1; unit < kEntries; ++unit) {
        if (!folded.count(unit)) {
            ASSERT_EQ(table[unit], unit) << std::hex << unit;
        }
    }
}

TEST(LanguageSortDefaults, TheDocumentedExamples)
{
    std::vector<uint16_t> storage(kEntries);
    uint16_t* table = storage.data();
    BuildDefault(table);
    EXPECT_EQ(Compare(table, u"strasse", u"STRASSE"), 0);
    EXPECT_EQ(table[0x00DF], 0x00DF) << "ß is one letter of its own";
    EXPECT_NE(Compare(table, u"straße", u"strasse"), 0);
    EXPECT_EQ(table[0x00E9], table[u'E']);
    EXPECT_EQ(Compare(table, u"Café", u"CAFE"), 0);
    EXPECT_EQ(table[0x0451], 0x0451);
    EXPECT_GT(table[0x0451], table[0x044F]) << "ё after я";
    EXPECT_EQ(Compare(table, u"ёж", u"яд"), 1);
    // Kept apart: ligatures, Æ, Œ, Þ and the Cyrillic letters outside the basic block.
    for (char16_t unit : {char16_t(0x00C6), char16_t(0x00E6), char16_t(0x0152), char16_t(0x0153), char16_t(0x00DE),
                          char16_t(0x014A), char16_t(0x01AF), char16_t(0x01B0), char16_t(0x0138), char16_t(0x0400),
                          char16_t(0x040F), char16_t(0x0450), char16_t(0x045F)})
        EXPECT_EQ(table[unit], static_cast<uint16_t>(unit)) << std::hex << static_cast<int>(unit);
    EXPECT_EQ(table[0x03C2], table[0x03A3]) << "final sigma weighs as sigma";
    EXPECT_EQ(Compare(table, u"ΟΔΟΣ", u"οδος"), 0);
    EXPECT_EQ(Compare(table, u"ΟΔΟΣ", u"οδoς"), 1) << "a Latin o is not an omicron";
}

TEST(LanguageSortDefaults, ShareWeightStopsAtTheEndMark)
{
    std::vector<uint16_t> table(kEntries);
    BuildDefault(table.data());
    ShareWeight(table.data(), 0x00C6, {0x00E6, 0, u'x'});
    EXPECT_EQ(table[0x00E6], 0x00C6);
    EXPECT_EQ(table[u'x'], u'X');
}

TEST(LanguageSortDefaults, AnImageIsReadLittleEndianAndStillEndsTextsAtTheNul)
{
    std::vector<uint8_t> image(kImageBytes);
    for (uint32_t i = 0; i < kEntries; ++i) {
        const uint16_t weight = static_cast<uint16_t>(0xFFFF - i);  // entry 0 weighs 0xFFFF here
        image[2 * i] = static_cast<uint8_t>(weight & 0xFF);
        image[2 * i + 1] = static_cast<uint8_t>(weight >> 8);
    }
    std::vector<uint16_t> storage(kEntries);
    uint16_t* table = storage.data();
    Load(table, image.data());
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[0x0102], 0xFFFF - 0x0102) << "low byte first";
    EXPECT_EQ(Compare(table, u"ab", u"ab"), 0);
    EXPECT_EQ(Compare(table, u"a", u"ab"), -1) << "the shorter text still ends first";

    // The process-wide table takes the image in place and goes back to the defaults.
    const uint16_t* shared = Default();
    LoadImage(image.data());
    EXPECT_EQ(Default(), shared);
    EXPECT_EQ(shared[u'a'], 0xFFFF - u'a');
    EXPECT_EQ(shared[0], 0);
    Reset();
    EXPECT_EQ(shared[u'a'], u'A');
    EXPECT_EQ(shared[0x00E6], 0x00E6);
}

}  // namespace
