#include "CIntList.h"

#include <cstdlib>
#include <cstring>

int CIntList::Reserve(uint32_t count)
{
    if (count <= m_capacity)
        return 1;
    auto* data = static_cast<uintptr_t*>(std::malloc(static_cast<size_t>(count) * sizeof(uintptr_t)));
    if (data == nullptr)
        return 0;
    if (m_count != 0)
        std::memcpy(data, m_data, static_cast<size_t>(m_count) * sizeof(uintptr_t));
    std::free(m_data);
    m_data = data;
    m_capacity = count;
    return 1;
}

int CIntList::Add(uintptr_t value)
{
    if (m_count == m_capacity) {
        const uint32_t step = m_growthStep == 0 ? 1 : m_growthStep;
        if (m_capacity > UINT32_MAX - step || !Reserve(m_capacity + step))
            return 0;
    }
    m_data[m_count++] = value;
    return 1;
}

void CIntList::Free()
{
    std::free(m_data);
    m_data = nullptr;
    m_capacity = 0;
    m_count = 0;
}
