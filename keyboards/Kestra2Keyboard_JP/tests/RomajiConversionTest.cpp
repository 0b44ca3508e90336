// The romaji conversion and its two tables, checked against the documented cases and against
// ICU's transliterators where the two agree.
#include "RomajiConversion.h"
#include "RomajiTables.h"

#include <gtest/gtest.h>
#include <unicode/translit.h>

#include <memory>
#include <random>
#include <set>

namespace {

std::u16string Ascii(const char* text)
{
    std::u16string out;
    for (; *text; ++text)
        out += char16_t(*text);
    return out;
}

// Hiragana raised to katakana, other units (Latin, blanks) kept.
std::u16string ToKatakana(std::u16string text)
{
    for (char16_t& unit : text) {
        if (unit >= 0x3041 && unit <= 0x3096)
            unit = char16_t(unit + 0x60);
    }
    return text;
}

std::u16string Transliterate(icu::Transliterator& transliterator, const std::u16string& text)
{
    icu::UnicodeString string(reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()));
    transliterator.transliterate(string);
    return std::u16string(reinterpret_cast<const char16_t*>(string.getBuffer()), std::size_t(string.length()));
}

std::unique_ptr<icu::Transliterator> MakeTransliterator(const char* id)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> transliterator(
        icu::Transliterator::createInstance(icu::UnicodeString(id), UTRANS_FORWARD, status));
    EXPECT_TRUE(U_SUCCESS(status)) << id;
    return transliterator;
}

// The conversion as first described: every candidate starts at the whole remaining text.
std::u16string QuadraticReference(const std::u16string& romaji, int hiragana)
{
    const RomajiTable& table = hiragana ? HiraganaTable() : KatakanaTable();
    const std::u16string doubling = u"bcdfhjklmpqrstvwxyz";
    std::u16string rest = romaji;
    std::u16string result;
    while (!rest.empty()) {
        for (std::size_t length = rest.size();; --length) {
            const std::u16string candidate = rest.substr(0, length);
            if (candidate == u" ") {
                result += u' ';
                rest.erase(0, 1);
            } else if (auto found = table.find(candidate); found != table.end()) {
                result += found->second;
                rest.erase(0, length);
            } else if (length == 2 && candidate[0] == candidate[1] && doubling.find(candidate[0]) != std::u16string::npos) {
                result += hiragana ? u'\u3063' : u'\u30C3';
                rest.erase(0, 1);
            } else if (length == 1) {
                result += candidate;
                rest.erase(0, 1);
            } else {
                continue;
            }
            break;
        }
    }
    return result;
}

struct Case {
    const char* romaji;
    const char16_t* hiragana;
};

