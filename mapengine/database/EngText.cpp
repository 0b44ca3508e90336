#include "EngText.h"

#include <cstring>

namespace {

// Byte length by the lead byte, cut to the bytes before the terminator.
int Utf8Length(const char* text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead == 0) {
        return 0;
    }
    const int length = lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    for (int i = 1; i < length; ++i) {
        if (text[i] == '\0') {
            return i;
        }
    }
    return length;
}

}  // namespace

int EngUtf8CharLen(const char* text, uint32_t codePage)
{
    if (text == nullptr || *text == '\0') {
        return 0;
    }
    return codePage == kCodePageUtf8 ? Utf8Length(text) : 1;
}

size_t EngTextLength(const char* text, uint32_t codePage)
{
    if (text == nullptr) {
        return 0;
    }
    if (codePage != kCodePageUtf8) {
        return std::strlen(text);
    }
    size_t count = 0;
    for (int step; (step = Utf8Length(text)) > 0; text += step) {
        ++count;
    }
    return count;
}

const char* EngTextPrefixBytes(const char* text, size_t count, uint32_t codePage)
{
    if (text == nullptr) {
        return nullptr;
    }
    if (codePage != kCodePageUtf8) {
        return text + strnlen(text, count);
    }
    for (int step; count > 0 && (step = Utf8Length(text)) > 0; --count) {
        text += step;
    }
    return text;
}

int EngTextCompareN(const char* left, const char* right, size_t count, uint32_t codePage)
{
    left = left != nullptr ? left : "";
    right = right != nullptr ? right : "";
    if (codePage != kCodePageUtf8) {
        return std::strncmp(left, right, count);
    }
    for (; count > 0; --count) {
        const int leftLength = Utf8Length(left);
        const int rightLength = Utf8Length(right);
        if (leftLength != rightLength) {
            return leftLength - rightLength;
        }
        if (leftLength == 0) {
            return 0;
        }
        if (const int order = std::strncmp(left, right, static_cast<size_t>(leftLength))) {
            return order;
        }
        left += leftLength;
        right += leftLength;
    }
    return 0;
}
