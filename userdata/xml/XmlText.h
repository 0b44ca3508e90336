// Text functions of the store's XML objects: escaping a user's text for XML content, and reading
// an object's stored text back from its data file (or the document of a KMZ archive).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class UGDS;

// Escapes the text in one pass: & < > " ' and carriage return become references, characters
// XML 1.0 cannot hold (control characters, unpaired surrogates, U+FFFE, U+FFFF) become U+FFFD.
// Whatever the text held before (also "&amp;" or "@amp;") reads back from the XML unchanged.
void XML_EscapeText(UGDS* engine, std::u16string& text);

// Reads length bytes from the byte offset of the file, or of the document of a KMZ archive
// (a path ending in ".kmz" in any case), into the buffer and ends them with a zero byte; the
// buffer holds length + 1 bytes. Error 2 only for a plain file that cannot be opened; every
// other failure only returns false.
bool XML_ReadFragment(UGDS* engine, const char16_t* path, uint32_t offset, uint32_t length, uint8_t* buffer);