TEST(RomajiConversion, DocumentedCasesInBothKana)
{
    const Case cases[] = {
        {"", u""}, {"ka", u"か"}, {"kya", u"きゃ"}, {"shi", u"し"}, {"si", u"し"}, {"k", u"k"}, {"ky", u"ky"},
        {"kka", u"っか"}, {"ccha", u"っちゃ"}, {"yya", u"っや"}, {"kkk", u"っっk"}, {"qqa", u"っqあ"},
        {"gga", u"gが"}, {"aa", u"ああ"}, {"nn", u"ん"}, {"nna", u"んあ"}, {"nnn", u"んn"}, {"n", u"n"},
        {"kanji", u"かnじ"}, {"kannji", u"かんじ"}, {"n'", u"n'"}, {"tcha", u"tちゃ"}, {"KA", u"KA"},
        {"Ka", u"Kあ"}, {"ka ka", u"か か"}, {"zi", u"zい"}, {"2ka", u"2か"}, {"kyo", u"きょ"},
        {"nya", u"にゃ"}, {"vvu", u"っvう"}, {"xa", u"xあ"}, {"wo", u"を"}, {"fa", u"ふぁ"}, {"lya", u"ゃ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.romaji);
        EXPECT_EQ(ConvertRomajiToKana(Ascii(c.romaji), 1), c.hiragana);
        EXPECT_EQ(ConvertRomajiToKana(Ascii(c.romaji), 0), ToKatakana(c.hiragana));
    }
    // Kana already in the text pass through, and the caller's text is left alone.
    std::u16string text = u"かka";
    EXPECT_EQ(ConvertRomajiToKana(text, 1), u"かか");
    EXPECT_EQ(text, u"かka");
}

TEST(RomajiConversion, ThreeUnitCandidatesGiveTheWholeTextResults)
{
    // Letters of the keys, the oddities (q, v, x, upper case, blank, apostrophe) and kana.
    const std::u16string alphabet = u"aiueokgsztcdnhfbpmyrwljqvxK 'か";
    std::mt19937 random(234);
    for (int round = 0; round < 3000; ++round) {
        std::u16string word;
        const int length = int(random() % 14);
        for (int i = 0; i < length; ++i)
            word += alphabet[random() % alphabet.size()];
        ASSERT_EQ(ConvertRomajiToKana(word, 1), QuadraticReference(word, 1));
        ASSERT_EQ(ConvertRomajiToKana(word, 0), QuadraticReference(word, 0));
    }
}

TEST(RomajiTables, HoldTheKeysAndValuesOfTheKeyboard)
{
    const RomajiTable& hiragana = HiraganaTable();
    const RomajiTable& katakana = KatakanaTable();
    ASSERT_EQ(hiragana.size(), 140u);
    ASSERT_EQ(katakana.size(), 140u);
    int byLength[4] = {};
    std::set<std::u16string> values;
    int singleKana = 0;
    for (const auto& [key, value] : hiragana) {
        ASSERT_GE(key.size(), 1u);
        ASSERT_LE(key.size(), 3u);
        ++byLength[key.size()];
        EXPECT_EQ(key.find_first_of(u"qvx"), std::u16string::npos);
        EXPECT_TRUE(key.find_first_not_of(u"abcdefghijklmnopqrstuvwxyz") == std::u16string::npos);
        values.insert(value);
        singleKana += value.size() == 1;
        ASSERT_TRUE(katakana.count(key));
    }
    EXPECT_EQ(byLength[1], 5);
    EXPECT_EQ(byLength[2], 82);
    EXPECT_EQ(byLength[3], 53);
    EXPECT_EQ(values.size(), 124u);
    EXPECT_EQ(singleKana, 83);
    for (const char* missing : {"n", "zi", "ye", "yi", "wu", "ltu", "xtu", "jya", "cya", "va", "vu"})
        EXPECT_FALSE(hiragana.count(Ascii(missing))) << missing;
    EXPECT_EQ(katakana.at(u"fa"), u"ファ");
    EXPECT_EQ(katakana.at(u"nn"), u"ン");
    EXPECT_EQ(katakana.at(u"lya"), u"ャ");
}

TEST(RomajiTables, KatakanaIsIcusKatakanaOfTheHiragana)
{
    auto toKatakana = MakeTransliterator("Hiragana-Katakana");
    ASSERT_TRUE(toKatakana);
    for (const auto& [key, value] : HiraganaTable())
        EXPECT_EQ(KatakanaTable().at(key), Transliterate(*toKatakana, value));
}

TEST(RomajiConversion, AgreesWithIcuOutsideItsKnownDifferences)
{
    // Where ICU reads romaji its own way: the d-, t- and s-row variants and zy- spelled by their
    // sounds, hu, the small-kana l-row, nn, and wi/we as the old kana.
    const std::set<std::u16string> differences = {
        u"di", u"du", u"dya", u"dyu", u"dyo", u"hu", u"la", u"li", u"lu", u"le", u"lo", u"lya", u"lyu",
        u"lyo", u"nn", u"si", u"sya", u"syu", u"syo", u"sye", u"ti", u"tu", u"tya", u"tyu", u"tyo",
        u"tye", u"wi", u"we", u"zya", u"zyu", u"zyo", u"zye"};
    auto toHiragana = MakeTransliterator("Latin-Hiragana");
    auto toKatakana = MakeTransliterator("Latin-Katakana");
    ASSERT_TRUE(toHiragana && toKatakana);
    std::vector<std::u16string> agreed;
    for (const auto& [key, value] : HiraganaTable()) {
        if (differences.count(key))
            continue;
        EXPECT_EQ(ConvertRomajiToKana(key, 1), Transliterate(*toHiragana, key));
        EXPECT_EQ(ConvertRomajiToKana(key, 0), Transliterate(*toKatakana, key));
        agreed.push_back(key);
    }
    ASSERT_EQ(agreed.size(), 108u);
    std::mt19937 random(42);
    for (int round = 0; round < 2000; ++round) {
        std::u16string word;
        const int syllables = 1 + int(random() % 6);
        for (int i = 0; i < syllables; ++i)
            word += agreed[random() % agreed.size()];
        ASSERT_EQ(ConvertRomajiToKana(word, 1), Transliterate(*toHiragana, word));
        ASSERT_EQ(ConvertRomajiToKana(word, 0), Transliterate(*toKatakana, word));
    }
}

}  // namespace
