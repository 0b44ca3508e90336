#include "RoutingMapConfigServices.h"

#include "CRefStrStd.h"
#include "EngVirtualPath.h"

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

const CMapRange* CMapSetConfig::FindRange(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    const uint32_t count = GetRangeCount();
    for (uint32_t i = 0; i < count; ++i) {
        const CMapRange* range = GetRange(i);
        if (range != nullptr && range->GetName() != nullptr && EqualIgnoringCase(range->GetName(), name))
            return range;
    }
    return nullptr;
}

int CMapConfigList::GetVirtualPath(uint32_t index, CRefStrStd& out) const
{
    CRefStrStd name;
    if (!GetName(index, name))
        return 0;
    char path[kEngMaxPath + 1];
    if (!EngMakeVirtualPath(GetContainer(index), name.c_str(), path, sizeof path))
        return 0;
    out = path;
    return 1;
}
