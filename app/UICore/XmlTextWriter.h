// XML text from the platform's tree, in a byte array: an optional declaration, the five
// escapes, UTF-8 or UTF-16LE with a byte-order mark, indentation or one line.
#pragma once

#include <QByteArray>

#include "cvnXml.h"

// Encoding indexes: 0 and 1 UTF-8, 2 UTF-16 (little-endian, with a byte-order mark). Other
// indexes write UTF-8.
constexpr int kXmlEncodingUtf8 = 1;
constexpr int kXmlEncodingUtf16 = 2;

// The document's root element. With index 0 the document's own encoding text decides:
// "UTF-16" gives index 2, "UTF-8" index 1 (ignoring case). A null document gives an empty
// array.
void XmlWriteDocument(QByteArray& out, const cvnXmlDocument* document, bool withDeclaration, int encoding,
                      int indent);
// Any element as the top element. indent spaces per level; 0 puts each element on a line of
// its own without spaces; a negative indent writes one line. Null gives an empty array.
void XmlWriteElement(QByteArray& out, const cvnXmlElement* element, bool withDeclaration, int encoding,
                     int indent);
// A new tree of the whole text (the caller frees it); null for empty or malformed text.
cvnXmlDocument* XmlParseDocument(const QByteArray& bytes);
