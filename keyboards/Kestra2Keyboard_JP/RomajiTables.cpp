#include "RomajiTables.h"

#include <iterator>

namespace {

struct Entry {
    const char16_t* key;
    const char16_t* hiragana;
};

// Grouped by consonant; the katakana table is this one shifted (see BuildKatakanaTable).
constexpr Entry kEntries[] = {
    {u"a", u"あ"}, {u"i", u"い"}, {u"u", u"う"}, {u"e", u"え"}, {u"o", u"お"},
    {u"ka", u"か"}, {u"ki", u"き"}, {u"ku", u"く"}, {u"ke", u"け"}, {u"ko", u"こ"},
    {u"kya", u"きゃ"}, {u"kyu", u"きゅ"}, {u"kyo", u"きょ"},
    {u"ga", u"が"}, {u"gi", u"ぎ"}, {u"gu", u"ぐ"}, {u"ge", u"げ"}, {u"go", u"ご"},
    {u"gya", u"ぎゃ"}, {u"gyu", u"ぎゅ"}, {u"gyo", u"ぎょ"},
    {u"sa", u"さ"}, {u"si", u"し"}, {u"shi", u"し"}, {u"su", u"す"}, {u"se", u"せ"}, {u"so", u"そ"},
    {u"sha", u"しゃ"}, {u"sya", u"しゃ"}, {u"shu", u"しゅ"}, {u"syu", u"しゅ"}, {u"sho", u"しょ"},
    {u"syo", u"しょ"}, {u"she", u"しぇ"}, {u"sye", u"しぇ"},
    {u"za", u"ざ"}, {u"ji", u"じ"}, {u"zu", u"ず"}, {u"ze", u"ぜ"}, {u"zo", u"ぞ"},
    {u"ja", u"じゃ"}, {u"zya", u"じゃ"}, {u"ju", u"じゅ"}, {u"zyu", u"じゅ"}, {u"jo", u"じょ"},
    {u"zyo", u"じょ"}, {u"je", u"じぇ"}, {u"zye", u"じぇ"},
    {u"ta", u"た"}, {u"chi", u"ち"}, {u"ti", u"ち"}, {u"tsu", u"つ"}, {u"tu", u"つ"}, {u"te", u"て"},
    {u"to", u"と"}, {u"cha", u"ちゃ"}, {u"tya", u"ちゃ"}, {u"chu", u"ちゅ"}, {u"tyu", u"ちゅ"},
    {u"cho", u"ちょ"}, {u"tyo", u"ちょ"}, {u"che", u"ちぇ"}, {u"tye", u"ちぇ"},
    {u"da", u"だ"}, {u"di", u"ぢ"}, {u"du", u"づ"}, {u"de", u"で"}, {u"do", u"ど"},
    {u"dya", u"ぢゃ"}, {u"dyu", u"ぢゅ"}, {u"dyo", u"ぢょ"},
    {u"na", u"な"}, {u"ni", u"に"}, {u"nu", u"ぬ"}, {u"ne", u"ね"}, {u"no", u"の"},
    {u"nya", u"にゃ"}, {u"nyu", u"にゅ"}, {u"nyo", u"にょ"}, {u"nn", u"ん"},
    {u"ha", u"は"}, {u"hi", u"ひ"}, {u"hu", u"ふ"}, {u"fu", u"ふ"}, {u"he", u"へ"}, {u"ho", u"ほ"},
    {u"hya", u"ひゃ"}, {u"hyu", u"ひゅ"}, {u"hyo", u"ひょ"},
    {u"fa", u"ふぁ"}, {u"fi", u"ふぃ"}, {u"fe", u"ふぇ"}, {u"fo", u"ふぉ"},
    {u"ba", u"ば"}, {u"bi", u"び"}, {u"bu", u"ぶ"}, {u"be", u"べ"}, {u"bo", u"ぼ"},
    {u"bya", u"びゃ"}, {u"byu", u"びゅ"}, {u"byo", u"びょ"},
    {u"pa", u"ぱ"}, {u"pi", u"ぴ"}, {u"pu", u"ぷ"}, {u"pe", u"ぺ"}, {u"po", u"ぽ"},
    {u"pya", u"ぴゃ"}, {u"pyu", u"ぴゅ"}, {u"pyo", u"ぴょ"},
    {u"ma", u"ま"}, {u"mi", u"み"}, {u"mu", u"む"}, {u"me", u"め"}, {u"mo", u"も"},
    {u"mya", u"みゃ"}, {u"myu", u"みゅ"}, {u"myo", u"みょ"},
    {u"ya", u"や"}, {u"yu", u"ゆ"}, {u"yo", u"よ"},
    {u"ra", u"ら"}, {u"ri", u"り"}, {u"ru", u"る"}, {u"re", u"れ"}, {u"ro", u"ろ"},
    {u"rya", u"りゃ"}, {u"ryu", u"りゅ"}, {u"ryo", u"りょ"},
    {u"wa", u"わ"}, {u"wo", u"を"}, {u"wi", u"うぃ"}, {u"we", u"うぇ"},
    {u"la", u"ぁ"}, {u"li", u"ぃ"}, {u"lu", u"ぅ"}, {u"le", u"ぇ"}, {u"lo", u"ぉ"},
    {u"lya", u"ゃ"}, {u"lyu", u"ゅ"}, {u"lyo", u"ょ"},
};
static_assert(std::size(kEntries) == 140);

}  // namespace

void BuildHiraganaTable(RomajiTable& table)
{
    table.clear();
    for (const Entry& entry : kEntries)
        table.insert_or_assign(entry.key, entry.hiragana);
}

void BuildKatakanaTable(RomajiTable& table)
{
    table.clear();
    for (const Entry& entry : kEntries) {
        std::u16string katakana = entry.hiragana;
        for (char16_t& unit : katakana)
            unit = static_cast<char16_t>(unit + 0x60);
        table.insert_or_assign(entry.key, std::move(katakana));
    }
}

const RomajiTable& HiraganaTable()
{
    static const RomajiTable table = [] {
        RomajiTable built;
        BuildHiraganaTable(built);
        return built;
    }();
    return table;
}

const RomajiTable& KatakanaTable()
{
    static const RomajiTable table = [] {
        RomajiTable built;
        BuildKatakanaTable(built);
        return built;
    }();
    return table;
}
