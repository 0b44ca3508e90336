// The language order of names: one weight per UTF-16 code unit, the same for the store, the
// place search and the lists. Case and accents weigh alike (a, A, Ä and Á all weigh as A), so
// names compare as a person reads them. Weight 0 belongs to the terminating zero only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace LanguageSortTable {

constexpr uint32_t kEntries = 65536;

// The process-wide table, built on first use with the built-in folding. The interface replaces
// it when the user switches to a language with a table of its own, and marks the search table
// not ready meanwhile; readers on other threads go on only while it is ready.
const uint16_t* Default();
// Copies kEntries values into the table; entry 0 stays 0, the weight of the terminating zero.
void Load(const uint16_t* values);
// The built-in folding again.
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
