#include "CEngTree.h"

#include "EngAllocators.h"

#include <cstdlib>

CAllocatorRef::CAllocatorRef() : m_allocator(EngAllocatorSet(3)) {}

void* CAllocatorRef::Alloc(uint32_t size)
{
    return m_allocator != nullptr ? m_allocator->Alloc(size) : std::malloc(size);
}

void CAllocatorRef::Free(void* block)
{
    if (block == nullptr) {
        return;
    }
    if (m_allocator != nullptr) {
        m_allocator->Free(block);
    } else {
        std::free(block);
    }
}
