#include "CFastCacheCursor.h"

#include "EngMemory.h"

constinit CFastCacheCursor EngFastCacheCursor;

bool CFastCacheCursor::Holds(uint32_t recordSize) const
{
    return recordSize != 0 && recordSize == m_recordSize && m_position != nullptr && m_position < m_end &&
           Remaining() >= recordSize;
}

const uint8_t* CFastCacheCursor::Peek(uint32_t recordSize) const
{
    return Holds(recordSize) ? m_position : nullptr;
}

const uint8_t* CFastCacheCursor::Take(uint32_t recordSize, uint32_t count)
{
    if (count == 0 || !Holds(recordSize) || Remaining() / recordSize < count) {
        return nullptr;
    }
    const uint8_t* record = m_position;
    m_position += static_cast<size_t>(recordSize) * count;
    return record;
}

void CFastCacheCursor::Clear()
{
    EngPoolFree(m_buffer);
    m_buffer = nullptr;
    m_position = nullptr;
    m_end = nullptr;
    m_recordSize = 0;
}

void CFastCacheCursor::Attach(uint8_t* buffer, size_t size, uint32_t recordSize)
{
    Clear();
    m_buffer = buffer;
    m_position = buffer;
    m_end = buffer + size;
    m_recordSize = recordSize;
}
