#include "CEngArena.h"

CEngArena::CEngArena(void* begin, void* end)
    : m_begin(static_cast<uint8_t*>(begin)), m_end(static_cast<uint8_t*>(end)), m_last(m_begin), m_top(m_begin)
{
    if (m_end < m_begin) {
        m_end = m_begin;
    }
}

void* CEngArena::Alloc(uint32_t size)
{
    if (size > static_cast<uintptr_t>(m_end - m_top)) {
        return nullptr;
    }
    m_last = m_top;
    m_hasLast = true;
    m_top += size;
    return m_last;
}

void* CEngArena::Realloc(void* block, uint32_t size)
{
    if (block == nullptr) {
        return Alloc(size);
    }
    // Only the last block may move its end: any other one would grow into a later block.
    if (!m_hasLast || block != m_last) {
        return nullptr;
    }
    if (size > static_cast<uintptr_t>(m_end - m_last)) {
        return nullptr;
    }
    m_top = m_last + size;
    return m_last;
}

int CEngArena::Free(void* block)
{
    const auto at = reinterpret_cast<uintptr_t>(block);
    return at >= reinterpret_cast<uintptr_t>(m_begin) && at < reinterpret_cast<uintptr_t>(m_end) ? 1 : 0;
}

CEngArena* CEngArena::Extend(uint32_t limit)
{
    if (limit > static_cast<uintptr_t>(m_end - m_begin)) {
        m_end = m_begin + limit;
    }
    return this;
}
