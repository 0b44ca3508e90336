// Building the tree from XML with Expat. Expat's UTF-8 build is used and its strings are
// turned into UTF-16 here: Expat's wide build uses wchar_t, which is 32-bit on this host.
#include "cvnXml.h"

#include "cvnHost.h"
#include "cvnOSAbstraction.h"
#include "cvnXmlLinks.h"
#include "cvnXmlString.h"

#include <expat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

static_assert(std::is_same_v<XML_Char, char>, "the tree expects Expat's UTF-8 build");

struct cvnXmlParser {
    XML_Parser expat;
    cvnXmlDocument* document;  // created at the first declaration or element; the caller frees it
    cvnXmlElement* current;    // its parents are the enclosing elements
    int32_t depth;
    int32_t trim;
    bool failed;  // a handler gave up (memory or a limit); Expat may still call the others
    size_t inputBytes;
    size_t storedUnits;
};

namespace {

constexpr size_t kBlockBytes = 5000;
// What an element or an attribute costs beside its strings, in code units of the budget.
constexpr size_t kElementCharge = 32;
constexpr size_t kAttributeCharge = 16;

void Fail(cvnXmlParser* parser)
{
    parser->failed = true;
    XML_StopParser(parser->expat, XML_FALSE);
}

bool Charge(cvnXmlParser* parser, size_t units)
{
    if (units > kCvnXmlMaxStoredUnits - parser->storedUnits) {
        Fail(parser);
        return false;
    }
    parser->storedUnits += units;
    return true;
}

// A UTF-16 copy of one of Expat's strings, charged to the budget; null after Fail.
char16_t* Convert(cvnXmlParser* parser, const XML_Char* text)
{
    const size_t bytes = std::strlen(text);
    if (!Charge(parser, bytes))
        return nullptr;
    auto* out = static_cast<char16_t*>(std::calloc(cvnXmlString::MaxUtf16Units(bytes) + 1, sizeof(char16_t)));
    if (!out) {
        Fail(parser);
        return nullptr;
    }
    cvnXmlString::Utf8ToUtf16(text, bytes, out);
    return out;
}

bool EnsureDocument(cvnXmlParser* parser)
{
    if (!parser->document)
        parser->document = cvnXmlDocument_New();
    if (!parser->document)
        Fail(parser);
    return parser->document != nullptr;
}

void XMLCALL OnDeclaration(void* user, const XML_Char* version, const XML_Char* encoding, int /*standalone*/)
{
    auto* parser = static_cast<cvnXmlParser*>(user);
    if (parser->failed || !EnsureDocument(parser))
        return;
    cvnXmlDocument* document = parser->document;
    if (version) {
        char16_t* copy = Convert(parser, version);
        if (!copy)
            return;
        std::free(document->version);
        document->version = copy;
    }
    if (encoding) {
        char16_t* copy = Convert(parser, encoding);
        if (!copy)
            return;
        std::free(document->encoding);
        document->encoding = copy;
    }
}

// Expat has refused duplicate attribute names already, so each one is appended.
bool AppendAttribute(cvnXmlParser* parser, cvnXmlElement* element, const XML_Char* name, const XML_Char* value)
{
    if (!Charge(parser, kAttributeCharge))
        return false;
    auto* attribute = static_cast<cvnXmlAttribute*>(std::calloc(1, sizeof(cvnXmlAttribute)));
    if (!attribute) {
        Fail(parser);
        return false;
    }
    attribute->name = Convert(parser, name);
    attribute->value = attribute->name ? Convert(parser, value) : nullptr;
    if (!attribute->value) {
        std::free(attribute->name);
        std::free(attribute);
        return false;
    }
    cvnXmlLinkAttribute(element, attribute);
    return true;
}

void XMLCALL OnStart(void* user, const XML_Char* name, const XML_Char** attributes)
{
    auto* parser = static_cast<cvnXmlParser*>(user);
    if (parser->failed)
        return;
    if (parser->depth >= kCvnXmlMaxDepth || !Charge(parser, kElementCharge) || !EnsureDocument(parser)) {
        Fail(parser);
        return;
    }
    char16_t* copy = Convert(parser, name);
    if (!copy)
        return;
    cvnXmlElement* element = cvnXmlElement_New(copy);
    std::free(copy);
    if (!element) {
        Fail(parser);
        return;
    }
    cvnXmlDocument* document = parser->document;
    if (!document->root) {
        document->root = element;
    } else if (parser->current) {
        cvnXmlElement_AppendChild(parser->current, element);
    } else {
        // A second top-level element; Expat refuses those, but the tree must stay whole.
        cvnXmlElement_Free(element);
        Fail(parser);
        return;
    }
    parser->current = element;
    ++parser->depth;
    for (size_t i = 0; attributes[i]; i += 2)
        if (!AppendAttribute(parser, element, attributes[i], attributes[i + 1]))
            return;
}

void XMLCALL OnCharacters(void* user, const XML_Char* text, int length)
{
    auto* parser = static_cast<cvnXmlParser*>(user);
    cvnXmlElement* element = parser->current;
    if (parser->failed || !element || length <= 0)
        return;
    const size_t bytes = static_cast<size_t>(length);
    if (!Charge(parser, bytes))
        return;
    const size_t needed = element->textLength + cvnXmlString::MaxUtf16Units(bytes);
    if (!element->text || needed > element->textCapacity) {
        // Doubling keeps a text that arrives in many pieces linear to build.
        size_t capacity = element->textCapacity * 2;
        if (capacity < needed)
            capacity = needed;
        auto* grown = static_cast<char16_t*>(std::realloc(element->text, (capacity + 1) * sizeof(char16_t)));
        if (!grown) {
            Fail(parser);
            return;
        }
        element->text = grown;
        element->textCapacity = capacity;
    }
    element->textLength += cvnXmlString::Utf8ToUtf16(text, bytes, element->text + element->textLength);
    element->text[element->textLength] = 0;
}

bool IsTrailingSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool IsLeadingSpace(char16_t c)
{
    return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t' || c == u'\v';
}

void TrimText(cvnXmlElement* element, bool trim)
{
    char16_t* text = element->text;
    size_t end = element->textLength;
    while (end > 0 && IsTrailingSpace(text[end - 1]))
        --end;
    size_t start = 0;
    while (start < end && IsLeadingSpace(text[start]))
        ++start;
    if (start == end) {
        std::free(element->text);
        element->text = nullptr;
        element->textLength = 0;
        element->textCapacity = 0;
        return;
    }
    if (!trim)
        return;
    std::memmove(text, text + start, (end - start) * sizeof(char16_t));
    element->textLength = end - start;
    text[element->textLength] = 0;
}

void XMLCALL OnEnd(void* user, const XML_Char* /*name*/)
{
    auto* parser = static_cast<cvnXmlParser*>(user);
    cvnXmlElement* element = parser->current;
    if (parser->failed || !element)
        return;
    if (element->text)
        TrimText(element, parser->trim != 0);
    parser->current = element->parent;
    --parser->depth;
}

int32_t Feed(cvnXmlParser* parser, const char* bytes, size_t count, bool final)
{
    if (count > kCvnXmlMaxInputBytes - parser->inputBytes)
        return 0;
    parser->inputBytes += count;
    const XML_Status status = XML_Parse(parser->expat, bytes, static_cast<int>(count), final ? XML_TRUE : XML_FALSE);
    return status == XML_STATUS_OK && !parser->failed ? 1 : 0;
}

}  // namespace

