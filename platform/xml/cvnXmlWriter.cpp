// Writing the tree as indented XML, and replacing files so that no crash leaves half of one.
#include "cvnXml.h"
#include "cvnXmlString.h"

#include "cvnHost.h"
#include "cvnHostReplace.h"
#include "cvnOSAbstraction.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr size_t kIndentPerLevel = 3;
// Per call of the file layer, which counts in signed 32 bits.
constexpr size_t kMaxWriteChunk = 1u << 30;

using cvnXmlString::Escape;

// The bytes of a document, built in memory first so that a document that cannot be written
// leaves nothing half-written behind.
class Output {
public:
    explicit Output(bool utf8) : utf8_(utf8) {}
    ~Output() { std::free(data_); }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    bool Ok() const { return !failed_; }
    const unsigned char* Data() const { return data_; }
    size_t Size() const { return size_; }

    void Ascii(const char* text)
    {
        while (*text)
            CodePoint(static_cast<unsigned char>(*text++));
    }
    void Spaces(size_t count)
    {
        while (count-- && !failed_)
            CodePoint(u' ');
    }
    void String(const char16_t* text, Escape escape)
    {
        if (!text)
            return;
        for (size_t i = 0; text[i] && !failed_; ++i) {
            char32_t c = text[i];
            if (c >= 0xD800 && c <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
            }
            Character(c, escape);
        }
    }

private:
    void Character(char32_t c, Escape escape)
    {
        // XML 1.0 has no form, not even a character reference, for these.
        if (!cvnXmlString::IsXmlChar(c)) {
            failed_ = true;
            return;
        }
        if (const char* reference = cvnXmlString::EscapeOf(c, escape))
            return Ascii(reference);
        CodePoint(c);
    }

