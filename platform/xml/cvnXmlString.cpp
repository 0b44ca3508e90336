#include "cvnXmlString.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace cvnXmlString {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool Continuation(uint8_t byte)
{
    return (byte & 0xC0) == 0x80;
}

}  // namespace

size_t Length(const char16_t* text)
{
    size_t n = 0;
    if (text)
        while (text[n])
            ++n;
    return n;
}

char16_t* Duplicate(const char16_t* text)
{
    if (!text)
        return nullptr;
    const size_t n = Length(text);
    auto* copy = static_cast<char16_t*>(std::calloc(n + 1, sizeof(char16_t)));
    if (copy)
        std::memcpy(copy, text, n * sizeof(char16_t));
    return copy;
}

bool Equal(const char16_t* a, const char16_t* b)
{
    if (!a || !b)
        return a == b;
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

size_t Utf8ToUtf16(const char* text, size_t count, char16_t* out)
{
    const auto* in = reinterpret_cast<const uint8_t*>(text);
    size_t i = 0;
    size_t n = 0;
    while (i < count) {
        const uint8_t lead = in[i];
        if (lead < 0x80) {
            out[n++] = lead;
            ++i;
            continue;
        }
        size_t length = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, c = lead & 0x1F, minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, c = lead & 0x0F, minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, c = lead & 0x07, minimum = 0x10000;
        }
        size_t taken = 1;
        while (length && taken < length && i + taken < count && Continuation(in[i + taken]))
            c = (c << 6) | (in[i + taken++] & 0x3F);
        if (!length || taken < length || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out[n++] = kReplacement;
            i += taken;
            continue;
        }
        if (c < 0x10000) {
            out[n++] = static_cast<char16_t>(c);
        } else {
            c -= 0x10000;
            out[n++] = static_cast<char16_t>(0xD800 + (c >> 10));
            out[n++] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        }
        i += length;
    }
    return n;
}

const char* EscapeOf(char32_t c, Escape escape)
{
    if (escape == Escape::None)
        return nullptr;
    switch (c) {
    case u'&': return "&amp;";
    case u'<': return "&lt;";
    case u'>': return "&gt;";
    // A reader turns literal line ends into line feeds, and in attributes tabs and line ends
    // into spaces: references keep them as stored.
    case u'\r': return "&#13;";
    case u'\t': return escape == Escape::Content ? nullptr : "&#9;";
    case u'\n': return escape == Escape::Content ? nullptr : "&#10;";
    case u'"': return escape == Escape::Text ? nullptr : "&quot;";
    case u'\'': return escape == Escape::Content ? "&apos;" : nullptr;
    default: return nullptr;
    }
}

}  // namespace cvnXmlString
