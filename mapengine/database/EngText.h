// Counting, cutting and comparing map texts by characters in their layer's code page.
//
// Texts are NUL-terminated 8-bit strings. Every code page but UTF-8 has one byte per
// character. In UTF-8 a character's byte length comes from its first byte alone: 0xC0-0xDF
// start two bytes, 0xE0-0xFF three (four-byte characters are not supported: sorted name files
// rely on that order), anything else one, a stray continuation byte included. Continuation
// bytes are not validated. A sequence cut short by the terminator counts as one character of
// the bytes that are there, so no walk passes the terminator. A null text reads as empty.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kCodePageUtf8 = 65001;

// Byte length of the first character: 0 for a null or empty text, else 1, 2 or 3.
int EngUtf8CharLen(const char* text, uint32_t codePage);
// Number of characters before the terminator.
size_t EngTextLength(const char* text, uint32_t codePage);
// Just after the first count characters, or the terminator when the text has fewer; the
// difference to text is the prefix's byte length. Null for a null text.
const char* EngTextPrefixBytes(const char* text, size_t count, uint32_t codePage);
// Negative, 0 or positive like strncmp over at most count characters. In UTF-8 the end of a
// text sorts before any character and a shorter encoded character before a longer one;
// characters of equal length compare by their bytes.
int EngTextCompareN(const char* left, const char* right, size_t count, uint32_t codePage);
