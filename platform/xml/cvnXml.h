// A small in-memory XML tree of UTF-16 strings, read with Expat and written back as indented
// XML. Free functions over plain structures; every string is an own, zero-terminated copy and
// all memory comes from calloc/realloc/free, so a failed allocation gives null or 0.
// Results: 1 for success, 0 for failure, unless a function says otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct cvnXmlAttribute {
    char16_t* name;
    char16_t* value;  // null reads as empty
    cvnXmlAttribute* previous;
    cvnXmlAttribute* next;
};

struct cvnXmlElement {
    char16_t* name;
    char16_t* text;       // the element's character data, or null
    size_t textLength;    // code units of text, kept by the functions so that appends stay linear
    size_t textCapacity;  // code units text holds before its terminating zero
    cvnXmlAttribute* firstAttribute;  // in document order; names are unique
    cvnXmlAttribute* lastAttribute;
    int32_t attributeCount;
    int32_t childCount;
    cvnXmlElement* parent;
    cvnXmlElement* firstChild;  // children form a doubly linked list in document order
    cvnXmlElement* lastChild;
    cvnXmlElement* previousSibling;
    cvnXmlElement* nextSibling;
};

struct cvnXmlDocument {
    char16_t* version;   // null writes "1.0"
    char16_t* encoding;  // null writes "UTF-16"
    cvnXmlElement* root;
};

// The parser's state lives with Expat's; only the functions below reach it.
struct cvnXmlParser;

// ---- Document ---------------------------------------------------------------------
cvnXmlDocument* cvnXmlDocument_New();
void cvnXmlDocument_Free(cvnXmlDocument* document);
cvnXmlElement* cvnXmlDocument_GetRoot(const cvnXmlDocument* document);
// A new root; an existing root and its tree are freed.
cvnXmlElement* cvnXmlDocument_CreateRoot(cvnXmlDocument* document, const char16_t* name);
int32_t cvnXmlDocument_SetEncoding(cvnXmlDocument* document, const char16_t* text);

// Writes the declaration and the tree. The bytes follow the declared encoding: UTF-8 when the
// encoding names UTF-8, else UTF-16LE (and an encoding other than UTF-16 is declared as
// "UTF-16", so that the file says what it holds). No byte-order mark. 0 when the stream
// refuses the bytes, or when a name, text or value holds a character XML cannot carry (a
// control character other than tab, line feed and carriage return, U+FFFE, U+FFFF, an
// unpaired surrogate): nothing is written then.
int32_t cvnXmlDocument_Write(const cvnXmlDocument* document, FILE* stream);
// Writes the file (device path; 8-bit paths are UTF-8) through cvnXml_SafeWriteFile: a
// byte-order mark for UTF-16, then what cvnXmlDocument_Write writes. On any failure the old
// file stays as it was.
int32_t cvnXmlDocument_Save(const cvnXmlDocument* document, const char* path);
int32_t cvnXmlDocument_Save(const cvnXmlDocument* document, const char16_t* path);

// Replaces the file at path (device path) by the bytes so that a crash or a power loss at any
// moment leaves either the old file or the new one whole: the bytes go to path + ".tmp" in the
// same folder, are flushed to the storage, and that file is renamed over the old one. On
// failure the temporary file is removed, the old file is untouched and the last error says why.
int32_t cvnXml_SafeWriteFile(const char16_t* path, const void* bytes, size_t count);

// ---- Elements -----------------------------------------------------------------------
cvnXmlElement* cvnXmlElement_New(const char16_t* name);
// Unlinks the element from its parent and siblings, then frees it and its whole subtree.
void cvnXmlElement_Free(cvnXmlElement* element);
cvnXmlElement* cvnXmlElement_AppendChild(cvnXmlElement* parent, cvnXmlElement* child);
cvnXmlElement* cvnXmlElement_AddChild(cvnXmlElement* parent, const char16_t* name);
// The first child for null, else the one after child; null at the end.
cvnXmlElement* cvnXmlElement_NextChild(const cvnXmlElement* element, const cvnXmlElement* child);
// Names compare exactly, code unit by code unit.
cvnXmlElement* cvnXmlElement_FindChild(const cvnXmlElement* element, const char16_t* name);
// A new array of the matching children in document order, and their number; null and 0 when
// none match. Free it with cvnXmlElement_FreeChildList.
cvnXmlElement** cvnXmlElement_FindChildren(const cvnXmlElement* element, const char16_t* name, int32_t* count);
void cvnXmlElement_FreeChildList(cvnXmlElement** list);
void cvnXmlElement_RemoveChild(cvnXmlElement* element, const char16_t* name);
const char16_t* cvnXmlElement_GetName(const cvnXmlElement* element);
const char16_t* cvnXmlElement_GetText(const cvnXmlElement* element);
// Null removes the text.
int32_t cvnXmlElement_SetText(cvnXmlElement* element, const char16_t* text);
// An attribute of the same name is replaced in its place in the order.
cvnXmlAttribute* cvnXmlElement_AddAttribute(cvnXmlElement* element, const char16_t* name, const char16_t* value);
cvnXmlAttribute* cvnXmlElement_FindAttribute(const cvnXmlElement* element, const char16_t* name);
cvnXmlAttribute* cvnXmlElement_NextAttribute(const cvnXmlElement* element, const cvnXmlAttribute* attribute);
const char16_t* cvnXmlAttribute_GetValue(const cvnXmlAttribute* attribute);
int32_t cvnXmlAttribute_SetValue(cvnXmlAttribute* attribute, const char16_t* text);

// ---- Parser -------------------------------------------------------------------------
// Limits on what one parser takes in: the bytes read, the nesting depth, and the code units
// stored in the tree (names, values, texts, plus a fixed charge per element and attribute).
// Input beyond them fails the parse like malformed XML.
constexpr size_t kCvnXmlMaxInputBytes = 16u * 1024 * 1024;
constexpr int32_t kCvnXmlMaxDepth = 256;
constexpr size_t kCvnXmlMaxStoredUnits = 16u * 1024 * 1024;

// Trim option 1 (the default): element texts lose surrounding white space; 0: kept. With
// either, a text of white space only is dropped.
cvnXmlParser* cvnXmlParser_New();
// The document is not freed: take it with cvnXmlParser_GetDocument first.
void cvnXmlParser_Free(cvnXmlParser* parser);
void cvnXmlParser_SetOption(cvnXmlParser* parser, int32_t trim);
// 1 when the whole input parsed; 0 when the file cannot be opened, on a read error, on
// malformed XML or when a limit is passed. The document read so far stays with the parser.
int32_t cvnXmlParser_ParseFile(cvnXmlParser* parser, const char* path);
int32_t cvnXmlParser_ParseFile(cvnXmlParser* parser, const char16_t* path);
int32_t cvnXmlParser_ParseStream(cvnXmlParser* parser, FILE* stream);
int32_t cvnXmlParser_Parse(cvnXmlParser* parser, const char* bytes, size_t length);
cvnXmlDocument* cvnXmlParser_GetDocument(const cvnXmlParser* parser);