cvnXmlParser* cvnXmlParser_New()
{
    auto* parser = static_cast<cvnXmlParser*>(std::calloc(1, sizeof(cvnXmlParser)));
    if (!parser)
        return nullptr;
    parser->expat = XML_ParserCreate(nullptr);
    if (!parser->expat) {
        std::free(parser);
        return nullptr;
    }
    parser->trim = 1;
    XML_SetUserData(parser->expat, parser);
    XML_SetXmlDeclHandler(parser->expat, OnDeclaration);
    XML_SetElementHandler(parser->expat, OnStart, OnEnd);
    XML_SetCharacterDataHandler(parser->expat, OnCharacters);
    return parser;
}

void cvnXmlParser_Free(cvnXmlParser* parser)
{
    if (!parser)
        return;
    XML_ParserFree(parser->expat);
    std::free(parser);
}

void cvnXmlParser_SetOption(cvnXmlParser* parser, int32_t trim)
{
    if (parser)
        parser->trim = trim;
}

int32_t cvnXmlParser_ParseFile(cvnXmlParser* parser, const char16_t* path)
{
    if (!parser || !path)
        return 0;
    FILE* stream = cvnOS_OpenStream(path, u"rb");
    if (!stream)
        return 0;
    const int32_t parsed = cvnXmlParser_ParseStream(parser, stream);
    std::fclose(stream);
    return parsed;
}

int32_t cvnXmlParser_ParseFile(cvnXmlParser* parser, const char* path)
{
    if (!parser || !path)
        return 0;
    const std::u16string wide = cvnHost::ToUtf16(path);
    return cvnXmlParser_ParseFile(parser, wide.c_str());
}

int32_t cvnXmlParser_ParseStream(cvnXmlParser* parser, FILE* stream)
{
    if (!parser || !stream)
        return 0;
    char block[kBlockBytes];
    for (;;) {
        const size_t got = std::fread(block, 1, sizeof block, stream);
        if (std::ferror(stream))
            return 0;
        // fread comes back short only at the end of the file (or on an error, seen above).
        const bool final = got < sizeof block;
        if (!Feed(parser, block, got, final))
            return 0;
        if (final)
            return 1;
    }
}

int32_t cvnXmlParser_Parse(cvnXmlParser* parser, const char* bytes, size_t length)
{
    if (!parser || (!bytes && length))
        return 0;
    return Feed(parser, bytes, length, true);
}

cvnXmlDocument* cvnXmlParser_GetDocument(const cvnXmlParser* parser)
{
    return parser ? parser->document : nullptr;
}
