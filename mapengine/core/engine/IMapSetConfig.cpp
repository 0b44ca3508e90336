#include "IMapSetConfig.h"

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (LowerAscii(*a) != LowerAscii(*b))
            return false;
    }
    return *a == *b;
}

}  // namespace

const IMapRange* IMapSetConfig::FindRange(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    const uint32_t count = GetRangeCount();
    for (uint32_t i = 0; i < count; ++i) {
        const IMapRange* range = GetRange(i);
        if (range != nullptr && range->GetName() != nullptr && EqualIgnoringCase(range->GetName(), name))
            return range;
    }
    return nullptr;
}
