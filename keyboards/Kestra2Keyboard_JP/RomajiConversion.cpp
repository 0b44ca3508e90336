#include "RomajiConversion.h"

#include "RomajiTables.h"

#include <algorithm>
#include <string_view>

namespace {

// Keys are at most three letters long: a longer candidate can never match.
constexpr std::size_t kLongestKey = 3;

bool IsDoublingLetter(char16_t unit)
{
    return std::u16string_view(u"bcdfhjklmpqrstvwxyz").find(unit) != std::u16string_view::npos;
}

}  // namespace

std::u16string ConvertRomajiToKana(std::u16string romaji, int hiragana)
{
    const RomajiTable& table = hiragana ? HiraganaTable() : KatakanaTable();
    const char16_t smallTsu = hiragana ? u'\u3063' : u'\u30C3';
    std::u16string result;
    result.reserve(romaji.size());
    std::u16string key;
    std::size_t at = 0;
    while (at < romaji.size()) {
        std::size_t length = std::min(romaji.size() - at, kLongestKey);
        for (;; --length) {
            const std::u16string_view candidate(romaji.data() + at, length);
            if (length == 1 && candidate[0] == u' ') {
                result += u' ';
                at += 1;
                break;
            }
            key.assign(candidate);
            if (auto found = table.find(key); found != table.end()) {
                result += found->second;
                at += length;
                break;
            }
            if (length == 2 && candidate[0] == candidate[1] && IsDoublingLetter(candidate[0])) {
                result += smallTsu;
                at += 1;
                break;
            }
            if (length == 1) {
                result += candidate[0];
                at += 1;
                break;
            }
        }
    }
    return result;
}
