#include "CObjectListArray.h"

#include "EngMemory.h"

#include <new>

namespace {

void Destroy(CUShortArray* lists, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        lists[i].~CUShortArray();
    EngPoolFree(lists);
}

}  // namespace

int CObjectListArray::Reserve(uint32_t count)
{
    if (count <= m_capacity)
        return 1;
    auto* lists = static_cast<CUShortArray*>(EngPoolAlloc(sizeof(CUShortArray) * count, 0));
    if (lists == nullptr)
        return 0;
    uint32_t made = 0;
    for (; made < m_count; ++made) {
        new (&lists[made]) CUShortArray(m_lists[made]);
        // The copy comes out empty when its values cannot be allocated: keep the old lists.
        if (lists[made].Length() != m_lists[made].Length()) {
            Destroy(lists, made + 1);
            return 0;
        }
    }
    for (; made < count; ++made)
        new (&lists[made]) CUShortArray(kGrowthStep);
    Destroy(m_lists, m_capacity);
    m_lists = lists;
    m_capacity = count;
    return 1;
}

CUShortArray* CObjectListArray::Add()
{
    if (m_count == m_capacity && Reserve(m_capacity + kGrowthStep) == 0)
        return nullptr;
    return &m_lists[m_count++];
}

void CObjectListArray::Clear()
{
    if (m_lists != nullptr)
        Destroy(m_lists, m_capacity);
    m_lists = nullptr;
    m_capacity = 0;
    m_count = 0;
}
