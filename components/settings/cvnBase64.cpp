#include "cvnBase64.h"

#include <cstring>
#include <new>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

uint32_t Digit(char c)
{
    if (c >= 'A' && c <= 'Z') {
        return static_cast<uint32_t>(c - 'A');
    }
    if (c >= 'a' && c <= 'z') {
        return static_cast<uint32_t>(c - 'a' + 26);
    }
    if (c >= '0' && c <= '9') {
        return static_cast<uint32_t>(c - '0' + 52);
    }
    return c == '+' ? 62 : 63;
}

}  // namespace

std::unique_ptr<char[]> cvnBase64Encode(const uint8_t* bytes, size_t length)
{
    if (bytes == nullptr) {
        length = 0;
    }
    const size_t groups = length / 3 + (length % 3 != 0 ? 1 : 0);
    std::unique_ptr<char[]> text(new (std::nothrow) char[groups * 4 + 1]);
    if (text == nullptr) {
        return nullptr;
    }
    char* out = text.get();
    for (size_t i = 0; i < length; i += 3) {
        const size_t left = length - i;
        uint32_t group = static_cast<uint32_t>(bytes[i]) << 16;
        if (left > 1) {
            group |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        }
        if (left > 2) {
            group |= bytes[i + 2];
        }
        *out++ = kAlphabet[(group >> 18) & 0x3F];
        *out++ = kAlphabet[(group >> 12) & 0x3F];
        *out++ = left > 1 ? kAlphabet[(group >> 6) & 0x3F] : '=';
        *out++ = left > 2 ? kAlphabet[group & 0x3F] : '=';
    }
    *out = '\0';
    return text;
}

std::unique_ptr<uint8_t[]> cvnBase64Decode(const char* text, size_t* length)
{
    if (length != nullptr) {
        *length = 0;
    }
    if (text == nullptr) {
        return nullptr;
    }
    // A text shorter than one group would give a negative count; a tail after the last whole
    // group would be read past the end.
    const size_t groups = std::strlen(text) / 4;
    if (groups == 0) {
        return nullptr;
    }
    const size_t used = groups * 4;
    size_t padding = 0;
    if (text[used - 2] == '=') {
        padding = 2;
    } else if (text[used - 1] == '=') {
        padding = 1;
    }
    const size_t count = groups * 3 - padding;
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[count]);
    if (bytes == nullptr) {
        return nullptr;
    }
    size_t written = 0;
    for (size_t i = 0; i < used; i += 4) {
        const uint32_t group = Digit(text[i]) << 18 | Digit(text[i + 1]) << 12 | Digit(text[i + 2]) << 6 |
                               Digit(text[i + 3]);
        const uint8_t three[3] = {static_cast<uint8_t>(group >> 16), static_cast<uint8_t>(group >> 8),
                                  static_cast<uint8_t>(group)};
        for (uint8_t byte : three) {
            if (written < count) {
                bytes[written++] = byte;
            }
        }
    }
    if (length != nullptr) {
        *length = count;
    }
    return bytes;
}
