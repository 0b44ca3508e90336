// The romaji the keyboard understands: one table for hiragana and one for katakana, the same 140
// keys of one to three lower-case letters in both. Built once, on first use, and only read then.
#pragma once

#include <map>
#include <string>

using RomajiTable = std::map<std::u16string, std::u16string>;

// Each fills the table from empty by insert-or-assign.
void BuildHiraganaTable(RomajiTable& table);
void BuildKatakanaTable(RomajiTable& table);

const RomajiTable& HiraganaTable();
const RomajiTable& KatakanaTable();
