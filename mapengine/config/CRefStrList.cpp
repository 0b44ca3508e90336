#include "CRefStrList.h"

#include <memory>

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
