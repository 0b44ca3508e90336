// Helpers of the XML tree tests: owned documents, parsing from bytes, writing to bytes, and a
// one-line picture of a tree.
#pragma once

#include "cvnHost.h"
#include "cvnXml.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace cvnXmlTesting {

struct DocumentDeleter {
    void operator()(cvnXmlDocument* document) const { cvnXmlDocument_Free(document); }
};
using Document = std::unique_ptr<cvnXmlDocument, DocumentDeleter>;

struct Parsed {
    int32_t result = 0;
    Document document;
};

inline Parsed ParseBytes(const std::string& bytes, int32_t trim = 1)
{
    Parsed parsed;
    cvnXmlParser* parser = cvnXmlParser_New();
    EXPECT_NE(parser, nullptr);
    if (!parser)
        return parsed;
    cvnXmlParser_SetOption(parser, trim);
    parsed.result = cvnXmlParser_Parse(parser, bytes.data(), bytes.size());
    parsed.document.reset(cvnXmlParser_GetDocument(parser));
    cvnXmlParser_Free(parser);
    return parsed;
}

// What cvnXmlDocument_Write puts on a stream, and its result.
inline std::string WriteBytes(const cvnXmlDocument* document, int32_t* result = nullptr)
{
    FILE* stream = std::tmpfile();
    EXPECT_NE(stream, nullptr);
    if (!stream)
        return {};
    const int32_t written = cvnXmlDocument_Write(document, stream);
    if (result)
        *result = written;
    std::string bytes;
    std::rewind(stream);
    for (int c; (c = std::fgetc(stream)) != EOF;)
        bytes += static_cast<char>(c);
    std::fclose(stream);
    return bytes;
}

inline std::string Utf8(const char16_t* text)
{
    return text ? cvnHost::ToUtf8(text) : std::string("<null>");
}

// UTF-16LE bytes as text.
inline std::u16string FromUtf16Le(const std::string& bytes)
{
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                      (static_cast<unsigned char>(bytes[i + 1]) << 8));
    return text;
}

inline std::string ToUtf16Le(const std::u16string& text)
{
    std::string bytes;
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

// name[attribute=value ...]'text'(child child ...), in UTF-8.
inline std::string Picture(const cvnXmlElement* element)
{
    if (!element)
        return "<none>";
    std::string out = Utf8(element->name);
    if (element->firstAttribute) {
        out += '[';
        for (const cvnXmlAttribute* a = element->firstAttribute; a; a = a->next) {
            if (a != element->firstAttribute)
                out += ' ';
            out += Utf8(a->name) + '=' + Utf8(a->value);
        }
        out += ']';
    }
    if (element->text)
        out += '\'' + Utf8(element->text) + '\'';
    if (element->firstChild) {
        out += '(';
        for (const cvnXmlElement* c = element->firstChild; c; c = c->nextSibling) {
            if (c != element->firstChild)
                out += ' ';
            out += Picture(c);
        }
        out += ')';
    }
    return out;
}

}  // namespace cvnXmlTesting
