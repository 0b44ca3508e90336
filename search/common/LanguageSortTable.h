// The language order of names: one weight per UTF-16 code unit, the same for the store, the
// place search and the lists. The defaults fold lower case onto upper case and Latin, Greek and
// Cyrillic letters with diacritics onto their base capitals (a, A, Ä and Á all weigh as A);
// ligatures, ß, Æ, Œ and the Cyrillic U+0400..U+040F / U+0450..U+045F keep their own weights.
// Weight 0 belongs to the terminating zero only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace LanguageSortTable {

constexpr uint32_t kEntries = 65536;
// Size of a table image in a file: kEntries little-endian 16-bit weights.
constexpr uint32_t kImageBytes = 2 * kEntries;

// Fills kEntries entries with the default weights.
void BuildDefault(uint16_t* table);
// Gives every listed unit the current weight of base; a 0 in the list ends it.
void ShareWeight(uint16_t* table, char16_t base, std::initializer_list<char16_t> units);
// Copies a kImageBytes image over the table; entry 0 becomes 0 whatever the image holds.
void Load(uint16_t* table, const uint8_t* image);

// The process-wide table, built on first use with the built-in folding. The interface replaces
// it when the user switches to a language with a table of its own, and marks the search table
// not ready meanwhile; readers on other threads go on only while it is ready.
const uint16_t* Default();
// Copies kEntries values into the table; entry 0 stays 0, the weight of the terminating zero.
void Load(const uint16_t* values);
// Load over the process-wide table.
void LoadImage(const uint8_t* image);
// BuildDefault over the process-wide table.
void Reset();

// -1, 0 or 1 by the first differing weight; shorter texts sort before longer ones that begin
// alike. Null texts count as empty.
int Compare(const uint16_t* table, const char16_t* text1, const char16_t* text2);
// 0 when the text begins with the prefix (by weight), else -1 or 1 as Compare; a text
// shorter than the prefix is smaller.
int CompareText(const uint16_t* table, const char16_t* text, const char16_t* prefix);
// As Compare over at most n positions: 0 after n equal weights or when both end together.
int CompareN(const uint16_t* table, const char16_t* text1, const char16_t* text2, size_t n);
// The first place in text where pattern occurs: its first unit matches exactly, each further
// unit by weight. The text for an empty pattern, null when the pattern does not occur.
const char16_t* FindText(const uint16_t* table, const char16_t* text, const char16_t* pattern);

}  // namespace LanguageSortTable
