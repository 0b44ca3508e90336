// Zero-terminated UTF-16 strings on calloc, shared by the tree, the parser and the writer.
#pragma once

#include <cstddef>

namespace cvnXmlString {

size_t Length(const char16_t* text);
// A zero-filled copy one unit longer than the text; null for null or when memory runs out.
char16_t* Duplicate(const char16_t* text);
// Both null, or the same code units.
bool Equal(const char16_t* a, const char16_t* b);

// Units needed for the UTF-16 form of count UTF-8 bytes: never more than count.
constexpr size_t MaxUtf16Units(size_t count) { return count; }
// Decodes count UTF-8 bytes into out (room for MaxUtf16Units) and returns the units written.
// Ill-formed sequences become U+FFFD; Expat hands over only well-formed text.
size_t Utf8ToUtf16(const char* text, size_t count, char16_t* out);

}  // namespace cvnXmlString
