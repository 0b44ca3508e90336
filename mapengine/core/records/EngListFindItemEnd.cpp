#include "EngListFindItemEnd.h"

#include <cstring>

int EngListFindItemEnd(const char* text, const char** out)
{
    if (text == nullptr || *text == '\0' || out == nullptr) {
        return 0;
    }
    const char* separator = std::strchr(text, ';');
    *out = separator != nullptr ? separator : text + std::strlen(text) - 1;
    return 1;
}