    void CodePoint(char32_t c)
    {
        unsigned char bytes[4];
        size_t n = 0;
        if (!utf8_) {
            if (c >= 0x10000) {
                const char32_t v = c - 0x10000;
                const char16_t high = static_cast<char16_t>(0xD800 + (v >> 10));
                const char16_t low = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
                bytes[n++] = static_cast<unsigned char>(high);
                bytes[n++] = static_cast<unsigned char>(high >> 8);
                bytes[n++] = static_cast<unsigned char>(low);
                bytes[n++] = static_cast<unsigned char>(low >> 8);
            } else {
                bytes[n++] = static_cast<unsigned char>(c);
                bytes[n++] = static_cast<unsigned char>(c >> 8);
            }
        } else if (c < 0x80) {
            bytes[n++] = static_cast<unsigned char>(c);
        } else if (c < 0x800) {
            bytes[n++] = static_cast<unsigned char>(0xC0 | (c >> 6));
            bytes[n++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes[n++] = static_cast<unsigned char>(0xE0 | (c >> 12));
            bytes[n++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            bytes[n++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else {
            bytes[n++] = static_cast<unsigned char>(0xF0 | (c >> 18));
            bytes[n++] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
            bytes[n++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            bytes[n++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        }
        Append(bytes, n);
    }

    void Append(const unsigned char* bytes, size_t count)
    {
        if (failed_)
            return;
        if (count > capacity_ - size_) {
            size_t capacity = std::max<size_t>(capacity_ * 2, 4096);
            if (capacity - size_ < count)
                capacity = size_ + count;
            auto* grown = static_cast<unsigned char*>(std::realloc(data_, capacity));
            if (!grown) {
                failed_ = true;
                return;
            }
            data_ = grown;
            capacity_ = capacity;
        }
        std::memcpy(data_ + size_, bytes, count);
        size_ += count;
    }

    const bool utf8_;
    bool failed_ = false;
    unsigned char* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

bool SameAsciiName(const char16_t* text, const char* name)
{
    for (; *name; ++text, ++name) {
        char16_t c = *text;
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
        if (c != static_cast<unsigned char>(*name))
            return false;
    }
    return *text == 0;
}

bool WritesUtf8(const cvnXmlDocument* document)
{
    return document->encoding && SameAsciiName(document->encoding, "UTF-8");
}

// The start tag; false when the element closed itself (a leaf without text below the root).
bool Open(Output& out, const cvnXmlElement* element, size_t depth, bool root)
{
    out.Spaces(kIndentPerLevel * depth);
    out.Ascii("<");
    out.String(element->name, Escape::None);
    for (const cvnXmlAttribute* attribute = element->firstAttribute; attribute; attribute = attribute->next) {
        out.Ascii(" ");
        out.String(attribute->name, Escape::None);
        out.Ascii("=\"");
        out.String(attribute->value, Escape::Attribute);
        out.Ascii("\"");
    }
    if (element->text || element->firstChild || root) {
        out.Ascii(element->text ? ">" : ">\n");
        return true;
    }
    out.Ascii("/>\n");
    return false;
}

void Close(Output& out, const cvnXmlElement* element, size_t depth)
{
    if (element->text)
        out.String(element->text, Escape::Text);
    else
        out.Spaces(kIndentPerLevel * depth);
    out.Ascii("</");
    out.String(element->name, Escape::None);
    out.Ascii(">\n");
}

// The declaration and the tree, walked without recursion so that no depth exhausts the stack.
bool Serialize(const cvnXmlDocument* document, Output& out)
{
    const cvnXmlElement* root = document->root;
    if (!root)
        return false;  // a declaration alone is no XML document
    const char16_t* encoding = document->encoding;
    if (!encoding || !(SameAsciiName(encoding, "UTF-8") || SameAsciiName(encoding, "UTF-16")))
        encoding = u"UTF-16";
    out.Ascii("<?xml version=\"");
    out.String(document->version ? document->version : u"1.0", Escape::Attribute);
    out.Ascii("\" encoding=\"");
    out.String(encoding, Escape::Attribute);
    out.Ascii("\" standalone=\"no\"?>\n\n");

    const cvnXmlElement* node = root;
    size_t depth = 0;
    for (;;) {
        const bool open = Open(out, node, depth, node == root);
        if (open && node->firstChild) {
            node = node->firstChild;
            ++depth;
            continue;
        }
        if (open)
            Close(out, node, depth);
        while (node != root && !node->nextSibling) {
            node = node->parent;
            --depth;
            Close(out, node, depth);
        }
        if (node == root || !out.Ok())
            break;
        node = node->nextSibling;
    }
    return out.Ok();
}

}  // namespace

int32_t cvnXmlDocument_Write(const cvnXmlDocument* document, FILE* stream)
{
    if (!document || !stream)
        return 0;
    Output out(WritesUtf8(document));
    if (!Serialize(document, out))
        return 0;
    return std::fwrite(out.Data(), 1, out.Size(), stream) == out.Size() && !std::ferror(stream) ? 1 : 0;
}

int32_t cvnXmlDocument_Save(const cvnXmlDocument* document, const char16_t* path)
{
    if (!document || !path)
        return 0;
    // Written into memory first and then over the file whole: a document that cannot be
    // written, or a crash while writing, leaves the old file as it was.
    char* bytes = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&bytes, &size);
    if (!stream) {
        cvnHost::SetLastError(cvnHost::kErrorNotEnoughMemory);
        return 0;
    }
    bool ok = true;
    if (!WritesUtf8(document)) {
        static const unsigned char kByteOrderMark[] = {0xFF, 0xFE};
        ok = std::fwrite(kByteOrderMark, 1, sizeof kByteOrderMark, stream) == sizeof kByteOrderMark;
    }
    ok = ok && cvnXmlDocument_Write(document, stream) == 1;
    ok = std::fclose(stream) == 0 && ok;
    int32_t written = 0;
    if (ok)
        written = cvnXml_SafeWriteFile(path, bytes, size);
    else
        cvnHost::SetLastError(cvnHost::kErrorInvalidParameter);
    std::free(bytes);
    return written;
}

int32_t cvnXmlDocument_Save(const cvnXmlDocument* document, const char* path)
{
    if (!document || !path)
        return 0;
    const std::u16string wide = cvnHost::ToUtf16(path);
    return cvnXmlDocument_Save(document, wide.c_str());
}

int32_t cvnXml_SafeWriteFile(const char16_t* path, const void* bytes, size_t count)
{
    if (!path || !*path || (!bytes && count)) {
        cvnHost::SetLastError(cvnHost::kErrorInvalidParameter);
        return 0;
    }
    const std::u16string temporary = std::u16string(path) + u".tmp";
    // A temporary file left by an earlier crash is emptied and used again.
    cvnHANDLE file = cvnOS_CreateFile(temporary.c_str(), CVN_OPEN_WRITE | CVN_OPEN_ALWAYS | CVN_OPEN_TRUNCATE);
    if (file == CVN_INVALID_HANDLE_VALUE)
        return 0;
    bool ok = true;
    const auto* next = static_cast<const unsigned char*>(bytes);
    size_t left = count;
    while (ok && left) {
        const int32_t written = cvnOS_WriteFile(file, next, static_cast<uint32_t>(std::min(left, kMaxWriteChunk)));
        if (written <= 0) {
            if (written == 0)
                cvnHost::SetLastError(cvnHost::kErrorDiskFull);
            ok = false;
            break;
        }
        next += written;
        left -= static_cast<size_t>(written);
    }
    // The data must be on the storage before the rename makes it the file.
    ok = ok && cvnOS_FlushFile(file);
    uint32_t error = cvnOS_GetLastError();
    cvnOS_CloseFile(file);
    if (ok) {
        ok = cvnHost::ReplaceFile(temporary, path);
        error = cvnOS_GetLastError();
    }
    if (!ok) {
        cvnOS_DeleteFile(temporary.c_str());
        cvnHost::SetLastError(error);
        return 0;
    }
    cvnHost::SetLastError(cvnHost::kErrorSuccess);
    return 1;
}
