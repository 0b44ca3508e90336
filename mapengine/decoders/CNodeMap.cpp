#include "CNodeMap.h"

#include "EngAllocators.h"
#include "IEngAllocator.h"

#include <limits>

template <class T>
T* CEngStdAllocator<T>::allocate(size_t n)
{
    if (allocator == nullptr || n > std::numeric_limits<uint32_t>::max() / sizeof(T))
        throw std::bad_alloc();
    void* block = allocator->Alloc(static_cast<uint32_t>(n * sizeof(T)));
    if (block == nullptr)
        throw std::bad_alloc();
    return static_cast<T*>(block);
}

template <class T>
void CEngStdAllocator<T>::deallocate(T* block, size_t)
{
    allocator->Free(block);
}

CNodeKey CNodeKey::Of(int32_t doubledX, int32_t doubledY, const CFeatureId& id)
{
    CNodeKey key;
    key.x = doubledX >> 1;
    key.y = doubledY >> 1;
    key.layer = static_cast<uint16_t>(id.LayerId());
    key.level = static_cast<uint16_t>(id.Level());
    key.recordNumber = id.recordNumber;
    key.value = id.elementIndex;
    return key;
}

CNodeMap::CNodeMap(IEngAllocator* allocator)
    : m_allocator(allocator != nullptr ? allocator : EngAllocatorSet(0)),
      m_entries(CEngStdAllocator<std::pair<const CNodeKey, CNodeEntry>>(m_allocator))
{
}

CNodeMap::~CNodeMap() = default;

bool CNodeMap::Find(int32_t doubledX, int32_t doubledY, const CFeatureId& id, int32_t& value,
                    int32_t* secondValue) const
{
    const auto it = m_entries.find(CNodeKey::Of(doubledX, doubledY, id));
    if (it == m_entries.end())
        return false;
    value = it->second.value;
    if (secondValue != nullptr)
        *secondValue = it->second.secondValue;
    return true;
}

CNodeSearchState* CNodeMap::GetState(int32_t doubledX, int32_t doubledY, const CFeatureId& id, int mode)
{
    const auto it = m_entries.find(CNodeKey::Of(doubledX, doubledY, id));
    if (it == m_entries.end())
        return nullptr;
    return &it->second.states[mode == 1 ? 0 : 1];
}

bool CNodeMap::Insert(int32_t doubledX, int32_t doubledY, const CFeatureId& id, int32_t value,
                      const int32_t* secondValue)
{
    if (m_allocator == nullptr)
        return false;
    CNodeEntry entry;
    entry.value = value;
    if (secondValue != nullptr)
        entry.secondValue = *secondValue;
    try {
        m_entries.try_emplace(CNodeKey::Of(doubledX, doubledY, id), entry);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}
