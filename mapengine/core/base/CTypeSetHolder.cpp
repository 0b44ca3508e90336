#include "CTypeSetHolder.h"

#include <new>

#include "EngMemory.h"

CTypeSetHolder* CTypeSetHolder::Create(const CUShortArray& set)
{
    void* setMemory = EngAlloc(sizeof(CUShortSortedArray));
    if (setMemory == nullptr) {
        return nullptr;
    }
    auto* copy = new (setMemory) CUShortSortedArray(set.GrowthStep());
    bool copied = copy->Reserve(set.Length()) != 0;
    for (uint32_t i = 0; copied && i < set.Length(); ++i) {
        copied = copy->Append(set[i]) != 0;
    }
    void* holderMemory = copied ? EngAlloc(sizeof(CTypeSetHolder)) : nullptr;
    if (holderMemory == nullptr) {
        copy->~CUShortSortedArray();
        EngFree(setMemory);
        return nullptr;
    }
    return new (holderMemory) CTypeSetHolder(copy);
}

void CTypeSetHolder::Release(CTypeSetHolder* holder)
{
    if (holder == nullptr || holder->m_refs.fetch_sub(1, std::memory_order_acq_rel) != 1) {
        return;
    }
    holder->m_set->~CUShortSortedArray();
    EngFree(holder->m_set);
    holder->~CTypeSetHolder();
    EngFree(holder);
}
