#include "EngUtf8Step.h"

int EngUtf8SequenceLength(const char* text)
{
    if (text == nullptr || text[0] == '\0') {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    const int length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xC0 && lead <= 0xDF ? 2 : 1;
    int n = 1;
    while (n < length && text[n] != '\0') {
        ++n;
    }
    return n;
}

size_t EngUtf8Length(const char* text)
{
    size_t count = 0;
    for (int step = EngUtf8SequenceLength(text); step > 0; step = EngUtf8SequenceLength(text)) {
        text += step;
        ++count;
    }
    return count;
}

const char* EngUtf8Skip(const char* text, size_t n)
{
    if (text == nullptr) {
        return nullptr;
    }
    for (; n > 0; --n) {
        const int step = EngUtf8SequenceLength(text);
        if (step == 0) {
            break;
        }
        text += step;
    }
    return text;
}
