#include "cvnBCPlace.h"

void CopyPlaceText(char16_t* block, size_t capacity, const char16_t* text)
{
    if (block == nullptr || capacity == 0)
        return;
    size_t n = 0;
    if (text != nullptr) {
        while (n + 1 < capacity && text[n] != 0) {
            block[n] = text[n];
            ++n;
        }
    }
    block[n] = 0;
}
