// Conversions between the database's narrow texts (8-bit in the collation's code page, or
// UTF-8 for code page 65001) and wide text in the process-wide wide format, the fold of wide
// text through the collation, and the expansion of 8-bit texts to their search form.
//
// Every output takes its capacity: wide outputs in characters, narrow ones in bytes, the
// terminator included. What does not fit is cut at a whole character and the output is
// terminated; a capacity of 0 writes nothing. format -1 means the process-wide wide format.
//
// UTF-8 here: a lead 0xF0-0xF4 takes four bytes and gives a surrogate pair, 0xE0 and up three,
// 0xC0-0xDF two. A stray continuation byte decodes to U+FFFD and moves on by one; a sequence
// cut short by the terminator ends the text.
#pragma once

#include "CDbCollation.h"

#include <cstddef>
#include <cstdint>

// The replacement of a byte that cannot start a character.
constexpr uint32_t kDbStrayByte = 0xFFFD;

// The next code point (up to 0x10FFFF), moving the cursor past it; 0 at the end, which does
// not move.
uint32_t Utf8Decode(const char*& cursor);
// Encodes wide 16-bit values (plain char16_t, or in the wide format) from wide at cursor,
// up to the 0 value, which is not written. With a limit (an end position, not null) a
// character whose bytes would pass it is not written, the cursor stays before it and its
// value is answered; else 0. A valid surrogate pair takes four bytes.
uint32_t Utf8Encode(const void* wide, char*& cursor, bool fromWideFormat, const char* limit, int format = -1);

// At most maxChars characters to wide text; the characters written.
size_t NarrowToWide(const CDbCollation& collation, const char* text, size_t maxChars, void* out, size_t capacity,
                    int format = -1);
// The whole text, through the expansion table when expand is set and the 8-bit collation has
// one; the characters written.
size_t NarrowToWideExpanded(const CDbCollation& collation, const char* text, void* out, size_t capacity, bool expand,
                            int format = -1);
// The whole wide text in the collation's encoding; false when a character had no byte in the
// code page (it became '?') or the output was cut.
bool WideToNarrow(const CDbCollation& collation, const void* wide, char* out, size_t outSize, int format = -1);
// At most maxChars characters (UTF-8: at most maxChars bytes); false as above.
bool WideToNarrowN(const CDbCollation& collation, const void* wide, size_t maxChars, char* out, size_t outSize,
                   int format = -1);
// The expanded search form of an 8-bit text; false, out untouched, without an expansion table.
bool ExpandText(const CDbCollation& collation, const char* text, char* out, size_t outSize);
// Folds a wide text in place; false for a loaded sort order without a conversion table, or
// when a character had no byte in the code page (folding stops there).
bool FoldWide(const CDbCollation& collation, void* wide, bool convertSeparators, bool convertHyphen,
              int format = -1);
// Folds a narrow text: 8-bit in place (then its wide form into wideOut when given); UTF-8
// only into wideOut, leaving the text empty. False when the collation has nothing to fold by
// (the text then stays as it was).
bool FoldText(const CDbCollation& collation, char* text, bool convertSeparators, bool convertHyphen, void* wideOut,
              size_t wideCapacity, int format = -1);
