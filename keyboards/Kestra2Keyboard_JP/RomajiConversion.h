// Romaji to kana: the whole text at once, longest key first, letters that spell no syllable
// (yet) left as they are. Pure; the caller converts its whole pending romaji again each time.
#pragma once

#include <string>

// hiragana non-zero: the hiragana table and small tsu; zero: the katakana ones.
std::u16string ConvertRomajiToKana(std::u16string romaji, int hiragana);
