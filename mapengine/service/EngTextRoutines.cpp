#include "EngTextRoutines.h"

#include <cstring>

namespace {

constexpr size_t kTrimRoom = 100;

}  // namespace

bool EngIsBlank(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u == 0xA0 || u == 0x09 || u == 0x0E || u == 0x20;
}

char* EngStrUpper(char* text)
{
    if (text == nullptr)
        return text;
    for (char* p = text; *p != '\0'; ++p) {
        if (*p >= 'a' && *p <= 'z')
            *p = static_cast<char>(*p - 'a' + 'A');
    }
    return text;
}

char* EngStrTrim(char* text)
{
    if (text == nullptr || text[0] == '\0')
        return text;
    // A copy, since the kept part moves to the front.
    char copy[kTrimRoom + 1];
    size_t length = strnlen(text, kTrimRoom);
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    size_t first = 0;
    while (first < length && EngIsBlank(copy[first]))
        ++first;
    while (length > first && EngIsBlank(copy[length - 1]))
        --length;
    const size_t kept = length - first;
    std::memmove(text, copy + first, kept);
    text[kept] = '\0';
    return text;
}

bool GeoBoxIntersects(const CGeoBox& box, double x, double y)
{
    return x >= box.minX && x <= box.maxX && y >= box.minY && y <= box.maxY;
}
