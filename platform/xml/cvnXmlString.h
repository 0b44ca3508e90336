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

// XML 1.0 has a form for the character (literal or as a reference): not a control character
// other than tab, line feed and carriage return, not a surrogate, not U+FFFE or U+FFFF.
constexpr bool IsXmlChar(char32_t c)
{
    return !((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE ||
             c == 0xFFFF || c > 0x10FFFF);
}

// What a character must be written as, one routine for every writer of XML text.
enum class Escape {
    None,       // names and the declaration's values
    Text,       // & < > and tab, line feed, carriage return (the tree's writer)
    Attribute,  // as Text, and "
    Content,    // & < > " ' and carriage return: a text the store puts into its XML objects
};
// The reference that stands for the character, or null when it stands for itself.
const char* EscapeOf(char32_t c, Escape escape);

}  // namespace cvnXmlString
