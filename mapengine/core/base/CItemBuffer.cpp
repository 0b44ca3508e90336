#include "CItemBuffer.h"

#include <cstring>

#include "CBlockArena.h"
#include "EngAllocators.h"
#include "IEngAllocator.h"

namespace {

constexpr unsigned kAllocatorSetSize = 4;

// Byte size of count items, or 0 when it does not fit the allocators' 32-bit sizes.
uint32_t BytesFor(uint64_t count, uint32_t itemSize)
{
    const uint64_t bytes = count * itemSize;
    return (count > UINT32_MAX || bytes > UINT32_MAX) ? 0 : static_cast<uint32_t>(bytes);
}

}  // namespace

CItemBuffer::CItemBuffer(bool growable, unsigned allocatorIndex)
    : m_growable(growable),
      m_allocator(allocatorIndex < kAllocatorSetSize ? EngAllocatorSet(allocatorIndex) : nullptr)
{
}

CItemBuffer::CItemBuffer(bool growable, IEngAllocator& allocator) : m_growable(growable), m_allocator(&allocator)
{
}

CItemBuffer::~CItemBuffer()
{
    Close();
}

int CItemBuffer::Open(uint32_t itemSize, uint32_t initialBytes, uint32_t stepBytes, bool useArena)
{
    if (itemSize == 0) {
        return 0;
    }
    m_itemSize = itemSize;
    m_count = 0;
    m_highWater = 0;
    const uint32_t capacity = initialBytes / itemSize > 0 ? initialBytes / itemSize : 1;
    m_growthStep = stepBytes / itemSize > 0 ? stepBytes / itemSize : 1;
    const uint32_t bytes = capacity * itemSize;  // never above max(initialBytes, itemSize)

    m_inArena = false;
    void* buffer = nullptr;
    if (useArena) {
        buffer = CBlockArena::Engine().Alloc(bytes);
        m_inArena = buffer != nullptr;
    }
    if (buffer == nullptr && m_allocator != nullptr) {
        buffer = m_allocator->Alloc(bytes);
    }
    m_buffer = static_cast<uint8_t*>(buffer);
    m_capacity = buffer != nullptr ? capacity : 0;
    return buffer != nullptr ? 1 : 0;
}

void* CItemBuffer::Grow(uint32_t n, bool force, uint32_t* newCount)
{
    if ((!m_growable && !force) || m_allocator == nullptr || m_itemSize == 0) {
        return nullptr;
    }
    uint64_t growth = n > m_growthStep ? n : m_growthStep;
    for (;;) {
        const uint32_t bytes = BytesFor(m_capacity + growth, m_itemSize);
        void* memory = nullptr;
        if (bytes != 0) {
            const bool moving = m_inArena || m_buffer == nullptr;
            memory = moving ? m_allocator->Alloc(bytes) : m_allocator->Realloc(m_buffer, bytes);
        }
        if (memory != nullptr) {
            if (m_inArena) {
                std::memcpy(memory, m_buffer, static_cast<size_t>(m_count) * m_itemSize);
                CBlockArena::Engine().Free(m_buffer);
                m_inArena = false;
            }
            m_buffer = static_cast<uint8_t*>(memory);
            m_capacity += static_cast<uint32_t>(growth);
            void* first = m_buffer + static_cast<uint64_t>(m_count) * m_itemSize;
            m_count += n;
            if (m_count > m_highWater) {
                m_highWater = m_count;
            }
            if (newCount != nullptr) {
                *newCount = m_count;
            }
            return first;
        }
        if (2 * static_cast<uint64_t>(n) < growth) {
            growth /= 2;
        } else if (n < growth) {
            growth = n;
        } else {
            return nullptr;
        }
    }
}

void CItemBuffer::Close()
{
    if (m_buffer == nullptr) {
        return;
    }
    if (m_inArena) {
        CBlockArena::Engine().Free(m_buffer);
    } else if (m_allocator != nullptr) {
        m_allocator->Free(m_buffer);
    }
    m_buffer = nullptr;
    m_inArena = false;
    m_capacity = 0;
    m_count = 0;
}
