#include "EngIniValues.h"

#include <climits>
#include <cstring>

namespace {

unsigned char Folded(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

}  // namespace

int EngIniCopyValue(const char* value, char* buffer, uint32_t size)
{
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    const char* text = value != nullptr ? value : "";
    const size_t length = std::strlen(text);
    const size_t copied = length < size ? length : size - 1;
    std::memmove(buffer, text, copied);
    buffer[copied] = '\0';
    return static_cast<int>(copied);
}

int EngIniParseInt(const char* text)
{
    if (text == nullptr) {
        return 0;
    }
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value >= limit) {
            value = limit;
            while (text[1] >= '0' && text[1] <= '9') {
                ++text;
            }
        }
    }
    return static_cast<int>(negative ? -value : value);
}

int EngIniCompareFolded(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const unsigned char x = Folded(*a);
        const unsigned char y = Folded(*b);
        if (x != y || x == 0) {
            return static_cast<int>(x) - static_cast<int>(y);
        }
    }
}
