#include "CUShortArray.h"

#include <cstring>

#include "EngMemory.h"

CUShortArray::CUShortArray(const CUShortArray& other) : m_growthStep(other.m_growthStep)
{
    if (other.m_length > 0 && Reserve(other.m_length)) {
        std::memcpy(m_values, other.m_values, static_cast<size_t>(other.m_length) * sizeof(uint16_t));
        m_length = other.m_length;
    }
}

CUShortArray::CUShortArray(CUShortArray&& other) noexcept
    : m_values(other.m_values), m_capacity(other.m_capacity), m_length(other.m_length), m_growthStep(other.m_growthStep)
{
    other.m_values = nullptr;
    other.m_capacity = 0;
    other.m_length = 0;
}

CUShortArray::~CUShortArray()
{
    EngFree(m_values);
}

int CUShortArray::Reserve(uint32_t count)
{
    if (m_capacity >= count) {
        return 1;
    }
    auto* values = static_cast<uint16_t*>(EngAlloc(static_cast<size_t>(count) * sizeof(uint16_t)));
    if (values == nullptr) {
        return 0;
    }
    if (m_length > 0) {
        std::memcpy(values, m_values, static_cast<size_t>(m_length) * sizeof(uint16_t));
    }
    EngFree(m_values);
    m_values = values;
    m_capacity = count;
    return 1;
}

int CUShortArray::GrowFor(uint32_t count)
{
    if (count <= m_capacity) {
        return 1;
    }
    // A step of 0 would never make room.
    const uint64_t stepped = static_cast<uint64_t>(m_capacity) + (m_growthStep > 0 ? m_growthStep : 1);
    const uint64_t wanted = stepped > count ? stepped : count;
    return Reserve(wanted > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(wanted));
}

int CUShortArray::Append(uint16_t value)
{
    if (m_length == UINT32_MAX || !GrowFor(m_length + 1)) {
        return 0;
    }
    m_values[m_length++] = value;
    return 1;
}

int CUShortArray::InsertAt(uint16_t value, uint32_t index)
{
    const uint32_t last = index > m_length ? index : m_length;
    if (last == UINT32_MAX || !GrowFor(last + 1)) {
        return 0;
    }
    if (index < m_length) {
        std::memmove(m_values + index + 1, m_values + index,
                     static_cast<size_t>(m_length - index) * sizeof(uint16_t));
    } else if (index > m_length) {
        std::memset(m_values + m_length, 0, static_cast<size_t>(index - m_length) * sizeof(uint16_t));
    }
    m_values[index] = value;
    m_length = last + 1;
    return 1;
}

int CUShortArray::Assign(const CUShortArray& other)
{
    if (&other == this) {
        return 1;
    }
    if (!Reserve(other.m_length)) {
        return 0;
    }
    if (other.m_length > 0) {
        std::memcpy(m_values, other.m_values, static_cast<size_t>(other.m_length) * sizeof(uint16_t));
    }
    m_length = other.m_length;
    m_growthStep = other.m_growthStep;
    return 1;
}

int CUShortArray::Grow(uint32_t count)
{
    if (count > UINT32_MAX - m_length) {
        return 0;
    }
    return Resize(m_length + count, 0);
}

int CUShortArray::Resize(uint32_t count, uint16_t fill)
{
    if (count > m_length) {
        if (!GrowFor(count)) {
            return 0;
        }
        for (uint32_t i = m_length; i < count; ++i) {
            m_values[i] = fill;
        }
    }
    m_length = count;
    return 1;
}

int CUShortArray::InsertSorted(uint16_t value)
{
    if (m_length == UINT32_MAX || !GrowFor(m_length + 1)) {
        return 0;
    }
    uint32_t gap = m_length;
    while (gap > 0 && m_values[gap - 1] > value) {
        m_values[gap] = m_values[gap - 1];
        --gap;
    }
    m_values[gap] = value;
    ++m_length;
    return 1;
}
