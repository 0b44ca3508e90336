#include "CRefStrList.h"

#include <memory>
#include <new>

#include "EngMemory.h"

void CRefStrList::Clear()
{
    if (items != nullptr) {
        std::destroy_n(items, count);
        EngFree(items);
    }
    items = nullptr;
    capacity = 0;
    count = 0;
}

int CRefStrList::Reserve(uint32_t wanted)
{
    if (wanted <= capacity) {
        return 1;
    }
    if (wanted > kMaxCapacity) {
        return 0;
    }
    auto* grown = static_cast<CRefStrStd*>(EngAlloc(sizeof(CRefStrStd) * wanted));
    if (grown == nullptr) {
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        new (&grown[i]) CRefStrStd(items[i]);
    }
    if (items != nullptr) {
        std::destroy_n(items, count);
        EngFree(items);
    }
    items = grown;
    // Stored only now: a failed allocation must not leave a capacity the array lacks.
    capacity = wanted;
    return 1;
}

int CRefStrList::Resize(uint32_t wanted, const CRefStrStd& value)
{
    if (wanted <= count) {
        std::destroy(items + wanted, items + count);
        count = wanted;
        return 1;
    }
    // value may be one of the items; a share of it is taken before the array moves.
    const CRefStrStd fill(value);
    if (!Reserve(wanted)) {
        return 0;
    }
    for (uint32_t i = count; i < wanted; ++i) {
        new (&items[i]) CRefStrStd(fill);
    }
    count = wanted;
    return 1;
}
