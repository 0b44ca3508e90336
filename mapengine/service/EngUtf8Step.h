// Stepping through UTF-8 map texts by characters, for the service's string comparator and unit
// texts. A lead byte 0xF0-0xF4 starts four bytes (one character, a surrogate pair in UTF-16),
// 0xE0-0xEF three, 0xC0-0xDF two; every other byte, a stray continuation byte or an invalid
// lead included, is one character. A sequence cut short by the terminating zero ends there:
// no step passes the zero. Continuation bytes are not validated.
//
// The map database's own counting (EngText) keeps its three-byte rule for 0xF0 and up: its
// sorted name files rely on that order.
#pragma once

#include <cstddef>

// Bytes of the first character: 0 for a null or empty text, else 1 to 4.
int EngUtf8SequenceLength(const char* text);
// Characters before the terminating zero.
size_t EngUtf8Length(const char* text);
// Just after the first n characters, or the terminating zero when the text has fewer.
const char* EngUtf8Skip(const char* text, size_t n);
